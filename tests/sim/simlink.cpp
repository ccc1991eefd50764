/*
 * Builds and takes apart the byte messages a virtual module exchanges over a simulated USB bus,
 * and keeps one such module open for a test. The Wire functions work on plain byte arrays and hold
 * no state; SimLink owns the bus, the plugged-in module and the open handle. A request goes out
 * through send, and its answers come back through read, which replies repeats until a read fails
 * and cuts into messages with splitRead. Transfers need the handle that connect leaves behind.
 */
#include "tests/sim/simlink.h"

void Wire::append16(QByteArray &bytes, uint16_t value)
{
    // Low byte first, so 0x1234 goes out as 34 12; append32 keeps the same order by sending its
    // low word first.
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

void Wire::append32(QByteArray &bytes, uint32_t value)
{
    append16(bytes, uint16_t(value));
    append16(bytes, uint16_t(value >> 16));
}

QByteArray Wire::message(uint16_t code, std::initializer_list<uint16_t> words)
{
    QByteArray bytes;
    append16(bytes, code);
    for (uint16_t word : words) {
        append16(bytes, word);
    }
    return bytes;
}

int Wire::field16(const QByteArray &bytes, int offset)
{
    if (offset < 0 || offset + 2 > bytes.size()) {
        return -1;
    }
    return uchar(bytes.at(offset)) | (uchar(bytes.at(offset + 1)) << 8);
}

uint32_t Wire::field32(const QByteArray &bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size()) {
        return 0;
    }
    return uint32_t(field16(bytes, offset)) | (uint32_t(field16(bytes, offset + 2)) << 16);
}

int Wire::codeOf(const QByteArray &bytes)
{
    return bytes.size() >= 2 ? field16(bytes, 0) & 0x03FF : -1;
}

int Wire::lengthBits(const QByteArray &bytes)
{
    return bytes.size() >= 2 ? uchar(bytes.at(1)) >> 2 : -1;
}

QVector<QByteArray> Wire::splitRead(const QByteArray &read)
{
    QVector<QByteArray> messages;
    int position = 0;
    while (position + 2 <= read.size()) {
        // The top six bits of the code word hold the length, so at most 63 fits and 0 stands for
        // 64. The step is therefore at least 1 and the loop ends. A length running past the read
        // yields a shorter last message, and a single leftover byte is dropped.
        const int bits = lengthBits(read.mid(position, 2));
        const int length = bits == 0 ? 64 : bits;
        messages.append(read.mid(position, length));
        position += length;
    }
    return messages;
}

QByteArray Wire::flashRecord(uint32_t address, const QByteArray &data)
{
    // Code, size and address take 8 bytes, so 56 data bytes make a record of exactly 64.
    QByteArray bytes = message(0x0004, {uint16_t(data.size())});
    append32(bytes, address);
    return bytes + data;
}

QByteArray Wire::flashRequest(uint16_t code, uint16_t first, uint32_t address)
{
    QByteArray bytes = message(code, {first});
    append32(bytes, address);
    return bytes;
}

QByteArray Wire::firmwareChunk(int offset, const QByteArray &data)
{
    return message(0x01F0, {uint16_t(offset)}) + data;
}

QByteArray Wire::testImage(int seed)
{
    QByteArray image(204800, Qt::Uninitialized);
    uint32_t state = 0x2545F491u * uint32_t(seed + 1);
    for (char &byte : image) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles.
        byte = char(state >> 24);
    }
    return image;
}

VirtualOrvane::Setup Wire::loaderSetup()
{
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = 0xFF00;
    setup.leftImage = testImage(1);
    setup.rightImage = testImage(2);
    setup.updatedFirmwareVersion = 0x0113;
    setup.restartDelayMs = 0;
    return setup;
}

QVector<int> Wire::listedAddresses(SimulatedBus &bus)
{
    UsbDevice **list = nullptr;
    const long count = bus.getDeviceList(&list);
    QVector<int> addresses;
    for (long i = 0; i < count; ++i) {
        UsbDeviceDescriptor descriptor;
        // A device whose descriptor can't be read is left out, not reported. Addresses are
        // collected before the list gives up its references.
        if (bus.getDeviceDescriptor(list[i], &descriptor) == 0 && descriptor.idVendor == 0x04D8 &&
            descriptor.idProduct == 0x3101) {
            addresses.append(bus.getDeviceAddress(list[i]));
        }
    }
    bus.freeDeviceList(list, true);
    return addresses;
}

SimLink::SimLink(const VirtualOrvane::Setup &setup)
    : module(bus.plugIn(setup))
{
    // The result is dropped here; after a failed connect the handle is null, and send or read must
    // not be called.
    connect();
}

SimLink::~SimLink()
{
    disconnect();
}

bool SimLink::connect()
{
    disconnect();
    UsbDevice **list = nullptr;
    const long count = bus.getDeviceList(&list);
    for (long i = 0; i < count && !handle; ++i) {
        // The address is asked for anew each time, since a replugged module gets another one. If
        // configuring or claiming fails, the half-opened handle is closed again, so a non-null
        // handle means a claimed interface.
        if (bus.getDeviceAddress(list[i]) == module->address() && bus.open(list[i], &handle) == 0 &&
            (handle->setConfiguration(1) != 0 || handle->claimInterface(0) != 0)) {
            disconnect();
        }
    }
    bus.freeDeviceList(list, true);
    return handle != nullptr;
}

void SimLink::disconnect()
{
    if (handle) {
        handle->releaseInterface(0);
        bus.close(handle);
        handle = nullptr;
    }
}

int SimLink::send(const QByteArray &bytes, int *transferred) const
{
    QByteArray copy = bytes;
    int done = -1;
    const int result = handle->bulkTransfer(
        Wire::Out, reinterpret_cast<unsigned char *>(copy.data()), copy.size(), &done, 1000);
    if (transferred) {
        *transferred = done;
    }
    return result;
}

int SimLink::read(QByteArray *bytes, int length, unsigned int timeoutMs) const
{
    QByteArray buffer(length, '\0');
    int done = -1;
    const int result = handle->bulkTransfer(
        Wire::In, reinterpret_cast<unsigned char *>(buffer.data()), length, &done, timeoutMs);
    *bytes = buffer.left(qMax(done, 0));
    return result;
}

QVector<QByteArray> SimLink::replies() const
{
    QVector<QByteArray> messages;
    QByteArray bytes;
    // Any failed read ends the loop, a stall or a lost device as well as a timeout, so an empty
    // list doesn't tell which.
    while (read(&bytes) == 0) {
        messages += Wire::splitRead(bytes);
    }
    return messages;
}

QVector<QByteArray> SimLink::exchange(const QByteArray &request) const
{
    return send(request) == 0 ? replies() : QVector<QByteArray>();
}

QByteArray SimLink::transact(const QByteArray &request) const
{
    QByteArray reply;
    if (send(request) != 0 || read(&reply, 64, 1000) != 0) {
        return QByteArray();
    }
    return reply;
}

QByteArray SimLink::definition(int host, int place) const
{
    const QVector<QByteArray> answer =
        exchange(Wire::message(0x0012, {uint16_t(host), uint16_t(place)}));
    return answer.size() == 1 ? answer.first() : QByteArray();
}

QVector<int> SimLink::sendSector(int sector, const QByteArray &bytes) const
{
    QVector<int> codes;
    for (int offset = 0; offset < 4096; offset += 60) {
        // Each chunk waits for its reply before the next is sent. A missing reply is entered as
        // -1, so the list has 70 entries either way.
        codes.append(
            Wire::field16(transact(Wire::firmwareChunk(offset, bytes.mid(offset, 60))), 0));
    }
    codes.append(Wire::field16(transact(Wire::message(0x01F1, {uint16_t(sector)})), 0));
    return codes;
}
