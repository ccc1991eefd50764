// The bus face: the window's module as a client on the session bus reaches it, each call
// through the operation gate, against the virtual module. Runs on a session bus of its own
// (dbus-run-session).
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/usbdock.h"
#include "app/windowbus.h"
#include "automation/automationrules.h"
#include "bus/busnames.h"
#include "bus/bustypes.h"
#include "bus/moduleservice.h"
#include "core/operationgate.h"
#include "device/module.h"
#include "device/parametertext.h"
#include "editors/edithistory.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "editors/parswatchform.h"
#include "link/packet.h"
#include "tests/support/dockfixture.h"
#include "tests/support/insidewait.h"

#include "moduleproxy.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUndoStack>

#include <unistd.h>

namespace
{

// The longest wait for an answer, in milliseconds. The waits end as soon as their condition holds,
// so a passing test does not spend it.
constexpr int CallMs = 20000;

QString errorName(BusNames::Error error)
{
    return BusNames::errorName(error);
}

// The window on the virtual module, serving it on the bus, and a client with a connection
// of its own (a call on the service's own connection would not pass the bus daemon).
struct BusFixture {
    // QtDBus hands back the same connection for a name that is already open, so fixtures built one
    // after another share the one called "client". The proxy is made before the service takes its
    // name; that is harmless because it addresses the service by name, and the calls go out after
    // start().
    BusFixture()
        : client(
              QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client")))
        , proxy(BusNames::demoServiceName(), BusNames::objectPath(), client)
    {
        busFace = new WindowBus(f.window, BusNames::demoServiceName());
        started = busFace->start();
    }

    // Waits for the call's reply, with the event loop running for the service.
    static bool await(const QDBusPendingCall &call)
    {
        // Service and client live in the same thread. A blocking wait would stop the service from
        // answering the very call being waited for; qWaitFor keeps the loop running and gives
        // false when the time is up.
        return QTest::qWaitFor([&call] { return call.isFinished(); }, CallMs);
    }
    // Sends a method with its arguments and returns once the reply is in or the wait has run out.
    // The list is the argument list: a method that takes a list of strings, such as Set, gets it
    // as one element, written {QStringList{...}}.
    QDBusPendingCall call(const QString &method, const QVariantList &arguments = {})
    {
        QDBusPendingCall pending = proxy.asyncCallWithArgumentList(method, arguments);
        await(pending);
        return pending;
    }
    // A property, read as a client reads it (the proxy's own getters would block the loop
    // the service answers from).
    QVariant property(const char *name)
    {
        // Asks through the standard Properties interface, where Get takes the interface and the
        // property's name and answers with the value wrapped in a variant.
        QDBusMessage get = QDBusMessage::createMethodCall(
            BusNames::demoServiceName(), BusNames::objectPath(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << BusNames::interfaceName() << QString::fromLatin1(name);
        QDBusPendingReply<QDBusVariant> reply = client.asyncCall(get);
        await(reply);
        // A failed read gives an invalid QVariant, which equals none of the values the tests
        // compare it with.
        return reply.isError() ? QVariant() : reply.value().variant();
    }
    // Stops at the first step that fails: the service has its name, the window is up, the module
    // is enumerated, and its traffic has come to rest. Tests that count messages rely on the last
    // step.
    bool ready() { return started && f.waitReady() && f.waitEnumerated() && f.settle(); }
    // The messages the program sent the module since the trace was cleared.
    int sentToModule() const
    {
        int sent = 0;
        for (const VirtualOrvane::TraceEntry &entry : f.module->trace()) {
            sent += entry.toModule ? 1 : 0;
        }
        return sent;
    }
    QStringList logged() const { return f.lines(); }

    // Declared first and so destroyed last: the proxy and the client's connection are gone before
    // the window they talk to.
    WindowFixture f;
    WindowBus *busFace = nullptr;
    bool started = false;
    QDBusConnection client;
    ModuleProxy proxy;
};

// The properties a client heard change, as org.freedesktop.DBus.Properties announces them.
class PropertyWatch : public QObject
{
    Q_OBJECT

public:
    // The string-based connect finds the slot by its signature through the meta-object, so
    // changed() has to stay a slot and keep taking a QDBusMessage, or no change would be heard.
    explicit PropertyWatch(QDBusConnection connection)
    {
        connection.connect(BusNames::demoServiceName(), BusNames::objectPath(),
                           QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this, SLOT(changed(QDBusMessage)));
    }
    // Whether a change of the property to the value was heard, waiting for it.
    bool heard(const QString &name, const QVariant &value)
    {
        // Looks through all changes heard so far, not just the latest. A change that came before
        // the question still counts, even if the property has moved on since, as Busy does when it
        // goes true and then false.
        return QTest::qWaitFor(
            [&] {
                for (const QVariantMap &change : qAsConst(changes)) {
                    // The name is checked first, because a map without it would answer with an
                    // invalid value instead of saying that the property was not part of that
                    // change.
                    if (change.contains(name) && change.value(name) == value) {
                        return true;
                    }
                }
                return false;
            },
            CallMs);
    }
    QList<QVariantMap> changes;

public Q_SLOTS:
    void changed(const QDBusMessage &message)
    {
        // The signal's first argument names the interface whose properties changed, the second is
        // the map of new values. Changes of other interfaces on the same path are left out, and
        // the map has to be unpacked from its wire form before it can be searched.
        if (message.arguments().value(0).toString() == BusNames::interfaceName()) {
            changes << qdbus_cast<QVariantMap>(message.arguments().value(1));
        }
    }
};

// Waits for the operation's end signal; its end and notes.
bool awaitEnd(QSignalSpy &ends, uint operation, QString *end, QStringList *notes)
{
    // Searches every end the spy has caught, so an operation that finished before the wait began
    // is found too. The id is compared because one spy may hold the ends of several operations, as
    // in the restore test.
    const auto found = [&] {
        for (const QList<QVariant> &signal : qAsConst(ends)) {
            if (signal.value(0).toUInt() == operation) {
                *end = signal.value(1).toString();
                *notes = signal.value(2).toStringList();
                return true;
            }
        }
        return false;
    };
    return QTest::qWaitFor(found, CallMs);
}

// Gives null both when the window has no view open and when the view has no colour editor, so the
// callers check it before use.
ParColForm *firstColourEditor(MainWindow *window)
{
    const QList<ParColForm *> editors = window->hostView()
                                            ? window->hostView()->findChildren<ParColForm *>()
                                            : QList<ParColForm *>();
    return editors.isEmpty() ? nullptr : editors.first();
}

} // namespace

// Each test puts a window with its bus service and a separate client into one process. A call
// leaves through the client's connection, passes the bus daemon and comes back to the service,
// which works on the window's module. The tests then compare the ends of that path: the reply, the
// signals, the window's log and editors, and what the virtual module holds or was sent. Since one
// event loop serves both sides, the waits have to keep it running.
class TestBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void valueRoundTrip_data();
    void valueRoundTrip();
    void setColourMovesTheEditors();
    void changesElsewhereAreAnnounced_data();
    void changesElsewhereAreAnnounced();
    void badCallsSendNothing_data();
    void badCallsSendNothing();
    void closedConnection_data();
    void closedConnection();
    void presetLoadMovesTheWindow();
    void presetFileRoundTrip();
    void backupReportsProgressAndItsEnd();
    void restoreEndsIncompleteWithTheNotes();
    void rulesOverTheBus_data();
    void rulesOverTheBus();
    void peersOfAnotherUserAreRefused();
    void germanWindowAnswersInEnglish();
    void secondStartRaisesTheFirst_data();
    void secondStartRaisesTheFirst();
};

void TestBus::initTestCase()
{
    // The service's table replies use types of its own, which QtDBus can pack and unpack once they
    // are registered. This has to happen before the first fixture starts.
    BusTypes::registerTypes();
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
             "no session bus: run in dbus-run-session");
}

void TestBus::valueRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("raw");
    // The colour is packed into 16 bits, five for red, six for green and five for blue. From
    // #102030, red 16 becomes 2, green 32 becomes 8 and blue 48 becomes 6, which gives 0x1000 +
    // 0x100 + 6 = 0x1106. The low bits are lost, so the expected text is made from the packed
    // value and not from the one typed.
    QTest::newRow("colour") << "VU Meter Effect/Ch. A bar color"
                            << "#102030" << ParameterText::colourText(0x1106) << 0x1106;
    // The number typed and the number held differ: -3.00 dB is -4 in the module. A value passed on
    // without scaling would fail here.
    QTest::newRow("number") << "View & Input Signal/Ch. A gain"
                            << "-3"
                            << "-3.00 dB" << -4;
    QTest::newRow("option by its text") << "View & Input Signal/Swap A and B"
                                        << "Swapped"
                                        << "Swapped" << 1;
    // The parameter is named by its place, host 0 and index 4, and the value by the text of its
    // option, which the module holds as 1.
    QTest::newRow("HOST:INDEX") << "0:4"
                                << "13 dB"
                                << "13 dB" << 1;
}

// A value set over the bus reaches the module, reads back as set, is announced to every
// client and shows in the window's log and status line.
void TestBus::valueRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(int, raw);
    BusFixture b;
    QVERIFY(b.ready());
    QSignalSpy changes(&b.proxy, &ModuleProxy::ValueChanged);
    int host = 0;
    int index = 0;
    QString error;
    QVERIFY(ParameterText::resolve(*b.f.dock()->module(), name, &host, &index, &error));
    // The module must not hold the value already, or the test would pass without anything having
    // been set.
    QVERIFY(b.f.module->parameterValue(host, index) != raw);

    const QDBusPendingCall set = b.call(QStringLiteral("Set"), {QStringList{name + '=' + value}});
    QVERIFY2(!set.isError(), qPrintable(set.error().message()));
    // Looks at the virtual module's side and polls it, so the test does not depend on the reply
    // and the write arriving in a certain order.
    QTRY_COMPARE(b.f.module->parameterValue(host, index), raw);

    QDBusPendingReply<QStringList, QStringList> got =
        b.call(QStringLiteral("Get"), {QStringList{name}});
    QVERIFY(!got.isError());
    // Get gives the name back as it was asked for, so "0:4" stays "0:4". The signal and the log
    // line further down use the parameter's full name instead.
    QCOMPARE(got.argumentAt<0>(), QStringList{name});
    QCOMPARE(got.argumentAt<1>(), QStringList{text});
    QTRY_VERIFY(!changes.isEmpty());
    const QString shownName =
        ParameterText::name(b.f.dock()->module()->host(host)->effect,
                            b.f.dock()->module()->host(host)->parameter(index)->word);
    // The signal carries the name first and then the value as text, in the same wording Get has
    // just returned.
    QCOMPARE(changes.last().value(0).toString(), shownName);
    QCOMPARE(changes.last().value(1).toString(), text);
    const QString line =
        QStringLiteral("%1 set to %2 (from the command line)").arg(shownName, text);
    QVERIFY2(b.logged().contains(line), qPrintable(b.logged().join('\n')));
    QCOMPARE(b.f.window->statusBar()->currentMessage(), line);
}

// The editor and the Parameters dock show a colour a client set, as one the module
// reported; it is no edit of the user's, so undo has nothing to take back.
void TestBus::setColourMovesTheEditors()
{
    BusFixture b;
    QVERIFY(b.ready());
    ParColForm *editor = firstColourEditor(b.f.window);
    QVERIFY(editor);
    const int host = b.f.window->hostView()->hostIndex();
    auto *red = editor->findChild<QSlider *>(QStringLiteral("redSlider"));
    auto *green = editor->findChild<QSlider *>(QStringLiteral("greenSlider"));
    QVERIFY(red && green);
    // Addresses the very parameter the editor shows, as HOST:INDEX, so the editor found above is
    // the one that has to move.
    const QString place = QStringLiteral("%1:%2").arg(host).arg(editor->index);

    const QDBusPendingCall set = b.call(QStringLiteral("Set"), {QStringList{place + "=0x8210"}});
    QVERIFY2(!set.isError(), qPrintable(set.error().message()));
    // 0x8210 holds 16 in each of its three colour fields. The red slider shows 32, twice its
    // five-bit field, while the green slider shows its six-bit field as it is, 16. There is no
    // wait here: the editors have to be up to date by the time the reply arrives.
    QCOMPARE(red->value(), 32);
    QCOMPARE(green->value(), 16);
    // The cast gives null if the dock has no editor for this place or one of another kind, and the
    // check after it stops the test before the pointer is used.
    auto *docked =
        qobject_cast<ParSwatchForm *>(b.f.window->parametersDock()->editor(host, editor->index));
    QVERIFY(docked);
    QCOMPARE(docked->colour(), uint16_t(0x8210));
    // An entry on the undo stack would let the user take back a change that was not theirs.
    QCOMPARE(b.f.window->editHistory()->stack()->count(), 0);
    QCOMPARE(b.f.module->parameterValue(host, editor->index), 0x8210);
}

void TestBus::changesElsewhereAreAnnounced_data()
{
    QTest::addColumn<bool>("onTheModule");
    QTest::newRow("on the module") << true;
    QTest::newRow("in the window") << false;
}

// A value changed on the module itself, or by the window's user, reaches every client.
void TestBus::changesElsewhereAreAnnounced()
{
    QFETCH(bool, onTheModule);
    BusFixture b;
    QVERIFY(b.ready());
    QSignalSpy changes(&b.proxy, &ModuleProxy::ValueChanged);
    Module *module = b.f.dock()->module();
    const int host = b.f.window->hostView()->hostIndex();
    const int place = firstColourPlace(module->host(host));
    QVERIFY(place >= 0);
    if (onTheModule) {
        // Changes the value inside the virtual module, so the program has to learn of it from the
        // module's own report.
        QVERIFY(b.f.module->setParameterValue(host, place, 0x8210));
    } else {
        // setParameter() is told the place but not the value, so the new value has to be in the
        // parameter before the call. No bus call is involved, yet the client has to hear of it.
        ParameterText::assign(module->host(host)->parameter(place), 0x8210);
        module->setParameter(host, place);
    }
    // The client's copy of the signal arrives by way of the bus, some time after the change, so
    // the loop has to run until it is there.
    QVERIFY(QTest::qWaitFor([&] { return !changes.isEmpty(); }, CallMs));
    QCOMPARE(changes.last().value(0).toString(),
             ParameterText::name(module->host(host)->effect,
                                 module->host(host)->parameter(place)->word));
    QCOMPARE(changes.last().value(1).toString(), ParameterText::colourText(0x8210));
}

void TestBus::badCallsSendNothing_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("text");
    const QString invalid = errorName(BusNames::Error::Invalid);
    const QString colour = QStringLiteral("VU Meter Effect/Ch. A bar color");
    QTest::newRow("unknown name")
        << "Set" << QVariantList{QStringList{"No Such/Thing=1"}} << invalid
        << "Unknown parameter \"No Such/Thing\": give \"Effect/Label\" or HOST:INDEX "
           "(meterdeckctl get lists them)";
    QTest::newRow("no colour") << "Set" << QVariantList{QStringList{colour + "=blue"}} << invalid
                               << "blue";
    // 0:6 is the gain of channel A, as the expected text shows, with a range of -24.00 to 24.00
    // dB. 99 lies above it and the next row's -25.5 below.
    QTest::newRow("beyond the range")
        << "Set" << QVariantList{QStringList{"0:6=99"}} << invalid
        << "99 is outside the range of Ch. A gain (-24.00 to 24.00 dB)";
    QTest::newRow("below the range") << "Set" << QVariantList{QStringList{"0:6=-25.5"}} << invalid
                                     << "-25.5 is outside the range of Ch. A gain";
    // The colour alone would be accepted. It must not be sent either, because the call is refused
    // as a whole; a check made one assignment at a time would already have changed the bar's
    // colour.
    QTest::newRow("a good one before a bad one")
        << "Set" << QVariantList{QStringList{colour + "=#ffffff", "0:6=99"}} << invalid
        << "99 is outside the range";
    // A name without "=" could be read as a question; Set refuses it and quotes it.
    QTest::newRow("no assignment")
        << "Set" << QVariantList{QStringList{"0:6"}} << invalid << "\"0:6\" is no PARAM=VALUE";
    QTest::newRow("unknown name to get") << "Get" << QVariantList{QStringList{"0:6", "nosuch"}}
                                         << invalid << "Unknown parameter \"nosuch\"";
    QTest::newRow("no view") << "SetView" << QVariantList{QStringLiteral("Nope")} << invalid
                             << "Nope";
    // The virtual module has eight preset slots here, so 9 is the first number beyond them.
    // Clients count from 1, which makes 0 wrong as well.
    QTest::newRow("preset beyond the slots")
        << "PresetLoad" << QVariantList{9} << invalid
        << "Preset 9 is beyond the preset slots: the Orvane has 1 to 8";
    QTest::newRow("preset 0") << "PresetDelete" << QVariantList{0} << invalid
                              << "Preset 0 is beyond the preset slots";
    // "seventeen letters" has 17 characters with its space, one more than a preset name may have.
    QTest::newRow("preset name too long")
        << "PresetStore" << QVariantList{1, QStringLiteral("seventeen letters")} << invalid
        << "A preset name is 1 to 16 Latin-1 characters.";
    // The service and its client may run in different folders, so a relative path would not say
    // which one is meant.
    QTest::newRow("relative folder") << "Backup" << QVariantList{QStringLiteral("saved")} << invalid
                                     << "\"saved\" is no absolute path";
    QTest::newRow("export of an empty slot")
        << "ImagesExport" << QVariantList{5, QDir::temp().filePath("tst_bus_five.png")} << invalid
        << "Slot 5 is empty.";
    QTest::newRow("unknown feature")
        << "FeaturesSet" << QVariantList{QStringList{"no-such-key=1"}} << invalid << "no-such-key";
}

// A call that names no parameter, value, slot or path the module has is refused whole with
// the program's own text, before anything is sent.
void TestBus::badCallsSendNothing()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, text);
    BusFixture b;
    QVERIFY(b.ready());
    // The log is kept as it was before the call, so that lines from the window's start are not
    // taken for its result.
    const QStringList before = b.logged();
    b.f.module->clearTrace();

    const QDBusPendingCall call = b.call(method, arguments);
    QVERIFY(call.isError());
    QCOMPARE(call.error().name(), error);
    // Looks for a part of the message, since some rows give just the telling words of it.
    QVERIFY2(call.error().message().contains(text), qPrintable(call.error().message()));
    // A message sent in spite of the refusal would need a moment to reach the module. Settling
    // first gives it that time, so the zero that follows means something.
    QVERIFY(b.f.settle());
    QCOMPARE(b.sentToModule(), 0);
    // Looks at the lines added since the call and expects none that reports a change from the
    // command line.
    QCOMPARE(b.logged().mid(before.size()).filter(QStringLiteral("command line")), QStringList());
}

void TestBus::closedConnection_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    // The calls in these rows are well formed, so the missing module is what they are refused for.
    QTest::newRow("get") << "Get" << QVariantList{QStringList{}};
    QTest::newRow("set") << "Set" << QVariantList{QStringList{"0:6=1"}};
    QTest::newRow("preset load") << "PresetLoad" << QVariantList{1};
    QTest::newRow("backup") << "Backup" << QVariantList{QDir::tempPath()};
    QTest::newRow("info") << "Info" << QVariantList{};
}

// Without a module, a call is NotConnected, and every client heard the connection close.
void TestBus::closedConnection()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    BusFixture b;
    QVERIFY(b.ready());
    QSignalSpy connection(&b.proxy, &ModuleProxy::ConnectionChanged);
    // The spy hears the service's own signal and the watcher the standard one for properties. Both
    // have to listen before the module is unplugged.
    PropertyWatch watch(b.client);
    // Shows that the property was true to begin with, so the false after unplugging is a change.
    QCOMPARE(b.property("Connected"), QVariant(true));

    b.f.bus.unplug(b.f.module);
    QVERIFY(QTest::qWaitFor([&] { return !connection.isEmpty(); }, CallMs));
    QCOMPARE(connection.last().value(0).toBool(), false);
    QCOMPARE(b.property("Connected"), QVariant(false));
    // A watcher of the standard signal heard it too.
    QVERIFY(watch.heard(QStringLiteral("Connected"), false));
    // With the module gone there is no view to name, and the property becomes an empty text.
    QVERIFY(watch.heard(QStringLiteral("View"), QString()));
    const QDBusPendingCall call = b.call(method, arguments);
    QVERIFY(call.isError());
    QCOMPARE(call.error().name(), errorName(BusNames::Error::NotConnected));
    QCOMPARE(call.error().message(), QStringLiteral("No Orvane is connected."));
}

// A preset a client loads is what the window then shows: its view in the editor, and the
// edits made before it are no longer undone.
void TestBus::presetLoadMovesTheWindow()
{
    BusFixture b;
    QVERIFY(b.ready());
    QSignalSpy views(&b.proxy, &ModuleProxy::ViewChanged);
    const int before = b.f.window->hostView()->hostIndex();
    ParColForm *editor = firstColourEditor(b.f.window);
    QVERIFY(editor);
    // An edit of the user's, as the editor records it.
    QByteArray earlier =
        ParForm::valueBytes(b.f.dock()->module()->host(before)->parameter(editor->index));
    // Flips the low seven bits of the first byte, so the recorded earlier value is certain to
    // differ from the present one.
    earlier[0] = char(earlier[0] ^ 0x7F);
    b.f.window->editHistory()->record(before, editor->index, earlier, 1);
    // Confirms that there is an edit to lose; without it the empty stack at the end would prove
    // nothing.
    QCOMPARE(b.f.window->editHistory()->stack()->count(), 1);

    // Preset 3 is "Night Spectrum", on the spectrum view.
    const QDBusPendingCall load = b.call(QStringLiteral("PresetLoad"), {3});
    QVERIFY2(!load.isError(), qPrintable(load.error().message()));
    QCOMPARE(b.property("View"), QVariant(QStringLiteral("Spt")));
    // The view may be missing for a moment while the window changes over, so the pointer is tested
    // before its host is compared with the old one.
    QTRY_VERIFY(b.f.window->hostView() && b.f.window->hostView()->hostIndex() != before);
    QCOMPARE(b.f.window->hostView()->hostIndex(), b.f.dock()->module()->activeViewHost());
    // Undoing an edit from before the load would write an old value into the preset just loaded.
    QCOMPARE(b.f.window->editHistory()->stack()->count(), 0);
    QTRY_VERIFY(!views.isEmpty());
    QCOMPARE(views.last().value(0).toString(), QStringLiteral("Spt"));
    const QString line = QStringLiteral("Preset 3 loaded (from the command line)");
    QVERIFY(b.logged().contains(line));
    QCOMPARE(b.f.window->statusBar()->currentMessage(), line);
}

// A preset file a client saved puts the values back; one with a value that is no value of
// its parameter is loaded all the same, and the call ends Incomplete, naming what was left out.
void TestBus::presetFileRoundTrip()
{
    BusFixture b;
    QVERIFY(b.ready());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("mine.evp"));
    const QString colour = QStringLiteral("VU Meter Effect/Ch. A bar color");
    // Saves the file with 0x1234 in it and then sets 0x4321, so the load has something to put
    // back. Reading 0x1234 afterwards can come from the file alone.
    QVERIFY(!b.call(QStringLiteral("Set"), {QStringList{colour + "=0x1234"}}).isError());
    const QDBusPendingCall saved = b.call(QStringLiteral("PresetFileSave"), {file});
    QVERIFY2(!saved.isError(), qPrintable(saved.error().message()));
    QVERIFY(QFile::exists(file));
    QVERIFY(!b.call(QStringLiteral("Set"), {QStringList{colour + "=0x4321"}}).isError());

    const QDBusPendingCall loaded = b.call(QStringLiteral("PresetFileLoad"), {file});
    QVERIFY2(!loaded.isError(), qPrintable(loaded.error().message()));
    QDBusPendingReply<QStringList, QStringList> got =
        b.call(QStringLiteral("Get"), {QStringList{colour}});
    QCOMPARE(got.argumentAt<1>(), QStringList{ParameterText::colourText(0x1234)});
    QVERIFY(b.logged().contains(QStringLiteral("Preset file %1 loaded (from the command line)")
                                    .arg(QDir::toNativeSeparators(file))));

    // The view selector's value becomes no number.
    QFile edited(file);
    QVERIFY(edited.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = edited.readAll().split('\n');
    edited.close();
    // Finds the section's heading as a whole line and takes the line after it as the entry to
    // spoil. The check that follows makes sure there is such a line before it is used.
    const int global = lines.indexOf("[global]");
    QVERIFY(global >= 0 && global + 1 < lines.size());
    // Keeps what stands before the "=" and replaces the rest: an entry "a=5" would become "a=odd".
    // The key stays valid, so the value is the sole thing wrong with the file.
    const QByteArray key = lines[global + 1].left(lines[global + 1].indexOf('='));
    lines[global + 1] = key + "=odd";
    // Truncating matters because the new text may be shorter than the old, whose end would
    // otherwise remain in the file.
    QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(edited.write(lines.join('\n')) > 0);
    edited.close();
    const QDBusPendingCall partly = b.call(QStringLiteral("PresetFileLoad"), {file});
    QVERIFY(partly.isError());
    QCOMPARE(partly.error().name(), errorName(BusNames::Error::Incomplete));
    // The message has to end with the reason. The text before it names the entry and is not
    // compared.
    QVERIFY2(partly.error().message().endsWith(
                 QStringLiteral("does not hold an integer and was skipped")),
             qPrintable(partly.error().message()));
}

// A backup returns at once; its progress and its end come as signals with its id, and a
// call while it runs is Busy at once.
void TestBus::backupReportsProgressAndItsEnd()
{
    BusFixture b;
    QVERIFY(b.ready());
    QTemporaryDir folder;
    // The spies and the watcher are set up before the call, as the first progress may come right
    // behind the reply.
    QSignalSpy progress(&b.proxy, &ModuleProxy::OperationProgress);
    QSignalSpy ends(&b.proxy, &ModuleProxy::OperationFinished);
    PropertyWatch watch(b.client);
    // Calls that come while the backup waits for the module, answered before it goes on.
    QVector<QDBusPendingCall> during;
    // The action runs inside one of the backup's own waits, while the gate is taken. The backup
    // cannot go on until the action returns, so if the three calls were queued behind it, their
    // waits would run out instead of ending with Busy.
    const InsideWait inside([&] { return b.f.dock()->operationGate()->isBusy(); },
                            [&] {
                                // A read, a second backup and a change: the running operation
                                // keeps out all three alike.
                                during << b.proxy.asyncCall(QStringLiteral("Get"), QStringList{})
                                       << b.proxy.asyncCall(QStringLiteral("Backup"), folder.path())
                                       << b.proxy.asyncCall(QStringLiteral("PresetLoad"), 1);
                                for (const QDBusPendingCall &call : qAsConst(during)) {
                                    BusFixture::await(call);
                                }
                            });

    QDBusPendingReply<uint> started = b.call(QStringLiteral("Backup"), {folder.path()});
    QVERIFY2(!started.isError(), qPrintable(started.error().message()));
    const uint id = started.value();
    // The id ties the later signals to this call.
    QVERIFY(id > 0);
    QString end;
    QStringList notes;
    QVERIFY(awaitEnd(ends, id, &end, &notes));
    QCOMPARE(end, QStringLiteral("done"));
    // The end box's text: what ended, then the counts.
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Backup complete"));
    // Both changes are looked up after the end, which works because the watcher keeps everything
    // it has heard.
    QVERIFY(watch.heard(QStringLiteral("Busy"), true));
    QVERIFY(watch.heard(QStringLiteral("Busy"), false));

    // Starts below the smallest possible step, so a first progress of 0 is accepted. From then on
    // the count may stay the same but must not go back.
    int last = -1;
    for (const QList<QVariant> &step : qAsConst(progress)) {
        QCOMPARE(step.value(0).toUInt(), id);
        QVERIFY(step.value(1).toInt() >= last);
        last = step.value(1).toInt();
    }
    QVERIFY(progress.size() > 2);
    // The last report has to reach its own total, so a progress bar ends full.
    QCOMPARE(progress.last().value(1).toInt(), progress.last().value(2).toInt());
    QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    // Just the slots in use leave files: three presets of the eight slots and three images. The
    // refused second backup into the same folder has added nothing.
    QCOMPARE(files, QStringList({"image1.evi", "image2.evi", "image3.evi", "preset1.evp",
                                 "preset3.evp", "preset6.evp"}));
    QVERIFY(b.logged().contains(
        QStringLiteral("Backup to %1 (from the command line)").arg(folder.path())));

    // Were the action not to have run, the list of calls would be empty and the loop below would
    // pass without checking one.
    QVERIFY(inside.ran());
    QCOMPARE(during.size(), 3);
    for (const QDBusPendingCall &call : qAsConst(during)) {
        QVERIFY(call.isFinished());
        QCOMPARE(call.error().name(), errorName(BusNames::Error::Busy));
        QCOMPARE(call.error().message(), QStringLiteral("Another operation runs on the Orvane."));
    }
}

// A restore that cannot put back every file ends incomplete, with the end box's text.
void TestBus::restoreEndsIncompleteWithTheNotes()
{
    BusFixture b;
    QVERIFY(b.ready());
    QTemporaryDir folder;
    QSignalSpy ends(&b.proxy, &ModuleProxy::OperationFinished);
    QDBusPendingReply<uint> backup = b.call(QStringLiteral("Backup"), {folder.path()});
    QString end;
    QStringList notes;
    QVERIFY(awaitEnd(ends, backup.value(), &end, &notes));
    QCOMPARE(end, QStringLiteral("done"));
    // The copy is a good preset file under a name that means slot 9, and there are eight slots. So
    // the slot is the one reason it cannot be restored.
    QVERIFY(QFile::copy(folder.filePath("preset1.evp"), folder.filePath("preset9.evp")));
    QVERIFY(b.f.settle());

    QDBusPendingReply<uint> restore = b.call(QStringLiteral("Restore"), {folder.path()});
    QVERIFY2(!restore.isError(), qPrintable(restore.error().message()));
    // Ids grow from one operation to the next, so the end of the backup cannot be mistaken for
    // that of the restore, although the same spy holds both.
    QVERIFY(restore.value() > backup.value());
    QVERIFY(awaitEnd(ends, restore.value(), &end, &notes));
    QCOMPARE(end, QStringLiteral("incomplete"));
    // One preset is counted as not restored and no image, so the files that came from the backup
    // went back. The line after the counts names the file and the reason.
    QCOMPARE(notes.join('\n'),
             QStringLiteral("Restore incomplete. Presets not restored: 1, images not restored: 0.\n"
                            "preset9.evp: the Orvane has no preset slot 9"));
}

// A peer of another user is refused before anything is looked at.
void TestBus::rulesOverTheBus_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error"); // empty: done
    QTest::addColumn<QString>("text");  // the error's, or the window's log line
    QTest::addColumn<QStringList>("after");
    const QString invalid = errorName(BusNames::Error::Invalid);
    const QStringList two{"connect 2", "resume restore"};
    QTest::newRow("list") << two << "RuleList" << QVariantList{} << QString() << QString() << two;
    // The text has a space in front and two in the middle, and is still taken as "connect 4". The
    // connect rule is listed ahead of the time rule although it was added later.
    QTest::newRow("add, kept in order") << QStringList{"time 07:30 weekdays 3"} << "RuleAdd"
                                        << QVariantList{QStringLiteral(" connect  4")} << QString()
                                        << "Rule added: connect 4 (from the command line)"
                                        << QStringList{"connect 4", "time 07:30 weekdays 3"};
    // A second rule for the same event takes the place of the first, so the list keeps its length
    // of two.
    QTest::newRow("add in place of the same event")
        << two << "RuleAdd" << QVariantList{QStringLiteral("resume 5")} << QString()
        << "Rule replaced: resume 5" << QStringList{"connect 2", "resume 5"};
    // The bus counts rules from 1, while AutomationRules::remove() counts from 0: removing rule 1
    // takes away "connect 2", the first in the list.
    QTest::newRow("remove") << two << "RuleRemove" << QVariantList{1} << QString()
                            << "Rule removed: connect 2" << QStringList{"resume restore"};
    // The expected text is left empty and filled in by the test from the parser's own message, so
    // the wording is not repeated here.
    QTest::newRow("bad rule") << two << "RuleAdd" << QVariantList{QStringLiteral("connect 0")}
                              << invalid << QString() << two;
    QTest::newRow("beyond the rules") << two << "RuleRemove" << QVariantList{3} << invalid
                                      << "Rule 3 is not there: the rules are 1 to 2" << two;
    QTest::newRow("rule 0") << two << "RuleRemove" << QVariantList{0} << invalid
                            << "Rule 0 is not there" << two;
    QTest::newRow("no rules") << QStringList() << "RuleRemove" << QVariantList{1} << invalid
                              << "There are no rules." << QStringList();
}

// The demo's rules edited over the bus are those meterdeckctl rule --demo edits, kept in its
// settings (the suite's own configuration folder, see CMakeLists); a refused edit keeps them
// as they were.
void TestBus::rulesOverTheBus()
{
    QFETCH(QStringList, before);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    // The demo's rules, as the service under test runs under the demo's name. They are emptied
    // first because an earlier row has left its own behind.
    AutomationRules rules = AutomationRules::ofProgram(true);
    while (!rules.rules().isEmpty()) {
        rules.remove(0);
    }
    QVERIFY(rules.save());
    for (const QString &line : before) {
        bool replaced = false;
        QString added;
        // Each line has to be accepted and stored, so a mistake in the table shows here and not as
        // a puzzling list later.
        QCOMPARE(rules.addAndSave(line.split(' '), &replaced, &added), AutomationRules::Edit::Done);
    }
    // Built after the rules are stored, so the service starts with them in place. The test asks
    // for the started service and does not wait for the module, since the rules live in the
    // settings.
    BusFixture b;
    QVERIFY(b.started);

    const QDBusPendingCall call = b.call(method, arguments);
    if (error.isEmpty()) {
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        if (!text.isEmpty()) {
            QVERIFY2(!b.logged().filter(text).isEmpty(), qPrintable(b.logged().join('\n')));
        }
    } else {
        QCOMPARE(call.error().name(), error);
        if (text.isEmpty()) { // the words' own error, as meterdeckctl rule add prints it
            AutomationRule rule;
            // The words have to fail in the parser as well, which leaves its explanation in the
            // text compared next.
            QVERIFY(!AutomationRule::parse(arguments.value(0).toString().split(' '), &rule, &text));
        }
        QVERIFY2(call.error().message().contains(text), qPrintable(call.error().message()));
    }
    // This object still holds the rules from before the call. Reading them again shows what the
    // service has stored.
    rules.reload();
    QCOMPARE(rules.texts(), after);
    // The list given over the bus and the one in the settings have to agree, after a refused edit
    // too.
    const QDBusPendingReply<QStringList> listed = b.call(QStringLiteral("RuleList"));
    QVERIFY(!listed.isError());
    QCOMPARE(listed.value(), after);
}

// The service is told of an owner id one above the present user's, so this very client becomes the
// stranger. The fixture is ready before that, so the start itself is not affected. An error reply
// is not enough: the test also checks that nothing was sent, raised or stored.
void TestBus::peersOfAnotherUserAreRefused()
{
    BusFixture b;
    QVERIFY(b.ready());
    // The peer is this user; the service is told its owner is another.
    b.busFace->service()->setOwnerUid(uint(getuid()) + 1);
    QSignalSpy raised(b.busFace->service(), &ModuleService::raiseRequested);
    b.f.module->clearTrace();
    const QStringList before = AutomationRules::ofProgram(true).texts();
    // One call of each kind: the window, the module, reading the rules and changing them.
    const QVector<QPair<QString, QVariantList>> calls{
        {QStringLiteral("Raise"), {}},
        {QStringLiteral("PresetLoad"), {1}},
        {QStringLiteral("RuleList"), {}},
        {QStringLiteral("RuleAdd"), {QStringLiteral("connect 3")}}};
    for (const auto &method : calls) {
        const QDBusPendingCall call = b.call(method.first, method.second);
        QVERIFY(call.isError());
        // The refusal is D-Bus's own standard error, not one of the errors the service defines for
        // itself.
        QCOMPARE(call.error().type(), QDBusError::AccessDenied);
    }
    QVERIFY(b.f.settle());
    QCOMPARE(b.sentToModule(), 0);
    QCOMPARE(raised.count(), 0);
    QCOMPARE(AutomationRules::ofProgram(true).texts(), before);
}

// A window in German answers scripts in English: the names and values they give and parse.
void TestBus::germanWindowAnswersInEnglish()
{
    // The translation is installed before the window is built, so the window's texts are in German
    // from the start.
    QCOMPARE(Translations::install(QStringLiteral("de")), QStringLiteral("de"));
    // Deleting a translator takes it out of the application. The guard does this even when a check
    // ends the test early; otherwise the tests after this one would run in German.
    const auto english = qScopeGuard(
        [] { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>()); });
    // Proves that German is in force for the very text used below. Without this, English answers
    // could mean that the translation was not loaded.
    QCOMPARE(QCoreApplication::translate("FeatureRecord", "First preset"),
             QStringLiteral("Erstes Preset"));
    BusFixture b;
    QVERIFY(b.ready());

    // The value is given by its English text, which has to be understood even though the window
    // shows "Erstes Preset" for it.
    const QDBusPendingCall set =
        b.call(QStringLiteral("FeaturesSet"), {QStringList{"startup-preset=First preset"}});
    QVERIFY2(!set.isError(), qPrintable(set.error().message()));
    QDBusPendingReply<BusRows> features = b.call(QStringLiteral("FeaturesGet"));
    QVERIFY2(!features.isError(), qPrintable(features.error().message()));
    // Taking a missing row gives an empty map, so a short reply fails the comparisons instead of
    // crashing.
    const BusMap startup = features.value().value(0);
    QCOMPARE(startup.value("label"), QStringLiteral("Startup preset"));
    QCOMPARE(startup.value("text"), QStringLiteral("First preset"));
    // The choices come as one text with a line for each.
    QCOMPARE(startup.value("options"), QStringLiteral("Last used\nFirst preset"));

    const QString swap = QStringLiteral("View & Input Signal/Swap A and B");
    QVERIFY(!b.call(QStringLiteral("Set"), {QStringList{swap + "=Swapped"}}).isError());
    // An empty list of names asks for every parameter, which makes the names in the reply the
    // service's own and not an echo of the question.
    QDBusPendingReply<QStringList, QStringList> got =
        b.call(QStringLiteral("Get"), {QStringList{}});
    QVERIFY(got.argumentAt<0>().contains(swap));
    // Names and values are two lists in the same order, so the position of the name finds its
    // value.
    QCOMPARE(got.argumentAt<1>().value(got.argumentAt<0>().indexOf(swap)),
             QStringLiteral("Swapped"));
    QDBusPendingReply<BusRows> described = b.call(QStringLiteral("Describe"), {QStringList{swap}});
    QCOMPARE(described.value().value(0).value("label"), QStringLiteral("Swap A and B"));
    QCOMPARE(described.value().value(0).value("options"), QStringLiteral("No swap\nSwapped"));

    QDBusPendingReply<BusRows> images = b.call(QStringLiteral("ImagesList"));
    QCOMPARE(images.value().value(0).value("type"), QStringLiteral("Image TB"));
    QDBusPendingReply<BusRows> presets = b.call(QStringLiteral("PresetList"));
    QCOMPARE(presets.value().value(2).value("view"), QStringLiteral("Spt"));
}

void TestBus::secondStartRaisesTheFirst_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // The ordinary second start succeeds without a message. The recording one has to fail, because
    // it would have to watch the traffic from the start and the first window already has the
    // module.
    QTest::newRow("plain") << QStringList{} << 0 << QString();
    QTest::newRow("recording")
        << QStringList{"--record", QDir::temp().filePath("tst_bus_second.pcap")} << 1
        << "Meterdeck runs already: close its window to record the USB traffic from the start.";
}

// A second start of the demo finds the window on the bus, brings it to the front and ends;
// one that was to record is refused, and the first window is left alone.
void TestBus::secondStartRaisesTheFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    BusFixture b;
    QVERIFY(b.ready());
    // Counts how often the first window is asked to come to the front.
    QSignalSpy raised(b.busFace->service(), &ModuleService::raiseRequested);

    QProcess second;
    second.start(QStringLiteral(MD_DEMO_PROGRAM_PATH), arguments);
    QVERIFY(second.waitForStarted());
    // The first answers from this event loop.
    QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, CallMs));
    // The exit code has a meaning only after a normal end, so a crash is ruled out first.
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), exitCode);
    // One request to raise for the plain start, none for the refused one.
    QCOMPARE(raised.count(), exitCode == 0 ? 1 : 0);
    const QStringList lines =
        QString::fromLocal8Bit(second.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    if (!error.isEmpty()) {
        // Compares whole lines, so other output on standard error does not matter as long as this
        // one is there as it stands.
        QVERIFY2(lines.contains(error), qPrintable(lines.join('\n')));
        // The last argument is the recording's path. The refusal must come before the file is
        // created, or an empty recording would be left behind.
        QVERIFY(!QFile::exists(arguments.last()));
    }
    // Checked for the plain start; in the refused case the window's state is left open.
    QVERIFY(b.f.window->isVisible() || exitCode != 0);
}

QTEST_MAIN(TestBus)
#include "tst_bus.moc"
