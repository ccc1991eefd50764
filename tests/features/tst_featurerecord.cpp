// The feature settings by name, as the command line reads and sets them: the record's keys,
// values and ranges, and the read-set-write cycle on a module without widgets.
#include "core/log.h"
#include "core/operationgate.h"
#include "device/module.h"
#include "features/featurerecord.h"
#include "features/featuresettings.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace
{

// The record is the 16 bytes from 0x1F88 to 0x1F97, the window the tests fill and compare on the
// virtual module.
constexpr uint32_t Record = 0x1F88;
// The replies carry 0x0200 on top of the request code: 0x020C answers a read and 0x020D a write,
// the two codes moduleFailures_data silences.
constexpr uint16_t EeRead = 0x000C;
constexpr uint16_t EeWrite = 0x000D;
// Sixteen bytes of 0xFF put the touch setting at 3 and the times at 255, both beyond their ranges,
// so the adjustments made on opening come into play.
const QByteArray Erased(16, char(0xFF));

// The record after opening: touch 3 is "Enabled", the times beyond their range defaults.
QByteArray shownErased()
{
    // The top two bits of byte 0 go from 3 to 2, which makes 0xBF. Byte 3 becomes 5 and bytes 9
    // and 10 become 0, as 255 is above the maximum of 250. Pin nibbles keep their 0xF although
    // they read as "None".
    return QByteArray::fromHex("bfffff05ffffffffff0000ffffffffff");
}

} // namespace

// Qt Test runs the private slots as tests, once per row where a slot of the same name ending in
// _data fills a table. Tests that need a module call start() themselves; the others work on
// FeatureRecord alone.
class TestFeatureRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void keys();
    void erasedRecordShown();
    void setsOnlyItsBits_data();
    void setsOnlyItsBits();
    void refusedAssignments_data();
    void refusedAssignments();
    void changeOnTheModule();
    void nothingSentForAWrongValue();
    void moduleFailures_data();
    void moduleFailures();

private:
    // Returns false when the module does not get ready in time, so callers wrap it in QVERIFY.
    bool start(uint16_t firmware = 0x0112);

    std::unique_ptr<SimulatedBus> m_bus;
    // Set by start() and not reset by cleanup(), so it may be used only after start() within the
    // same test.
    VirtualOrvane *m_orvane = nullptr;
    std::unique_ptr<Module> m_module;
};

bool TestFeatureRecord::start(uint16_t firmware)
{
    // The silent sink is in place before the bus and the module exist, so what they log while
    // connecting is dropped too.
    setLogSink([](const QString &) {});
    m_bus = std::make_unique<SimulatedBus>();
    VirtualOrvane::Setup setup;
    setup.firmwareVersion = firmware;
    m_orvane = m_bus->plugIn(setup);
    m_module = std::make_unique<Module>(m_bus.get());
    m_module->start();
    const bool ready = QTest::qWaitFor([this] {
        // Version 0 means that none has been reported yet. Below 1.2 the wait does not ask for
        // isReady(), which lets the 0x0101 row through. The gate has to be idle, or an operation
        // begun on connecting could still run into the test's own.
        return m_module->firmwareVersion() != 0 && m_module->isConnected() &&
               (m_module->firmwareVersion() < 0x0102 || m_module->isReady()) &&
               !m_module->operationGate()->isBusy();
    });
    // Forgets the messages of the connection, so that sentByProgram() counts only what the test
    // itself causes.
    m_orvane->clearTrace();
    return ready;
}

void TestFeatureRecord::cleanup()
{
    // The module was built on a plain pointer to the bus, so it goes first. After a test without
    // start() both pointers are null and the resets do nothing.
    m_module.reset();
    m_bus.reset();
    setLogSink(LogSink());
}

// Every setting has its own key, found again whatever its case.
void TestFeatureRecord::keys()
{
    QStringList keys;
    for (int setting = 0; setting < FeatureRecord::SettingCount; ++setting) {
        const QString key = FeatureRecord::key(FeatureRecord::Setting(setting));
        // Lower-case words and digits joined by single hyphens: a key can never hold the "=" that
        // ends it in an assignment.
        QVERIFY2(QRegularExpression("^[a-z0-9]+(-[a-z0-9]+)*$").match(key).hasMatch(),
                 qPrintable(key));
        QCOMPARE(FeatureRecord::find(key), setting);
        QCOMPARE(FeatureRecord::find(key.toUpper()), setting);
        QVERIFY(!FeatureRecord::label(FeatureRecord::Setting(setting)).isEmpty());
        keys << key;
    }
    keys.removeDuplicates();
    QCOMPARE(keys.size(), int(FeatureRecord::SettingCount));
    QCOMPARE(FeatureRecord::find("binary-preset-select-1"),
             int(FeatureRecord::BinaryPresetSelect1));
    // The binary selection pins end at 5. Settings count from 0, so -1 cannot be mistaken for one.
    QCOMPARE(FeatureRecord::find("binary-preset-select-6"), -1);
    // The position in the list is the number stored: U0 is 0 and "None" is 8.
    QCOMPARE(FeatureRecord::choices(FeatureRecord::ButtonNextPreset),
             (QStringList{"U0", "U1", "U2", "U3", "U4", "U5", "U6", "U7", "None"}));
    // An empty list of choices marks a setting that takes a number, from 0 to maximum().
    QVERIFY(FeatureRecord::choices(FeatureRecord::LogoExtraTimeout).isEmpty());
    QCOMPARE(FeatureRecord::maximum(FeatureRecord::LogoExtraTimeout), 250);
}

// An erased record reads as the features dialog shows it.
void TestFeatureRecord::erasedRecordShown()
{
    const FeatureRecord record(Erased);
    QCOMPARE(record.bytes().toHex(), shownErased().toHex());
    QStringList shown;
    for (const FeatureRecord::Setting setting :
         {FeatureRecord::StartupPreset, FeatureRecord::TouchInterface,
          FeatureRecord::ScreenSaverTimeout, FeatureRecord::ScreenSaverThreshold,
          FeatureRecord::SampleRate, FeatureRecord::HoldLogoUntilLow,
          FeatureRecord::BinaryPresetSelect5, FeatureRecord::LogoExtraTimeout,
          FeatureRecord::ShowPresetName, FeatureRecord::SelectNextPreset}) {
        shown << record.valueText(setting);
    }
    // The sample rate bit is 1, hence 48 KHz, and a pin nibble of 15 reads as "None" just as 8
    // does. The times are the bare stored numbers, without a unit.
    QCOMPARE(shown, (QStringList{"First preset", "Enabled", "Disabled", "-54 dB", "48 KHz", "None",
                                 "None", "5", "0", "0"}));
}

void TestFeatureRecord::setsOnlyItsBits_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("expected");
    // The startup preset fills the low six bits: 0xBF becomes 0x80, with the touch value 2 left in
    // the top two.
    QTest::newRow("startup: last used") << "startup-preset=Last used" << 0 << 0x80;
    QTest::newRow("touch, any case") << "touch-interface=DISABLED" << 0 << 0x3F;
    QTest::newRow("touch, spaces aside") << "touch-interface=onlypresetschange" << 0 << 0x7F;
    // Byte 1 is shared by three settings: the timeout in bits 0 to 2, the threshold in bits 3 to 5
    // and the sample rate in bit 6. Setting one of them to 0 turns 0xFF into 0xF8, 0xC7 or 0xBF.
    QTest::newRow("saver timeout") << "screen-saver-timeout=0:30 min" << 1 << 0xF8;
    QTest::newRow("saver threshold") << "screen-saver-threshold=-12 dB" << 1 << 0xC7;
    QTest::newRow("sample rate") << "sample-rate=96 KHz" << 1 << 0xBF;
    // Two pins share a byte, the low-level pin in the low nibble and the high-level pin in the
    // high one.
    QTest::newRow("logo low pin") << "hold-startup-logo-until-pin-go-low=U1" << 2 << 0xF1;
    QTest::newRow("logo high pin") << "hold-startup-logo-until-pin-go-high=U2" << 2 << 0x2F;
    QTest::newRow("binary bit 1") << "binary-preset-select-1=U3" << 6 << 0x3F;
    QTest::newRow("binary bit 4") << "binary-preset-select-4=u0" << 8 << 0xF0;
    // Written as the whole byte, as the dialog writes it.
    QTest::newRow("toggle inputs") << "button-toggle-inputs=U2" << 11 << 0x02;
    QTest::newRow("lowest time") << "logo-extra-timeout=0" << 3 << 0;
    QTest::newRow("highest time") << "select-next-preset=250" << 10 << 250;
    // "None" is written as 8 and not as the erased 15, so the high nibble turns 0xFF into 0x8F.
    QTest::newRow("no pin") << "encoder-for-preset-change-ch-b=None" << 5 << 0x8F;
}

// Setting one value changes its bits and nothing else of the record.
void TestFeatureRecord::setsOnlyItsBits()
{
    QFETCH(QString, assignment);
    QFETCH(int, byte);
    QFETCH(int, expected);
    FeatureRecord record(Erased);
    FeatureRecord::Assignment parsed;
    const OperationResult result = FeatureRecord::parse(assignment, &parsed);
    QVERIFY2(result.ok(), qPrintable(result.texts().join('\n')));
    QVERIFY(record.setValue(parsed.setting, parsed.value));

    QByteArray bytes = shownErased();
    // The base is the adjusted record, not the erased one. Comparing all 16 bytes also catches a
    // change outside the expected byte.
    bytes[byte] = char(expected);
    QCOMPARE(record.bytes().toHex(), bytes.toHex());
    // Building a record from the bytes runs the adjustments again, and they must leave the new
    // value alone.
    QCOMPARE(FeatureRecord(record.bytes()).value(parsed.setting), parsed.value);
}

void TestFeatureRecord::refusedAssignments_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("note");
    QTest::newRow("unknown key") << "screen-brightness=5"
                                 << "There is no feature setting \"screen-brightness\".";
    QTest::newRow("no value") << "sample-rate"
                              << "\"sample-rate\" does not set a value: it "
                                 "takes KEY=VALUE.";
    // 251 would still fit the byte, so the refusal comes from the range; 250 is accepted in
    // setsOnlyItsBits.
    QTest::newRow("one past the top") << "logo-extra-timeout=251"
                                      << "\"251\" is not a value of logo-extra-timeout: it takes "
                                         "a number from 0 to 250.";
    QTest::newRow("one below the bottom") << "show-preset-name=-1"
                                          << "\"-1\" is not a value of show-preset-name: it takes "
                                             "a number from 0 to 250.";
    QTest::newRow("not a number") << "select-next-preset=ten"
                                  << "\"ten\" is not a value of select-next-preset: it takes a "
                                     "number from 0 to 250.";
    QTest::newRow("no such choice") << "sample-rate=44 KHz"
                                    << "\"44 KHz\" is not a value of sample-rate: it takes one "
                                       "of 96 KHz, 48 KHz.";
    QTest::newRow("no such pin") << "button-next-preset=U8"
                                 << "\"U8\" is not a value of button-next-preset: it takes one of "
                                    "U0, U1, U2, U3, U4, U5, U6, U7, None.";
}

void TestFeatureRecord::refusedAssignments()
{
    QFETCH(QString, assignment);
    QFETCH(QString, note);
    FeatureRecord::Assignment parsed;
    const OperationResult result = FeatureRecord::parse(assignment, &parsed);
    QCOMPARE(result.status, OperationResult::Invalid);
    QCOMPARE(result.texts(), QStringList{note});
    QCOMPARE(result.notes.first().title, QStringLiteral("Features"));
}

// Set on the module, then read back: the values and every other byte as they were.
void TestFeatureRecord::changeOnTheModule()
{
    QVERIFY(start());
    // The times 5, 20 and 0 and the touch value 0 lie within their ranges, so no adjustment on
    // reading can add a difference to the two assigned ones.
    const QByteArray stored = QByteArray::fromHex("3fd38805103288888814000bffffffff");
    m_orvane->setEepromBytes(Record, stored);
    FeatureRecord written;

    const OperationResult result = m_module->featureSettings()->change(
        m_module->firmwareVersion(), {"sample-rate=96 KHz", "binary-preset-select-1=U5"}, &written);

    QVERIFY2(result.ok(), qPrintable(result.texts().join('\n')));
    QByteArray expected = stored;
    // 96 KHz clears bit 6, 0xD3 to 0x93; U5 goes into the high nibble of byte 6, 0x88 to 0x58.
    expected[1] = char(0x93);
    expected[6] = char(0x58);
    QCOMPARE(m_orvane->eepromBytes(Record, 16).toHex(), expected.toHex());
    QCOMPARE(written.bytes().toHex(), expected.toHex());
    FeatureRecord read;
    QVERIFY(m_module->featureSettings()->read(m_module->firmwareVersion(), &read).ok());
    QCOMPARE(read.valueText(FeatureRecord::SampleRate), QStringLiteral("96 KHz"));
    QCOMPARE(read.valueText(FeatureRecord::BinaryPresetSelect1), QStringLiteral("U5"));
    // Both assignments travel in a single write of the record.
    QCOMPARE(m_orvane->sentByProgram(EeWrite).size(), 1);
}

// One wrong assignment among right ones: refused before the module is even read.
void TestFeatureRecord::nothingSentForAWrongValue()
{
    QVERIFY(start());
    m_orvane->eraseEeprom();

    // The right assignment comes first, so a change applied one by one would show up as a read or
    // a write.
    const OperationResult result = m_module->featureSettings()->change(
        m_module->firmwareVersion(), {"sample-rate=96 KHz", "logo-extra-timeout=251"});

    QCOMPARE(result.status, OperationResult::Invalid);
    QVERIFY(m_orvane->sentByProgram(EeRead).isEmpty());
    QVERIFY(m_orvane->sentByProgram(EeWrite).isEmpty());
    QCOMPARE(m_orvane->eepromBytes(Record, 16), Erased);
}

void TestFeatureRecord::moduleFailures_data()
{
    QTest::addColumn<quint16>("firmware");
    QTest::addColumn<quint16>("silent"); // replies of that code are dropped
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("reads");
    QTest::newRow("old firmware") << quint16(0x0101) << quint16(0)
                                  << "Features control is avaible since module firmware "
                                     "version 1.2"
                                  << 0;
    QTest::newRow("read timeout") << quint16(0x0112) << quint16(0x020C) << "Features read timeout"
                                  << 1;
    QTest::newRow("write timeout")
        << quint16(0x0112) << quint16(0x020D) << "Features write timeout" << 1;
}

void TestFeatureRecord::moduleFailures()
{
    QFETCH(quint16, firmware);
    QFETCH(quint16, silent);
    QFETCH(QString, note);
    QFETCH(int, reads);
    QVERIFY(start(firmware));
    // Replies are dropped only after start(), as the connection may need them.
    if (silent != 0) {
        m_orvane->dropReplies(silent);
    }

    const OperationResult result =
        m_module->featureSettings()->change(m_module->firmwareVersion(), {"sample-rate=96 KHz"});

    // Failed stands for trouble with the module, while a wrong assignment gives Invalid.
    QCOMPARE(result.status, OperationResult::Failed);
    QCOMPARE(result.texts(), QStringList{note});
    QCOMPARE(m_orvane->sentByProgram(EeRead).size(), reads);
}

// No widgets are used, so a core application is enough to run the event loop that start() waits
// on.
QTEST_GUILESS_MAIN(TestFeatureRecord)
#include "tst_featurerecord.moc"
