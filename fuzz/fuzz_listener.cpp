// The receive thread's cutting of reads into the message ring, against a model of the
// framing: each message carries its length in bits 10-15 of its code word (0 means 64); a
// message running past the read and a lone trailing byte are dropped; a read that does not
// fit the ring whole is dropped whole; order is kept and the length bits are cleared.
//
// Input: a byte of indices to walk the ring forward (4 messages each), a byte of messages
// to leave queued (4 each), then reads: a header byte (bits 0-6: length modulo 65, bit 7:
// drain the ring afterwards) followed by the read's bytes.
#include "fuzz/fuzzsupport.h"
#include "link/usblistener.h"

#include <deque>
#include <memory>

namespace
{

class Model
{
public:
    enum : int { Capacity = UsbListener::RingSize - 1 };

    // What storeRead must queue for this read, and whether it must report room.
    std::vector<QByteArray> cut(const QByteArray &read) const
    {
        std::vector<QByteArray> messages;
        int position = 0;
        while (read.size() - position >= 2) {
            int length = uint8_t(read[position + 1]) >> 2;
            length = length == 0 ? 64 : length;
            if (position + length > read.size()) {
                break;
            }
            QByteArray message = read.mid(position, length);
            if (message.size() >= 2) {
                message[1] = char(message[1] & 0x03);
            }
            messages.push_back(message);
            position += length;
        }
        return messages;
    }

    std::deque<QByteArray> queued;
};

struct Harness {
    UsbListener listener;
    Model model;
    int wakeUps = 0;

    Harness()
    {
        QObject::connect(&listener, &UsbListener::newData, [this] { ++wakeUps; });
    }

    void store(const QByteArray &read)
    {
        // An exact copy on the heap: reading one byte past the read is a finding.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(read.size())]);
        memcpy(exact.get(), read.constData(), size_t(read.size()));
        const std::vector<QByteArray> expected = model.cut(read);
        const bool wasEmpty = model.queued.empty();
        const bool fits = int(expected.size()) <= Model::Capacity - int(model.queued.size());
        const int wakeUpsBefore = wakeUps;

        const bool stored = listener.storeRead(exact.get(), read.size());

        FUZZ_CHECK(stored == (expected.empty() || fits));
        if (!expected.empty() && fits) {
            model.queued.insert(model.queued.end(), expected.begin(), expected.end());
        }
        const bool wakes = !expected.empty() && fits && wasEmpty;
        FUZZ_CHECK(wakeUps == wakeUpsBefore + (wakes ? 1 : 0));
    }

    void takeOne()
    {
        Packet *peeked = listener.peekMessage();
        FUZZ_CHECK((peeked == nullptr) == model.queued.empty());
        const Packet copy = peeked ? *peeked : Packet();
        Packet message;
        bool more = true;
        const bool taken = listener.takeMessage(message, &more);
        FUZZ_CHECK(taken == !model.queued.empty());
        if (!taken) {
            return;
        }
        const QByteArray expected = model.queued.front();
        model.queued.pop_front();
        FUZZ_CHECK(more == !model.queued.empty());
        FUZZ_CHECK(message.length == expected.size());
        FUZZ_CHECK(memcmp(message.data, expected.constData(), size_t(expected.size())) == 0);
        for (int i = expected.size(); i < int(sizeof message.data); ++i) {
            FUZZ_CHECK(message.data[i] == 0);
        }
        FUZZ_CHECK(copy.length == message.length);
        FUZZ_CHECK(memcmp(copy.data, message.data, sizeof message.data) == 0);
    }

    void drain()
    {
        while (!model.queued.empty()) {
            takeOne();
        }
        takeOne(); // the empty ring says so
    }

    // Short messages, 32 to a read, as a busy module sends acknowledgements.
    void storeShortMessages(int count)
    {
        static const QByteArray acks = [] {
            QByteArray read;
            for (int i = 0; i < 32; ++i) {
                read += Fuzz::wireMessage(uint16_t(0x0204 + i % 2), QByteArray());
            }
            return read;
        }();
        for (; count > 0; count -= 32) {
            store(acks.left(2 * std::min(count, 32)));
        }
    }
};

const Fuzz::SeedRegistration seeds([] {
    using Fuzz::Bytes;
    using Fuzz::wireMessage;
    const QByteArray version =
        wireMessage(0x0201, Bytes().u16(0x0112).u16(0x0103).u16(2).u32(0xEF4016).u32(0x20).u16(1));
    const QByteArray value = wireMessage(0x0213, Bytes().u16(3).u16(7).u16(0xF800));
    const QByteArray full = wireMessage(0x0203, QByteArray(62, 'x'));
    auto read = [](const QByteArray &bytes, bool drain) {
        return Bytes().u8(uint8_t(bytes.size() | (drain ? 0x80 : 0))).add(bytes).data();
    };
    return Fuzz::Seeds{
        {"version", Bytes().u8(0).u8(0).add(read(version, true))},
        {"values", Bytes()
                       .u8(0)
                       .u8(0)
                       .add(read(value + value + value, false))
                       .add(read(value + QByteArray(1, '\x13'), true))},
        {"sixty-four", Bytes().u8(0).u8(0).add(read(full, true))},
        {"cut-short", Bytes().u8(0).u8(0).add(read(full.left(40), true))},
        {"nearly-full",
         Bytes().u8(250).u8(1).add(read(value + value, false)).add(read(value, true))},
        {"wrapping", Bytes().u8(255).u8(0).add(read(value, true)).add(read(value, false))},
    };
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Input input(data, size);
    Harness harness;
    const int walk = input.u8() * 4;
    const int queued = input.u8() * 4;
    for (int done = 0; done < walk; done += 32) {
        harness.storeShortMessages(std::min(32, walk - done));
        harness.drain();
    }
    harness.storeShortMessages(queued);
    while (!input.atEnd()) {
        const uint8_t header = input.u8();
        harness.store(input.bytes((header & 0x7F) % 65));
        if (header & 0x80) {
            harness.drain();
        }
    }
    harness.drain();
    return 0;
}
