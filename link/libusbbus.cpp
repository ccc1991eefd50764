#include "libusbbus.h"

#include <libusb.h>

namespace {

libusb_device *raw(UsbDevice *device)
{
    return reinterpret_cast<libusb_device *>(device);
}

class LibusbHandle : public UsbDeviceHandle
{
public:
    explicit LibusbHandle(libusb_device_handle *handle)
        : m_handle(handle)
    {
    }

    libusb_device_handle *raw() const { return m_handle; }

    int setConfiguration(int configuration) override
    {
        return libusb_set_configuration(m_handle, configuration);
    }
    int claimInterface(int interfaceNumber) override
    {
        return libusb_claim_interface(m_handle, interfaceNumber);
    }
    int releaseInterface(int interfaceNumber) override
    {
        return libusb_release_interface(m_handle, interfaceNumber);
    }
    int bulkTransfer(unsigned char endpoint, unsigned char *data, int length, int *transferred,
                     unsigned int timeoutMs) override
    {
        return libusb_bulk_transfer(m_handle, endpoint, data, length, transferred, timeoutMs);
    }
    int clearHalt(unsigned char endpoint) override { return libusb_clear_halt(m_handle, endpoint); }

private:
    libusb_device_handle *m_handle = nullptr;
};

int LIBUSB_CALL onHotplug(libusb_context *, libusb_device *device, libusb_hotplug_event event,
                          void *bus)
{
    UsbHotplugEvent hotplug;
    hotplug.arrived = event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED;
    hotplug.busNumber = libusb_get_bus_number(device);
    hotplug.address = libusb_get_device_address(device);
    static_cast<const LibusbBus *>(bus)->notify(hotplug);
    return 0; // stay registered
}

} // namespace

std::string LibusbBus::versionText() const
{
    const libusb_version *version = libusb_get_version();
    return "libusb " + std::to_string(version->major) + '.' + std::to_string(version->minor)
           + '.' + std::to_string(version->micro);
}

LibusbBus::~LibusbBus()
{
    deregisterHotplug();
}

int LibusbBus::init()
{
    return libusb_init(nullptr);
}

void LibusbBus::exit()
{
    libusb_exit(nullptr);
}

long LibusbBus::getDeviceList(UsbDevice ***list)
{
    libusb_device **devices = nullptr;
    const ssize_t count = libusb_get_device_list(nullptr, &devices);
    *list = reinterpret_cast<UsbDevice **>(devices);
    return static_cast<long>(count);
}

void LibusbBus::freeDeviceList(UsbDevice **list, bool unrefDevices)
{
    libusb_free_device_list(reinterpret_cast<libusb_device **>(list), unrefDevices ? 1 : 0);
}

int LibusbBus::getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor)
{
    libusb_device_descriptor desc{};
    const int result = libusb_get_device_descriptor(raw(device), &desc);
    if (result == LIBUSB_SUCCESS) {
        descriptor->idVendor = desc.idVendor;
        descriptor->idProduct = desc.idProduct;
    }
    return result;
}

uint8_t LibusbBus::getBusNumber(UsbDevice *device)
{
    return libusb_get_bus_number(raw(device));
}

uint8_t LibusbBus::getDeviceAddress(UsbDevice *device)
{
    return libusb_get_device_address(raw(device));
}

UsbDevice *LibusbBus::refDevice(UsbDevice *device)
{
    return reinterpret_cast<UsbDevice *>(libusb_ref_device(raw(device)));
}

void LibusbBus::unrefDevice(UsbDevice *device)
{
    libusb_unref_device(raw(device));
}

int LibusbBus::open(UsbDevice *device, UsbDeviceHandle **handle)
{
    libusb_device_handle *opened = nullptr;
    const int result = libusb_open(raw(device), &opened);
    *handle = result == LIBUSB_SUCCESS ? new LibusbHandle(opened) : nullptr;
    return result;
}

void LibusbBus::close(UsbDeviceHandle *handle)
{
    if (auto *libusbHandle = static_cast<LibusbHandle *>(handle)) {
        libusb_close(libusbHandle->raw());
        delete libusbHandle;
    }
}

bool LibusbBus::hasHotplug()
{
    return libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0;
}

int LibusbBus::registerHotplug(uint16_t vendor, uint16_t product, UsbHotplugCallback callback)
{
    deregisterHotplug();
    m_hotplugCallback = std::move(callback);
    const int result = libusb_hotplug_register_callback(
        nullptr, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT,
        LIBUSB_HOTPLUG_NO_FLAGS, vendor, product, LIBUSB_HOTPLUG_MATCH_ANY, onHotplug, this,
        &m_hotplugHandle);
    if (result != LIBUSB_SUCCESS) {
        m_hotplugCallback = nullptr;
        return result;
    }
    m_watching = true;
    m_handlingEvents = true;
    m_eventThread = std::thread(&LibusbBus::handleEvents, this);
    return LIBUSB_SUCCESS;
}

void LibusbBus::deregisterHotplug()
{
    if (!m_watching) {
        return;
    }
    m_handlingEvents = false;
    libusb_hotplug_deregister_callback(nullptr, m_hotplugHandle);
    libusb_interrupt_event_handler(nullptr);
    m_eventThread.join();
    m_watching = false;
    m_hotplugCallback = nullptr;
}

void LibusbBus::notify(const UsbHotplugEvent &event) const
{
    if (m_hotplugCallback) {
        m_hotplugCallback(event);
    }
}

// Hotplug callbacks run where libusb's events are handled: here, off the GUI thread. The
// blocking call returns on every event, and at once after libusb_interrupt_event_handler.
void LibusbBus::handleEvents()
{
    while (m_handlingEvents) {
        libusb_handle_events_completed(nullptr, nullptr);
    }
}
