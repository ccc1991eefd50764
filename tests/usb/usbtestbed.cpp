/*
 * Plays the kernel's usbfs for libusb: requests on a device node in a umockdev testbed are
 * answered by a module on a virtual bus. An OUT transfer runs as soon as it is submitted, while an
 * IN waits in m_pendingIn until the pump thread has data for it. Finished URBs collect in
 * m_reapable, from which libusb reaps them. The ioctl handler, the pump thread and unplug work on
 * these queues under m_mutex. The node is a FIFO, kept writable just while m_reapable holds
 * something, so that polling tells libusb when to reap.
 */
#include "usbtestbed.h"

#include "sim/simcodes.h"

#include <QFile>
#include <QMutexLocker>

#include <umockdev.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h> // the usbfs header's request numbers need its macros
#include <sys/stat.h>
#include <unistd.h>

#include <linux/usbdevice_fs.h>

namespace
{

// How long the IN thread waits on the module at a time. The module wakes the wait when it
// queues a message or leaves, so this only bounds how long stopping takes.
constexpr unsigned int ReadSliceMs = 20;

// The module's descriptors as a full-speed device reports them, in hex: one configuration
// with one vendor-specific interface and its two bulk endpoints of 64 bytes.
const char Descriptors[] = "1201000200000040d8040131000100000001" // device, 04d8:3101
                           "090220000101008032"                   // configuration 1
                           "0904000002ff000000"                   // interface 0
                           "07050102400000"                       // bulk OUT 0x01
                           "07058102400000";                      // bulk IN 0x81

// For bus 1 and address 5 the node path and the E: properties carry 001 and 005, while the sysfs
// attributes carry plain 1 and 5. The doubled backslash keeps a literal \n in the text, which
// umockdev decodes as the newline ending an attribute.
QString deviceText(const QString &sysPath, uint8_t busNumber, uint8_t address)
{
    const QString bus = QStringLiteral("%1").arg(int(busNumber), 3, 10, QLatin1Char('0'));
    const QString device = QStringLiteral("%1").arg(int(address), 3, 10, QLatin1Char('0'));
    return QStringLiteral("P: %1\n"
                          "N: bus/usb/%2/%3\n"
                          "E: SUBSYSTEM=usb\n"
                          "E: DEVTYPE=usb_device\n"
                          "E: BUSNUM=%2\n"
                          "E: DEVNUM=%3\n"
                          "E: DEVNAME=/dev/bus/usb/%2/%3\n"
                          "A: busnum=%4\\n\n"
                          "A: devnum=%5\\n\n"
                          "A: bConfigurationValue=1\\n\n"
                          "A: speed=12\\n\n"
                          "H: descriptors=%6\n")
        .arg(sysPath.mid(int(qstrlen("/sys"))), bus, device)
        .arg(int(busNumber))
        .arg(int(address))
        .arg(QLatin1String(Descriptors));
}

usbdevfs_urb *urbOf(UMockdevIoctlData *data)
{
    return reinterpret_cast<usbdevfs_urb *>(data->data);
}

void writeInt(UMockdevIoctlData *data, size_t offset, int value)
{
    umockdev_ioctl_data_update(data, offset, reinterpret_cast<guint8 *>(&value), sizeof value);
}

// What the kernel puts in a URB's status for the module's answer.
int urbStatus(int result)
{
    // libusb reads -ESHUTDOWN as a device that is gone, -EPIPE as a stall and -EPROTO as a
    // transfer error. A timeout would fall into the default, so pumpIn filters it out first.
    switch (result) {
    case UsbError::Success:
        return 0;
    case UsbError::NoDevice:
        return -ESHUTDOWN;
    case UsbError::Pipe:
        return -EPIPE;
    default:
        return -EPROTO;
    }
}

void release(UMockdevIoctlData *data)
{
    if (data) {
        g_object_unref(data);
    }
}

} // namespace

UsbTestbed::UsbTestbed(Plug plug)
    : m_sysPath(QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1"))
{
    m_module = m_bus.plugIn();
    m_address = uint8_t(m_module->address());
    UsbDevice **list = nullptr;
    if (m_bus.getDeviceList(&list) == 1) {
        m_bus.open(list[0], &m_handle);
    }
    m_bus.freeDeviceList(list, true);
    if (!m_handle) {
        m_error = QStringLiteral("the virtual module could not be opened");
        return;
    }
    m_testbed = umockdev_testbed_new();
    // Only meaningful once the testbed exists.
    m_mocked = umockdev_in_mock_environment();
    if (!m_mocked) {
        m_error = QStringLiteral("not running under umockdev's preload library");
        return;
    }
    m_handler = umockdev_ioctl_base_new();
    g_signal_connect_after(m_handler, "handle-ioctl", G_CALLBACK(onIoctl), this);
    if (plug == Plug::Now) {
        attach();
    }
}

// A joinable pump means that attach has already succeeded, so a second call does nothing, even
// after unplug; nor does a call once m_error is set.
void UsbTestbed::plugIn()
{
    if (m_mocked && m_error.isEmpty() && !m_pump.joinable()) {
        attach();
    }
}

void UsbTestbed::attach()
{
    // The handler must be attached before the device exists, or libusb's open of the node
    // misses it.
    const QString node = QStringLiteral("/dev/bus/usb/%1/%2")
                             .arg(int(busNumber()), 3, 10, QLatin1Char('0'))
                             .arg(int(m_address), 3, 10, QLatin1Char('0'));
    GError *failure = nullptr;
    if (!umockdev_testbed_attach_ioctl(m_testbed, node.toUtf8().constData(), m_handler, &failure) ||
        !umockdev_testbed_add_from_string(
            m_testbed, deviceText(m_sysPath, busNumber(), m_address).toUtf8().constData(),
            &failure)) {
        m_error = QString::fromUtf8(failure->message);
        g_error_free(failure);
        return;
    }
    gchar *root = umockdev_testbed_get_root_dir(m_testbed);
    const QString rootDir = QString::fromUtf8(root);
    g_free(root);
    if (!makeNodeFifo(rootDir + node)) {
        m_error = QStringLiteral("the device node could not be made a FIFO: %1")
                      .arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    m_pump = std::thread(&UsbTestbed::pumpIn, this);
}

// The handler is disconnected first, so that no further request is passed to this object, and then
// the pump is joined. m_handle is closed last because the pump reads through it, for up to
// ReadSliceMs after m_stopping is set.
UsbTestbed::~UsbTestbed()
{
    if (m_handler) {
        g_signal_handlers_disconnect_by_data(m_handler, this);
    }
    {
        // Set under the lock, the flag is either seen at the pump's loop test or followed by a
        // wake while it waits; otherwise the wake could fall between the two and be lost.
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    if (m_pump.joinable()) {
        m_pump.join();
    }
    if (m_testbed) {
        g_object_unref(m_testbed); // also removes its folder
    }
    if (m_handler) {
        g_object_unref(m_handler);
    }
    for (const std::deque<Urb> *queue : {&m_pendingIn, &m_reapable}) {
        for (const Urb &urb : *queue) {
            release(urb.buffer);
            release(urb.urb);
        }
    }
    if (m_nodeFd >= 0) {
        ::close(m_nodeFd);
    }
    if (m_handle) {
        m_bus.close(m_handle);
    }
}

// The pending reads fail first, with the status that means a lost device, and stay reapable
// although new requests now get ENODEV. The remove event goes out before the device is deleted, as
// umockdev looks the device up to send it.
void UsbTestbed::unplug()
{
    {
        QMutexLocker lock(&m_mutex);
        m_unplugged = true;
        m_carry.clear();
        while (!m_pendingIn.empty()) {
            const Urb urb = m_pendingIn.front();
            m_pendingIn.pop_front();
            completeLocked(urb, -ESHUTDOWN, 0);
        }
    }
    m_bus.unplug(m_module);
    const QByteArray sysPath = m_sysPath.toUtf8();
    umockdev_testbed_uevent(m_testbed, sysPath.constData(), "remove");
    umockdev_testbed_remove_device(m_testbed, sysPath.constData());
}

bool UsbTestbed::makeNodeFifo(const QString &node)
{
    const QByteArray path = QFile::encodeName(node);
    if (::unlink(path.constData()) != 0 || ::mkfifo(path.constData(), 0666) != 0) {
        return false;
    }
    // Opening both ends keeps the open from waiting for a peer, and O_NONBLOCK lets the fill and
    // drain loops end with EAGAIN instead of hanging.
    m_nodeFd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_nodeFd < 0) {
        return false;
    }
    // The smallest pipe keeps filling it cheap; any size works.
    ::fcntl(m_nodeFd, F_SETPIPE_SZ, 4096);
    QMutexLocker lock(&m_mutex);
    // A new, empty FIFO polls as writable, which would send libusb reaping before anything has
    // finished.
    updateNodeLocked();
    return true;
}

// libusb polls the node for POLLOUT and then reaps: a full pipe is not writable.
void UsbTestbed::updateNodeLocked()
{
    const bool writable = !m_reapable.empty();
    if (m_nodeFd < 0 || writable == m_nodeWritable) {
        return;
    }
    char bytes[4096] = {};
    if (writable) {
        while (::read(m_nodeFd, bytes, sizeof bytes) > 0) {
        }
    } else {
        // Into a 4096-byte pipe the first write fills everything and the second fails; a
        // 65536-byte pipe would take sixteen.
        while (::write(m_nodeFd, bytes, sizeof bytes) > 0) {
        }
    }
    m_nodeWritable = writable;
}

int UsbTestbed::onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, void *self)
{
    static_cast<UsbTestbed *>(self)->handleIoctl(client);
    return TRUE;
}

// Runs on umockdev's thread, one request at a time.
void UsbTestbed::handleIoctl(UMockdevIoctlClient *client)
{
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    switch (request) {
    case USBDEVFS_SUBMITURB:
        submit(client);
        break;
    case USBDEVFS_REAPURB: // libusb only reaps without waiting; both are answered alike
    case USBDEVFS_REAPURBNDELAY:
        reap(client);
        break;
    case USBDEVFS_DISCARDURB:
        discard(client);
        break;
    default:
        simpleRequest(client, request);
        break;
    }
}

// Answers the requests that carry no URB. libusb's ioctl call blocks until the client is
// completed, so each path must do that exactly once.
void UsbTestbed::simpleRequest(UMockdevIoctlClient *client, unsigned long request)
{
    QMutexLocker lock(&m_mutex);
    if (m_unplugged) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return;
    }
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        // Bulk URBs of any length, as on any recent kernel.
        UMockdevIoctlData *caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(uint32_t), nullptr);
        if (!caps) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return;
        }
        writeInt(caps, 0, USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM);
        umockdev_ioctl_client_complete(client, 0, 0);
        g_object_unref(caps);
        return;
    }
    case USBDEVFS_SETCONFIGURATION:
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE:
        umockdev_ioctl_client_complete(client, 0, 0);
        return;
    case USBDEVFS_CLEAR_HALT: {
        UMockdevIoctlData *endpoint =
            umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned int), nullptr);
        if (!endpoint) {
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return;
        }
        unsigned int number = 0;
        std::memcpy(&number, endpoint->data, sizeof number);
        g_object_unref(endpoint);
        const bool cleared = m_handle->clearHalt(static_cast<unsigned char>(number)) == 0;
        umockdev_ioctl_client_complete(client, cleared ? 0 : -1, cleared ? 0 : EINVAL);
        return;
    }
    default:
        umockdev_ioctl_client_complete(client, -1, ENOTTY);
        return;
    }
}

// Follows two pointers, from the argument to the URB and from there to its data buffer, and keeps
// both blocks referenced until reap. The call only reports whether the URB was accepted; the
// transfer's own outcome, good or bad, comes back later as the URB's status.
void UsbTestbed::submit(UMockdevIoctlClient *client)
{
    QMutexLocker lock(&m_mutex);
    if (m_unplugged) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return;
    }
    Urb urb;
    urb.urb = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0,
                                          sizeof(usbdevfs_urb), nullptr);
    if (!urb.urb) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    const usbdevfs_urb *request = urbOf(urb.urb);
    const unsigned char endpoint = request->endpoint;
    // The URB's address in libusb's memory is what discard later gets to identify it.
    urb.address = urb.urb->client_addr;
    urb.length = request->buffer_length;
    if (request->type != USBDEVFS_URB_TYPE_BULK ||
        (endpoint != SimUsb::EndpointOut && endpoint != SimUsb::EndpointIn) || urb.length <= 0) {
        release(urb.urb);
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return;
    }
    urb.buffer = umockdev_ioctl_data_resolve(urb.urb, offsetof(usbdevfs_urb, buffer),
                                             size_t(urb.length), nullptr);
    if (!urb.buffer) {
        release(urb.urb);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    umockdev_ioctl_client_complete(client, 0, 0);

    if (endpoint == SimUsb::EndpointIn) {
        m_pendingIn.push_back(urb);
        m_wake.wakeAll();
        return;
    }
    // The module takes an OUT transfer at once.
    int transferred = 0;
    const int result =
        m_handle->bulkTransfer(endpoint, urb.buffer->data, urb.length, &transferred, 0);
    completeLocked(urb, urbStatus(result), transferred);
}

void UsbTestbed::reap(UMockdevIoctlClient *client)
{
    QMutexLocker lock(&m_mutex);
    if (m_reapable.empty()) {
        // After unplug, ENODEV appears only when the queue is drained, so the reads that unplug
        // failed still reach libusb with their status.
        umockdev_ioctl_client_complete(client, -1, m_unplugged ? ENODEV : EAGAIN);
        return;
    }
    UMockdevIoctlData *slot = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0,
                                                          sizeof(void *), nullptr);
    if (!slot) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    const Urb urb = m_reapable.front();
    m_reapable.pop_front();
    // This stores the URB's client address in the slot and ties the blocks together, so completing
    // the request also writes back the status, length and data gathered since submit. It must
    // therefore precede the completion, and the releases must follow it.
    umockdev_ioctl_data_set_ptr(slot, 0, urb.urb);
    umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(slot);
    release(urb.buffer);
    release(urb.urb);
    updateNodeLocked();
}

void UsbTestbed::discard(UMockdevIoctlClient *client)
{
    QMutexLocker lock(&m_mutex);
    unsigned long address = 0;
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    // The argument is the URB's address itself, not a pointer to it, so it is copied without
    // resolving anything.
    std::memcpy(&address, arg->data, qMin(sizeof address, size_t(arg->data_len)));
    for (auto it = m_pendingIn.begin(); it != m_pendingIn.end(); ++it) {
        if (it->address == address) {
            const Urb urb = *it;
            m_pendingIn.erase(it);
            // -ENOENT is the kernel's status for an unlinked URB, which libusb reports as
            // cancelled. A discarded URB must still be reaped, so it is queued rather than
            // released here.
            completeLocked(urb, -ENOENT, 0);
            umockdev_ioctl_client_complete(client, 0, 0);
            return;
        }
    }
    // Already complete (or never submitted): the kernel says EINVAL, and libusb reaps it.
    umockdev_ioctl_client_complete(client, -1, EINVAL);
}

// The caller holds m_mutex and has already taken the URB out of m_pendingIn, if it was there; its
// two references pass to m_reapable.
void UsbTestbed::completeLocked(Urb urb, int status, int actualLength)
{
    writeInt(urb.urb, offsetof(usbdevfs_urb, status), status);
    writeInt(urb.urb, offsetof(usbdevfs_urb, actual_length), actualLength);
    m_reapable.push_back(urb);
    updateNodeLocked();
}

// Stands for the host controller: while an IN URB is pending, wait for the module to send.
// A read that arrives after its URB was discarded is kept for the next one.
void UsbTestbed::pumpIn()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stopping) {
        if (m_unplugged || m_pendingIn.empty()) {
            m_wake.wait(&m_mutex);
            continue;
        }
        // Delivery is a turn of its own: the lock was dropped during the read, so the front URB
        // may no longer be the one the data was read for.
        if (!m_carry.isEmpty()) {
            const Urb urb = m_pendingIn.front();
            m_pendingIn.pop_front();
            // 64 bytes read for a discarded URB do not fit a next one of 32: that URB gets
            // -EOVERFLOW and the bytes are dropped.
            if (m_carry.size() > urb.length) {
                completeLocked(urb, -EOVERFLOW, 0); // as a device babbling past the request
            } else {
                umockdev_ioctl_data_update(
                    urb.buffer, 0, reinterpret_cast<guint8 *>(m_carry.data()), m_carry.size());
                completeLocked(urb, 0, m_carry.size());
            }
            m_carry.clear();
            continue;
        }
        // The length is taken before unlocking, since the queue may change during the read.
        // Without the lock, requests and unplug can proceed while the module is waited on.
        const int length = m_pendingIn.front().length;
        lock.unlock();
        QByteArray bytes(length, '\0');
        int received = 0;
        const int result = m_handle->bulkTransfer(SimUsb::EndpointIn,
                                                  reinterpret_cast<unsigned char *>(bytes.data()),
                                                  length, &received, ReadSliceMs);
        lock.relock();
        // A timeout only ends one slice, and the URB stays pending until data comes or libusb
        // discards it. After unplug the pending URBs have already failed, so late data is dropped.
        if (m_unplugged || result == UsbError::Timeout) {
            continue;
        }
        if (result == UsbError::Success) {
            m_carry = bytes.left(received);
        } else if (!m_pendingIn.empty()) {
            const Urb urb = m_pendingIn.front();
            m_pendingIn.pop_front();
            completeLocked(urb, urbStatus(result), 0);
        }
    }
}
