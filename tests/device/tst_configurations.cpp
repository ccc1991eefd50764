// Enumerating the module's configurations and keeping the parameters in step.
#include "app/usbdock.h"
#include "core/qtcompat.h"
#include "params/effectcatalogue.h"
#include "params/parcol.h"
#include "params/parenum.h"
#include "tests/support/debugcapture.h"
#include "tests/support/dockfixture.h"

#include <QListWidget>
#include <QTest>

namespace
{

QByteArray message(uint16_t code, std::initializer_list<uint16_t> words)
{
    QByteArray bytes;
    for (uint16_t word : {code}) {
        bytes += char(word & 0xFF);
        bytes += char(word >> 8);
    }
    for (uint16_t word : words) {
        bytes += char(word & 0xFF);
        bytes += char(word >> 8);
    }
    return bytes;
}

QListWidget *listOf(UsbDock *dock)
{
    return dock->findChild<QListWidget *>(QStringLiteral("configurationList"));
}

// The parameter requests the program sent for one host.
int requestsFor(const VirtualOrvane *module, int host)
{
    int count = 0;
    for (const QByteArray &request : module->sentByProgram(0x0012)) {
        count += request.size() >= 4 && uchar(request[2]) == host && request[3] == 0 ? 1 : 0;
    }
    return count;
}

} // namespace

class TestConfigurations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void enumeratesEveryHostAndParameter();
    void rejectedMessages_data();
    void rejectedMessages();
    void repeatedCountKeepsRowsAndHostsOneToOne();
    void infoForTheShownHostClearsTheSelection();
    void unknownEffectIsNamed();
    void valueBeforeDefinitionIsIgnored();
    void settingTheViewOnlyMarksRows();
    void reloadSelectsTheActiveViewHost();
    void silentModuleEndsTheReload();
    void reloadWaitsForItsOwnReplies();
    void slowViewSelectorStillSelectsTheViewHost();
    void startShowsTheEnumeratedValues_data();
    void startShowsTheEnumeratedValues();
    void startOfASilentModuleReloads();
    void lastInfoMarksRowsAfterAPause();
    void shortPayloadsAreRejected_data();
    void shortPayloadsAreRejected();

private:
    std::unique_ptr<DockFixture> m_fixture;
};

void TestConfigurations::init()
{
    m_fixture = std::make_unique<DockFixture>();
    QVERIFY(m_fixture->waitReady());
    QVERIFY(m_fixture->waitEnumerated());
    QTRY_VERIFY(listOf(m_fixture->dock)->currentRow() > 0);
}

void TestConfigurations::cleanup()
{
    m_fixture.reset();
}

void TestConfigurations::enumeratesEveryHostAndParameter()
{
    DockFixture &f = *m_fixture;
    QVERIFY(f.hasLine(QStringLiteral("Found configurations: 9")));
    const QVector<int> effects = {Effect::Global,   Effect::VuMeter,       Effect::Oscillator,
                                  Effect::Envelope, Effect::SpectrumBands, Effect::Goniometer,
                                  Effect::AnalogVu, Effect::FrequencyTune, Effect::Spectral};
    QCOMPARE(f.dock->hostCount(), 9);
    QCOMPARE(listOf(f.dock)->count(), 9);
    for (int i = 0; i < effects.size(); ++i) {
        const HostEntry *host = f.dock->host(i);
        QCOMPARE(host->effect, effects[i]);
        QCOMPARE(listOf(f.dock)->item(i)->text(), effectName(effects[i]));
        QCOMPARE(host->size(), parameterIds(effects[i]).size());
        QVERIFY(f.hasLine(QStringLiteral("Configuration %1, parameters: %2")
                              .arg(effectName(effects[i]))
                              .arg(host->size())));
        for (int p = 0; p < host->size(); ++p) {
            QVERIFY2(host->parameter(p), qPrintable(QStringLiteral("%1/%2").arg(i).arg(p)));
            QCOMPARE(host->parameter(p)->id(), parameterIds(effects[i])[p]);
        }
    }
    QVERIFY(dynamic_cast<ParEnum *>(f.dock->host(0)->parameter(0)));
    // The first view is shown, and the global and active rows are marked.
    QCOMPARE(listOf(f.dock)->currentRow(), f.module->viewMode() + 1);
    QCOMPARE(int(listOf(f.dock)->item(0)->font().weight()), QtCompat::HeaviestFontWeight);
}

void TestConfigurations::rejectedMessages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("updates");
    QTest::newRow("info out of range")
        << message(0x0211, {12, 0x101, 3}) << "Configuration out of range: 12" << 0;
    QTest::newRow("info effect 0") << message(0x0211, {3, 0, 3}) << "Invalid configuration: 3" << 0;
    QTest::newRow("definition out of range")
        << message(0x0212, {9, 0, 0x3001, 0}) << "Configuration out of range: 9" << 0;
    QTest::newRow("definition bad place")
        << message(0x0212, {1, 500, 0x3001, 0}) << "Parameter out of range: 1 500" << 0;
    QTest::newRow("definition word 0")
        << message(0x0212, {1, 0, 0, 0}) << "Invalid parameter: 1 0" << 0;
    QTest::newRow("definition unknown type")
        << message(0x0212, {1, 0, 0x6001, 0}) << "Unknow parameter type 24576" << 1;
    QTest::newRow("value out of range")
        << message(0x0013, {40, 0, 0}) << "Configuration out of range: 40" << 0;
    QTest::newRow("value bad place")
        << message(0x0013, {2, 300, 0}) << "Parameter out of range: 2 300" << 0;
    QTest::newRow("info with too many parameters")
        << message(0x0211, {3, 0x101, 257})
        << "Configuration 3 refused: 257 parameters, at most 256 are supported" << 0;
    QTest::newRow("too many configurations")
        << message(0x0210, {65}) << "Configuration count 65 refused: at most 64 are supported" << 0;
}

void TestConfigurations::rejectedMessages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    QFETCH(int, updates);
    DockFixture &f = *m_fixture;
    QSignalSpy updated(f.dock, &UsbDock::parameterUpdated);
    QSignalSpy changed(f.dock, &UsbDock::parameterChanged);
    f.module->queueMessage(bytes);
    QTRY_VERIFY(f.hasLine(line));
    QCOMPARE(updated.count(), updates); // an unknown type is only logged, then reported
    QCOMPARE(changed.count(), 0);
    QCOMPARE(listOf(f.dock)->count(), 9);
    QCOMPARE(f.dock->hostCount(), 9);
    QVERIFY(f.dock->host(3)->size() > 0);
}

void TestConfigurations::repeatedCountKeepsRowsAndHostsOneToOne()
{
    DockFixture &f = *m_fixture;
    f.module->queueMessage(message(0x0210, {9}));
    QTRY_VERIFY(f.hasLine(QStringLiteral("Error. Configurations are already enumerated")));
    QTRY_COMPARE(f.countLines(QStringLiteral("Found configurations: 9")), 2);
    QTRY_COMPARE(listOf(f.dock)->count(), 9);
    QTRY_VERIFY(f.dock->host(8)->parameter(f.dock->host(8)->size() - 1));
    QCOMPARE(f.dock->hostCount(), 9);
    QCOMPARE(listOf(f.dock)->currentRow(), -1); // the editor went with the old hosts
    f.dock->reloadParams();
    QCOMPARE(listOf(f.dock)->currentRow(), f.module->viewMode() + 1);
}

void TestConfigurations::infoForTheShownHostClearsTheSelection()
{
    DockFixture &f = *m_fixture;
    QSignalSpy selected(f.dock, &UsbDock::hostSelected);
    const int shown = listOf(f.dock)->currentRow();
    f.module->queueMessage(message(0x0211, {uint16_t(shown), 0x101, 2}));
    QTRY_COMPARE(selected.count(), 1);
    QCOMPARE(selected.first().value(0).toInt(), -1);
    QCOMPARE(f.dock->host(shown)->size(), 2);
    QCOMPARE(listOf(f.dock)->count(), 9);
}

void TestConfigurations::unknownEffectIsNamed()
{
    DockFixture &f = *m_fixture;
    f.module->queueMessage(message(0x0211, {5, 0x0200, 0}));
    QTRY_VERIFY(f.hasLine(QStringLiteral("Configuration Unknown 512, parameters: 0")));
    QCOMPARE(listOf(f.dock)->item(5)->text(), QStringLiteral("Unknown 512"));
}

void TestConfigurations::valueBeforeDefinitionIsIgnored()
{
    DockFixture &f = *m_fixture;
    f.module->setAnswering(false); // the host's definitions will not come
    f.module->queueMessage(message(0x0211, {2, 0x100, 4}));
    QTRY_COMPARE(f.dock->host(2)->size(), 4);
    QSignalSpy changed(f.dock, &UsbDock::parameterChanged);
    f.module->queueMessage(message(0x0013, {2, 1, 0x1234}));
    f.module->queueMessage(message(0x0202, {})); // a marker that is logged
    QTRY_VERIFY(f.hasLine(QStringLiteral("Received unknown usb data 514 (2)")));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!f.dock->host(2)->parameter(1));
}

void TestConfigurations::settingTheViewOnlyMarksRows()
{
    DockFixture &f = *m_fixture;
    auto *view = static_cast<ParEnum *>(f.dock->host(0)->parameter(0));
    const int shown = listOf(f.dock)->currentRow();
    f.module->clearTrace();
    view->value = 4;
    f.dock->cmdParSet(0, 0);
    QCOMPARE(f.module->sentByProgram(0x0013),
             QVector<QByteArray>{QByteArray::fromHex("13000000000004")});
    QCOMPARE(listOf(f.dock)->currentRow(), shown);
    QCOMPARE(int(listOf(f.dock)->item(5)->font().weight()), QtCompat::HeaviestFontWeight);
    QCOMPARE(int(listOf(f.dock)->item(shown)->font().weight()), int(QFont().weight()));
    QTRY_COMPARE(f.module->viewMode(), 4);
}

void TestConfigurations::reloadSelectsTheActiveViewHost()
{
    DockFixture &f = *m_fixture;
    QSignalSpy selected(f.dock, &UsbDock::hostSelected);
    // The view and a colour change on a module that does not report them: both come in
    // with the reload.
    const int place = firstColourPlace(f.dock->host(7));
    f.module->setAnswering(false);
    f.module->setView(6);
    f.module->setParameterValue(7, place, 0x1234);
    f.module->setAnswering(true);
    QVERIFY(static_cast<ParEnum *>(f.dock->host(0)->parameter(0))->value != 6);
    f.dock->reloadParams();
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().value(0).toInt(), 7);
    QCOMPARE(int(static_cast<ParCol *>(f.dock->host(7)->parameter(place))->colour), 0x1234);
}

void TestConfigurations::silentModuleEndsTheReload()
{
    DockFixture &f = *m_fixture;
    QSignalSpy selected(f.dock, &UsbDock::hostSelected);
    // The program knows of another view, and the module falls silent.
    static_cast<ParEnum *>(f.dock->host(0)->parameter(0))->value = 3;
    f.module->setAnswering(false);
    f.dock->reloadParams(); // two waits of 500 ms run out, then it goes on
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().value(0).toInt(), 4);
    QVERIFY(f.dock->isConnected());
}

void TestConfigurations::reloadWaitsForItsOwnReplies()
{
    DockFixture &f = *m_fixture;
    const int places = f.dock->host(0)->size();
    const int before = f.module->viewMode();
    const int after = before == 0 ? 1 : 0;
    // Requests of the global host made before the reload, as the enumeration's are, are
    // answered with the view of then; the module's report of its switch is lost.
    f.module->dropReplies(0x0013);
    for (int i = 0; i < places; ++i) {
        f.dock->module()->sendParameterRequest(0, uint16_t(i));
    }
    QVERIFY(f.module->setView(after));
    // The reload's own answers come a little behind those.
    f.module->delayReplies(0x0212, 150, places);
    f.dock->reloadParams();
    QCOMPARE(static_cast<ParEnum *>(f.dock->host(0)->parameter(0))->value, after);
    QCOMPARE(listOf(f.dock)->currentRow(), after + 1);
}

void TestConfigurations::slowViewSelectorStillSelectsTheViewHost()
{
    m_fixture.reset();
    DockFixture f({}, DockFixture::Plug::Nothing);
    VirtualOrvane::Setup setup;
    // Ready as soon as the header is read, long before the definitions are in.
    setup.flashState = VirtualOrvane::FlashState::Unformatted;
    VirtualOrvane *module = f.bus.plugIn(setup);
    // The view selector's definition, the enumeration's first, comes after the start-up
    // reload has stopped waiting for it.
    module->delayReplies(0x0212, 1500, 1);
    f.dock->scan();
    QVERIFY(f.waitReady(10000));
    QVERIFY(f.waitEnumerated(10000));
    QTRY_COMPARE(listOf(f.dock)->currentRow(), module->viewMode() + 1);
    QVERIFY(f.dock->host(module->viewMode() + 1)->parameter(0));
}

// The start shows the view host with the values the enumeration brought, once they are in:
// each parameter is asked for once, and the slot table in one request after its header.
// Without a table the connection is ready long before the values are in.
void TestConfigurations::startShowsTheEnumeratedValues_data()
{
    QTest::addColumn<int>("flashState");
    QTest::addColumn<int>("tableReads");
    QTest::newRow("table of 128 entries") << int(VirtualOrvane::FlashState::Formatted) << 2;
    QTest::newRow("ready before the values") << int(VirtualOrvane::FlashState::Unformatted) << 1;
}

void TestConfigurations::startShowsTheEnumeratedValues()
{
    QFETCH(int, flashState);
    QFETCH(int, tableReads);
    m_fixture.reset();
    DockFixture f({}, DockFixture::Plug::Nothing);
    VirtualOrvane::Setup setup;
    setup.flashState = VirtualOrvane::FlashState(flashState);
    VirtualOrvane *module = f.bus.plugIn(setup);
    QSignalSpy selected(f.dock, &UsbDock::hostSelected);
    f.dock->scan();
    QVERIFY(f.waitReady(10000));
    const int view = module->viewMode() + 1;
    QCOMPARE(listOf(f.dock)->currentRow(), view);
    QCOMPARE(selected.count(), 1);
    for (int host = 0; host < f.dock->hostCount(); ++host) {
        QCOMPARE(requestsFor(module, host), f.dock->host(host)->size());
    }
    QVERIFY(f.dock->host(view)->parameter(f.dock->host(view)->size() - 1));
    QCOMPARE(module->sentByProgram(0x0003).size(), tableReads);
}

// A module that stops sending the values gets the reload the start always made, and the
// start still ends, with what came.
void TestConfigurations::startOfASilentModuleReloads()
{
    m_fixture.reset();
    DockFixture f({}, DockFixture::Plug::Nothing);
    VirtualOrvane *module = f.bus.plugIn(VirtualOrvane::Setup());
    module->dropReplies(0x0212, 1); // the view selector comes, nothing after it
    f.dock->scan();
    QVERIFY(f.waitReady(10000));
    QCOMPARE(requestsFor(module, 0), 2 * f.dock->host(0)->size());
    QCOMPARE(listOf(f.dock)->currentRow(), module->viewMode() + 1);
    QVERIFY(f.dock->isConnected());
}

void TestConfigurations::lastInfoMarksRowsAfterAPause()
{
    DockFixture &f = *m_fixture;
    QListWidget *list = listOf(f.dock);
    // The marking the enumeration scheduled 200 ms after its last info message is over.
    QTest::qWait(250);
    // Only the value changes, as in the middle of an edit: the rows keep their marks.
    static_cast<ParEnum *>(f.dock->host(0)->parameter(0))->value = 2;
    QCOMPARE(int(list->item(3)->font().weight()), int(QFont().weight()));

    // The info message of the last configuration schedules the marking.
    f.module->queueMessage(message(0x0211, {8, 0x107, 18}));
    QTRY_COMPARE(int(list->item(3)->font().weight()), QtCompat::HeaviestFontWeight);
    QCOMPARE(int(list->item(1)->font().weight()), int(QFont().weight()));
}

void TestConfigurations::shortPayloadsAreRejected_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("debugLine");
    // Host 1, place 0 is a colour: its definition needs 2 payload bytes, its value 2.
    QByteArray definition = message(0x0212, {1, 0, 0x3001, 0x1234});
    QByteArray value = message(0x0013, {1, 0, 0x1234});
    QTest::newRow("definition") << definition.left(9) << "Short parameter definition 1 0 (9 bytes)";
    QTest::newRow("value") << value.left(7) << "Short parameter value 1 0 (7 bytes)";
}

void TestConfigurations::shortPayloadsAreRejected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, debugLine);
    DockFixture &f = *m_fixture;
    DebugCapture debug;
    auto *colour = dynamic_cast<ParCol *>(f.dock->host(1)->parameter(0));
    QVERIFY(colour);
    const uint16_t before = colour->colour;
    QSignalSpy updated(f.dock, &UsbDock::parameterUpdated);
    QSignalSpy changed(f.dock, &UsbDock::parameterChanged);
    f.module->queueMessage(bytes);
    QTRY_VERIFY(debug.contains(debugLine));
    QCOMPARE(colour->colour, before);
    QCOMPARE(updated.count() + changed.count(), 0);
}

QTEST_MAIN(TestConfigurations)
#include "tst_configurations.moc"
