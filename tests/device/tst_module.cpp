// The module's side on its own: built, connected and operated with no application of
// widgets, as a command line would run it. A widget built anywhere on these paths ends the
// suite (Qt refuses a widget without a QApplication).
#include "core/log.h"
#include "core/operationgate.h"
#include "device/module.h"
#include "diagnostics/diagnostics.h"
#include "features/featuresettings.h"
#include "presets/presetslotlist.h"
#include "presets/presetstore.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

// Runs the module's core against a simulated bus and compares what it has read, written or logged
// with the state of the virtual device behind it. init() builds bus, device and Module anew for
// each test and cleanup() takes them down again. Connecting goes on in the event loop after
// start() returns, so each test begins with waitReady() and only then looks at hosts, presets,
// features or load figures.
class TestModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void connectsAndShowsTheActiveView();
    void readsPresetSlotsWithoutTheDialog();
    void editsFeaturesThroughAnEditor();
    void saysTheLoad();

private:
    // Waits for the start-up reload to have selected the active view host.
    bool waitReady();

    // Declared before m_module, which is built on a plain pointer to it, so that the bus also
    // outlives the module in member destruction.
    std::unique_ptr<SimulatedBus> m_bus;
    VirtualOrvane *m_orvane = nullptr;
    std::unique_ptr<Module> m_module;
    QStringList m_lines;
};

void TestModule::init()
{
    // Tested by class name, so no widgets header is needed; a change of the main macro at the end
    // to a widget application fails here.
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
    m_lines.clear();
    // Set before the Module exists, so that the lines of connecting are collected too.
    setLogSink([this](const QString &line) { m_lines << line; });
    m_bus = std::make_unique<SimulatedBus>();
    m_orvane = m_bus->plugIn({});
    m_module = std::make_unique<Module>(m_bus.get());
    m_module->start();
}

void TestModule::cleanup()
{
    // The module goes before the bus it points to. The sink captures this and is replaced last, so
    // lines logged during the teardown still find m_lines.
    m_module.reset();
    m_bus.reset();
    setLogSink(LogSink());
}

bool TestModule::waitReady()
{
    // Runs the event loop until the condition holds and gives false on timeout. A ready connection
    // alone is not enough: the selection must have reached the active host and the operation gate
    // must be idle.
    return QTest::qWaitFor([this] {
        return m_module->isReady() && m_module->activeViewHost() > 0 &&
               m_module->selectedHost() == m_module->activeViewHost() &&
               !m_module->operationGate()->isBusy();
    });
}

void TestModule::connectsAndShowsTheActiveView()
{
    QVERIFY(waitReady());
    QVERIFY(m_lines.contains(QStringLiteral("Device connected")));
    QCOMPARE(m_module->deviceRows().size(), size_t(1));
    QCOMPARE(m_module->connectedRow(), 0);
    QCOMPARE(m_module->hostCount(), m_orvane->hostCount());
    QCOMPARE(m_module->configurationNames().size(), m_module->hostCount());
    // The device counts views from 0, hosts count from 1: view mode 0 is host 1.
    QCOMPARE(m_module->activeViewHost(), m_orvane->viewMode() + 1);
    QCOMPARE(m_module->markedViewHost(), m_module->activeViewHost());

    QSignalSpy selected(m_module.get(), &Module::hostSelected);
    m_module->closeUsb();
    QVERIFY(!m_module->isConnected());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), -1);
    QVERIFY(m_module->configurationNames().isEmpty());
}

void TestModule::readsPresetSlotsWithoutTheDialog()
{
    QVERIFY(waitReady());
    PresetStore *store = m_module->presetStore();
    PresetSlotList list(m_module.get(), store->presetsWord());
    store->setSlotList(&list);
    list.refresh();
    QTRY_VERIFY(list.listComplete());
    store->setSlotList(nullptr);
    QCOMPARE(list.slotCount(), m_orvane->presetSlotCount());
    for (int slot = 0; slot < list.slotCount(); ++slot) {
        const QByteArray stored = m_orvane->presetName(slot);
        // A null name marks an unused slot. For it indexOf() gives -1 and left() an empty array,
        // so an empty name is expected.
        QCOMPARE(list.slotUsed(slot), !stored.isNull());
        QCOMPARE(list.slotName(slot).toLatin1(), stored.left(stored.indexOf('\0')));
    }
}

void TestModule::editsFeaturesThroughAnEditor()
{
    QVERIFY(waitReady());
    const QByteArray before =
        m_orvane->eepromBytes(FeatureSettings::RecordAddress, FeatureSettings::RecordLength);
    QByteArray seen;
    m_module->featureSettings()->editFeatures(m_module->firmwareVersion(), [&](uint8_t *record) {
        seen = QByteArray(reinterpret_cast<const char *>(record), FeatureSettings::RecordLength);
        // Flipping a bit changes the record whatever it held before, where a fixed value might
        // already be there.
        record[3] = uint8_t(record[3] ^ 0x01);
        return true;
    });
    // Compared straight after the call: the edit must be complete when editFeatures() returns.
    QCOMPARE(seen, before);
    QByteArray expected = before;
    expected[3] = char(expected[3] ^ 0x01);
    QCOMPARE(m_orvane->eepromBytes(FeatureSettings::RecordAddress, FeatureSettings::RecordLength),
             expected);
}

void TestModule::saysTheLoad()
{
    QVERIFY(waitReady());
    m_orvane->setLoadFigures(57, 1234, 567, 2468);
    Diagnostics *diagnostics = m_module->diagnostics();
    QSignalSpy said(diagnostics, &Diagnostics::loadInfo);
    diagnostics->startLoadWatch();
    QTRY_VERIFY(!said.isEmpty());
    // 1234 of 2468 is 50.0%, and 567 of 2468 is 22.97%, shown as 23.0%.
    QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("Fps:57\nDisplay:50.0%\nProcess:23.0%"));
    m_module->closeUsb();
    QVERIFY(!diagnostics->isLoadWatched());
}

QTEST_GUILESS_MAIN(TestModule)
#include "tst_module.moc"
