// The whole device dock on a bus whose module answers the version request with the
// fuzzer's bytes: the real receive thread cuts them into messages, the real queued signal
// wakes the dispatcher, and every handler runs on whatever the bytes say.
//
// Input: a byte choosing the OUT transfer that fails (bits 0-5, counted from 1 with the
// version request; 0: none) and its error (bits 6-7: io, timeout, pipe, no device), then
// pieces, each one IN read: a header byte (bits 0-5: length - 1; bits 6-7: 0 a read, 1 the
// same bytes with a timeout result, 2 a stalled endpoint before the read, 3 an io error that
// ends the connection) followed by the bytes.
#include "app/usbdock.h"
#include "fuzz/fuzzsupport.h"
#include "link/packet.h"
#include "link/usbbus.h"
#include "link/usblistener.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>

namespace
{

constexpr int FailCodes[] = {UsbError::Io, UsbError::Timeout, UsbError::Pipe, UsbError::NoDevice};

struct Piece {
    enum Kind { Read, TimeoutRead, Stall, IoError };
    Kind kind = Read;
    QByteArray bytes;
};

// The module's end of the link: it speaks once it was asked for its version.
class FuzzHandle : public UsbDeviceHandle
{
public:
    FuzzHandle(std::deque<Piece> pieces, int failAt, int failCode)
        : m_pieces(std::move(pieces))
        , m_failAt(failAt)
        , m_failCode(failCode)
    {
    }

    int setConfiguration(int) override { return UsbError::Success; }
    int claimInterface(int) override { return UsbError::Success; }
    int releaseInterface(int) override { return UsbError::Success; }
    int clearHalt(unsigned char) override { return UsbError::Success; }

    int bulkTransfer(unsigned char endpoint, unsigned char *data, int length, int *transferred,
                     unsigned int) override
    {
        *transferred = 0;
        QMutexLocker lock(&m_mutex);
        if (endpoint == UsbLink::EndpointOut) {
            FUZZ_CHECK(length >= 0 && (length == 0 || data != nullptr));
            if (++m_outTransfers == m_failAt) {
                return m_failCode;
            }
            if (length >= 2 && (data[0] | ((data[1] & 0x03) << 8)) == Msg::VersionRequest) {
                m_asked = true;
                m_wake.wakeAll();
            }
            *transferred = length;
            return UsbError::Success;
        }
        if (!m_asked || m_pieces.empty()) {
            lock.unlock();
            QThread::usleep(100); // an idle module: the read times out
            return UsbError::Timeout;
        }
        return readPieceLocked(endpoint, data, length, transferred);
    }

    // The receive thread's read: it waits while the module has nothing to say.
    int receive(unsigned char endpoint, unsigned char *data, int length, int *transferred) override
    {
        *transferred = 0;
        QMutexLocker lock(&m_mutex);
        while (!m_cancelled && (!m_asked || m_pieces.empty())) {
            m_wake.wait(&m_mutex);
        }
        if (m_cancelled) {
            m_cancelled = false;
            return UsbError::Interrupted;
        }
        return readPieceLocked(endpoint, data, length, transferred);
    }

    void cancelReceive() override
    {
        QMutexLocker lock(&m_mutex);
        m_cancelled = true;
        m_wake.wakeAll();
    }

    bool consumed() const
    {
        QMutexLocker lock(&m_mutex);
        return m_pieces.empty();
    }

private:
    int readPieceLocked(unsigned char endpoint, unsigned char *data, int length, int *transferred)
    {
        FUZZ_CHECK(endpoint == UsbLink::EndpointIn && length == UsbLink::PacketSize);
        Piece &piece = m_pieces.front();
        if (piece.kind == Piece::Stall) {
            piece.kind = Piece::Read;
            return UsbError::Pipe;
        }
        if (piece.kind == Piece::IoError) {
            m_pieces.clear();
            return UsbError::Io;
        }
        const int count = std::min(length, int(piece.bytes.size()));
        memcpy(data, piece.bytes.constData(), size_t(count));
        *transferred = count;
        const bool timedOut = piece.kind == Piece::TimeoutRead;
        m_pieces.pop_front();
        return timedOut ? UsbError::Timeout : UsbError::Success;
    }

    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Piece> m_pieces;
    int m_failAt = 0;
    int m_failCode = 0;
    int m_outTransfers = 0;
    bool m_asked = false;
    bool m_cancelled = false;
};

// One module on the bus, opened once per input.
class FuzzBus : public UsbBus
{
public:
    explicit FuzzBus(FuzzHandle *handle)
        : m_handle(handle)
    {
    }

    std::string versionText() const override { return "fuzz bus"; }
    int init() override { return UsbError::Success; }
    void exit() override {}
    // No hotplug: the Module falls back to its scans, which see the one device as it is.
    bool hasHotplug() override { return false; }
    int registerHotplug(uint16_t, uint16_t, UsbHotplugCallback) override
    {
        return UsbError::NotSupported;
    }
    void deregisterHotplug() override {}
    long getDeviceList(UsbDevice ***list) override
    {
        m_list[0] = device();
        m_list[1] = nullptr;
        *list = m_list;
        return 1;
    }
    void freeDeviceList(UsbDevice **, bool) override {}
    int getDeviceDescriptor(UsbDevice *, UsbDeviceDescriptor *descriptor) override
    {
        descriptor->idVendor = UsbLink::VendorId;
        descriptor->idProduct = UsbLink::ProductId;
        return UsbError::Success;
    }
    uint8_t getBusNumber(UsbDevice *) override { return 1; }
    uint8_t getDeviceAddress(UsbDevice *) override { return 7; }
    int getPortNumbers(UsbDevice *, uint8_t *ports, int length) override
    {
        if (length < 1) {
            return UsbError::Overflow;
        }
        ports[0] = 1;
        return 1;
    }
    UsbDevice *refDevice(UsbDevice *device) override { return device; }
    void unrefDevice(UsbDevice *) override {}
    int open(UsbDevice *, UsbDeviceHandle **handle) override
    {
        if (m_opened) {
            return UsbError::Busy; // the module does not come back once the Module let it go
        }
        m_opened = true;
        *handle = m_handle;
        return UsbError::Success;
    }
    void close(UsbDeviceHandle *) override {}

private:
    UsbDevice *device() { return reinterpret_cast<UsbDevice *>(&m_token); }

    FuzzHandle *m_handle = nullptr;
    UsbDevice *m_list[2] = {};
    char m_token = 0;
    bool m_opened = false;
};

// Seeds: a whole conversation as the module holds it, and its variations.
QByteArray piece(const QByteArray &bytes, int kind = 0)
{
    return Fuzz::Bytes().u8(uint8_t(((bytes.size() - 1) & 0x3F) | (kind << 6))).add(bytes);
}

QByteArray message(uint16_t code, const Fuzz::Bytes &payload)
{
    return Fuzz::wireMessage(code, payload.data());
}

QByteArray version(uint16_t firmware, uint32_t flash)
{
    return message(Msg::Version,
                   Fuzz::Bytes().u16(firmware).u16(0x0103).u16(2).u32(flash).u32(0x20).u16(1));
}

QByteArray readData(uint32_t address, const QByteArray &bytes)
{
    return message(Msg::ResourceReadData,
                   Fuzz::Bytes().u16(uint16_t(bytes.size())).u32(address).add(bytes));
}

QByteArray tableEntry(uint16_t type, uint32_t address, uint32_t size)
{
    return Fuzz::Bytes().u16(type).u16(320).u16(240).u16(0).u32(address).u32(size).add(
        QByteArray("needle\0\0\0\0\0\0\0\0\0\0", 16));
}

QByteArray conversation(uint16_t firmware, uint32_t flash)
{
    using Fuzz::Bytes;
    QByteArray out = piece(version(firmware, flash));
    out += piece(message(Msg::ConfigCount, Bytes().u16(2)));
    out += piece(message(Msg::ConfigInfo, Bytes().u16(0).u16(0x001).u16(2)) +
                 message(Msg::ConfigInfo, Bytes().u16(1).u16(0x101).u16(5)));
    // Host 0: the view selector and a colour; host 1: one parameter of every kind.
    out += piece(message(Msg::ParameterDefinition, Bytes().u16(0).u16(0).u16(0x2001).u8(2).u8(0)) +
                 message(Msg::ParameterDefinition, Bytes().u16(0).u16(1).u16(0x3002).u16(0xF800)));
    out += piece(message(Msg::ParameterDefinition,
                         Bytes().u16(1).u16(0).u16(0x1003).u16(0xFFF6).u16(10).u16(3)) +
                 message(Msg::ParameterDefinition,
                         Bytes().u16(1).u16(1).u16(0x5004).u16(0).u16(1000).u16(500)));
    out += piece(message(Msg::ParameterDefinition,
                         Bytes().u16(1).u16(2).u16(0x4005).u16(1).u16(1).u16(320).u16(240).u16(0)) +
                 message(Msg::ParameterDefinition, Bytes().u16(1).u16(3).u16(0x2006).u8(4).u8(1)) +
                 message(Msg::ParameterDefinition, Bytes().u16(1).u16(4).u16(0x3007).u16(0x07E0)));
    out += piece(message(Msg::ParameterValue, Bytes().u16(0).u16(0).u8(1)) +
                 message(Msg::ParameterValue, Bytes().u16(1).u16(0).u16(0xFFFB)) +
                 message(Msg::ParameterValue, Bytes().u16(1).u16(4).u16(0x001F)));
    // The resource table: its header, then entries 0 (the header again) to 3.
    const QByteArray header = Bytes().u16(0).u16(4).u16(32).add(QByteArray(10, '\xFF'));
    out += piece(readData(0, header));
    out += piece(readData(0, header + QByteArray(16, '\xFF')));
    out += piece(readData(32, tableEntry(0x0001, 0x1000, 5000)));
    out += piece(readData(64, tableEntry(0x0101, 0x3000, 100)));
    out += piece(readData(96, QByteArray(32, '\xFF')));
    out += piece(message(Msg::FlashWriteAck, Bytes()) + message(Msg::SectorEraseAck, Bytes()) +
                 message(Msg::StatusAckReply, Bytes()) + message(0x0377, Bytes().u16(1)));
    return out;
}

const Fuzz::SeedRegistration seeds([] {
    using Fuzz::Bytes;
    const QByteArray session = conversation(0x0112, 0xEF4016);
    return Fuzz::Seeds{
        {"session", Bytes().u8(0).add(session)},
        {"session-2mib", Bytes().u8(0).add(conversation(0x0112, 0xBF2541))},
        {"no-flash", Bytes().u8(0).add(conversation(0x0112, 0x123456))},
        {"old-firmware", Bytes().u8(0).add(piece(version(0x0100, 0xEF4016)))},
        {"loader", Bytes().u8(0).add(piece(version(0xFF00, 0)))},
        {"send-fails", Bytes().u8(3).add(session)},
        {"version-send-fails", Bytes().u8(0x41).add(session)},
        {"stall-and-timeout", Bytes()
                                  .u8(0)
                                  .add(piece(version(0x0112, 0xEF4016), 2))
                                  .add(piece(message(Msg::ConfigCount, Bytes().u16(1)), 1))},
        {"io-error", Bytes().u8(0).add(piece(version(0x0112, 0xEF4016))).add(piece("x", 3))},
    };
});

// Runs the event loop until the module has said everything and the dispatcher has handled
// it, or the connection ended; a bound in wall time keeps a stuck input a finding.
void runUntilConsumed(UsbDock &dock, const FuzzHandle &handle)
{
    QElapsedTimer clock;
    clock.start();
    while (dock.isConnected() && !(handle.consumed() && !dock.listener()->peekMessage())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        FUZZ_CHECK(clock.elapsed() < 20000);
    }
    // What the last messages posted (the next drain, steps of the connection) runs too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Input input(data, size);
    const uint8_t failure = input.u8();
    std::deque<Piece> pieces;
    while (!input.atEnd()) {
        const uint8_t header = input.u8();
        Piece piece;
        piece.kind = Piece::Kind(header >> 6);
        piece.bytes = input.bytes(size_t(header & 0x3F) + 1);
        pieces.push_back(piece);
    }
    FuzzHandle handle(std::move(pieces), failure & 0x3F, FailCodes[failure >> 6]);
    FuzzBus bus(&handle);
    {
        UsbDock dock(&bus);
        runUntilConsumed(dock, handle);
        // What the user does next works on whatever the module defined.
        if (dock.isConnected()) {
            dock.reloadParams();
            for (int h = 0; h < dock.hostCount(); ++h) {
                for (int p = 0; p < dock.host(h)->size(); ++p) {
                    dock.cmdParSet(h, p);
                }
            }
            dock.resourceMemory().usedBytes();
            runUntilConsumed(dock, handle);
        }
    }
    // Deferred deletions and posted calls of this dock go before the next one is built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return 0;
}
