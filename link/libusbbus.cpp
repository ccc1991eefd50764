/*
 * Carries out the bus interface on libusb's default context. Devices are libusb's own pointers
 * under another type, while an opened device is wrapped in an object that lives from open() to
 * close(). A blocking read is an asynchronous transfer: the reading thread submits it and handles
 * events until the completion callback has run, and another thread can cancel it. The hotplug
 * watch handles events of the same context on its own thread, so either thread may run the other's
 * callbacks.
 */
#include "libusbbus.h"

#include <libusb.h>

#include <atomic>
#include <mutex>

namespace
{

// No wrapper object stands behind a UsbDevice: the pointer is only cast, here and back in
// getDeviceList(), so libusb's reference count alone governs its life.
libusb_device *raw(UsbDevice *device)
{
    return reinterpret_cast<libusb_device *>(device);
}

int codeOf(libusb_transfer_status status)
{
    switch (status) {
    case LIBUSB_TRANSFER_COMPLETED:
        return LIBUSB_SUCCESS;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return LIBUSB_ERROR_TIMEOUT;
    // The same code submitReceive() returns for a cancel that came first, so a caller sees one
    // result whichever side won.
    case LIBUSB_TRANSFER_CANCELLED:
        return LIBUSB_ERROR_INTERRUPTED;
    case LIBUSB_TRANSFER_STALL:
        return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_OVERFLOW:
        return LIBUSB_ERROR_OVERFLOW;
    default:
        return LIBUSB_ERROR_IO;
    }
}

// Owns the transfer but not the libusb handle, which LibusbBus::close() closes. With a single
// transfer, only one receive() may run at a time, and it must have returned before the object is
// deleted.
class LibusbHandle : public UsbDeviceHandle
{
public:
    explicit LibusbHandle(libusb_device_handle *handle)
        : m_handle(handle)
        , m_receiveTransfer(libusb_alloc_transfer(0))
    {
    }
    ~LibusbHandle() override { libusb_free_transfer(m_receiveTransfer); }
    // A copy would free the same transfer twice, and a submitted transfer carries this object's
    // address.
    LibusbHandle(const LibusbHandle &) = delete;
    LibusbHandle &operator=(const LibusbHandle &) = delete;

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
    int receive(unsigned char endpoint, unsigned char *data, int length, int *transferred) override;
    void cancelReceive() override;

private:
    static void LIBUSB_CALL onReceived(libusb_transfer *transfer);
    int submitReceive(unsigned char endpoint, unsigned char *data, int length);

    libusb_device_handle *m_handle = nullptr;
    // One transfer for the handle's life: the receive thread allocates nothing per read.
    libusb_transfer *m_receiveTransfer = nullptr;
    std::mutex m_receiveMutex; // orders a cancel against the submission it must reach
    // True from a successful submission until receive() has collected the result; guarded by
    // m_receiveMutex, as is m_cancelPending.
    bool m_receiving = false;
    bool m_cancelPending = false;
    int m_completed = 0;             // libusb's view of the completion, for its event loop
    std::atomic<bool> m_done{false}; // ours: set on whichever thread handled the events
};

void LIBUSB_CALL LibusbHandle::onReceived(libusb_transfer *transfer)
{
    auto *self = static_cast<LibusbHandle *>(transfer->user_data);
    self->m_completed = 1;
    // Stored last, since receive() may go on as soon as it sees it. The release pairs with the
    // acquire there, making the transfer's status and length visible to the reading thread.
    self->m_done.store(true, std::memory_order_release);
}

int LibusbHandle::submitReceive(unsigned char endpoint, unsigned char *data, int length)
{
    // Held across both the check and the submission: a cancel falling between them would find
    // nothing to cancel, and the read would then wait with no timeout.
    std::lock_guard<std::mutex> lock(m_receiveMutex);
    if (m_cancelPending) {
        m_cancelPending = false;
        return LIBUSB_ERROR_INTERRUPTED;
    }
    // Reset before submitting, because the event thread may run the completion before
    // libusb_submit_transfer returns; a later reset would erase it.
    m_completed = 0;
    m_done = false;
    // Timeout 0: the transfer waits in the kernel until the module sends or it is cancelled.
    libusb_fill_bulk_transfer(m_receiveTransfer, m_handle, endpoint, data, length, onReceived, this,
                              0);
    const int result = libusb_submit_transfer(m_receiveTransfer);
    m_receiving = result == LIBUSB_SUCCESS;
    return result;
}

// The thread blocks in libusb's event handling, as libusb's own synchronous transfers do, but
// without a timeout to wake it: only a completion, a cancel or a hotplug event does.
int LibusbHandle::receive(unsigned char endpoint, unsigned char *data, int length, int *transferred)
{
    *transferred = 0;
    if (!m_receiveTransfer) {
        return LIBUSB_ERROR_NO_MEM;
    }
    const int submitted = submitReceive(endpoint, data, length);
    if (submitted != LIBUSB_SUCCESS) {
        return submitted;
    }
    while (!m_done.load(std::memory_order_acquire)) {
        // This may return for events of other transfers or devices, so m_done decides when to
        // stop. Given m_completed, libusb does not block if another thread has already handled the
        // completion.
        const int handled = libusb_handle_events_completed(nullptr, &m_completed);
        if (handled < 0 && handled != LIBUSB_ERROR_INTERRUPTED) {
            // Events cannot be handled: end the transfer, whose completion still comes.
            libusb_cancel_transfer(m_receiveTransfer);
        }
    }
    std::lock_guard<std::mutex> lock(m_receiveMutex);
    m_receiving = false;
    const int result = codeOf(m_receiveTransfer->status);
    // Only a read that ended as cancelled uses up the request. If data arrives just before the
    // cancel, this call returns success with the bytes, m_cancelPending stays set, and the next
    // receive() returns LIBUSB_ERROR_INTERRUPTED without submitting.
    if (result == LIBUSB_ERROR_INTERRUPTED) {
        m_cancelPending = false;
    }
    *transferred = m_receiveTransfer->actual_length;
    return result;
}

// Only requests the end and does not wait: the buffer stays in use until receive() returns. With
// no read under way, the request is kept for the next one.
void LibusbHandle::cancelReceive()
{
    std::lock_guard<std::mutex> lock(m_receiveMutex);
    m_cancelPending = true;
    if (m_receiving) {
        libusb_cancel_transfer(m_receiveTransfer);
    }
}

// Passes on numbers instead of the device pointer, so the receiver has no reference to hold or
// release. Runs on whichever thread is handling events, which can be one inside receive().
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
    return "libusb " + std::to_string(version->major) + '.' + std::to_string(version->minor) + '.' +
           std::to_string(version->micro);
}

LibusbBus::~LibusbBus()
{
    // A std::thread destroyed while still joinable terminates the program, so the watch has to end
    // first.
    deregisterHotplug();
}

int LibusbBus::init()
{
    return libusb_init(nullptr);
}

// The hotplug watch must be deregistered before this, as its thread keeps using the default
// context.
void LibusbBus::exit()
{
    libusb_exit(nullptr);
}

long LibusbBus::getDeviceList(UsbDevice ***list)
{
    libusb_device **devices = nullptr;
    // A negative count is a libusb error code, not a number of devices.
    const ssize_t count = libusb_get_device_list(nullptr, &devices);
    *list = reinterpret_cast<UsbDevice **>(devices);
    return static_cast<long>(count);
}

void LibusbBus::freeDeviceList(UsbDevice **list, bool unrefDevices)
{
    // With unrefDevices each device loses the reference the list held; one that is to outlive the
    // list needs refDevice() first.
    libusb_free_device_list(reinterpret_cast<libusb_device **>(list), unrefDevices ? 1 : 0);
}

int LibusbBus::getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor)
{
    libusb_device_descriptor desc{};
    const int result = libusb_get_device_descriptor(raw(device), &desc);
    // On failure the caller's descriptor is left untouched.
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

int LibusbBus::getPortNumbers(UsbDevice *device, uint8_t *ports, int length)
{
    return libusb_get_port_numbers(raw(device), ports, length);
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
    // The cast relies on the handle coming from this bus's open(). A failed open() yields null,
    // which is ignored here.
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
    // Stored before registering, since a thread in receive() may deliver an event as soon as
    // libusb knows the callback.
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
    // Set before the thread starts, or its loop could find false and end at once.
    m_handlingEvents = true;
    m_eventThread = std::thread(&LibusbBus::handleEvents, this);
    return LIBUSB_SUCCESS;
}

// Does nothing without a watch, so repeated calls are harmless. Must not be called from the
// hotplug callback on the event thread, which would then join itself.
void LibusbBus::deregisterHotplug()
{
    if (!m_watching) {
        return;
    }
    // Cleared before the wake-up: a thread woken while this was still true would go back to
    // blocking, and the join would wait on it.
    m_handlingEvents = false;
    libusb_hotplug_deregister_callback(nullptr, m_hotplugHandle);
    libusb_interrupt_event_handler(nullptr);
    m_eventThread.join();
    m_watching = false;
    // Dropped only after the join, so the event thread cannot be inside the callback.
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
        // Waits for no transfer in particular, but completes those of receive() too, which is why
        // m_done is atomic.
        libusb_handle_events_completed(nullptr, nullptr);
    }
}
