// The old-firmware road and the update against the virtual loader.
#include "app/usbdock.h"
#include "device/module.h"
#include "firmware/firmwareimages.h"
#include "firmware/firmwareupdate.h"
#include "link/usblistener.h"
#include "tests/support/debugcapture.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const QString Firmware = QStringLiteral("Firmware");

bool writeImage(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestFirmware : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oldFirmwareIsReplacedEndToEnd_data();
    void oldFirmwareIsReplacedEndToEnd();
    void arrivalDuringTheUpdateWaitsForTheRestart();
    void rescanReconnectsTheUpdatedModule_data();
    void rescanReconnectsTheUpdatedModule();
    void returnIsConnectedOnceSeen_data();
    void returnIsConnectedOnceSeen();
    void moduleThatStaysAwayIsScannedForAtTheLimit();
    void refusals_data();
    void refusals();
    void loaderFoundFirstAsksForTheOrientation();
    void badImageStopsBeforeSending_data();
    void badImageStopsBeforeSending();
    void oldFirmwareChecksBothImagesBeforeTheRestart_data();
    void oldFirmwareChecksBothImagesBeforeTheRestart();
    void refusedReplyStopsTheUpdate();
    void chunkReplyWithLengthBitsIsAccepted();
    void cancelledOrientationIsAskedAgain();
    void replyInFlightIsNotTakenForTheFirstAnswer();
    void imagesFolderOfABuildOrAnInstall_data();
    void imagesFolderOfABuildOrAnInstall();

private:
    VirtualOrvane::Setup setup(uint16_t firmware) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    QByteArray m_left;
    QByteArray m_right;
};

void TestFirmware::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    FirmwareImages::setFolder(m_folder->path());
    m_left = testFirmwareImage(1);
    m_right = testFirmwareImage(2);
    QVERIFY(writeImage(FirmwareImages::path(FirmwareImages::EncoderLeft), m_left));
    QVERIFY(writeImage(FirmwareImages::path(FirmwareImages::EncoderRight), m_right));
}

void TestFirmware::cleanup()
{
    FirmwareImages::setFolder(QString());
    m_folder.reset();
}

VirtualOrvane::Setup TestFirmware::setup(uint16_t firmware) const
{
    VirtualOrvane::Setup result;
    result.firmwareVersion = firmware;
    result.leftImage = m_left;
    result.rightImage = m_right;
    result.restartDelayMs = 100;
    // As a real module, it is still on the bus for a moment after a restart request.
    result.restartLingerMs = 300;
    return result;
}

void TestFirmware::oldFirmwareIsReplacedEndToEnd_data()
{
    QTest::addColumn<bool>("hotplug");
    QTest::newRow("hotplug") << true;
    QTest::newRow("no hotplug") << false;
}

void TestFirmware::oldFirmwareIsReplacedEndToEnd()
{
    QFETCH(bool, hotplug);
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("information"), Firmware, Prompts::Yes);
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    prompts.expectButton(QStringLiteral("information"), Firmware, Prompts::Ok);
    DockFixture f(setup(0x0100), DockFixture::Plug::Module,
                  hotplug ? DockFixture::Hotplug::Reported : DockFixture::Hotplug::Missing);
    f.module->holdDisplay(true);
    if (hotplug) {
        // The update outlasts the rescan the first restart armed (5 s), which must not
        // reopen the loader, still on the bus for a moment after the last restart.
        f.module->delayReplies(0x03F0, 1000, 6);
    }

    // Restart, the loader takes the image, restart: each return to the bus is found by the
    // arrival it raises, or else by the rescan 5 s after the restart request.
    QTRY_VERIFY_WITH_TIMEOUT(f.waitReady(0), 30000);
    const QString scanning = QStringLiteral("Scan for devices...");
    QCOMPARE(f.countLines(scanning), 3);
    // A module found again needs no rescan: none is left to come.
    QVERIFY(!f.dock->module()->rescanPending());
    QCOMPARE(f.countLines(QStringLiteral("Device connected")), 3);
    QCOMPARE(f.countLines(QStringLiteral("Device disconnected")), 2);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(prompts.records[1].text,
             QStringLiteral("Which orientation do you prefer for your Orvane?"));
    QCOMPARE(f.module->receivedImage(), m_left);
    QCOMPARE(f.module->firmwareChunks(), 50 * 69);
    QCOMPARE(f.module->sectorWrites(), 50);
    QCOMPARE(f.module->firmwareVersion(), uint16_t(0x0112));
    QCOMPARE(f.lines().filter(QStringLiteral("Version: frm:112")).size(), 1);
    QCOMPARE(prompts.quitCalls, 0);
}

// A module plugged in while the image goes in is looked at after the update, but not while
// the restarted loader may still be on the bus: once the updated module is back.
void TestFirmware::arrivalDuringTheUpdateWaitsForTheRestart()
{
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    // On the bus before the program starts: its first scan opens it and no arrival of it is
    // reported, so the one arrival the watch reports is the other module's.
    DockFixture f(setup(0xFF00));
    VirtualOrvane *updated = f.module;
    VirtualOrvane *other = nullptr;
    QObject::connect(f.dock->module(), &Module::firmwareProgress, f.dock, [&](int value, int) {
        if (!other && value >= 10 * 4096) {
            other = f.bus.plugIn(setup(0x0112));
            // The bus's watch reports it from its own thread, which a loaded machine may
            // hold up for a while; the arrival then reaches the module inside the update.
            QVERIFY(QTest::qWaitFor([&] { return f.bus.hotplugReports() >= 1; }, 30000));
            QCoreApplication::sendPostedEvents(f.dock->module());
        }
    });
    QTRY_COMPARE(updated->sectorWrites(), 50);
    QVERIFY(other);
    QTRY_VERIFY_WITH_TIMEOUT(f.dock->isConnected() && f.dock->module()->versions(), 15000);
    QVERIFY(f.waitReady());
    const int key = f.dock->module()->deviceRows()[size_t(f.dock->module()->connectedRow())].key;
    QCOMPARE(key & 0xFF, updated->address());
    QCOMPARE(f.dock->module()->versions()->firmware, uint16_t(0x0112));
    QCOMPARE(f.countLines(QStringLiteral("Version: frm:ff00, io:103 hw:2 flash:ef4016 "
                                         "presets:80020")),
             1);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

void TestFirmware::rescanReconnectsTheUpdatedModule_data()
{
    QTest::addColumn<bool>("hotplug");
    QTest::newRow("hotplug") << true;
    QTest::newRow("no hotplug") << false;
}

// Of two modules, the one updated in its loader is the one connected when it is back, at
// its new address: not the first one listed.
void TestFirmware::rescanReconnectsTheUpdatedModule()
{
    QFETCH(bool, hotplug);
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    DockFixture f({}, DockFixture::Plug::Nothing,
                  hotplug ? DockFixture::Hotplug::Reported : DockFixture::Hotplug::Missing);
    VirtualOrvane *other = f.bus.plugIn(setup(0x0112));
    VirtualOrvane *updated = f.bus.plugIn(setup(0xFF00));
    f.dock->scan();
    QVERIFY(f.waitReady());
    QCOMPARE(f.dock->module()->connectedRow(), 0);
    f.dock->openUsb(1);
    QTRY_COMPARE(updated->sectorWrites(), 50);
    QTRY_VERIFY_WITH_TIMEOUT(f.dock->isConnected() && f.dock->module()->versions(), 15000);
    QVERIFY(f.waitReady());
    const int key = f.dock->module()->deviceRows()[size_t(f.dock->module()->connectedRow())].key;
    QCOMPARE(key & 0xFF, updated->address());
    QCOMPARE(updated->firmwareVersion(), uint16_t(0x0112));
    QCOMPARE(f.dock->module()->versions()->firmware, uint16_t(0x0112));
    QCOMPARE(updated->receivedImage(), m_left);
    QCOMPARE(other->sectorWrites(), 0);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

void TestFirmware::returnIsConnectedOnceSeen_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("restarts");
    QTest::newRow("old firmware: into the loader and back") << 0x0100 << 2;
    QTest::newRow("loader: back with the new firmware") << 0xFF00 << 1;
}

// Where the bus reports no arrivals, the module that restarted is connected as soon as the
// bus lists it again: the scan that finds it runs while the rescan is still to come, not
// from it.
void TestFirmware::returnIsConnectedOnceSeen()
{
    QFETCH(int, firmware);
    QFETCH(int, restarts);
    ScriptedPrompts prompts;
    if (restarts == 2) {
        prompts.expectButton(QStringLiteral("information"), Firmware, Prompts::Yes);
    }
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    if (restarts == 2) {
        prompts.expectButton(QStringLiteral("information"), Firmware, Prompts::Ok);
    }
    // Whether the rescan was still to come, at each list of the bus after the start's. It
    // outlives the fixture, whose module lists once more as it goes.
    QList<bool> pendingAtScan;
    DockFixture f(setup(uint16_t(firmware)), DockFixture::Plug::Module,
                  DockFixture::Hotplug::Missing);
    f.module->holdDisplay(true);
    Module *module = f.dock->module();
    QObject::connect(module, &Module::devicesChanged, f.dock,
                     [&] { pendingAtScan.append(module->rescanPending()); });
    QTRY_VERIFY_WITH_TIMEOUT(f.waitReady(0), 30000);
    QCOMPARE(module->versions()->firmware, uint16_t(0x0112));
    QCOMPARE(f.countLines(QStringLiteral("Scan for devices...")), 1 + restarts);
    // Each scan lists twice: the list cleared, then filled.
    QList<bool> eachPending;
    for (int list = 0; list < 2 * restarts; ++list) {
        eachPending.append(true);
    }
    QCOMPARE(pendingAtScan, eachPending);
    QVERIFY(!module->rescanPending());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

// A module that does not come back in time (here it stays away for minutes) is scanned for
// once, at the limit, as before: nothing is found and nothing is looked at any more. The
// module still on the bus for a moment after the restart is not taken for its return.
void TestFirmware::moduleThatStaysAwayIsScannedForAtTheLimit()
{
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    VirtualOrvane::Setup away = setup(0xFF00);
    away.restartDelayMs = 600000;
    DockFixture f(away, DockFixture::Plug::Module, DockFixture::Hotplug::Missing);
    QTRY_COMPARE(f.module->sectorWrites(), 50);
    QTRY_VERIFY_WITH_TIMEOUT(f.hasLine(QStringLiteral("Scan complete. No connected device.")),
                             30000);
    QVERIFY(!f.dock->module()->rescanPending());
    QCOMPARE(f.countLines(QStringLiteral("Scan for devices...")), 2);
    QCOMPARE(f.countLines(QStringLiteral("Device connected")), 1);
    QCOMPARE(f.module->sectorWrites(), 50);
    QVERIFY(!f.dock->isConnected());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

void TestFirmware::refusals_data()
{
    QTest::addColumn<bool>("declineUpgrade");
    QTest::newRow("upgrade declined") << true;
    QTest::newRow("orientation cancelled") << false;
}

void TestFirmware::refusals()
{
    QFETCH(bool, declineUpgrade);
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("information"), Firmware,
                         declineUpgrade ? Prompts::No : Prompts::Yes);
    if (!declineUpgrade) {
        prompts.expectItem(Firmware, QString());
    }
    DockFixture f(setup(0x010E));
    QTRY_COMPARE(prompts.quitCalls, 1);
    QCOMPARE(prompts.records.first().text,
             QStringLiteral("The device is running with old firmware. Proceed with upgrade?\n"
                            "Firmware 1.0e on the Orvane now, 1.12 after the update."));
    QCOMPARE(prompts.records.first().defaultButton, Prompts::No);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    // Nothing but the version request went to the module.
    QCOMPARE(f.module->trace().first().bytes.size(), 2);
    QVERIFY(f.module->sentByProgram(0x0002).isEmpty());
    QVERIFY(f.module->sentByProgram(0x0010).isEmpty());
}

void TestFirmware::loaderFoundFirstAsksForTheOrientation()
{
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Right"));
    DockFixture f(setup(0xFF00));
    QTRY_COMPARE(f.module->sectorWrites(), 50);
    QCOMPARE(f.module->receivedImage(), m_right);
    QCOMPARE(f.module->sentByProgram(0x0002).size(), 1);
    QVERIFY(!f.dock->isConnected());
    QVERIFY(f.hasLine(QStringLiteral("Device disconnected")));
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
}

void TestFirmware::badImageStopsBeforeSending_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << -1 << "The firmware image %1 is missing.";
    QTest::newRow("short") << 204799 << "The firmware image %1 is not 204800 bytes long.";
    QTest::newRow("long") << 204801 << "The firmware image %1 is not 204800 bytes long.";
}

void TestFirmware::badImageStopsBeforeSending()
{
    QFETCH(int, size);
    QFETCH(QString, text);
    const QString path = FirmwareImages::path(FirmwareImages::EncoderRight);
    QFile::remove(path);
    if (size >= 0) {
        QVERIFY(writeImage(path, QByteArray(size, 'x')));
    }
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Right"));
    prompts.expectButton(QStringLiteral("critical"), Firmware, Prompts::Ok);
    DockFixture f(setup(0xFF00));
    QTRY_COMPARE(prompts.records.size(), 2);
    QCOMPARE(prompts.records[1].text, text.arg(QDir::toNativeSeparators(path)));
    QVERIFY(f.module->sentByProgram(0x01F0).isEmpty());
    QVERIFY(f.dock->listener()->isRunning());
}

void TestFirmware::oldFirmwareChecksBothImagesBeforeTheRestart_data()
{
    QTest::addColumn<int>("orientation"); // the image that is missing
    QTest::newRow("left missing") << int(FirmwareImages::EncoderLeft);
    QTest::newRow("right missing") << int(FirmwareImages::EncoderRight);
}

// Once the module has restarted into its loader there is no way back but an image: the
// road stops before the restart request when either image is not there.
void TestFirmware::oldFirmwareChecksBothImagesBeforeTheRestart()
{
    QFETCH(int, orientation);
    const QString path = FirmwareImages::path(orientation);
    QVERIFY(QFile::remove(path));
    ScriptedPrompts prompts;
    prompts.expectButton(QStringLiteral("information"), Firmware, Prompts::Yes);
    prompts.expectButton(QStringLiteral("critical"), Firmware, Prompts::Ok);
    DockFixture f(setup(0x0100));
    QTRY_COMPARE(prompts.records.size(), 2);
    QTest::qWait(20);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(
        prompts.records[1].text,
        QStringLiteral("The firmware image %1 is missing.").arg(QDir::toNativeSeparators(path)));
    QVERIFY(f.module->sentByProgram(0x0002).isEmpty());
    QCOMPARE(prompts.quitCalls, 0);
    QVERIFY(f.dock->isConnected());
}

void TestFirmware::refusedReplyStopsTheUpdate()
{
    DebugCapture debug;
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    prompts.expectButton(QStringLiteral("critical"), Firmware, Prompts::Ok);
    VirtualOrvane::Setup s = setup(0xFF00);
    DockFixture f(s);
    Q_UNUSED(f)
    // Set up before the version message arrives: sector 3, chunk 30.
    f.module->refuseFirmwareTransaction(3 * 70 + 30);
    QTRY_COMPARE(prompts.records.size(), 2);
    QCOMPARE(prompts.records[1].text,
             QStringLiteral("The firmware update failed. It will start again the next time the "
                            "Orvane is connected: press Scan to connect again."));
    QVERIFY(debug.contains(QStringLiteral("Error in data send check\n")));
    QCOMPARE(f.module->sectorWrites(), 3);
    QVERIFY(f.module->sentByProgram(0x0002).isEmpty());
    QVERIFY(!f.dock->isConnected());
    QCOMPARE(f.module->firmwareVersion(), uint16_t(0xFF00));
}

void TestFirmware::chunkReplyWithLengthBitsIsAccepted()
{
    ScriptedPrompts prompts;
    // The images are missing, so the update stops and the connection stays usable.
    FirmwareImages::setFolder(m_folder->path() + QStringLiteral("/none"));
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    prompts.expectButton(QStringLiteral("critical"), Firmware, Prompts::Ok);
    DockFixture f(setup(0xFF00));
    QTRY_COMPARE(prompts.records.size(), 2);
    // As the update does before its exchanges: what the module still sends is read first.
    f.dock->listener()->stop();
    f.dock->module()->drainIn();
    f.module->setLoaderReplyLength(8);

    const QByteArray chunk(60, '\x5A');
    QVERIFY(f.dock->module()->firmwareUpdate()->sendFirmwareChunk(
        0, reinterpret_cast<const uint8_t *>(chunk.constData()), 60));
    const QByteArray last = f.module->trace().last().bytes;
    QCOMPARE(last.size(), 8);
    QVERIFY((uchar(last[1]) >> 2) == 8); // the reply's length bits were set
    // An offset the loader does not expect is refused.
    QVERIFY(!f.dock->module()->firmwareUpdate()->sendFirmwareChunk(
        600, reinterpret_cast<const uint8_t *>(chunk.constData()), 60));
}

void TestFirmware::cancelledOrientationIsAskedAgain()
{
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QString()); // cancel
    DockFixture f(setup(0xFF00));
    QTRY_COMPARE(prompts.records.size(), 1);
    QTest::qWait(20);
    QVERIFY(f.module->sentByProgram(0x01F0).isEmpty());
    QVERIFY(f.dock->listener()->isRunning());

    // The next connection asks again instead of taking the cancel for "left".
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Right"));
    f.dock->closeUsb();
    f.dock->scan();
    QTRY_COMPARE(f.module->sectorWrites(), 50);
    QCOMPARE(prompts.records.size(), 2);
    QCOMPARE(f.module->receivedImage(), m_right);
}

void TestFirmware::replyInFlightIsNotTakenForTheFirstAnswer()
{
    // The loader's version carries a status word: its acknowledgement's reply is still on
    // its way when the receive thread stops for the update.
    ScriptedPrompts prompts;
    prompts.expectItem(Firmware, QStringLiteral("Encoder on the Left"));
    DockFixture f({}, DockFixture::Plug::Nothing);
    VirtualOrvane *module = f.bus.plugIn(setup(0xFF00));
    module->delayReplies(0x0200, 30);
    f.dock->scan();
    QTRY_COMPARE(module->sectorWrites(), 50);
    QCOMPARE(module->goodStatusAcks(), 1);
    QCOMPARE(module->receivedImage(), m_left);
}

void TestFirmware::imagesFolderOfABuildOrAnInstall_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");
    const QString beside = QStringLiteral("bin/firmware");
    const QString installed = QStringLiteral("share/meterdeck/firmware");
    QTest::newRow("build tree") << QStringList{beside} << beside;
    QTest::newRow("installed") << QStringList{installed} << installed;
    QTest::newRow("both") << QStringList{beside, installed} << beside;
    QTest::newRow("neither: named beside") << QStringList() << beside;
}

void TestFirmware::imagesFolderOfABuildOrAnInstall()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    const QTemporaryDir prefix;
    for (const QString &folder : folders) {
        QVERIFY(QDir(prefix.path()).mkpath(folder));
    }
    QCOMPARE(FirmwareImages::folderFor(prefix.filePath(QStringLiteral("bin"))),
             prefix.filePath(expected));
}

QTEST_MAIN(TestFirmware)
#include "tst_firmware.moc"
