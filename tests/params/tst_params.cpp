/*
 * Checks how parameters travel between the module's byte messages, the objects in a HostEntry and
 * preset files, and how effect and parameter names are looked up. Definition bytes go through
 * define into the host's factory, which fills a place with a ParBase object. Value messages,
 * program edits and stored settings then act on that object, and the tests compare its value, the
 * bytes it writes back and the number of bytes consumed. The slots share one console, set up
 * before the first test and removed after the last. The catalogue tests need no host at all.
 */
#include "app/consoledock.h"
#include "params/effectcatalogue.h"
#include "params/hostentry.h"
#include "params/parcol.h"
#include "params/parenum.h"
#include "params/parimg.h"
#include "params/parint.h"
#include "params/paruint.h"
#include "presets/presetkeys.h"
#include "tests/support/debugcapture.h"
#include "tests/support/paramvalues.h"

#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <initializer_list>

namespace
{

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values) {
        result.append(char(value));
    }
    return result;
}

// 16-bit numbers, low byte first, as the module sends them.
QByteArray words(std::initializer_list<int> values)
{
    // Negative and unsigned numbers share this path: -96 is 0xFFA0 and becomes A0 FF, while 65535
    // and -1 give the same two bytes FF FF. Which of the two they mean is decided by the parameter
    // type that reads them.
    QByteArray result;
    for (int value : values) {
        result.append(char(value & 0xFF));
        result.append(char((value >> 8) & 0xFF));
    }
    return result;
}

// Runs the factory on a copy of the payload; returns the number of bytes it read.
int define(HostEntry &host, int index, int word, QByteArray payload)
{
    // The payload is taken by value, so data() gives writable bytes of this call's own, as the
    // cursor wants a non-const pointer. The cursor ends with that copy; what is returned is its
    // index, which starts at 0 and moves on as the definition is read.
    ByteCursor cursor(reinterpret_cast<uint8_t *>(payload.data()), 0);
    host.defineParameter(index, word, cursor);
    return cursor.index;
}

// A host of one place holding the parameter a definition gives it.
struct OnePlace {
    OnePlace(int word, const QByteArray &definition)
    {
        // The single empty place has to be made first, since define then fills place 0. With a
        // word of unknown type the place stays empty and parameter() gives null.
        host.resetParameters(Effect::VuMeter, 1);
        define(host, 0, word, definition);
    }
    // The host keeps ownership, so the pointer holds no longer than this OnePlace. It is non-const
    // although the method is const, so tests can edit through a const place.
    ParBase *parameter() const { return host.parameter(0); }

    HostEntry host;
};

int readValue(ParBase *parameter, QByteArray payload)
{
    ByteCursor cursor(reinterpret_cast<uint8_t *>(payload.data()), 0);
    parameter->readValue(cursor);
    return cursor.index;
}

QByteArray writeValue(ParBase *parameter)
{
    // The filler 0x55 shows up in the result if the parameter moves the cursor over a byte without
    // writing it. 16 bytes leave room beyond the one or two bytes a value takes, and left() cuts
    // the rest off at the cursor.
    QByteArray buffer(16, '\x55');
    ByteCursor cursor(reinterpret_cast<uint8_t *>(buffer.data()), 0);
    parameter->writeValue(cursor);
    return buffer.left(cursor.index);
}

// A parameter that reports its own destruction.
class Probe : public ParBase
{
public:
    explicit Probe(int *deaths)
        : ParBase(ParTypeInt | 1)
        , m_deaths(deaths)
    {
    }
    ~Probe() override { ++*m_deaths; }
    void readDefinition(ByteCursor &) override {}
    void writeValue(ByteCursor &) override {}
    void readValue(ByteCursor &) override {}
    int settingValue() const override { return 0; }
    bool takeSetting(int) override { return false; }

private:
    int *m_deaths = nullptr;
};

// Records which context and source text each lookup asks for; translates nothing.
class RecordingTranslator : public QTranslator
{
public:
    // A null string tells Qt that there is no translation, so the caller gets the source text,
    // placeholders included. The method is const in QTranslator, hence the mutable list.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        lookups << QString("%1: %2").arg(context, sourceText);
        return QString();
    }
    // installTranslator returns false for an empty translator, and translationContexts checks its
    // result.
    bool isEmpty() const override { return false; }

    mutable QStringList lookups;
};

const int viewEffects[] = {Effect::Oscillator,    Effect::VuMeter,    Effect::Envelope,
                           Effect::SpectrumBands, Effect::Goniometer, Effect::AnalogVu,
                           Effect::FrequencyTune, Effect::Spectral};

} // namespace

// A slot with a partner ending in _data runs once per row of that table, the others once;
// initTestCase and cleanupTestCase frame the whole run. The slots effectName and
// parameterDescriptor hide the free functions of the same names inside the class, so those are
// called with a leading ::.
class TestParams : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void definition_data();
    void definition();
    void imageDefinitionOrder();
    void programEdit_data();
    void programEdit();
    void valueMessage_data();
    void valueMessage();
    void saveValue_data();
    void saveValue();
    void loadValue_data();
    void loadValue();
    void unknownType_data();
    void unknownType();
    void refreshKeepsObject_data();
    void refreshKeepsObject();
    void resetParameters();

    void effectName_data();
    void effectName();
    void parameterDescriptor_data();
    void parameterDescriptor();
    void descriptorTable();
    void translationContexts();

private:
    ConsoleDock *m_console = nullptr;
};

void TestParams::initTestCase()
{
    // The factory reports through the global console pointer, so it has to be set before the first
    // definition. m_console keeps the same object for reading its lines in unknownType.
    m_console = new ConsoleDock;
    console = m_console;
}

void TestParams::cleanupTestCase()
{
    // Cleared before the delete, so the global does not point at a destroyed dock in between.
    console = nullptr;
    delete m_console;
}

void TestParams::definition_data()
{
    // The top four bits of word give the type: 1 signed number, 2 enumeration, 3 colour, 4 image,
    // 5 unsigned number. The low bits hold the id, so 0x1026 is a signed number with id 38.
    // payload is the definition, value the result after limiting, and wire what the object writes
    // back.
    QTest::addColumn<int>("word");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("signed below min") << 0x1026 << words({-96, 0, -100}) << -96 << words({-96});
    QTest::newRow("signed in range") << 0x1026 << words({-96, 0, -5}) << -5 << bytes({0xFB, 0xFF});
    // The limit to the maximum comes first and the one to the minimum last: 20 goes down to -10
    // and then up to 10. In a reversed range the minimum therefore wins.
    QTest::newRow("signed min above max") << 0x1026 << words({10, -10, 20}) << 10 << words({10});
    QTest::newRow("unsigned above max") << 0x5030 << words({0, 100, 65535}) << 100 << words({100});
    QTest::newRow("unsigned above 32767")
        << 0x5030 << words({40000, 65535, 100}) << 40000 << bytes({0x40, 0x9C});
    QTest::newRow("unsigned min above max")
        << 0x5030 << words({100, 50, 200}) << 100 << words({100});
    QTest::newRow("enum above count") << 0x2030 << bytes({4, 9}) << 3 << bytes({3});
    // With no options the last index is 0 - 1, and this -1 goes out as the byte 0xFF.
    QTest::newRow("enum count 0") << 0x2030 << bytes({0, 0}) << -1 << bytes({0xFF});
    QTest::newRow("colour") << 0x3001 << words({0xF800}) << 0xF800 << bytes({0x00, 0xF8});
    QTest::newRow("image") << 0x4051 << words({7, 257, 320, 240, 3}) << 7 << words({7});
}

// The factory creates the class of the type code, which reads exactly its own layout.
void TestParams::definition()
{
    QFETCH(int, word);
    QFETCH(QByteArray, payload);
    QFETCH(int, value);
    QFETCH(QByteArray, wire);

    HostEntry host;
    host.resetParameters(Effect::VuMeter, 2);
    QCOMPARE(define(host, 1, word, payload), payload.size());

    QVERIFY(!host.parameter(0));
    ParBase *parameter = host.parameter(1);
    QVERIFY(parameter);
    QCOMPARE(parameter->word, word);
    // The static sizes are tied here to the bytes really read, and below to those really written,
    // so a change of a layout has to be made in both places.
    QCOMPARE(ParBase::definitionSize(parameter->typeCode()), payload.size());
    QCOMPARE(valueOf(parameter), value);
    QCOMPARE(writeValue(parameter), wire);
    QCOMPARE(ParBase::valueSize(parameter->typeCode()), wire.size());
}

void TestParams::programEdit_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("value");

    QTest::newRow("signed below min") << 0x1026 << words({-96, 0, -5}) << -100 << -96;
    QTest::newRow("signed above max") << 0x1026 << words({-96, 0, -5}) << 3 << 0;
    QTest::newRow("signed min above max") << 0x1026 << words({10, -10, 20}) << 0 << 10;
    QTest::newRow("unsigned above max") << 0x5030 << words({0, 100, 5}) << 65535 << 100;
    QTest::newRow("enum above count") << 0x2030 << bytes({4, 1}) << 9 << 3;
    QTest::newRow("enum in range") << 0x2030 << bytes({4, 1}) << 2 << 2;
    // -5 is raised to 0, the first option. With no options, as in the next row, the last index -1
    // takes precedence over that lower limit.
    QTest::newRow("enum below zero") << 0x2030 << bytes({4, 1}) << -5 << 0;
    QTest::newRow("enum without options") << 0x2030 << bytes({0, 0}) << -5 << -1;
    // 0x10005 does not fit the 16-bit value and keeps its low bits, 5. A stored setting of that
    // size is refused instead, as loadValue_data shows.
    QTest::newRow("image low 16 bits") << 0x4051 << words({7, 1, 8, 8, 0}) << 0x10005 << 5;
}

// An edit in the program is limited as a value from the module would be.
void TestParams::programEdit()
{
    QFETCH(int, word);
    QFETCH(QByteArray, payload);
    QFETCH(int, edit);

    const OnePlace place(word, payload);
    ParBase *parameter = place.parameter();
    setValueOf(parameter, edit);
    QTEST(valueOf(parameter), "value");
}

void TestParams::imageDefinitionOrder()
{
    const OnePlace place(0x4051, words({7, 257, 320, 240, 3}));

    auto *image = dynamic_cast<ParImg *>(place.parameter());
    QVERIFY(image);
    // The value comes first in an image definition, unlike the numbers, where it follows min and
    // max. Five different numbers make a swap of two fields show.
    QCOMPARE(image->value, uint16_t(7));
    QCOMPARE(image->type, uint16_t(257));
    QCOMPARE(image->width, uint16_t(320));
    QCOMPARE(image->height, uint16_t(240));
    QCOMPARE(image->extra, uint16_t(3));
}

void TestParams::valueMessage_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("wire");

    const QByteArray signedRange = words({-96, 0, -50});
    QTest::newRow("signed round trip") << 0x1026 << signedRange << words({-7}) << -7 << words({-7});
    QTest::newRow("signed below min")
        << 0x1026 << signedRange << words({-100}) << -96 << words({-96});
    QTest::newRow("signed above max") << 0x1026 << signedRange << words({5}) << 0 << words({0});
    QTest::newRow("unsigned round trip")
        << 0x5030 << words({0, 65535, 5}) << words({65000}) << 65000 << words({65000});
    QTest::newRow("unsigned above max")
        << 0x5030 << words({0, 100, 50}) << words({65535}) << 100 << words({100});
    QTest::newRow("enum later value") << 0x2030 << bytes({4, 9}) << bytes({2}) << 2 << bytes({2});
    // 200 is above 127, so a byte read as signed would be -56 and end at 0; the expected 3 calls
    // for an unsigned read.
    QTest::newRow("enum above count") << 0x2030 << bytes({4, 1}) << bytes({200}) << 3 << bytes({3});
    QTest::newRow("colour") << 0x3001 << words({0}) << words({0x1234}) << 0x1234 << words({0x1234});
    QTest::newRow("image slot only")
        << 0x4051 << words({7, 1, 2, 3, 4}) << words({0xABCD}) << 0xABCD << words({0xABCD});
}

void TestParams::valueMessage()
{
    QFETCH(int, word);
    QFETCH(QByteArray, definition);
    QFETCH(QByteArray, message);
    QFETCH(int, value);
    QFETCH(QByteArray, wire);

    const OnePlace place(word, definition);
    ParBase *parameter = place.parameter();
    QVERIFY(parameter);

    QCOMPARE(readValue(parameter, message), message.size());
    QCOMPARE(valueOf(parameter), value);
    QCOMPARE(writeValue(parameter), wire);
}

void TestParams::saveValue_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("saved");

    // The key ends in the word in decimal: 0x3001 is 12289. The type bits stay in, so the same id
    // under two types has two keys.
    QTest::newRow("colour") << 0x3001 << words({0xF800}) << "global"
                            << "global/par12289" << 63488;
    QTest::newRow("view selector") << 0x2030 << bytes({8, 3}) << "global"
                                   << "global/par8240" << 3;
    QTest::newRow("signed") << 0x1026 << words({-96, 0, -5}) << "view"
                            << "view/par4134" << -5;
    // 65535 has to be stored as a positive number, not as the -1 that the same 16 bits give when
    // signed.
    QTest::newRow("unsigned") << 0x5030 << words({0, 65535, 65535}) << "view"
                              << "view/par20528" << 65535;
    QTest::newRow("image") << 0x4051 << words({9, 1, 2, 3, 4}) << "view"
                           << "view/par16465" << 9;
}

// The key holds the whole word in decimal; the value reads back from the file as an integer.
void TestParams::saveValue()
{
    QFETCH(int, word);
    QFETCH(QByteArray, definition);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(int, saved);

    HostEntry host;
    host.resetParameters(Effect::Global, 1);
    define(host, 0, word, definition);
    QCOMPARE(PresetKeys::valueKey(group, *host.parameter(0)), key);

    QTemporaryDir dir;
    const QString path = dir.filePath("preset.evp");
    {
        // The inner block ends the first QSettings, whose destructor writes the file, before a
        // second one reads it.
        QSettings settings(path, QSettings::IniFormat);
        PresetKeys::saveValue(*host.parameter(0), group, &settings);
    }
    QSettings reread(path, QSettings::IniFormat);
    QCOMPARE(reread.allKeys(), QStringList{key});
    bool ok = false;
    // INI files hold text, so the integer comes back as a string; toInt with ok shows that it is a
    // plain number and not a serialised QVariant.
    QCOMPARE(reread.value(key).toInt(&ok), saved);
    QVERIFY(ok);
}

void TestParams::loadValue_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QVariant>("stored"); // invalid: no key at all
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("value");

    const QByteArray signedRange = words({-96, 0, -5});
    const QByteArray unsignedRange = words({0, 100, 5});
    const QByteArray fourOptions = bytes({4, 1});
    QTest::newRow("signed") << 0x1026 << signedRange << QVariant(-50) << true << -50;
    QTest::newRow("signed at min") << 0x1026 << signedRange << QVariant(-96) << true << -96;
    QTest::newRow("signed at max") << 0x1026 << signedRange << QVariant(0) << true << 0;
    QTest::newRow("signed below min") << 0x1026 << signedRange << QVariant(-97) << false << -5;
    QTest::newRow("signed above max") << 0x1026 << signedRange << QVariant(1) << false << -5;
    // Limiting would turn the stored 0 into 10, so it is refused, while the 10 of the next row is
    // what limiting gives and loads. A number is taken when limiting would leave it as it is.
    QTest::newRow("signed min above max")
        << 0x1026 << words({10, -10, 20}) << QVariant(0) << false << 10;
    QTest::newRow("signed min above max, min")
        << 0x1026 << words({10, -10, 20}) << QVariant(10) << true << 10;
    QTest::newRow("unsigned at max") << 0x5030 << unsignedRange << QVariant(100) << true << 100;
    QTest::newRow("unsigned above max") << 0x5030 << unsignedRange << QVariant(1000) << false << 5;
    QTest::newRow("unsigned negative") << 0x5030 << unsignedRange << QVariant(-1) << false << 5;
    QTest::newRow("enum first option") << 0x2030 << fourOptions << QVariant(0) << true << 0;
    QTest::newRow("enum last option") << 0x2030 << fourOptions << QVariant(3) << true << 3;
    QTest::newRow("enum negative") << 0x2030 << fourOptions << QVariant(-1) << false << 1;
    QTest::newRow("enum at count") << 0x2030 << fourOptions << QVariant(4) << false << 1;
    // 0 is no valid index without options, but the next row expects -1 to load: it is the value
    // such a parameter has, so a saved one can be read back.
    QTest::newRow("enum without options") << 0x2030 << bytes({0, 0}) << QVariant(0) << false << -1;
    QTest::newRow("enum without options, -1")
        << 0x2030 << bytes({0, 0}) << QVariant(-1) << true << -1;
    QTest::newRow("colour 16 bits") << 0x3001 << words({0}) << QVariant(0xFFFF) << true << 0xFFFF;
    // Cut to 16 bits, 0x1F800 would pass as the colour 0xF800, so the check has to come before the
    // narrowing.
    QTest::newRow("colour beyond 16 bits")
        << 0x3001 << words({0}) << QVariant(0x1F800) << false << 0;
    QTest::newRow("colour negative") << 0x3001 << words({0}) << QVariant(-1) << false << 0;
    const QByteArray image = words({1, 0, 0, 0, 0});
    QTest::newRow("image no slot") << 0x4051 << image << QVariant(0) << true << 0;
    QTest::newRow("image beyond 16 bits") << 0x4051 << image << QVariant(0x10002) << false << 1;
    QTest::newRow("image negative") << 0x4051 << image << QVariant(-1) << false << 1;
    QTest::newRow("missing key") << 0x3001 << words({0x1234}) << QVariant() << false << 0x1234;
    // Text that is no number must not turn into 0, which lies inside this range of -96 to 0.
    QTest::newRow("not a number") << 0x1026 << signedRange << QVariant("loud") << false << -5;
}

// A value from a file is taken only when it lies in the parameter's range, at both ends; one
// outside it leaves the parameter as it was.
void TestParams::loadValue()
{
    QFETCH(int, word);
    QFETCH(QByteArray, definition);
    QFETCH(QVariant, stored);
    QFETCH(bool, loaded);
    QFETCH(int, value);

    const OnePlace place(word, definition);
    ParBase *parameter = place.parameter();

    QTemporaryDir dir;
    const QString path = dir.filePath("preset.evp");
    {
        QSettings settings(path, QSettings::IniFormat);
        // An unrelated key keeps the file and its group present in the missing-key row, so that
        // row tests an absent key and not an absent file.
        settings.setValue("view/other", 1);
        if (stored.isValid()) {
            settings.setValue(PresetKeys::valueKey("view", *parameter), stored);
        }
    }
    // Read back from the file, as a preset is loaded.
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(PresetKeys::loadValue(*parameter, "view", &settings), loaded);
    QCOMPARE(valueOf(parameter), value);
}

void TestParams::unknownType_data()
{
    QTest::addColumn<bool>("filled");
    QTest::newRow("empty place") << false;
    QTest::newRow("filled place") << true;
}

void TestParams::unknownType()
{
    QFETCH(bool, filled);

    HostEntry host;
    host.resetParameters(Effect::VuMeter, 1);
    if (filled) {
        define(host, 0, 0x1026, words({-96, 0, -5}));
    }
    ParBase *before = host.parameter(0);
    // 24576 is 0x6000, the type bits of 0x6026 without the id.
    const QString line = "Unknow parameter type 24576";
    // The console is shared by the whole run, so the test counts the lines of this text before and
    // after.
    const int earlier = m_console->lines().count(line);

    // A result of 0 means that nothing of the payload was read: without a known type its length is
    // unknown.
    QCOMPARE(define(host, 0, 0x6026, words({-1, -1, -1})), 0);
    QCOMPARE(host.parameter(0), before);
    if (filled) {
        QCOMPARE(valueOf(before), -5);
    }
    QCOMPARE(m_console->lines().count(line), earlier + 1);
}

void TestParams::refreshKeepsObject_data()
{
    QTest::addColumn<int>("firstWord");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<int>("secondWord");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("value");

    QTest::newRow("same kind") << 0x1026 << words({-96, 0, -5}) << 0x1026 << words({-10, 10, 20})
                               << 6 << 10;
    QTest::newRow("int read by its layout")
        << 0x1026 << words({-96, 0, -5}) << 0x3026 << words({-10, 10, 20}) << 6 << 10;
    // The second definition has an image's ten bytes, but the colour already in the place takes
    // just the first two, 0x1234. A place that is to change its kind must therefore be emptied
    // with resetParameters first.
    QTest::newRow("colour read by its layout")
        << 0x3001 << words({0}) << 0x4001 << words({0x1234, 1, 2, 3, 4}) << 2 << 0x1234;
}

// A reload refreshes the object in the place, which keeps its class and word.
void TestParams::refreshKeepsObject()
{
    QFETCH(int, firstWord);
    QFETCH(QByteArray, first);
    QFETCH(int, secondWord);
    QFETCH(QByteArray, second);
    QFETCH(int, read);
    QFETCH(int, value);

    HostEntry host;
    host.resetParameters(Effect::VuMeter, 1);
    define(host, 0, firstWord, first);
    ParBase *before = host.parameter(0);

    QCOMPARE(define(host, 0, secondWord, second), read);
    QCOMPARE(host.parameter(0), before);
    QCOMPARE(before->word, firstWord);
    QCOMPARE(valueOf(before), value);
    if (auto *number = dynamic_cast<ParInt *>(before)) {
        QCOMPARE(number->min, -10);
        QCOMPARE(number->max, 10);
    }
}

void TestParams::resetParameters()
{
    // Declared outside the block, since the host's destructor still counts into it.
    int deaths = 0;
    {
        HostEntry host;
        host.resetParameters(Effect::VuMeter, 3);
        QCOMPARE(host.size(), 3);
        for (auto &place : host.parameters) {
            // The place owns its probe from here on, so no test code deletes it.
            place.reset(new Probe(&deaths));
        }
        host.resetParameters(Effect::Envelope, 0);
        QCOMPARE(deaths, 3);
        QCOMPARE(host.size(), 0);
        QCOMPARE(host.effect, int(Effect::Envelope));
        QVERIFY(!host.parameter(0));

        host.resetParameters(Effect::Spectral, 2);
        QCOMPARE(host.size(), 2);
        QVERIFY(!host.parameter(0) && !host.parameter(1));
        host.parameters[1].reset(new Probe(&deaths));
    }
    // Three from the first reset and one from the host's destructor; the place left empty adds
    // nothing.
    QCOMPARE(deaths, 4);
}

void TestParams::effectName_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("name");

    QTest::newRow("global") << 1 << "View & Input Signal";
    QTest::newRow("oscillator") << 256 << "Oscillator Effect";
    QTest::newRow("vu meter") << 257 << "VU Meter Effect";
    QTest::newRow("envelope") << 258 << "Envelope Effect";
    QTest::newRow("spectrum bands") << 259 << "Spectrum-bands Effect";
    QTest::newRow("goniometer") << 260 << "Goniometer Effect";
    QTest::newRow("analog vu") << 261 << "Analog VU Effect";
    QTest::newRow("frequency tune") << 262 << "Frequency tune Effect";
    QTest::newRow("spectral") << 263 << "Spectral Effect";
    QTest::newRow("after the last") << 264 << "Unknown 264";
    QTest::newRow("zero") << 0 << "Unknown 0";
    QTest::newRow("negative") << -2 << "Unknown -2";
}

void TestParams::effectName()
{
    QFETCH(int, effect);
    QFETCH(QString, name);
    QCOMPARE(::effectName(effect), name);
}

void TestParams::parameterDescriptor_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("debug"); // empty: no debug line

    const QString minLevel = "Ch. A min level\ndB\n0.0625";
    // This word and the next both hold id 49 (0x31) and give the same text: the type bits do not
    // take part in the look-up.
    QTest::newRow("int word") << 257 << 0x1031 << minLevel << "";
    QTest::newRow("colour word, same id") << 257 << 0x3031 << minLevel << "";
    QTest::newRow("view mode") << 1 << 0x2030 << "View Mode\nVu\nOsc\nEnv\nSpt\nGon\nAnv\nFcy\nSpm"
                               << "";
    QTest::newRow("polarity") << 1 << 0x203A << "Polarity invert\nNo inv\nInv A\nInv B\nInv A&B"
                              << "";
    // A miss puts the whole word, not the id, in the text: 0x1001 is 4097. The same text goes to
    // the debug output.
    QTest::newRow("global miss") << 1 << 0x1001 << "Unknown 1 4097"
                                 << "Unknown 1 4097";
    QTest::newRow("no common rows in global") << 1 << 0x3021 << "Unknown 1 12321"
                                              << "Unknown 1 12321";
    QTest::newRow("goniometer 34") << 260 << 0x1022 << "Horizontal position\npx"
                                   << "";
    QTest::newRow("goniometer 35 miss") << 260 << 0x1023 << "Unknown 260 4131"
                                        << "Unknown 260 4131";
    QTest::newRow("goniometer 38") << 260 << 0x1026 << "Vertical position\npx"
                                   << "";
    // Steps are counted from the channel's own colour: id 2 is step 1 of A and id 16 is step 15.
    // For B the count starts at id 17, so id 18 is step 1 and id 32 is step 15.
    QTest::newRow("step 1 of A") << 256 << 0x3002 << "Ch. A color at step 1"
                                 << "";
    QTest::newRow("step 15 of A") << 256 << 0x3010 << "Ch. A color at step 15"
                                  << "";
    QTest::newRow("B colour") << 256 << 0x3011 << "Ch. B color"
                              << "";
    QTest::newRow("step 1 of B") << 256 << 0x3012 << "Ch. B color at step 1"
                                 << "";
    QTest::newRow("step 15 of B") << 256 << 0x3020 << "Ch. B color at step 15"
                                  << "";
    QTest::newRow("no unit") << 256 << 0x1031 << "Steps to display"
                             << "";
    QTest::newRow("unit, no scale") << 259 << 0x1030 << "Peaks width\npx"
                                    << "";
    QTest::newRow("scale without zero") << 262 << 0x103A << "Displayed level correction\ndB\n.1"
                                        << "";
    QTest::newRow("tune colour") << 262 << 0x3014 << "Ch. B level bar tune color"
                                 << "";
    QTest::newRow("last vu") << 257 << 0x205F
                             << "Level detector\nBar:RMS, Peak:TruePEAK\nAll:TruePEAK\nAll:RMS"
                             << "";
    QTest::newRow("last analog") << 261 << 0x106D << "Ch. B end angle\ndeg"
                                 << "";
    QTest::newRow("last spectral") << 263 << 0x2039 << "Frequency scale\nLogarithmic\nLinear"
                                   << "";
    QTest::newRow("id 0") << 263 << 0x1000 << "Unknown 263 4096"
                          << "Unknown 263 4096";
    QTest::newRow("unknown effect") << 264 << 0x3021 << "Unknown 264 12321"
                                    << "Unknown 264 12321";
    QTest::newRow("nothing") << 0 << 0 << "Unknown 0 0"
                             << "Unknown 0 0";

    for (int effect : viewEffects) {
        QTest::addRow("%d background colour", effect) << effect << 0x3021 << "Background color"
                                                      << "";
        QTest::addRow("%d background image", effect) << effect << 0x4050 << "Background image"
                                                     << "";
    }
}

void TestParams::parameterDescriptor()
{
    QFETCH(int, effect);
    QFETCH(int, word);
    QFETCH(QString, text);
    QFETCH(QString, debug);

    DebugCapture capture;
    QCOMPARE(::parameterDescriptor(effect, word), text);
    QCOMPARE(capture.lines(), debug.isEmpty() ? QStringList() : QStringList{debug});
}

// Checks the table's data as a whole: entry counts, distinct texts, sorted ids, no holes.
void TestParams::descriptorTable()
{
    DebugCapture capture;
    int entries = 0;
    QSet<QString> texts;
    QVector<int> effects{Effect::Global};
    for (int effect : viewEffects) {
        effects << effect;
    }
    for (int effect : effects) {
        const QVector<int> ids = parameterIds(effect);
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
        // In a sorted list equal ids stand side by side, so this check, together with the one
        // above, rules out duplicates.
        QVERIFY(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
        for (int id : ids) {
            QVERIFY(id >= 1 && id <= 109);
            // The set merges texts that several effects share, such as Background color, so 333
            // entries leave 220 different texts.
            texts.insert(::parameterDescriptor(effect, id));
        }
        entries += ids.size();
    }
    QCOMPARE(entries, 333);
    QCOMPARE(texts.size(), 220);
    QCOMPARE(parameterIds(Effect::Global),
             (QVector<int>{48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58}));
    QCOMPARE(parameterIds(Effect::Envelope), (QVector<int>{1, 17, 33, 38, 40, 48, 49, 80}));
    QVERIFY(parameterIds(264).isEmpty());
    // A miss writes a debug line, so an empty capture means every listed id was found. Asking for
    // the ids of the unknown effect 264 must stay silent too.
    QCOMPARE(capture.lines(), QStringList());
}

// Effect names are looked up as QObject texts, descriptors as the host view's.
void TestParams::translationContexts()
{
    RecordingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    translator.lookups.clear(); // the application's own look-up on installation
    DebugCapture capture;

    ::effectName(Effect::VuMeter);
    ::effectName(999);
    ::parameterDescriptor(Effect::VuMeter, 0x3001);
    ::parameterDescriptor(Effect::Global, 0x1001);
    QCoreApplication::removeTranslator(&translator);

    // One look-up per call, made with the placeholders still in the text: the numbers are put in
    // afterwards, so one translation serves every unknown effect.
    QCOMPARE(translator.lookups,
             (QStringList{"QObject: VU Meter Effect", "QObject: Unknown %1",
                          "HostViewForm: Ch. A bar color", "HostViewForm: Unknown %1 %2"}));
}

// Creates the application object before initTestCase builds the console dock.
QTEST_MAIN(TestParams)
#include "tst_params.moc"
