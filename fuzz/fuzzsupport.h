#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class ParBase;

// What every fuzz target shares. The process gets one offscreen QApplication, prompts that
// decline everything, waits that end after one turn of the event loop, and no debug output.
// Each target defines LLVMFuzzerTestOneInput and may register seeds: valid inputs that
// `--write-seeds=DIR` writes out as a starting corpus and the replay runs first.

namespace Fuzz
{

// Reads the fuzzer's bytes front to back; past the end every read yields 0.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_position >= m_size; }
    size_t remaining() const { return m_size - m_position; }
    uint8_t u8() { return atEnd() ? 0 : m_data[m_position++]; }
    uint16_t u16() { return uint16_t(u8() | (u8() << 8)); }
    uint32_t u32() { return uint32_t(u16()) | (uint32_t(u16()) << 16); }
    // Up to length bytes, fewer at the end of the input.
    QByteArray bytes(size_t length);

private:
    const uint8_t *m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};

// Builds inputs for seeds, little-endian.
class Bytes
{
public:
    Bytes &u8(uint8_t value);
    Bytes &u16(uint16_t value);
    Bytes &u32(uint32_t value);
    Bytes &add(const QByteArray &bytes);
    const QByteArray &data() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A message as the module sends it: the code word with the length in bits 10-15 (64 goes
// out as 0), then the payload.
QByteArray wireMessage(uint16_t code, const QByteArray &payload);

using Seeds = std::vector<std::pair<QByteArray, QByteArray>>; // name, input
// A target's seeds; define one static instance in the target's file.
struct SeedRegistration {
    explicit SeedRegistration(std::function<Seeds()> make);
};
const std::function<Seeds()> &registeredSeeds();

// What every parameter kind promises about its value, whatever it was fed: a finding when
// the value lies outside the range its definition allows.
void checkRange(const ParBase *parameter);

// A broken expectation of a target's model: prints it and aborts, which the fuzzer reports
// as a finding.
[[noreturn]] void fail(const char *file, int line, const char *condition);

} // namespace Fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            Fuzz::fail(__FILE__, __LINE__, #condition);                                            \
        }                                                                                          \
    } while (false)
