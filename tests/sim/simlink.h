#pragma once

#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>
#include <initializer_list>

// The wire as the program sees it, for tests that talk to a virtual module directly.
namespace Wire
{

constexpr unsigned char Out = 0x01;
constexpr unsigned char In = 0x81;

void append16(QByteArray &bytes, uint16_t value);
void append32(QByteArray &bytes, uint32_t value);
// A message of the code word and 16-bit fields.
QByteArray message(uint16_t code, std::initializer_list<uint16_t> words = {});
// Fields; -1 (or 0 for 32 bits) when they are not there.
int field16(const QByteArray &bytes, int offset);
uint32_t field32(const QByteArray &bytes, int offset);
int codeOf(const QByteArray &bytes);
int lengthBits(const QByteArray &bytes);
// Cuts one IN read into its messages by their length bits (0 means 64).
QVector<QByteArray> splitRead(const QByteArray &read);

QByteArray flashRecord(uint32_t address, const QByteArray &data);
QByteArray flashRequest(uint16_t code, uint16_t first, uint32_t address);
QByteArray firmwareChunk(int offset, const QByteArray &data);
// A deterministic image of the loader's size.
QByteArray testImage(int seed);
// A module in its update loader that accepts testImage(1) and testImage(2), and then runs
// version 0x0113; it is back at once after a restart.
VirtualOrvane::Setup loaderSetup();
// The addresses of the modules a listing shows.
QVector<int> listedAddresses(SimulatedBus &bus);

} // namespace Wire

// One module on a bus, opened the way the program opens it.
class SimLink
{
public:
    explicit SimLink(const VirtualOrvane::Setup &setup = VirtualOrvane::Setup());
    ~SimLink();
    SimLink(const SimLink &) = delete;
    SimLink &operator=(const SimLink &) = delete;

    // Finds the module at its present address, opens it and claims its interface.
    bool connect();
    void disconnect();

    int send(const QByteArray &bytes, int *transferred = nullptr) const;
    int read(QByteArray *bytes, int length = 64, unsigned int timeoutMs = 1) const;
    // Every message the module has queued. Replies are queued while the request is taken,
    // so the short timeout of the last read only ends the draining.
    QVector<QByteArray> replies() const;
    QVector<QByteArray> exchange(const QByteArray &request) const;
    // For requests with exactly one answer: one read, no draining.
    QByteArray transact(const QByteArray &request) const;
    // The parameter definition message of a host's place, or nothing.
    QByteArray definition(int host, int place) const;
    // Sends a firmware sector as the program does: 68 chunks of 60 bytes and one of 16,
    // then the sector write. Returns the codes of the loader's replies.
    QVector<int> sendSector(int sector, const QByteArray &bytes) const;

    SimulatedBus bus;
    VirtualOrvane *module = nullptr;
    UsbDeviceHandle *handle = nullptr;
};
