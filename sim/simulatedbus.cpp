/*
 * Answers the USB bus calls from a list of entries, each tying a virtual module, or none for a
 * foreign device, to the UsbDevice of its present stay. The bus holds one reference to a present
 * device, while device lists and open handles add their own, so a device object can outlast its
 * stay. Restarts are not pushed into the entries: listing, surveying for m_hotplug and replugging
 * call refreshLocked first to catch up. m_mutex guards the entries, devices and handles; entryOf
 * and the methods ending in Locked need the caller to hold it.
 */
#include "sim/simulatedbus.h"

#include "sim/simcodes.h"
#include "sim/simdevicehandle.h"
#include "sim/simusbdevice.h"

#include <QMutexLocker>

SimulatedBus::SimulatedBus()
    : m_hotplug([this](int *changeInMs) { return survey(changeInMs); })
{
}

SimulatedBus::~SimulatedBus()
{
    // The survey reads the entries and devices, so it has to stop before they are deleted.
    m_hotplug.stop();
    // Whatever the program still holds goes with the bus.
    for (SimDeviceHandle *handle : m_handles) {
        delete handle;
    }
    // Devices go whatever their count, so a pointer the program still keeps dangles from here on.
    for (UsbDevice *device : m_devices) {
        delete device;
    }
}

VirtualOrvane *SimulatedBus::plugIn(const VirtualOrvane::Setup &setup)
{
    QMutexLocker lock(&m_mutex);
    Entry entry;
    // The observer set below runs under the module's lock, while the bus calls modules with
    // m_mutex held. Taking m_mutex in it could deadlock, so it just pokes.
    entry.module = std::make_unique<VirtualOrvane>(setup);
    // A module that leaves on its own (a restart) is noticed at once.
    entry.module->setLeaveObserver([this] { m_hotplug.poke(); });
    m_entries.push_back(std::move(entry));
    // This has to follow the push, because appearLocked works out the port from the entry's place
    // in m_entries.
    appearLocked(m_entries.back());
    m_hotplug.poke();
    return m_entries.back().module.get();
}

void SimulatedBus::unplug(VirtualOrvane *module)
{
    QMutexLocker lock(&m_mutex);
    if (entryOf(module)) {
        module->leave();
        refreshLocked();
        m_hotplug.poke();
    }
}

void SimulatedBus::replug(VirtualOrvane *module)
{
    QMutexLocker lock(&m_mutex);
    // A module that restarted may still have its old device here and would pass for present; one
    // whose delay is over comes back in this call and must not appear twice.
    refreshLocked();
    Entry *entry = entryOf(module);
    if (entry && !entry->device) {
        appearLocked(*entry);
        m_hotplug.poke();
    }
}

void SimulatedBus::addForeignDevice(uint16_t vendor, uint16_t product)
{
    QMutexLocker lock(&m_mutex);
    Entry entry;
    entry.device = newDeviceLocked(nullptr, vendor, product);
    // The size before the push equals the index to come: the third entry sees 2 and gets port 3,
    // by the same rule as in appearLocked.
    entry.device->port = uint8_t(m_entries.size() + 1);
    m_entries.push_back(std::move(entry));
    m_hotplug.poke();
}

void SimulatedBus::failDescriptor(VirtualOrvane *module, int code)
{
    QMutexLocker lock(&m_mutex);
    if (entryOf(module)) {
        module->setDescriptorFailure(code);
    }
}

void SimulatedBus::setHotplugSupported(bool supported)
{
    m_hotplugSupported = supported;
}

void SimulatedBus::failDeviceList(int code)
{
    QMutexLocker lock(&m_mutex);
    m_listFailure = code;
}

SimulatedBus::Entry *SimulatedBus::entryOf(VirtualOrvane *module)
{
    for (Entry &entry : m_entries) {
        // Foreign entries have a null module, so without the first test a null argument would
        // match one of them.
        if (module && entry.module.get() == module) {
            return &entry;
        }
    }
    return nullptr;
}

void SimulatedBus::appearLocked(Entry &entry)
{
    entry.device = newDeviceLocked(entry.module.get(), SimUsb::VendorId, SimUsb::ProductId);
    entry.device->port = uint8_t(&entry - m_entries.data() + 1);
    // arrive begins the new stay, so the appearance is read after it; an older number would make
    // the presence check in refreshLocked drop the device.
    entry.module->arrive(entry.device->address);
    entry.device->appearance = entry.module->appearance();
}

// Notices modules that left on their own (a restart) and brings back those whose time
// away has passed.
void SimulatedBus::refreshLocked()
{
    for (Entry &entry : m_entries) {
        if (!entry.module) {
            continue;
        }
        if (entry.device &&
            entry.module->presenceResult(entry.device->appearance) != UsbError::Success) {
            unrefLocked(entry.device);
            entry.device = nullptr;
        }
        // Not an else: a module whose whole time away passed between two looks is dropped and
        // brought back in one pass, and its new serial still shows that it was gone.
        if (!entry.device && entry.module->returnDue()) {
            appearLocked(entry);
        }
    }
}

UsbDevice *SimulatedBus::newDeviceLocked(VirtualOrvane *module, uint16_t vendor, uint16_t product)
{
    auto *device = new UsbDevice;
    device->references = 1; // the bus's own, held while the device is present
    device->busNumber = BusNumber;
    // The address after 127 is FirstAddress again, so addresses repeat over a long run; the serial
    // does not.
    device->address = uint8_t(m_nextAddress);
    device->descriptor.idVendor = vendor;
    device->descriptor.idProduct = product;
    device->module = module;
    device->serial = m_nextSerial++;
    // USB addresses run up to 127.
    m_nextAddress = m_nextAddress >= 127 ? FirstAddress : m_nextAddress + 1;
    m_devices.insert(device);
    return device;
}

void SimulatedBus::unrefLocked(UsbDevice *device)
{
    if (--device->references == 0) {
        // Taken out of the set first, or the destructor would delete it a second time.
        m_devices.erase(device);
        delete device;
    }
}

std::vector<SimHotplug::Present> SimulatedBus::survey(int *changeInMs)
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    std::vector<SimHotplug::Present> present;
    *changeInMs = -1;
    // *changeInMs ends as the soonest change that comes by itself, -1 if none. With one module
    // restarting in 300 ms and another back in 120 ms it goes from -1 to 300 to 120; the test for
    // a negative value lets the first time replace the -1.
    for (const Entry &entry : m_entries) {
        if (const UsbDevice *device = entry.device) {
            present.push_back({device->serial, device->busNumber, device->address,
                               device->descriptor.idVendor, device->descriptor.idProduct});
            // A module that restarts a while after its request leaves then.
            const int restartInMs = entry.module ? entry.module->restartInMs() : -1;
            if (restartInMs >= 0 && (*changeInMs < 0 || restartInMs < *changeInMs)) {
                *changeInMs = restartInMs;
            }
            continue;
        }
        const int returnInMs = entry.module ? entry.module->returnInMs() : -1;
        if (returnInMs >= 0 && (*changeInMs < 0 || returnInMs < *changeInMs)) {
            *changeInMs = returnInMs;
        }
    }
    return present;
}

int SimulatedBus::init()
{
    return UsbError::Success;
}

void SimulatedBus::exit() {}

long SimulatedBus::getDeviceList(UsbDevice ***list)
{
    QMutexLocker lock(&m_mutex);
    *list = nullptr;
    if (m_listFailure != 0) {
        // Cleared as it is reported, so one armed failure spoils one listing.
        const int failure = m_listFailure;
        m_listFailure = 0;
        return failure;
    }
    refreshLocked();
    std::vector<UsbDevice *> present;
    for (const Entry &entry : m_entries) {
        if (entry.device) {
            present.push_back(entry.device);
        }
    }
    // The extra place holds the null that freeDeviceList walks to, as it is given no length; the
    // returned count leaves it out.
    auto **devices = new UsbDevice *[present.size() + 1];
    for (size_t i = 0; i < present.size(); ++i) {
        ++present[i]->references;
        devices[i] = present[i];
    }
    devices[present.size()] = nullptr;
    *list = devices;
    return long(present.size());
}

void SimulatedBus::freeDeviceList(UsbDevice **list, bool unrefDevices)
{
    if (!list) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    // Without unrefDevices the list's references pass to the caller, who gives each back through
    // unrefDevice.
    if (unrefDevices) {
        for (UsbDevice **device = list; *device; ++device) {
            unrefLocked(*device);
        }
    }
    delete[] list;
}

int SimulatedBus::getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor)
{
    // The module pointer holds even after an unplug, since entries are not removed while the bus
    // lives. On failure *descriptor is left as it was.
    const int failure = device->module ? device->module->descriptorResult() : 0;
    if (failure != 0) {
        return failure;
    }
    *descriptor = device->descriptor;
    return UsbError::Success;
}

uint8_t SimulatedBus::getBusNumber(UsbDevice *device)
{
    return device->busNumber;
}

uint8_t SimulatedBus::getDeviceAddress(UsbDevice *device)
{
    return device->address;
}

int SimulatedBus::getPortNumbers(UsbDevice *device, uint8_t *ports, int length)
{
    if (length < 1) {
        return UsbError::Overflow;
    }
    ports[0] = device->port;
    return 1;
}

UsbDevice *SimulatedBus::refDevice(UsbDevice *device)
{
    QMutexLocker lock(&m_mutex);
    ++device->references;
    return device;
}

void SimulatedBus::unrefDevice(UsbDevice *device)
{
    QMutexLocker lock(&m_mutex);
    unrefLocked(device);
}

int SimulatedBus::open(UsbDevice *device, UsbDeviceHandle **handle)
{
    *handle = nullptr;
    if (!device->module) {
        return UsbError::Access; // foreign devices are not ours to open
    }
    // The device's own appearance is passed, so a device kept from an earlier stay does not open
    // the module's present one.
    const int result = device->module->openResult(device->appearance);
    if (result != UsbError::Success) {
        return result;
    }
    QMutexLocker lock(&m_mutex);
    ++device->references; // an open handle keeps its device
    auto *opened = new SimDeviceHandle(device);
    m_handles.insert(opened);
    *handle = opened;
    return UsbError::Success;
}

void SimulatedBus::close(UsbDeviceHandle *handle)
{
    auto *opened = static_cast<SimDeviceHandle *>(handle);
    QMutexLocker lock(&m_mutex);
    // The lookup compares pointers without reading the handle, so a null or already closed one is
    // ignored.
    if (m_handles.erase(opened) == 0) {
        return;
    }
    unrefLocked(opened->device());
    delete opened;
}

bool SimulatedBus::hasHotplug()
{
    return m_hotplugSupported;
}

int SimulatedBus::registerHotplug(uint16_t vendor, uint16_t product, UsbHotplugCallback callback)
{
    if (!m_hotplugSupported) {
        return UsbError::NotSupported;
    }
    m_hotplug.start(vendor, product, std::move(callback));
    return UsbError::Success;
}

void SimulatedBus::deregisterHotplug()
{
    m_hotplug.stop();
}
