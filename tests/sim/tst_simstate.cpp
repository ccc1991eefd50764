// The virtual module's state kept between runs: what comes back, and what is refused.
#include "tests/sim/simlink.h"

#include <QTest>
#include <QtEndian>

using namespace Wire;

// Checks that the bytes a virtual module saves bring back the same module, and that bytes which
// are damaged or belong to a different module are refused with an exact message. The helpers walk
// a good state to find its sections and return altered copies of it, which the tests hand to
// restoreState. Saving again and comparing the bytes stands for comparing the whole module, both
// after a restore and after a refusal that must change nothing. This declaration lets a Setup be a
// column of the data tables.
Q_DECLARE_METATYPE(VirtualOrvane::Setup)

namespace
{

// The flash size of a module with the default setup, in bytes. The rows with a 2 MiB flash have to
// name another identifier.
constexpr int FlashSize4M = 4 * 1024 * 1024;
// The message both for a state that ends early and for a length field that points past the end.
const QString CutShort = QStringLiteral("The saved state is cut short.");

// Where the sections of a state begin, found the way a reader walks it.
struct Layout {
    // after the magic, the format version, the firmware version and the flash identifier
    int hosts = 12;
    // A 16-bit count of hosts, then for each host a 16-bit count and that many 32-bit values.
    int values = 0;
    // A 16-bit count of slots, then the slots. An empty one is a single zero byte; a used one is a
    // nonzero byte, 16 bytes of name, a 16-bit view and values laid out as in the section before.
    int presets = 0;
    // A 32-bit length, then that many bytes as qCompress makes them, which begin with the unpacked
    // size in 32 bits.
    int flash = 0;
    // Starts like the flash: the unpacked size stands 4 bytes in, behind the length.
    int eeprom = 0;
};

// Does not check the range; both bytes must lie inside the state, so the walkers are for
// well-formed states only.
int be16(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// Returns the offset just behind a block of values. With two hosts of 3 and 1 values it moves on
// by 2 + (2 + 12) + (2 + 4) = 22 bytes.
int skipValues(const QByteArray &state, int at)
{
    const int hosts = be16(state, at);
    at += 2;
    for (int host = 0; host < hosts; ++host) {
        at += 2 + 4 * be16(state, at);
    }
    return at;
}

// No section's place is stored, so each start is worked out from the counts in the one before.
// With 9 hosts of 2 bytes each, the values begin at 12 + 2 + 18 = 32.
Layout layoutOf(const QByteArray &state)
{
    Layout layout;
    layout.values = layout.hosts + 2 + 2 * be16(state, layout.hosts);
    layout.presets = skipValues(state, layout.values);
    const int slotCount = be16(state, layout.presets);
    int at = layout.presets + 2;
    for (int slot = 0; slot < slotCount; ++slot) {
        // The step past this byte is taken for empty slots too; it is all they have.
        const bool used = state.at(at++) != 0;
        at = used ? skipValues(state, at + 16 + 2) : at;
    }
    layout.flash = at;
    layout.eeprom = at + 4 + int(qFromBigEndian<quint32>(state.constData() + at));
    return layout;
}

// Takes the state by value, as the two below do, so the caller's good state stays as it was and
// can serve for the next row.
QByteArray patched8(QByteArray state, int at, uint8_t value)
{
    state[at] = char(value);
    return state;
}

QByteArray patched16(QByteArray state, int at, uint16_t value)
{
    // Numbers in a state are big-endian on every machine. Calling data() on the copy detaches it
    // from the bytes it shares with the caller.
    qToBigEndian<quint16>(value, state.data() + at);
    return state;
}

QByteArray patched32(QByteArray state, int at, uint32_t value)
{
    qToBigEndian<quint32>(value, state.data() + at);
    return state;
}

// The state with its flash packed as given, the unpacked size in front claiming claimedSize.
QByteArray withPackedFlash(const QByteArray &state, const QByteArray &memory, int claimedSize,
                           int level = -1)
{
    const Layout at = layoutOf(state);
    QByteArray packed = qCompress(memory, level);
    // qCompress puts the true unpacked size in the first four bytes. Writing over it lets the
    // claim and the stream disagree while the stream itself stays intact.
    qToBigEndian<quint32>(uint32_t(claimedSize), packed.data());
    QByteArray length(4, '\0');
    // The length counts the packed bytes together with their four bytes of size, as layoutOf
    // expects when it steps over them.
    qToBigEndian<quint32>(uint32_t(packed.size()), length.data());
    return state.left(at.flash) + length + packed + state.mid(at.eeprom);
}

// The state without the bytes [at, at + length), the 16-bit count at countAt set to count.
QByteArray withoutBytes(const QByteArray &state, int at, int length, int countAt, uint16_t count)
{
    QByteArray cut = state.left(at) + state.mid(at + length);
    // The count is written after the cut, so countAt must lie in front of the removed bytes or it
    // would point to the wrong place.
    qToBigEndian<quint16>(count, cut.data() + countAt);
    return cut;
}

// The state with values of one host fewer, or host 0 with one parameter fewer.
QByteArray withFewerValues(const QByteArray &state, bool fewerHosts)
{
    const Layout at = layoutOf(state);
    const int hosts = be16(state, at.values);
    if (!fewerHosts) {
        const int places = be16(state, at.values + 2);
        // Removes host 0's last value: 2 bytes of host count, 2 of its own count, then the values
        // in front of it. With 3 values that is 12 bytes into the section.
        return withoutBytes(state, at.values + 4 + 4 * (places - 1), 4, at.values + 2,
                            uint16_t(places - 1));
    }
    int last = at.values + 2;
    // Steps over all hosts but the last, so that the last one's count and values can be taken out
    // together.
    for (int host = 0; host < hosts - 1; ++host) {
        last += 2 + 4 * be16(state, last);
    }
    return withoutBytes(state, last, 2 + 4 * be16(state, last), at.values, uint16_t(hosts - 1));
}

// An identifier of 0 gives a module without flash.
VirtualOrvane::Setup withFlash(uint32_t identifier)
{
    VirtualOrvane::Setup setup;
    setup.flashIdentifier = identifier;
    return setup;
}

VirtualOrvane::Setup withSlots(int count)
{
    VirtualOrvane::Setup setup;
    // The number of slots goes in the upper 16 bits: 32 slots make 0x00200020.
    setup.presetsWord = uint32_t(count) << 16 | 0x0020;
    return setup;
}

// The first place of the host that holds a colour.
int colourPlace(const VirtualOrvane &module, int host)
{
    for (int place = 0; place < module.parameterCount(host); ++place) {
        // The top four bits of the parameter word tell the kind, and 3 there marks a colour. When
        // no place matches, the result is -1, which the caller must rule out before using it.
        if ((module.parameterWord(host, place) & 0xF000) == 0x3000) {
            return place;
        }
    }
    return -1;
}

} // namespace

class TestSimState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void factoryStateRoundTrips_data();
    void factoryStateRoundTrips();
    void roundTrip();
    void firmwareVersionIsKept_data();
    void firmwareVersionIsKept();
    void damagedStateIsRefused_data();
    void damagedStateIsRefused();
    void cutAnywhereIsRefused();
    void flashUnpackedWhenUsed_data();
    void flashUnpackedWhenUsed();
};

void TestSimState::factoryStateRoundTrips_data()
{
    QTest::addColumn<VirtualOrvane::Setup>("setup");
    VirtualOrvane::Setup unformatted;
    unformatted.flashState = VirtualOrvane::FlashState::Unformatted;
    VirtualOrvane::Setup noSlots = withSlots(0);
    noSlots.samplePresets = false;
    QTest::newRow("plain") << VirtualOrvane::Setup();
    QTest::newRow("2 MiB flash") << withFlash(0xBF2541);
    QTest::newRow("no flash") << withFlash(0);
    QTest::newRow("unformatted flash") << unformatted;
    QTest::newRow("32 slots") << withSlots(32);
    QTest::newRow("no slots") << noSlots;
    QTest::newRow("in its loader") << loaderSetup();
}

void TestSimState::factoryStateRoundTrips()
{
    QFETCH(VirtualOrvane::Setup, setup);
    const QByteArray state = VirtualOrvane(setup).saveState();
    VirtualOrvane restored(setup);
    QString error;
    QVERIFY2(restored.restoreState(state, &error), qPrintable(error));
    // The same bytes come out only if each section was taken over and packing the same memory
    // gives the same stream again.
    QCOMPARE(restored.saveState(), state);
    uint32_t identifier = 0;
    QVERIFY(VirtualOrvane::flashIdentifierOfState(state, &identifier));
    QCOMPARE(identifier, setup.flashIdentifier);

    // A state of the first format, without the identifier, is read as well.
    const QByteArray first = state.left(8) + state.mid(12);
    // The older layout is made by dropping the 4 bytes at offset 8 and setting the format to 1.
    // Saving afterwards gives the present format again, so the identifier then comes from the
    // module and not from the state.
    VirtualOrvane fromFirst(setup);
    QVERIFY2(fromFirst.restoreState(patched16(first, 4, 1), &error), qPrintable(error));
    QCOMPARE(fromFirst.saveState(), state);
    // A state without an identifier must be reported as having none, even though other data now
    // stands at its offset.
    QVERIFY(!VirtualOrvane::flashIdentifierOfState(patched16(first, 4, 1), &identifier));
}

void TestSimState::roundTrip()
{
    SimLink link;
    VirtualOrvane &module = *link.module;
    const int host = 2;
    const int place = colourPlace(module, host);
    QVERIFY(place >= 0);
    // View and colour are set before the preset is stored below, because the preset takes over
    // both; they are looked for in slot 3 after the restore.
    QVERIFY(module.setView(4));
    QVERIFY(module.setParameterValue(host, place, 0x1234));
    // This also empties the queue. The exchange that follows looks at the first message it gets,
    // which would otherwise be one of these two.
    QCOMPARE(link.replies().size(), 2); // the module reports both changes
    const QByteArray name = QByteArray("Kept").leftJustified(16, '\0');
    QCOMPARE(codeOf(link.exchange(message(0x0008, {3}) + name).value(0)), 0x0208);
    QVERIFY(module.erasePreset(0));
    // The erase comes before the write because it sets the sector to 0xFF, which the check after
    // the restore expects on both sides of the written bytes.
    QCOMPARE(link.exchange(flashRequest(0x0005, 0, 0x300000)).size(), 1);
    QCOMPARE(link.exchange(flashRecord(0x300010, "kept bytes")).size(), 1);
    const QByteArray features = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    module.setEepromBytes(0x1F88, features);
    module.setEepromBytes(0x0010, "x");

    const QByteArray state = module.saveState();
    // Makes sure the changes reached the state at all; otherwise the comparisons below could pass
    // with factory values on both sides.
    QVERIFY(state != VirtualOrvane().saveState());
    // The flash is packed: its erased sectors take next to nothing.
    QVERIFY(state.size() < FlashSize4M / 4);

    VirtualOrvane restored;
    QString error;
    QVERIFY2(restored.restoreState(state, &error), qPrintable(error));
    QCOMPARE(restored.saveState(), state);
    QCOMPARE(restored.viewMode(), 4);
    QCOMPARE(restored.parameterValue(host, place), 0x1234);
    QCOMPARE(restored.presetName(3), name);
    QCOMPARE(restored.presetViewType(3), 4);
    QCOMPARE(restored.presetValue(3, host, place), 0x1234);
    QVERIFY(restored.presetName(0).isNull());
    QCOMPARE(restored.presetName(2), module.presetName(2));
    QCOMPARE(restored.presetValue(2, 4, 0), module.presetValue(2, 4, 0));
    // The text was written 16 bytes into the sector: 16 of 0xFF, 10 of text and 6 more of 0xFF
    // make the 32 read.
    QCOMPARE(restored.flashBytes(0x300000, 32),
             QByteArray(16, '\xFF') + "kept bytes" + QByteArray(6, '\xFF'));
    QCOMPARE(restored.flashBytes(0, FlashSize4M), module.flashBytes(0, FlashSize4M));
    QCOMPARE(restored.eepromBytes(0x1F88, 16), features);
    QCOMPARE(restored.eepromBytes(0, 8192), module.eepromBytes(0, 8192));
}

void TestSimState::firmwareVersionIsKept_data()
{
    QTest::addColumn<bool>("updated");
    QTest::addColumn<int>("version");
    QTest::newRow("after an update") << true << 0x0113;
    QTest::newRow("left in the loader") << false << 0xFF00;
}

// A module that was updated runs its new firmware in the next run, one left in its loader
// is still there.
void TestSimState::firmwareVersionIsKept()
{
    QFETCH(bool, updated);
    QFETCH(int, version);
    SimLink link(loaderSetup());
    if (updated) {
        const QByteArray image = testImage(1);
        // Fifty sectors of 4096 bytes make up the image, 204800 bytes in all. Each must be
        // acknowledged before the next goes out.
        for (int sector = 0; sector < 50; ++sector) {
            QCOMPARE(link.sendSector(sector, image.mid(sector * 4096, 4096)).last(), 0x03F1);
        }
        // Sent only once the whole image is in. The version is looked at right afterwards, which
        // works because a module from loaderSetup is back at once.
        QCOMPARE(link.send(message(0x0002)), 0);
    }
    QCOMPARE(int(link.module->firmwareVersion()), version);

    // The setup is chosen so that it does not run the expected version by itself: the updated
    // module is restored into one in its loader, the other into an ordinary one. The version can
    // then only come from the state.
    VirtualOrvane restored(updated ? loaderSetup() : VirtualOrvane::Setup());
    QString error;
    QVERIFY2(restored.restoreState(link.module->saveState(), &error), qPrintable(error));
    QCOMPARE(int(restored.firmwareVersion()), version);
}

void TestSimState::damagedStateIsRefused_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<VirtualOrvane::Setup>("setup");
    QTest::addColumn<QString>("error");
    const VirtualOrvane::Setup plain;
    const VirtualOrvane module;
    const QByteArray good = module.saveState();
    const Layout at = layoutOf(good);
    const QString cannotTake =
        QStringLiteral("The saved state holds %1 for parameter 0:0, which the module cannot take.");
    const QString slotDamaged = QStringLiteral("Preset slot 0 of the saved state is damaged.");
    const QString flashDamaged =
        QStringLiteral("The resource flash of the saved state is damaged.");
    const QString flashSize = QStringLiteral(
        "The resource flash of the saved state holds %1 bytes; the module's holds %2.");

    QTest::newRow("wrong magic") << QByteArray("X" + good.mid(1)) << plain
                                 << "This is not a saved state of the virtual module.";
    // Formats on both sides of the readable ones are tried, 3 here and 0 below. Format 1 is
    // accepted, as the round trip shows.
    QTest::newRow("wrong version") << patched16(good, 4, 3) << plain
                                   << "The saved state has format 3; this program reads format 2.";
    QTest::newRow("no version") << patched16(good, 4, 0) << plain
                                << "The saved state has format 0; this program reads format 2.";
    QTest::newRow("flash of another kind")
        << patched32(good, 8, 0xBF254A) << plain
        << "The saved state is of a module with flash 0xbf254a; this one has 0xef4016.";
    // Only the count changes, not the bytes behind it. It has to be refused before the entries are
    // walked, since ten entries would shift every later section.
    QTest::newRow("more hosts") << patched16(good, at.hosts, 10) << plain
                                << "The saved state holds 10 hosts; the module has 9.";
    // Skips the count and host 0, 2 bytes each, to reach the entry of host 1. 0x7777 is the 30583
    // in the message.
    QTest::newRow("host of another effect")
        << patched16(good, at.hosts + 4, 0x7777) << plain
        << QStringLiteral("Host 1 of the saved state runs effect 30583; the module's runs %1.")
               .arg(module.hostEffect(1));
    QTest::newRow("more values than parameters")
        << patched16(good, at.values + 2, uint16_t(module.parameterCount(0) + 1)) << plain
        << QStringLiteral("Host 0 of the saved state has %1 parameters; the module's has %2.")
               .arg(module.parameterCount(0) + 1)
               .arg(module.parameterCount(0));
    QTest::newRow("view above its options")
        << patched32(good, at.values + 4, 8) << plain << cannotTake.arg(8);
    // Stored as 0xFFFFFFFF and expected back as -1 in the message, so values are read as signed.
    QTest::newRow("view below its options")
        << patched32(good, at.values + 4, uint32_t(-1)) << plain << cannotTake.arg(-1);
    QTest::newRow("one slot more than the module") << patched16(good, at.presets, 9) << plain
                                                   << "The saved state holds 9 preset slots; "
                                                      "the module has 8.";
    // The count is unsigned: read as signed, 0xFFFF would be -1 and slip below an upper limit.
    QTest::newRow("largest slot count") << patched16(good, at.presets, 0xFFFF) << plain
                                        << "The saved state holds 65535 preset slots; "
                                           "the module has 8.";
    QTest::newRow("slot neither used nor empty")
        << patched8(good, at.presets + 2, 2) << plain << slotDamaged;
    // Behind the slot count come the used byte and 16 of name, 2 + 1 + 16, and then the view. This
    // relies on slot 0 being in use in the factory state.
    QTest::newRow("slot of a view that does not exist")
        << patched16(good, at.presets + 3 + 16, 8) << plain << slotDamaged;
    // Added to an offset, this length must not wrap round to something that seems to fit.
    QTest::newRow("packed flash longer than the state")
        << patched32(good, at.flash, 0xFFFFFFFF) << plain << CutShort;
    QTest::newRow("flash of another size")
        << patched32(good, at.flash + 4, 2 * 1024 * 1024) << plain
        << flashSize.arg(2 * 1024 * 1024).arg(FlashSize4M);
    QByteArray flipped = good;
    const int middle = (at.flash + at.eeprom) / 2;
    // Exclusive or with a nonzero value always changes the byte, whatever it was. The place is
    // half way through the section, well behind the length and the claimed size.
    flipped[middle] = char(flipped.at(middle) ^ 0x5A);
    QTest::newRow("flash stream damaged") << flipped << plain << flashDamaged;
    // Twice the memory behind a claim of the right size: checking the claim alone would let it
    // through, so what the stream makes has to be measured.
    QTest::newRow("flash stream makes more than it claims")
        << withPackedFlash(good, QByteArray(2 * FlashSize4M, '\xFF'), FlashSize4M) << plain
        << flashDamaged;
    QTest::newRow("flash stream makes less than it claims")
        << withPackedFlash(good, QByteArray(FlashSize4M / 4, '\xFF'), FlashSize4M) << plain
        << flashDamaged;
    QTest::newRow("EEPROM of another size")
        << patched32(good, at.eeprom + 4, 4096) << plain
        << "The EEPROM of the saved state holds 4096 bytes; the module's holds 8192.";
    // One byte too many is refused as well, so a state must end exactly with its EEPROM.
    QTest::newRow("bytes after the end")
        << QByteArray(good + '\0') << plain << "The saved state goes on after its end.";
    const QString otherFlash =
        QStringLiteral("The saved state is of a module with flash 0x%1; this one has 0x%2.");
    QTest::newRow("state of a bigger flash")
        << good << withFlash(0xBF2541) << otherFlash.arg("ef4016", "bf2541");
    QTest::newRow("state of a module without flash")
        << VirtualOrvane(withFlash(0)).saveState() << plain << otherFlash.arg("000000", "ef4016");
    // The first format kept no identifier: the flash's size still has to fit.
    QTest::newRow("first format, of a bigger flash")
        << withoutBytes(good, 8, 4, 4, 1) << withFlash(0xBF2541)
        << flashSize.arg(FlashSize4M).arg(2 * 1024 * 1024);
    QTest::newRow("state of a module with more slots")
        << VirtualOrvane(withSlots(32)).saveState() << plain
        << "The saved state holds 32 preset slots; the module has 8.";
    // A state is put back whole: what it does not hold would keep whatever was there.
    QTest::newRow("fewer hosts") << withoutBytes(good, at.values - 2, 2, at.hosts, 8) << plain
                                 << "The saved state holds 8 hosts; the module has 9.";
    // Here the list of hosts still names all 9 and only the values lack one, so the two counts
    // have to be checked separately.
    QTest::newRow("values of fewer hosts")
        << withFewerValues(good, true) << plain
        << "The saved state holds values of 8 hosts; the module has 9.";
    QTest::newRow("fewer values than parameters")
        << withFewerValues(good, false) << plain
        << QStringLiteral("Host 0 of the saved state has %1 parameters; the module's has %2.")
               .arg(module.parameterCount(0) - 1)
               .arg(module.parameterCount(0));
    QTest::newRow("state of a module with fewer slots")
        << VirtualOrvane(withSlots(4)).saveState() << plain
        << "The saved state holds 4 preset slots; the module has 8.";
}

// A refused state changes nothing: the module is still in its factory state.
void TestSimState::damagedStateIsRefused()
{
    QFETCH(QByteArray, state);
    QFETCH(VirtualOrvane::Setup, setup);
    QFETCH(QString, error);
    VirtualOrvane module(setup);
    const QByteArray factory = module.saveState();
    QString said;
    QVERIFY(!module.restoreState(state, &said));
    QCOMPARE(said, error);
    // Some rows are wrong only at the very end, as with the extra byte. Nothing read before that
    // point may have been applied yet.
    QCOMPARE(module.saveState(), factory);
    // The place for the message is optional, and a refusal without one must work too.
    QVERIFY(!module.restoreState(state, nullptr));
}

// Every field, every section boundary and points inside the packed memories.
void TestSimState::cutAnywhereIsRefused()
{
    VirtualOrvane module;
    const QByteArray state = module.saveState();
    const Layout at = layoutOf(state);
    QVector<int> cuts;
    // Goes byte by byte through the head, the hosts and the first 64 bytes of values, then in
    // steps of 7 to just past the start of the flash. It begins at 0, so even an empty state must
    // be called cut short and not foreign.
    for (int cut = 0; cut < at.flash + 16; cut += cut < at.values + 64 ? 1 : 7) {
        cuts.append(cut);
    }
    for (int cut = at.flash + 16; cut < state.size() - 16; cut += 97) {
        cuts.append(cut);
    }
    // Tries each of the last 16 lengths but stops below the full size, which would be a valid
    // state.
    for (int cut = state.size() - 16; cut < state.size(); ++cut) {
        cuts.append(cut);
    }
    cuts += {at.eeprom - 1, at.eeprom, at.eeprom + 1, at.eeprom + 4, at.eeprom + 8};
    for (int cut : cuts) {
        QString error;
        // A copy of exactly the cut length, so that reading past it is a fault ASan sees.
        const QByteArray cutState(state.constData(), cut);
        // Being accepted and being refused for another reason both count as failures. Built by
        // hand, the message names the cut that went wrong.
        if (module.restoreState(cutState, &error) || error != CutShort) {
            QFAIL(qPrintable(
                QStringLiteral("cut at %1 of %2: %3").arg(cut).arg(state.size()).arg(error)));
        }
    }
    // The one module has refused all the cuts in turn, so a trace left by a single one of them
    // would show here.
    QCOMPARE(module.saveState(), state);
}

// A flash taken to be unpacked when used reads as it was kept; untouched it goes back as
// the very bytes that came (packed harder than the module packs, so a repacking would
// show), written it is packed anew; a stream that makes less than it claims is found as
// far as it is read.
void TestSimState::flashUnpackedWhenUsed_data()
{
    QTest::addColumn<int>("madeBytes");
    QTest::addColumn<bool>("write");
    QTest::newRow("untouched") << FlashSize4M << false;
    QTest::newRow("written") << FlashSize4M << true;
    QTest::newRow("stream makes a quarter") << FlashSize4M / 4 << false;
}

void TestSimState::flashUnpackedWhenUsed()
{
    QFETCH(int, madeBytes);
    QFETCH(bool, write);
    const VirtualOrvane factory;
    QByteArray memory = factory.flashBytes(0, FlashSize4M);
    // Marks the last four bytes of the flash, so reading them back proves that the stream was
    // unpacked to its very end.
    memory.replace(FlashSize4M - 4, 4, QByteArray("last"));
    const QByteArray state =
        withPackedFlash(factory.saveState(), memory.left(madeBytes), FlashSize4M, 9);
    SimLink link;
    QString error;
    // Succeeds for the short stream too. Unlike the full check in damagedStateIsRefused, this mode
    // puts off the look into the stream, so the damage cannot be known yet.
    QVERIFY2(link.module->restoreState(state, &error, VirtualOrvane::StateFlash::UnpackWhenUsed),
             qPrintable(error));
    // The first sector lies inside even the quarter stream, so reading it must work and must not
    // raise the damage flag.
    QCOMPARE(link.module->flashBytes(0, 4096), memory.left(4096));
    QVERIFY(!link.module->flashDamaged());
    if (write) {
        QCOMPARE(link.send(flashRecord(0x200000, QByteArray(8, '\0'))), 0);
        QCOMPARE(link.replies().size(), 1);
        // Repeats the write in the expected memory for the comparison at the end.
        memory.replace(0x200000, 8, QByteArray(8, '\0'));
    }
    const bool whole = madeBytes == FlashSize4M;
    // Where the stream ends too soon, the rest reads like erased flash, 0xFF.
    QCOMPARE(link.module->flashBytes(FlashSize4M - 4, 4),
             whole ? QByteArray("last") : "\xFF\xFF\xFF\xFF");
    // Has to follow the read of the last bytes: only that read goes past the end of a short stream
    // and finds the damage.
    QCOMPARE(link.module->flashDamaged(), !whole);
    // Holds for the short stream too: reading it, and even finding it damaged, does not change the
    // bytes that are saved.
    QCOMPARE(link.module->saveState() == state, !write);
    VirtualOrvane again;
    // The default way of restoring unpacks the stream at once, so the short one that got through
    // above is refused here.
    QVERIFY(again.restoreState(link.module->saveState(), &error) == whole);
    if (whole) {
        QCOMPARE(again.flashBytes(0, FlashSize4M), memory);
    }
}

QTEST_GUILESS_MAIN(TestSimState)
#include "tst_simstate.moc"
