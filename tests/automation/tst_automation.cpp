// The program on its own: the automation rules on the module's arrival, a resume from suspend
// (logind faked on the suite's own bus) and a time of day (a clock of the test's), a rule that
// meets a running backup, the autostart entry, the background mode and its tray menu.
#include "app/backgroundmode.h"
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "automation/automationclock.h"
#include "automation/automationdialog.h"
#include "automation/automationengine.h"
#include "automation/automationrules.h"
#include "automation/autostartentry.h"
#include "automation/presetloader.h"
#include "automation/sleepwatcher.h"
#include "bus/busnames.h"
#include "core/operationgate.h"
#include "ctl/commandtable.h"
#include "ctl/ctloptions.h"
#include "device/module.h"
#include "link/packet.h"
#include "tests/support/dockfixture.h"
#include "tests/support/insidewait.h"
#include "tests/support/scriptedprompts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <memory>

namespace
{

// Rules and settings are stored under these two names, which belong to the test. Emptying them
// before each run of a test therefore leaves the settings of an installed program alone.
const QString Organization = QStringLiteral("MeterdeckTest");
const QString Application = QStringLiteral("tst_automation");
const QString Logind = QStringLiteral("org.freedesktop.login1");

// The minutes as the test says them.
class ManualClock : public AutomationClock
{
public:
    using AutomationClock::AutomationClock;
    // Starts no timer, so a real minute that passes during a slow run cannot set off a rule. The
    // minutes come from say() alone.
    void start() override {}
    void say(const QDateTime &minute) { emit minuteBegan(minute); }
};

// Replaces the stored rules with the given lines and returns the resulting set. A line that does
// not parse is dropped without a word, so a slip in a test's rule shows up later as a rule that
// does not run. An empty list leaves an empty stored set, which is what init() uses it for.
AutomationRules rulesOf(const QStringList &lines)
{
    AutomationRules rules(Organization, Application);
    // A new AutomationRules starts with what the settings hold, so the old rules have to go first.
    // Taking index 0 until nothing is left avoids an index that shifts as the list shrinks.
    while (!rules.rules().isEmpty()) {
        rules.remove(0);
    }
    for (const QString &line : lines) {
        AutomationRule rule;
        QString error;
        if (AutomationRule::parse(line.split(' '), &rule, &error)) {
            rules.add(rule);
        }
    }
    // Without the save the rules would live in the returned object alone, and a second
    // AutomationRules opened on the same names, as in dialogEditsTheRules(), would not start from
    // them.
    rules.save();
    return rules;
}

// The fake logind announces a suspend (true) or a resume (false).
bool prepareForSleep(bool starting)
{
    // EmitSignal is a method python-dbusmock adds to its objects: it makes the mock send a signal
    // on request. The call goes to the session bus, which initTestCase() has checked is the system
    // bus too, so a listener on the system bus hears the signal.
    QDBusMessage call = QDBusMessage::createMethodCall(
        Logind, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
    // EmitSignal takes the interface, the signal's name, its signature and a list of arguments.
    // The boolean is wrapped twice because the arguments travel as an array of variants, here with
    // one element for the signature "b".
    call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
         << QStringLiteral("b") << QVariant(QVariantList{QVariant(starting)});
    // A reply means the mock accepted the request, not that the program has handled the signal
    // yet, so the tests wait for the effect afterwards.
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

// The preset slots the program asked the module to load, from 0.
QVector<int> loadedSlots(const VirtualOrvane *module)
{
    // Reads the slot from bytes 2 and 3 of each PresetLoad message, low byte first: 02 00 gives 2,
    // and 00 01 would give 256. The casts to uint8_t keep a byte above 7F from turning negative. A
    // message shorter than four bytes is listed as -1, which matches no slot a test expects, so it
    // fails the comparison instead of being read past its end.
    QVector<int> numbers;
    for (const QByteArray &message : module->sentByProgram(Msg::PresetLoad)) {
        numbers << (message.size() >= 4 ? uint8_t(message[2]) | uint8_t(message[3]) << 8 : -1);
    }
    return numbers;
}

// The engine of a program on the fixture's window, with the test's clock.
struct Automation {
    // The members are initialised in the order they are declared, and the later ones take the
    // earlier: the loader needs the module, the engine needs the loader, clock and sleep watcher,
    // and the mode needs the loader and engine. Keep that order when adding a member. The struct
    // deletes nothing itself, and its pointers are usable as long as the fixture lives, so tests
    // declare it after the fixture.
    explicit Automation(WindowFixture &f, const QStringList &lines)
        : module(f.dock()->module())
        , clock(new ManualClock(f.window))
        , sleep(new SleepWatcher(f.window))
        , loader(new PresetLoader(module, f.window))
        , engine(new AutomationEngine(module, loader, rulesOf(lines), clock, sleep, f.window))
        , mode(new BackgroundMode(f.window, loader, engine, true))
    {
    }
    Module *module;
    ManualClock *clock;
    SleepWatcher *sleep;
    PresetLoader *loader;
    AutomationEngine *engine;
    BackgroundMode *mode; // not started: the window's menus and status line
};

QDateTime monday(int hour, int minute)
{
    // The date is fixed so that weekday rules have a known answer: 4 January 2027 is a Monday, and
    // adding five days gives Saturday the 9th.
    return QDateTime(QDate(2027, 1, 4), QTime(hour, minute)); // a Monday
}

} // namespace

// QtTest runs the private slots in the order they are declared, a slot ending in _data supplying
// the rows for its namesake. The tests share a pattern: build the window and the Automation on it,
// wait until the module is enumerated and quiet, cause one event, then look at the window's log
// and at the messages the virtual module received. The fake logind is shared by the whole run,
// while rules and settings are emptied before each row.
class TestAutomation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ruleWords_data();
    void ruleWords();
    void rulesFireOnce_data();
    void rulesFireOnce();
    void timeRulesKeepTheirDays_data();
    void timeRulesKeepTheirDays();
    void ruleWaitsForARunningBackup();
    void resumePutsBackTheValues();
    void autostartEntry_data();
    void autostartEntry();
    void backgroundWithoutTray();
    void backgroundProgramServesTheBus();
    void trayMenu();
    void closingHidesQuitAsks();
    void dialogEditsTheRules();

private:
    QProcess m_logind;
};

void TestAutomation::initTestCase()
{
    // The fake answers on one bus address. If the system bus were a different one, a suspend
    // announced by the fake would not reach a listener there, and the resume tests would time out
    // with no hint why.
    QVERIFY2(!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
                 qgetenv("DBUS_SYSTEM_BUS_ADDRESS") == qgetenv("DBUS_SESSION_BUS_ADDRESS"),
             "run under dbus-run-session, with the system bus the session's (see CMakeLists)");
    m_logind.start(QStringLiteral(MD_PYTHON),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    QStringLiteral("logind")});
    QVERIFY2(m_logind.waitForStarted(), "python3-dbusmock (scripts/install-deps.sh)");
    // A started process is only a running Python. The name on the bus shows that the mock is ready
    // to take calls, and loading it may take a while, hence up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(Logind),
                             30000);
}

void TestAutomation::cleanupTestCase()
{
    // The mock runs until it is stopped. Waiting after the kill lets the process end before the
    // QProcess member is destroyed.
    m_logind.kill();
    m_logind.waitForFinished();
}

void TestAutomation::init()
{
    // Runs before each row of each test. The rules are emptied first, then the remaining keys go,
    // so nothing a previous test saved can set off a rule or change a window in the next.
    rulesOf({});
    QSettings(Organization, Application).clear();
}

void TestAutomation::ruleWords_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("kept"); // empty: refused
    // The second column is the form the rule is written back in, which may be fuller than what was
    // typed: a bare "resume" becomes "resume restore", a time without days becomes "daily", and
    // "sat,mon" comes back in week order as "mon,sat".
    QTest::newRow("connect") << "connect 2"
                             << "connect 2";
    QTest::newRow("resume, put back") << "resume"
                                      << "resume restore";
    QTest::newRow("resume, a preset") << "resume 4"
                                      << "resume 4";
    QTest::newRow("time, daily") << "time 07:30 3"
                                 << "time 07:30 daily 3";
    QTest::newRow("time, days") << "time 22:05 sat,mon 1"
                                << "time 22:05 mon,sat 1";
    QTest::newRow("time, weekdays") << "time 00:00 weekdays 9"
                                    << "time 00:00 weekdays 9";
    // From here on the rows are refused. 0 and 256 lie just outside the preset numbers a rule
    // takes, 24:00 is no time of day, and one unknown day spoils the whole list of days even
    // though "mon" is good.
    QTest::newRow("preset 0") << "connect 0"
                              << "";
    QTest::newRow("preset beyond") << "connect 256"
                                   << "";
    QTest::newRow("time 24:00") << "time 24:00 1"
                                << "";
    QTest::newRow("time without minutes") << "time 7 1"
                                          << "";
    QTest::newRow("no such day") << "time 07:30 mon,xyz 1"
                                 << "";
    QTest::newRow("time restores nothing") << "time 07:30 restore"
                                           << "";
    QTest::newRow("no event") << "login 2"
                              << "";
}

void TestAutomation::ruleWords()
{
    QFETCH(QString, words);
    QFETCH(QString, kept);
    AutomationRule rule;
    QString error;
    const bool parsed = AutomationRule::parse(words.split(' '), &rule, &error);
    // An empty second column stands for a refusal, so success is expected exactly when there is
    // text to compare.
    QCOMPARE(parsed, !kept.isEmpty());
    QCOMPARE(parsed ? rule.words().join(' ') : QString(), kept);
    // The error text and the result have to agree: a refused rule explains itself, an accepted one
    // leaves the text empty.
    QCOMPARE(error.isEmpty(), parsed);
}

void TestAutomation::rulesFireOnce_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("line");
    QTest::newRow("connect, the module plugged in") << "connect 2"
                                                    << "Preset 2 loaded: module connected";
    QTest::newRow("resume") << "resume 3"
                            << "Preset 3 loaded: resumed from suspend";
    QTest::newRow("time") << "time 07:30 daily 2"
                          << "Preset 2 loaded: time 07:30";
}

// Each rule runs once on its event, loads its slot, and says so in the log and status line.
void TestAutomation::rulesFireOnce()
{
    QFETCH(QString, rule);
    QFETCH(QString, line);
    const bool connect = rule.startsWith("connect");
    VirtualOrvane::Setup setup;
    setup.presetsWord = 4u << 16 | 0x20;
    // A connect rule needs an arrival to react to, so its window starts with nothing plugged in.
    // The other two events are tried on a module that is already there.
    WindowFixture f(setup, connect ? DockFixture::Plug::Nothing : DockFixture::Plug::Module);
    // The second rule, at 09:00 for preset 4, is there to stay quiet. Were it to run, slot 3 would
    // appear in the list of loaded slots below and the comparison would fail.
    Automation a(f, {rule, QStringLiteral("time 09:00 daily 4")});
    if (connect) {
        f.module = f.bus.plugIn(setup); // reported by the bus as an arrival
    } else {
        QVERIFY(f.waitEnumerated());
        QVERIFY(f.settle());
        QVERIFY(a.sleep->isAvailable());
        // Forgets the messages of the start-up, so the loads counted at the end come from the
        // event alone.
        f.module->clearTrace();
        if (rule.startsWith("resume")) {
            QVERIFY(prepareForSleep(true));
            QVERIFY(prepareForSleep(false));
        } else {
            // The minute before is said first and has to pass without a load; 07:30 then has to
            // cause exactly one.
            a.clock->say(monday(7, 29));
            a.clock->say(monday(7, 30));
        }
    }
    // The first comparison ends as soon as the line appears once. Settling and counting again
    // catches a second run that would come a little later.
    QTRY_COMPARE(f.lines().count(line), 1);
    QVERIFY(f.settle());
    QCOMPARE(f.lines().count(line), 1);
    // The log counts presets from 1 and the message counts slots from 0. In "Preset 2 loaded: time
    // 07:30" the word at position 1 is "2", which gives slot 1.
    const int slot = line.section(' ', 1, 1).toInt() - 1;
    QCOMPARE(loadedSlots(f.module), QVector<int>{slot});
    QCOMPARE(f.window->statusBar()->currentMessage(), line);
}

void TestAutomation::timeRulesKeepTheirDays_data()
{
    QTest::addColumn<QVector<QDateTime>>("minutes");
    QTest::addColumn<int>("runs");
    QTest::newRow("Monday 07:30") << QVector<QDateTime>{monday(7, 30)} << 1;
    // The same minute said twice still means one run: a rule that has run for that date and time
    // must not run again. The next row moves on by a day, where the rule is due once more.
    QTest::newRow("said twice") << QVector<QDateTime>{monday(7, 30), monday(7, 30)} << 1;
    QTest::newRow("Monday and Tuesday")
        << QVector<QDateTime>{monday(7, 30), monday(7, 30).addDays(1)} << 2;
    QTest::newRow("Saturday 07:30") << QVector<QDateTime>{monday(7, 30).addDays(5)} << 0;
    QTest::newRow("07:31") << QVector<QDateTime>{monday(7, 31)} << 0;
    // The same digits on a twelve-hour dial, to show that evening is not taken for morning.
    QTest::newRow("19:30") << QVector<QDateTime>{monday(19, 30)} << 0;
}

void TestAutomation::timeRulesKeepTheirDays()
{
    QFETCH(QVector<QDateTime>, minutes);
    QFETCH(int, runs);
    WindowFixture f;
    Automation a(f, {QStringLiteral("time 07:30 weekdays 1")});
    QVERIFY(f.waitEnumerated());
    QVERIFY(f.settle());
    f.module->clearTrace();
    for (const QDateTime &minute : minutes) {
        a.clock->say(minute);
        // Lets a load caused by this minute finish before the next is said, so the repeated minute
        // meets a rule that has already run.
        QVERIFY(f.settle());
    }
    // Where no run is expected this holds at once, so the count after the settling is the one that
    // proves a quiet rule.
    QTRY_COMPARE(f.lines().count(QStringLiteral("Preset 1 loaded: time 07:30")), runs);
    QVERIFY(f.settle());
    QCOMPARE(f.lines().count(QStringLiteral("Preset 1 loaded: time 07:30")), runs);
    // Preset 1 is slot 0, so the expected list is as many zeros as there were runs, and an empty
    // list for none.
    QTRY_COMPARE(loadedSlots(f.module), QVector<int>(runs, 0));
}

// The rule's minute comes while a backup holds the module: the preset is loaded once the
// backup has ended, not into the middle of it.
void TestAutomation::ruleWaitsForARunningBackup()
{
    VirtualOrvane::Setup setup;
    setup.presetsWord = 3u << 16 | 0x20;
    WindowFixture f(setup);
    Automation a(f, {QStringLiteral("time 07:30 daily 2")});
    QVERIFY(f.waitEnumerated());
    QTRY_VERIFY(f.window->hostView());
    QVERIFY(f.settle());
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    // Both answers are set before the click, because the dialogs open inside it: first the folder,
    // then the box at the backup's end.
    prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"), folder.path());
    prompts.expectButton(QStringLiteral("information"), QStringLiteral("Backup"), Prompts::Ok);
    // The action runs from within a wait of the program, once the gate reports a running
    // operation. That places 07:30 in the middle of the backup without depending on timing. The
    // object has to stay alive until the click returns.
    const InsideWait inside([&] { return a.module->operationGate()->isBusy(); },
                            [&] { a.clock->say(monday(7, 30)); });
    const QString line = QStringLiteral("Preset 2 loaded: time 07:30");
    auto *toolBar = f.window->findChild<QToolBar *>(QStringLiteral("toolBar"));
    // The click returns after the backup and its end box are through, which is why the prompts can
    // be checked right after it.
    QTest::mouseClick(toolBar->widgetForAction(f.window->exportAction()), Qt::LeftButton);
    QVERIFY(inside.ran());
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QVERIFY(prompts.records.last().text.startsWith(QStringLiteral("Backup complete")));
    // Nothing has been loaded up to here. The trace is then cleared of the backup's own traffic,
    // and the rule's load is still to come once the event loop runs again.
    QCOMPARE(f.lines().count(line), 0);
    f.module->clearTrace();
    QTRY_COMPARE(f.lines().count(line), 1);
    QCOMPARE(loadedSlots(f.module), QVector<int>{1});
}

// A resume rule without a preset puts back what the program held when the suspend began.
void TestAutomation::resumePutsBackTheValues()
{
    WindowFixture f;
    Automation a(f, {QStringLiteral("resume")});
    QVERIFY(f.waitEnumerated());
    QVERIFY(f.settle());
    const int view = f.module->parameterValue(0, 0);
    // The watcher must have heard the suspend before the module changes its view. Otherwise the
    // values remembered might already be the changed ones, and putting them back would prove
    // nothing.
    QSignalSpy sleeping(a.sleep, &SleepWatcher::sleepBegins);
    QVERIFY(prepareForSleep(true));
    QTRY_COMPARE(sleeping.count(), 1);
    f.module->touch(); // the module switches its view on its own meanwhile
    // Makes sure that there is a difference to undo; the settling after it lets the program take
    // in the change too.
    QTRY_VERIFY(f.module->parameterValue(0, 0) != view);
    QVERIFY(f.settle());
    QVERIFY(prepareForSleep(false));
    QTRY_COMPARE(f.lines().count(QStringLiteral("Values put back: resumed from suspend")), 1);
    QTRY_COMPARE(f.module->parameterValue(0, 0), view);
}

void TestAutomation::autostartEntry_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<QString>("exec");
    QTest::newRow("meterdeck") << false << "Exec=meterdeck --background";
    QTest::newRow("meterdeck-demo") << true << "Exec=meterdeck-demo --background";
}

// meterdeckctl autostart on writes a valid entry that starts the program in the background;
// off removes it. Nothing is there before the user's choice.
void TestAutomation::autostartEntry()
{
    QFETCH(bool, demo);
    QFETCH(QString, exec);
    QTemporaryDir config;
    // The entry's folder comes from this variable, so it is set before the AutostartEntry is made,
    // and the user's own autostart folder stays untouched.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const AutostartEntry entry(demo);
    QCOMPARE(
        entry.path(),
        config.filePath(
            QStringLiteral("autostart/%1.desktop").arg(demo ? "meterdeck-demo" : "meterdeck")));
    QVERIFY(!entry.isOn());
    // Runs the command in this process instead of starting meterdeckctl. Words that do not parse
    // give -1, so the 2 expected for "maybe" below shows that the command itself refused the word.
    const auto ctl = [demo](const QString &word) {
        CtlOptions options;
        QString error;
        QStringList words{QStringLiteral("meterdeckctl")};
        if (demo) {
            words << QStringLiteral("--demo");
        }
        words << QStringLiteral("autostart") << word;
        return options.parse(words, &error) ? CommandTable::run(options) : -1;
    };
    QCOMPARE(ctl(QStringLiteral("on")), 0);
    QVERIFY(entry.isOn());
    QFile file(entry.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares whole lines, so an Exec line with something added at its end would not pass.
    QVERIFY(QString::fromUtf8(file.readAll()).split('\n').contains(exec));
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry.path()});
    QVERIFY2(validate.waitForFinished(30000), "desktop-file-utils (scripts/install-deps.sh)");
    // The validator has to be silent as well as successful; a remark on its standard output fails
    // the test even with exit code 0.
    QCOMPARE(validate.readAll(), QByteArray());
    QCOMPARE(validate.exitCode(), 0);
    QCOMPARE(ctl(QStringLiteral("off")), 0);
    QVERIFY(!entry.isOn());
    QCOMPARE(ctl(QStringLiteral("off")), 0); // off twice is no failure
    QCOMPARE(ctl(QStringLiteral("maybe")), 2);
    QVERIFY(!entry.isOn());
    qunsetenv("XDG_CONFIG_HOME");
}

// Without a tray the program says so once and keeps the module, with no window shown.
void TestAutomation::backgroundWithoutTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        QSKIP("this desktop has a tray");
    }
    WindowFixture f;
    Automation a(f, {});
    BackgroundMode *mode = a.mode;
    mode->start();
    QVERIFY(f.waitEnumerated());
    QVERIFY(f.settle());
    QVERIFY(!f.window->isVisible());
    QVERIFY(a.module->isReady());
    QCOMPARE(f.lines().filter(QStringLiteral("No system tray")).size(), 1);
    QVERIFY(!mode->trayIcon());
}

// The program itself: started in the background it connects its module, serves it on the
// session bus, and meterdeckctl loads a preset through it.
void TestAutomation::backgroundProgramServesTheBus()
{
    QProcess demo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child needs no display this way, and no window of it appears on the desktop running the
    // tests.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    demo.setProcessEnvironment(environment);
    demo.start(QStringLiteral(MD_DEMO_PROGRAM_PATH),
               {QStringLiteral("--background"), QStringLiteral("--log")});
    QVERIFY(demo.waitForStarted());
    QStringList lines;
    // Reading the output empties it, so the lines are collected in a list that outlives the call.
    // A line that arrived during an earlier poll is still found later.
    const auto logged = [&](const QString &line) {
        lines += QString::fromUtf8(demo.readAllStandardOutput()).split('\n');
        return lines.contains(line);
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("Found configurations: 9")), 30000);
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        BusNames::demoServiceName()));
    QProcess ctl;
    ctl.start(QStringLiteral(MD_CTL_PROGRAM_PATH),
              {QStringLiteral("--demo"), QStringLiteral("preset"), QStringLiteral("load"),
               QStringLiteral("3")});
    // A blocking wait is fine here, since the service answering meterdeckctl lives in the other
    // process and not in this event loop.
    QVERIFY(ctl.waitForFinished(30000));
    QCOMPARE(ctl.readAllStandardOutput(), QByteArray("Preset 3 loaded.\n"));
    QCOMPARE(ctl.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("Preset 3 loaded (from the command line)")),
                             30000);
    // Serving a client must not end the background program; it goes when it is told to, just
    // below.
    QVERIFY(demo.state() == QProcess::Running);
    demo.terminate();
    QVERIFY(demo.waitForFinished(30000));
    lines += QString::fromUtf8(demo.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.filter(QStringLiteral("No system tray")).size(),
             QSystemTrayIcon::isSystemTrayAvailable() ? 0 : 1);
}

// The tray's menu through its entries (it is there with or without a tray).
void TestAutomation::trayMenu()
{
    VirtualOrvane::Setup setup;
    setup.presetsWord = 4u << 16 | 0x20;
    WindowFixture f(setup);
    Automation a(f, {});
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    BackgroundMode *mode = a.mode;
    mode->start();
    QVERIFY(f.waitEnumerated());
    QVERIFY(f.settle());
    QVERIFY(mode->toolTip().contains(QStringLiteral("connected")));
    QMenu *menu = mode->menu();
    QMenu *presets = menu->actions().first()->menu();
    QVERIFY(presets);
    // A menu sends this signal just before it opens. The test sends it by hand, as nothing opens
    // the menu here, so entries made at that moment are there to be counted.
    emit presets->aboutToShow();
    QCOMPARE(presets->actions().size(), 4);
    f.module->clearTrace();
    // Entry 2 is the third, preset 3 in the log and slot 2 in the message.
    presets->actions().at(2)->trigger();
    QTRY_COMPARE(f.lines().count(QStringLiteral("Preset 3 loaded: from the tray")), 1);
    QCOMPARE(loadedSlots(f.module), QVector<int>{2});

    QVERIFY(!f.window->isVisible());
    menu->actions().at(1)->trigger(); // Show Window
    QVERIFY(f.window->isVisible());

    // Triggering the entry twice writes the autostart file and removes it again.
    // AutostartEntry(true) is the demo's entry, matching the true that Automation passes to the
    // BackgroundMode.
    mode->startAtLoginAction()->trigger();
    QVERIFY(AutostartEntry(true).isOn());
    QVERIFY(mode->startAtLoginAction()->isChecked());
    mode->startAtLoginAction()->trigger();
    QVERIFY(!AutostartEntry(true).isOn());
    qunsetenv("XDG_CONFIG_HOME");

    // Comes last, so a desktop without a tray has still checked the menu before the rest is
    // skipped.
    if (!mode->trayIcon()) {
        QSKIP("no tray on this desktop: its icon's click and tooltip are not there");
    }
    QCOMPARE(mode->trayIcon()->toolTip(), mode->toolTip());
}

// In the background mode the window's close button hides the window (said once), and Quit
// asks while an operation runs, as the window's own close does.
void TestAutomation::closingHidesQuitAsks()
{
    WindowFixture f;
    Automation a(f, {});
    // The program remembers that it has told the user about hiding. Dropping the key makes this a
    // first time again.
    QSettings().remove(QLatin1String(BackgroundMode::ToldHiddenKey));
    a.mode->start();
    QVERIFY(f.waitEnumerated());
    QVERIFY(f.settle());
    const QString told =
        QStringLiteral("The window is hidden: Meterdeck keeps running in the background.");
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 sends the close event of QWindow::close() as the program's own, not as the
    // desktop's (spontaneous) one, so the close button cannot be pressed from here; the
    // desktop's own close still comes spontaneous. The part of Quit stands.
    const int desktopCloses = 0;
#else
    const int desktopCloses = 2;
#endif
    // The second round hides the window again, and the line must still be in the log once, not
    // twice.
    for (int time = 0; time < desktopCloses; ++time) {
        a.mode->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        f.window->windowHandle()->close(); // as the desktop's close button does
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.lines().count(told), 1);
    }
    ScriptedPrompts prompts;
    // The answer is No, so Quit has to leave everything as it is: no closing signal and no window
    // brought up.
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Quit"), Prompts::No);
    QSignalSpy closing(f.window, &MainWindow::closing);
    {
        // Holds the gate as a running operation would, which makes Quit ask. The guard lets go at
        // the end of the block, before the results are checked.
        const OperationGuard operation(a.module->operationGate());
        a.mode->menu()->actions().last()->trigger(); // Quit
    }
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(closing.count(), 0);
    QVERIFY(!f.window->isVisible());
}

// Automation...: a rule added through its questions is kept; removing one asks first.
void TestAutomation::dialogEditsTheRules()
{
    VirtualOrvane::Setup setup;
    setup.presetsWord = 4u << 16 | 0x20;
    WindowFixture f(setup);
    Automation a(f, {QStringLiteral("resume 1")});
    QVERIFY(f.waitEnumerated());
    QVERIFY(f.settle());
    ScriptedPrompts prompts;
    // Stays -1 if the dialog never opens; the test expects the single rule it started with.
    int shown = -1;
    // This runs while the dialog is open. The clicks inside it raise further questions, whose
    // answers are queued below before the dialog is run.
    prompts.expectDialog(QStringLiteral("Automation"), [&](QDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("rulesList"));
        shown = list->count();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("addButton")),
                          Qt::LeftButton);
        list->setCurrentRow(1); // the resume rule, after the connect rule
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("removeButton")),
                          Qt::LeftButton);
        return 0;
    });
    prompts.expectItem(QStringLiteral("Add Rule"), QStringLiteral("When the module connects"));
    prompts.expectItem(QStringLiteral("Add Rule"), QStringLiteral("Load preset 3"));
    prompts.expectButton(QStringLiteral("question"), QStringLiteral("Automation"), Prompts::Yes);
    AutomationDialog::run(a.module, a.engine, f.window);
    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(shown, 1);
    QCOMPARE(prompts.records.last().text,
             QStringLiteral("Remove the rule \"After resume from suspend: load preset 1\"?"));
    // A fresh object reads the stored rules, so this checks what was saved and not what the dialog
    // still held.
    const AutomationRules kept(Organization, Application);
    QCOMPARE(kept.rules().size(), 1);
    QCOMPARE(kept.rules()[0].words().join(' '), QStringLiteral("connect 3"));
}

QTEST_MAIN(TestAutomation)
#include "tst_automation.moc"
