// The resource memory model on what a module may send: read data of any address, length
// and bytes after the identification, the header that sizes the slot table, table entries
// and slot contents arriving while a read waits; then the user's edits and the placement a
// save gives them. No module answers, so the waits end at once: what a save sends is not
// looked at, where it puts the images is.
//
// Input: a byte choosing the flash (4 MiB, 2 MiB, unknown), then operations: an operation
// byte (modulo 8: read data, header, table entry, set slot, clear slot, format, read slot,
// save) and its operands.
#include "fuzz/fuzzsupport.h"
#include "resources/resourcememory.h"
#include "tests/support/ackinglink.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

constexpr uint32_t Chips[] = {0xEF4016, 0xBF2541, 0x00C0FFEE};

// The bytes of one read-data message, on the heap at exactly their length.
void deliver(ResourceMemory &memory, uint32_t address, const QByteArray &bytes)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(bytes.size())]);
    memcpy(exact.get(), bytes.constData(), size_t(bytes.size()));
    memory.onReadData(address, exact.get(), bytes.size());
}

class Harness
{
public:
    explicit Harness(uint32_t chip)
        : memory(&link, [this] { ++ready; })
    {
        link.memory = &memory;
        memory.identify(chip);
    }

    void run(Fuzz::Input &input)
    {
        switch (input.u8() % 8) {
        case 0: {
            const uint32_t address = this->address(input);
            deliver(memory, address, input.bytes(input.u8() % 72));
            break;
        }
        case 1:
            header(input);
            break;
        case 2: {
            const uint32_t entry = input.u16() % uint32_t(std::max(memory.count(), 1));
            deliver(memory, entry * ResourceMemory::EntrySize,
                    input.bytes(ResourceMemory::EntrySize));
            break;
        }
        case 3: {
            const int slot = this->slot(input);
            const uint16_t type = input.u16();
            const int size = input.u16() * 4;
            const QByteArray name = input.bytes(input.u8() % 20);
            const QByteArray image(size, char(slot));
            memory.setSlot(slot, type, 320, 240, 0, name,
                           reinterpret_cast<const uint8_t *>(image.constData()), size);
            break;
        }
        case 4:
            memory.clearSlot(slot(input));
            break;
        case 5:
            memory.format(input.u16() % 512);
            break;
        case 6: {
            const int slot = this->slot(input);
            postDeliveries(input);
            memory.readSlot(slot);
            break;
        }
        default:
            postDeliveries(input);
            save();
            break;
        }
        QCoreApplication::sendPostedEvents(); // deliveries that no wait took
        checkTable();
    }

private:
    int slot(Fuzz::Input &input) { return input.u8() % (memory.count() + 2); }

    // Mostly where the table and the slots lie, sometimes anywhere.
    uint32_t address(Fuzz::Input &input)
    {
        const uint8_t mode = input.u8();
        switch (mode % 4) {
        case 0:
            return uint32_t(input.u8()) * ResourceMemory::EntrySize;
        case 1:
            return memory.entry(mode / 4).address + input.u16();
        case 2:
            return input.u16();
        default:
            return input.u32();
        }
    }

    // A requested header of a formatted table is taken whole; any other is refused. (One
    // nobody asked for is dropped; the harness always asks first, as the model does.)
    void header(Fuzz::Input &input)
    {
        const uint16_t magic = input.u8() < 240 ? 0 : input.u16();
        const uint16_t count = input.u8() < 128 ? input.u8() : input.u16();
        const uint16_t entrySize =
            input.u8() < 240 ? uint16_t(ResourceMemory::EntrySize) : input.u16();
        const QByteArray header = Fuzz::Bytes()
                                      .u16(magic)
                                      .u16(count)
                                      .u16(entrySize)
                                      .add(input.bytes(10))
                                      .add(QByteArray(16, '\xFF'))
                                      .data()
                                      .left(16);
        const int readyBefore = ready;
        memory.reload();
        deliver(memory, 0, header);
        if (memory.memorySize() == 0) {
            return;
        }
        if (magic != 0 || entrySize != ResourceMemory::EntrySize) {
            FUZZ_CHECK(memory.count() == 0 && ready == readyBefore + 1);
            return;
        }
        FUZZ_CHECK(memory.count() == count);
        FUZZ_CHECK(ready == readyBefore + (count == 0 ? 1 : 0));
        FUZZ_CHECK(memory.table().size() == count * ResourceMemory::EntrySize);
        FUZZ_CHECK(memory.table().left(16) == header.left(std::min(16, count * 32)));
    }

    // Read data that the event loop hands over while a read or a save waits.
    void postDeliveries(Fuzz::Input &input)
    {
        const int count = input.u8() % 8;
        for (int i = 0; i < count; ++i) {
            const uint32_t address = this->address(input);
            const QByteArray bytes = input.bytes(input.u8() % 72);
            AckingLink::later([this, address, bytes] { deliver(memory, address, bytes); });
        }
    }

    struct Range {
        int slot;
        int64_t start;
        int64_t end;
    };

    // Placement, once a save succeeded: the table is the one the images were placed in (no
    // entry changed under the save), the images it gave an address start on a sector above
    // the table, fit the memory and overlap no other image placed with them; when it moved
    // stored images too, no two images overlap at all.
    void save()
    {
        std::vector<ResourceSlotEntry> before;
        for (int slot = 0; slot < memory.count(); ++slot) {
            before.push_back(memory.entry(slot));
        }
        const int result = memory.save();
        if (result != ResourceMemory::Saved) {
            return;
        }
        FUZZ_CHECK(memory.count() == int(before.size()));
        bool moved = false;
        std::vector<Range> placed;
        for (int slot = 1; slot < memory.count(); ++slot) {
            const ResourceSlotEntry now = memory.entry(slot);
            const ResourceSlotEntry &was = before[size_t(slot)];
            if (now.isEmpty()) {
                continue;
            }
            FUZZ_CHECK(now.size == was.size && now.type == was.type);
            if (was.address != 0 && now.address != was.address) {
                moved = true;
            }
            if (was.address == 0 || now.address != was.address) {
                placed.push_back({slot, now.address, int64_t(now.address) + now.size});
            }
        }
        const int64_t tableEnd = int64_t(memory.count()) * ResourceMemory::EntrySize;
        std::vector<Range> checked = placed;
        if (moved) {
            checked.clear();
            for (int slot = 1; slot < memory.count(); ++slot) {
                const ResourceSlotEntry now = memory.entry(slot);
                if (!now.isEmpty()) {
                    checked.push_back({slot, now.address, int64_t(now.address) + now.size});
                }
            }
        }
        for (const Range &range : checked) {
            FUZZ_CHECK(range.start % memory.sectorSize() == 0);
            FUZZ_CHECK(range.start >= tableEnd);
            FUZZ_CHECK(range.end <= memory.memorySize());
        }
        std::sort(checked.begin(), checked.end(),
                  [](const Range &a, const Range &b) { return a.start < b.start; });
        for (size_t i = 1; i < checked.size(); ++i) {
            const Range &a = checked[i - 1];
            const Range &b = checked[i];
            FUZZ_CHECK(a.end == a.start || b.end == b.start || a.end <= b.start);
        }
    }

    void checkTable()
    {
        FUZZ_CHECK(memory.table().size() == memory.count() * ResourceMemory::EntrySize);
        FUZZ_CHECK(memory.usedBytes() >= memory.table().size());
        // The first slots and those at the end of the table and past it; a large table in
        // full would cost more than the operation.
        for (int slot = 0; slot < memory.count() + 2; ++slot) {
            if (slot == 64 && memory.count() > 66) {
                slot = memory.count() - 2;
            }
            const ResourceSlotEntry entry = memory.entry(slot);
            FUZZ_CHECK(entry.name.size() <= 16 && !entry.name.contains('\0'));
            if (!memory.isSlot(slot)) {
                FUZZ_CHECK(entry.isEmpty() && memory.imageData(slot) == nullptr);
            }
        }
    }

public:
    AckingLink link;
    ResourceMemory memory;
    int ready = 0;
};

const Fuzz::SeedRegistration seeds([] {
    using Fuzz::Bytes;
    auto entry = [](uint8_t index, uint16_t type, uint32_t address, uint32_t size) {
        return Bytes()
            .u8(2)
            .u16(index)
            .u16(type)
            .u16(320)
            .u16(240)
            .u16(0)
            .u32(address)
            .u32(size)
            .add(QByteArray("needle\0\0\0\0\0\0\0\0\0\0", 16))
            .data();
    };
    // A table of 8 entries: the header, two images, empty slots.
    const QByteArray header = Bytes().u8(1).u8(0).u8(0).u8(8).u8(0).add(QByteArray(10, '\0'));
    const QByteArray table =
        header + entry(1, 0x0001, 0x1000, 5000) + entry(2, 0x0101, 0x3000, 100);
    // Slot 3 gets a new image; slot 2 is read back in two pieces while the read waits.
    const QByteArray setSlot = Bytes().u8(3).u8(3).u16(0x0001).u16(400).u8(4).add("dial");
    const QByteArray readSlot = Bytes()
                                    .u8(6)
                                    .u8(2)
                                    .u8(2)
                                    .u8(1 | (2 << 2))
                                    .u16(0)
                                    .u8(56)
                                    .add(QByteArray(56, 'a'))
                                    .u8(1 | (2 << 2))
                                    .u16(56)
                                    .u8(44)
                                    .add(QByteArray(44, 'b'));
    const QByteArray save = Bytes().u8(7).u8(0);
    return Fuzz::Seeds{
        {"table-edit-save", Bytes().u8(0).add(table).add(setSlot).add(readSlot).add(save)},
        {"two-mib", Bytes().u8(1).add(table).add(setSlot).add(save)},
        {"unknown-flash", Bytes().u8(2).add(table).add(save)},
        {"format", Bytes().u8(0).u8(5).u16(16).add(setSlot).add(setSlot).add(save)},
        {"bad-header", Bytes()
                           .u8(0)
                           .u8(1)
                           .u8(250)
                           .u16(0x1234)
                           .u8(0)
                           .u8(8)
                           .u8(0)
                           .add(QByteArray(10, '\0'))
                           .add(save)},
        {"stray-data", Bytes()
                           .u8(0)
                           .u8(0)
                           .u8(3)
                           .u32(0x3FFFF0)
                           .u8(40)
                           .add(QByteArray(40, 'z'))
                           .add(table)
                           .u8(0)
                           .u8(0)
                           .u8(9)
                           .u8(30)
                           .add(QByteArray(30, 'y'))},
    };
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Input input(data, size);
    Harness harness(Chips[input.u8() % 3]);
    while (!input.atEnd()) {
        harness.run(input);
    }
    return 0;
}
