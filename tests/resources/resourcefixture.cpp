/*
 * Builds setups, test bytes and messages for the virtual module, and compares the resource
 * memory's model with the module's flash. add() puts an image into the model and cached() reads it
 * back from there, while onModule() takes address and size from the model's entry but fetches the
 * bytes from the flash. verifyModuleMatchesModel() holds the two against each other.
 */
#include "tests/resources/resourcefixture.h"

#include <QTest>

namespace ResourceTest
{

VirtualOrvane::Setup flash(uint32_t identifier, VirtualOrvane::FlashState state)
{
    VirtualOrvane::Setup setup;
    setup.flashIdentifier = identifier;
    setup.flashState = state;
    return setup;
}

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    uint32_t state = 0x9E3779B9u * uint32_t(seed + 1);
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

int le16(const QByteArray &bytes, int offset)
{
    // Without uchar, a byte from 0x80 up could extend its sign over the other byte.
    return uchar(bytes[offset]) | uchar(bytes[offset + 1]) << 8;
}

uint32_t le32(const QByteArray &bytes, int offset)
{
    return uint32_t(uchar(bytes[offset])) | uint32_t(uchar(bytes[offset + 1])) << 8 |
           uint32_t(uchar(bytes[offset + 2])) << 16 | uint32_t(uchar(bytes[offset + 3])) << 24;
}

uint16_t codeOf(const QByteArray &message)
{
    // The ten low bits remain: a first word of 0x1203 gives 0x0203.
    return uint16_t(le16(message, 0) & 0x03FF);
}

QByteArray readData(uint32_t address, const QByteArray &bytes)
{
    // The code 0x0203 goes low byte first. The count fills one byte with a zero above it, so the
    // payload must not exceed 255 bytes.
    QByteArray message = QByteArray::fromHex("0302");
    message += char(bytes.size());
    message += '\0';
    for (int i = 0; i < 4; ++i) {
        message += char(address >> (8 * i));
    }
    return message + bytes;
}

bool LoadedDock::add(int slot, const QByteArray &image, const QByteArray &name)
{
    return memory().setSlot(slot, 1, 1, image.size() / 2, 0, name,
                            reinterpret_cast<const uint8_t *>(image.constData()), image.size());
}

QByteArray LoadedDock::cached(int slot) const
{
    const uint8_t *bytes = memory().imageData(slot);
    return bytes ? QByteArray(reinterpret_cast<const char *>(bytes), int(memory().entry(slot).size))
                 : QByteArray();
}

QByteArray LoadedDock::onModule(int slot) const
{
    const ResourceSlotEntry entry = memory().entry(slot);
    return module->flashBytes(entry.address, int(entry.size));
}

void LoadedDock::verifyModuleMatchesModel() const
{
    QCOMPARE(module->flashBytes(0, memory().table().size()), memory().table());
    // Entry 0 is the header's. A failed QCOMPARE leaves only this helper, not the calling test.
    for (int slot = 1; slot < memory().count(); ++slot) {
        if (!memory().entry(slot).isEmpty() && memory().imageData(slot)) {
            QCOMPARE(onModule(slot), cached(slot));
        }
    }
}

QVector<QPair<uint32_t, int>> LoadedDock::records() const
{
    QVector<QPair<uint32_t, int>> found;
    for (const QByteArray &record : module->sentByProgram(FlashData)) {
        found.append({le32(record, 4), le16(record, 2)});
    }
    return found;
}

} // namespace ResourceTest
