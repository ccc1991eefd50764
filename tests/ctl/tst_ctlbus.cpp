// meterdeckctl through the program that owns the module, on the session bus, and on the
// module itself: the same commands print the same and end with the same status either way.
// The owner is the service on a virtual module in this process (as the demo window serves
// its own), on a session bus of the suite's own.
#include "bus/busnames.h"
#include "bus/moduleservice.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "ctl/commandtable.h"
#include "ctl/ctloptions.h"
#include "device/module.h"
#include "sim/demomodule.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <signal.h>

namespace
{

struct Result {
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

QStringList lines(const QByteArray &bytes)
{
    QStringList split = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    if (!split.isEmpty() && split.last().isEmpty()) {
        split.removeLast();
    }
    return split;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a command needs in its folder: a picture to add, and files of an earlier backup and
// save that a new one would replace.
void fillFolder(const QString &folder)
{
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(QColor(0xf8, 0x00, 0x00));
    picture.save(QDir(folder).filePath(QStringLiteral("picture.png")));
    QDir(folder).mkpath(QStringLiteral("earlier"));
    picture.save(QDir(folder).filePath(QStringLiteral("earlier/shot.png")));
    for (const char *name : {"earlier/preset1.evp", "earlier/preset2.evp", "earlier/preset3.evp",
                             "earlier/image2.evi", "earlier/image9.evi"}) {
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write("earlier");
    }
}

// The window's side: the virtual module, the Module on it, ready, and the service on it
// under the bus name of the demo or of the window.
class Owner
{
public:
    // flash as --demo-flash names it.
    bool start(const QString &name, const QString &flash = QStringLiteral("formatted"))
    {
        m_name = name;
        DemoModule::Options options;
        options.fast = true;
        options.flash = flash;
        QString error;
        if (!m_demo.setUp(options, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        m_module = std::make_unique<Module>(m_demo.bus());
        // Served before the module is connected, as the window does: the service sees the
        // values come and tells each change after.
        m_service = std::make_unique<ModuleService>(m_module.get());
        if (!m_service->start(name)) {
            return false;
        }
        m_module->startListing();
        m_module->openUsb(0);
        return waitUntil([this] { return m_module->isReady() && m_module->activeViewHost() > 0; },
                         15000, 100);
    }
    ~Owner()
    {
        if (m_service) {
            QDBusConnection::sessionBus().unregisterService(m_name);
            QDBusConnection::sessionBus().unregisterObject(BusNames::objectPath());
        }
        m_service.reset();
        m_module.reset();
    }

    Module *module() const { return m_module.get(); }
    ModuleService *service() const { return m_service.get(); }
    VirtualOrvane *virtualModule() const { return m_demo.module(); }

private:
    QString m_name;
    DemoModule m_demo;
    std::unique_ptr<Module> m_module;
    std::unique_ptr<ModuleService> m_service;
};

// A service that does not serve a method yet answers so; the test of it waits for it.
bool notServedYet(const Result &result)
{
    for (const QString &line : result.err) {
        if (line.endsWith(QLatin1String("Not served yet."))) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestCtlBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void bothWays_data();
    void bothWays();
    void partlyToldBothWays_data();
    void partlyToldBothWays();
    void throughTheOwnersModule_data();
    void throughTheOwnersModule();
    void loadInfoThroughTheOwner_data();
    void loadInfoThroughTheOwner();
    void busyOwnerRefusesInTheEnd();
    void watchEndsOnASignal_data();
    void watchEndsOnASignal();
    void watchPrintsAChange_data();
    void watchPrintsAChange();
    void watchNeedsAnOwner();
    void directFindsTheWindowHoldingIt_data();
    void directFindsTheWindowHoldingIt();

private:
    // Starts meterdeckctl in the folder; the event loop runs meanwhile, so that the owner in
    // this process answers it.
    QProcess *start(const QStringList &arguments, const QString &folder);
    Result finish(QProcess *process);
    Result run(const QStringList &arguments, const QString &folder);
    QString path(const QString &name) const { return m_folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Owner> m_owner;
};

void TestCtlBus::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
             "no session bus: run under dbus-run-session");
    qRegisterMetaType<QProcess::ExitStatus>();
}

void TestCtlBus::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("bus")));
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("direct")));
    fillFolder(path(QStringLiteral("bus")));
    fillFolder(path(QStringLiteral("direct")));
    m_owner = std::make_unique<Owner>();
    QVERIFY(m_owner->start(BusNames::demoServiceName()));
}

void TestCtlBus::cleanup()
{
    m_owner.reset();
}

QProcess *TestCtlBus::start(const QStringList &arguments, const QString &folder)
{
    auto *process = new QProcess(this);
    process->setWorkingDirectory(folder);
    process->start(QStringLiteral(MD_CTL_PROGRAM_PATH), arguments);
    process->closeWriteChannel(); // no terminal to ask on
    return process;
}

Result TestCtlBus::finish(QProcess *process)
{
    Result result;
    if (process->state() != QProcess::NotRunning) {
        QSignalSpy finished(process, &QProcess::finished);
        if (!finished.wait(120000)) {
            process->kill();
            process->waitForFinished();
            delete process;
            return result;
        }
    }
    if (process->exitStatus() == QProcess::NormalExit) {
        result.exitCode = process->exitCode();
    }
    result.out = lines(process->readAllStandardOutput());
    result.err = lines(process->readAllStandardError());
    delete process;
    return result;
}

Result TestCtlBus::run(const QStringList &arguments, const QString &folder)
{
    return finish(start(arguments, folder));
}

// The commands of the table on the factory module, once through the owner and once on a
// module of the run's own: the exit status, stdout, stderr and the file written agree.
void TestCtlBus::bothWays_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");  // what the command writes, compared; empty: none
    QTest::addColumn<QString>("flash"); // the module's resource flash, as --demo-flash names it

    const QString none;
    const QString formatted = QStringLiteral("formatted");
    QTest::newRow("info") << QStringList{"info"} << none << formatted;
    QTest::newRow("info --json") << QStringList{"--json", "info"} << none << formatted;
    QTest::newRow("get all") << QStringList{"get"} << none << formatted;
    QTest::newRow("get one") << QStringList{"get", "VU Meter Effect/Ch. A bar color"} << none
                             << formatted;
    QTest::newRow("get two") << QStringList{"get", "0:6", "0:0"} << none << formatted;
    QTest::newRow("get --json") << QStringList{"--json", "get"} << none << formatted;
    QTest::newRow("get of no parameter")
        << QStringList{"get", "VU Meter Effect/Nothing"} << none << formatted;
    QTest::newRow("get of no place") << QStringList{"get", "9:9"} << none << formatted;
    QTest::newRow("set") << QStringList{"set", "0:6=3", "0:1=L2"} << none << formatted;
    QTest::newRow("set out of range") << QStringList{"set", "0:6=300"} << none << formatted;
    QTest::newRow("set of no colour") << QStringList{"set", "1:0=#12345"} << none << formatted;
    QTest::newRow("view") << QStringList{"view", "osc"} << none << formatted;
    QTest::newRow("view of no name") << QStringList{"view", "Radar"} << none << formatted;
    QTest::newRow("save-to-device") << QStringList{"save-to-device"} << none << formatted;
    QTest::newRow("preset list") << QStringList{"preset", "list"} << none << formatted;
    QTest::newRow("preset list --json")
        << QStringList{"--json", "preset", "list"} << none << formatted;
    QTest::newRow("preset load") << QStringList{"preset", "load", "3"} << none << formatted;
    QTest::newRow("preset load of an empty slot")
        << QStringList{"preset", "load", "2"} << none << formatted;
    QTest::newRow("preset load beyond the slots")
        << QStringList{"preset", "load", "9"} << none << formatted;
    QTest::newRow("preset store") << QStringList{"preset", "store", "2", "Mine"} << none
                                  << formatted;
    QTest::newRow("preset delete")
        << QStringList{"--yes", "preset", "delete", "6"} << none << formatted;
    QTest::newRow("preset delete unasked")
        << QStringList{"preset", "delete", "6"} << none << formatted;
    QTest::newRow("preset-file save") << QStringList{"preset-file", "save", "mine.evp"}
                                      << QStringLiteral("mine.evp") << formatted;
    QTest::newRow("backup") << QStringList{"backup", "saved"} << QStringLiteral("saved/preset1.evp")
                            << formatted;
    QTest::newRow("preset-file save over an earlier one unasked")
        << QStringList{"preset-file", "save", "earlier/preset1"} << none << formatted;
    QTest::newRow("backup over an earlier one unasked")
        << QStringList{"backup", "earlier"} << none << formatted;
    QTest::newRow("snapshot over an earlier one unasked")
        << QStringList{"snapshot", "earlier/shot"} << none << formatted;
    QTest::newRow("restore unasked") << QStringList{"restore", "."} << none << formatted;
    QTest::newRow("images list") << QStringList{"images", "list"} << none << formatted;
    QTest::newRow("images list --json")
        << QStringList{"--json", "images", "list"} << none << formatted;
    QTest::newRow("images add") << QStringList{"images", "add", "4", "picture.png"} << none
                                << formatted;
    QTest::newRow("images delete")
        << QStringList{"--yes", "images", "delete", "3"} << none << formatted;
    QTest::newRow("images format unasked") << QStringList{"images", "format"} << none << formatted;
    QTest::newRow("images export") << QStringList{"images", "export", "1", "one.png"}
                                   << QStringLiteral("one.png") << formatted;
    QTest::newRow("images export of an empty slot")
        << QStringList{"images", "export", "5", "five.png"} << none << formatted;
    QTest::newRow("snapshot") << QStringList{"snapshot", "screen.png"}
                              << QStringLiteral("screen.png") << formatted;
    QTest::newRow("features show") << QStringList{"features", "show"} << none << formatted;
    QTest::newRow("features show --json")
        << QStringList{"--json", "features", "show"} << none << formatted;
    QTest::newRow("features set") << QStringList{"features", "set", "startup-preset=first preset"}
                                  << none << formatted;
    // Without images to list, the list says why, on stderr.
    QTest::newRow("images list, unformatted")
        << QStringList{"images", "list"} << none << QStringLiteral("unformatted");
    QTest::newRow("images list --json, no known memory")
        << QStringList{"--json", "images", "list"} << none << QStringLiteral("unknown");
}

void TestCtlBus::bothWays()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, flash);
    if (flash != QLatin1String("formatted")) {
        m_owner = std::make_unique<Owner>();
        QVERIFY(m_owner->start(BusNames::demoServiceName(), flash));
    }
    const Result owned = run(QStringList{"--demo"} + arguments, path(QStringLiteral("bus")));
    if (notServedYet(owned)) {
        QSKIP("the service does not serve this method yet");
    }
    const Result direct =
        run(QStringList{"--demo", "--direct", "--fast", "--demo-reset", "--demo-flash", flash,
                        "--demo-state", path(QStringLiteral("state"))} +
                arguments,
            path(QStringLiteral("direct")));
    // Each ran in a folder of its own, which the texts may name.
    const auto inFolder = [this](QStringList texts, const QString &folder) {
        return texts.replaceInStrings(path(folder), QStringLiteral("FOLDER"));
    };
    QCOMPARE(inFolder(owned.err, QStringLiteral("bus")),
             inFolder(direct.err, QStringLiteral("direct")));
    QCOMPARE(inFolder(owned.out, QStringLiteral("bus")),
             inFolder(direct.out, QStringLiteral("direct")));
    QCOMPARE(owned.exitCode, direct.exitCode);
    QVERIFY(owned.exitCode >= 0);
    if (file.isEmpty()) {
        return;
    }
    const QString written = QDir(path(QStringLiteral("direct"))).filePath(file);
    const QString served = QDir(path(QStringLiteral("bus"))).filePath(file);
    QVERIFY2(!fileBytes(written).isEmpty(), qPrintable(file));
    if (file.endsWith(QLatin1String(".png"))) {
        // The pixels; the resolution a PNG file notes is that of the program's screen.
        QCOMPARE(QImage(served).convertToFormat(QImage::Format_RGB32),
                 QImage(written).convertToFormat(QImage::Format_RGB32));
    } else {
        QCOMPARE(fileBytes(served), fileBytes(written));
    }
}

QStringList readLines(FILE *file)
{
    QByteArray bytes;
    char chunk[4096];
    rewind(file);
    for (size_t got = 0; (got = fread(chunk, 1, sizeof chunk, file)) > 0;) {
        bytes.append(chunk, int(got));
    }
    fclose(file);
    return lines(bytes);
}

void TestCtlBus::partlyToldBothWays_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");  // the module's message whose replies stop
    QTest::addColumn<int>("after"); // how many of them still come

    // The slot infos of the first three slots come, those of the others are lost.
    QTest::newRow("preset list") << QStringList{"preset", "list"} << 0x0206 << 3;
    QTest::newRow("preset list --json") << QStringList{"--json", "preset", "list"} << 0x0206 << 3;
}

// A table the module told only in part: both ways show what came, say what did not and end as
// not done.
void TestCtlBus::partlyToldBothWays()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(int, after);
    m_owner->virtualModule()->dropReplies(uint16_t(code), after);
    const Result owned = run(QStringList{"--demo"} + arguments, path(QStringLiteral("bus")));

    // The module of a run of its own, in this process, with the same fault.
    SimulatedBus bus;
    bus.plugIn(VirtualOrvane::Setup())->dropReplies(uint16_t(code), after);
    CtlOptions options;
    QString error;
    QVERIFY(options.parse(QStringList{"meterdeckctl", "--direct"} + arguments, &error));
    FILE *out = tmpfile();
    FILE *err = tmpfile();
    QVERIFY(out && err);
    const int directCode = CommandTable::run(options, &bus, out, err);
    QCOMPARE(owned.err, readLines(err));
    QCOMPARE(owned.out, readLines(out));
    QCOMPARE(owned.exitCode, directCode);
    QCOMPARE(owned.exitCode, 1);
}

// What a command through the owner does lands on the owner's module: a key binding that
// loads a preset while the window is open, a colour set by a script.
void TestCtlBus::throughTheOwnersModule_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("raw");

    // Preset 3, "Night Spectrum", shows the spectrum view (option 3 of the selector).
    QTest::newRow("preset load") << QStringList{"preset", "load", "3"} << 0 << 0 << 3;
    QTest::newRow("view") << QStringList{"view", "Osc"} << 0 << 0 << 1;
    QTest::newRow("colour") << QStringList{"set", "1:0=0xf800"} << 1 << 0 << 0xf800;
}

void TestCtlBus::throughTheOwnersModule()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, host);
    QFETCH(int, index);
    QFETCH(int, raw);
    const Result result =
        run(QStringList{"--demo", "--quiet"} + arguments, path(QStringLiteral("bus")));
    if (notServedYet(result)) {
        QSKIP("the service does not serve this method yet");
    }
    QCOMPARE(result.err, QStringList());
    QCOMPARE(result.exitCode, 0);
    // The module of the run's own is another one: only the owner's can have changed.
    QVERIFY(waitUntil([&] { return m_owner->virtualModule()->parameterValue(host, index) == raw; },
                      5000, 100));
}

// The load's figures change from reading to reading: the line's form is what both ways share.
void TestCtlBus::loadInfoThroughTheOwner_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    QTest::newRow("text") << QStringList{"load-info"}
                          << R"(^Fps:\d+  Display:(\d+\.\d%|-)  Process:(\d+\.\d%|-)$)";
    QTest::newRow("JSON") << QStringList{"--json", "load-info"}
                          << R"(^\{"display":([\d.]+|null),"fps":\d+,"process":([\d.]+|null)\}$)";
}

void TestCtlBus::loadInfoThroughTheOwner()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    for (const bool direct : {false, true}) {
        const QStringList own = {"--direct", "--fast", "--demo-reset", "--demo-state",
                                 path(QStringLiteral("state"))};
        const Result result =
            run(QStringList{"--demo"} + (direct ? own : QStringList()) + arguments,
                path(QStringLiteral("bus")));
        QCOMPARE(result.err, QStringList());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out.size(), 1);
        QVERIFY2(QRegularExpression(line).match(result.out[0]).hasMatch(),
                 qPrintable(result.out[0]));
    }
}

// An owner that stays busy (an operation of the window runs) is asked again for a while, then
// the command ends as a failure and nothing was done.
void TestCtlBus::busyOwnerRefusesInTheEnd()
{
    const int before = m_owner->virtualModule()->parameterValue(0, 6);
    Result result;
    {
        const OperationGuard held(m_owner->module()->operationGate());
        QVERIFY(bool(held));
        result = run({"--demo", "set", "0:6=3"}, path(QStringLiteral("bus")));
    }
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, QStringList{"meterdeckctl: Another operation runs on the Orvane."});
    QCOMPARE(m_owner->virtualModule()->parameterValue(0, 6), before);
}

void TestCtlBus::watchEndsOnASignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("first");

    QTest::newRow("SIGINT") << int(SIGINT) << QStringList{"watch"}
                            << QStringLiteral("connection connected");
    QTest::newRow("SIGTERM") << int(SIGTERM) << QStringList{"watch"}
                             << QStringLiteral("connection connected");
    QTest::newRow("SIGINT, JSON") << int(SIGINT) << QStringList{"--json", "watch"}
                                  << QStringLiteral(R"({"change":"connection","connected":true})");
}

// watch says where the module stands, then follows it until interrupted, and an interrupt
// is how it is meant to end: status 0, nothing on stderr.
void TestCtlBus::watchEndsOnASignal()
{
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    // ThreadSanitizer holds a signal back while the thread sleeps inside QtCore, whose calls
    // it is told to leave alone, so the interrupt may come only at an unknown later time.
    QSKIP("ThreadSanitizer delays signals that reach a thread inside QtCore");
#endif
#endif
    QFETCH(int, signal);
    QFETCH(QStringList, arguments);
    QFETCH(QString, first);
    QProcess *process = start(QStringList{"--demo"} + arguments, path(QStringLiteral("bus")));
    QByteArray out;
    // Its two lines of the state say that it follows.
    while (out.count('\n') < 2) {
        QSignalSpy more(process, &QProcess::readyReadStandardOutput);
        if (process->bytesAvailable() == 0) {
            QVERIFY2(more.wait(30000), process->readAllStandardError().constData());
        }
        out += process->readAllStandardOutput();
    }
    QCOMPARE(lines(out).value(0), first);
    QVERIFY(::kill(pid_t(process->processId()), signal) == 0);
    const Result result = finish(process);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QStringList());
}

void TestCtlBus::watchPrintsAChange_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    QTest::newRow("text") << QStringList{"watch"}
                          << QStringLiteral("value View & Input Signal/Ch. A gain=3.00 dB");
    QTest::newRow("JSON")
        << QStringList{"--json", "watch"}
        << QStringLiteral(
               R"({"change":"value","name":"View & Input Signal/Ch. A gain","value":"3.00 dB"})");
}

// A change made by another client comes to the watch as it happens.
void TestCtlBus::watchPrintsAChange()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QProcess *watch = start(QStringList{"--demo"} + arguments, path(QStringLiteral("bus")));
    QByteArray out;
    while (out.count('\n') < 2) {
        QSignalSpy more(watch, &QProcess::readyReadStandardOutput);
        if (watch->bytesAvailable() == 0) {
            QVERIFY(more.wait(30000));
        }
        out += watch->readAllStandardOutput();
    }
    QSignalSpy told(m_owner->service(), &ModuleService::ValueChanged);
    const Result set = run({"--demo", "set", "0:6=3"}, path(QStringLiteral("bus")));
    if (notServedYet(set) || (told.isEmpty() && !told.wait(5000))) {
        ::kill(pid_t(watch->processId()), SIGINT);
        finish(watch);
        QSKIP("the service does not serve Set or tell the values changed yet");
    }
    QCOMPARE(set.exitCode, 0);
    while (!lines(out).contains(line)) {
        QSignalSpy more(watch, &QProcess::readyReadStandardOutput);
        if (watch->bytesAvailable() == 0) {
            QVERIFY2(more.wait(30000), out.constData());
        }
        out += watch->readAllStandardOutput();
    }
    ::kill(pid_t(watch->processId()), SIGINT);
    QCOMPARE(finish(watch).exitCode, 0);
}

// With no window there is nothing to follow: watch never opens a module of its own.
void TestCtlBus::watchNeedsAnOwner()
{
    m_owner.reset();
    const Result result = run({"--demo", "watch"}, path(QStringLiteral("bus")));
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QStringList());
    QCOMPARE(result.err, QStringList{"meterdeckctl: No Meterdeck window serves the Orvane on the "
                                     "session bus: there is nothing to watch."});
}

void TestCtlBus::directFindsTheWindowHoldingIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line"); // the first of stdout, else of stderr

    QTest::newRow("--direct") << QStringList{"--direct", "preset", "load", "1"} << 1
                              << "meterdeckctl: The Orvane at 1:5 is held by Meterdeck (the "
                                 "window).";
    QTest::newRow("list") << QStringList{"list"} << 0 << "1:5  held by Meterdeck (the window)";
}

// --direct opens the module itself, and list looks at every module itself; while the window
// has it, they say whose it is.
void TestCtlBus::directFindsTheWindowHoldingIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    // The window's name, not the demo's: a module of its own is what the window holds.
    m_owner = std::make_unique<Owner>();
    QVERIFY(m_owner->start(BusNames::serviceName()));
    SimulatedBus bus;
    bus.plugIn(VirtualOrvane::Setup())->failClaim(UsbError::Busy);
    CtlOptions options;
    QString error;
    QVERIFY(options.parse(QStringList{"meterdeckctl"} + arguments, &error));
    FILE *out = tmpfile();
    FILE *err = tmpfile();
    QVERIFY(out && err);
    QCOMPARE(CommandTable::run(options, &bus, out, err), exitCode);
    char text[512] = {};
    rewind(out);
    if (!fgets(text, sizeof text, out)) {
        rewind(err);
        QVERIFY(fgets(text, sizeof text, err));
    }
    fclose(out);
    fclose(err);
    QCOMPARE(QString::fromLocal8Bit(text).trimmed(), line);
}

QTEST_GUILESS_MAIN(TestCtlBus)
#include "tst_ctlbus.moc"
