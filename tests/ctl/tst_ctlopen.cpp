// How meterdeckctl says that the module cannot be opened, and which exit code it ends with:
// the commands run in process on a simulated bus whose module fails as a real one can.
#include "ctl/commandtable.h"
#include "ctl/ctloptions.h"
#include "firmware/firmwareimages.h"
#include "link/usbbus.h"
#include "sim/simulatedbus.h"
#include "sim/virtualorvane.h"
#include "tests/support/dockfixture.h"

#include <QRegularExpression>
#include <QtTest>

#include <cstdio>

namespace
{

// Each row of a data table pairs a fault and a command line with an exit code and line patterns,
// and one test body plays every row. The body arms the fault on a virtual module, parses the
// arguments, and runs the command with two temporary files standing in for stdout and stderr. Both
// files are then read back and joined, stdout first, so the patterns can be matched against them
// in order.
enum Fault { NoFault, NoModule, NoPermission, HeldByAnother, OpenFails, OldFirmwareUntouched };

// Closes the stream, so the caller must not use it afterwards. Blank lines are dropped: "Vu\n"
// splits into "Vu" and an empty string, and gives one line.
QStringList readBack(FILE *stream)
{
    QByteArray bytes;
    // The command's writing left the position at the end, where fread would get nothing.
    rewind(stream);
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, stream)) > 0) {
        bytes.append(buffer, int(got));
    }
    fclose(stream);
    QStringList lines = QString::fromLocal8Bit(bytes).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

} // namespace

class TestCtlOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first, then runs openFailures() once for each row.
    void openFailures_data();
    void openFailures();
};

void TestCtlOpen::openFailures_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // patterns, in order, of stdout then stderr

    QTest::newRow("opened") << int(NoFault) << QStringList{"get", "0:0"} << 0
                            << QStringList{"^Vu$"};
    QTest::newRow("no module") << int(NoModule) << QStringList{"info"} << 3
                               << QStringList{"^meterdeckctl: No Orvane found\\.$"};
    QTest::newRow("no module to list") << int(NoModule) << QStringList{"list"} << 3
                                       << QStringList{"^meterdeckctl: No Orvane found\\.$"};
    // With --json, stdout still gets an empty array, while the message and exit code 3 stay the
    // same.
    QTest::newRow("no module to list in JSON")
        << int(NoModule) << QStringList{"--json", "list"} << 3
        << QStringList{"^\\[\\]$", "^meterdeckctl: No Orvane found\\.$"};
    QTest::newRow("no permission")
        << int(NoPermission) << QStringList{"info"} << 4
        << QStringList{"^meterdeckctl: Failed to connect\\. Error: -3$",
                       "^meterdeckctl: Access to the Orvane was denied\\. Install the udev rule "
                       "shipped with Meterdeck \\(70-orvane\\.rules\\)",
                       "^meterdeckctl: No permission to open the Orvane at 1:5\\.$"};
    QTest::newRow("held by another program")
        << int(HeldByAnother) << QStringList{"preset", "load", "1"} << 1
        << QStringList{"^meterdeckctl: The Orvane at 1:5 is held by another program \\(is the "
                       "Meterdeck window open\\?\\)\\.$"};
    QTest::newRow("open fails") << int(OpenFails) << QStringList{"get"} << 1
                                << QStringList{"^meterdeckctl: Failed to connect\\. Error: -1$",
                                               "^meterdeckctl: Cannot open the Orvane at 1:5\\.$"};
    // No finger held the display through the restart: the module comes back as it was, and
    // the update says so instead of starting over and over.
    QTest::newRow("old firmware back as it was")
        << int(OldFirmwareUntouched)
        << QStringList{"--yes", "firmware", "update", "--encoder", "left"} << 1
        << QStringList{"^meterdeckctl: The Orvane came back with its old firmware: keep a finger "
                       "on its display while it restarts, and update again\\.$"};
    // The same fault makes "preset load" end with 1, but a listing reports it as the module's
    // state and ends with 0.
    QTest::newRow("listed held") << int(HeldByAnother) << QStringList{"list"} << 0
                                 << QStringList{"^1:5  held by another program$"};
    QTest::newRow("listed without permission")
        << int(NoPermission) << QStringList{"--json", "list"} << 0
        << QStringList{R"(^\[\{"address":5,"bus":1,"error":"no permission"\}\]$)"};
}

void TestCtlOpen::openFailures()
{
    QFETCH(int, fault);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    SimulatedBus bus;
    VirtualOrvane::Setup setup;
    if (fault == OldFirmwareUntouched) {
        setup.firmwareVersion = 0x0100;
        setup.restartDelayMs = 50;
        FirmwareImages::setImages(testFirmwareImage(1), testFirmwareImage(2));
    }
    // Under NoModule the bus stays empty; NoFault and OldFirmwareUntouched plug in a module with
    // no open or claim failure set.
    if (fault != NoModule) {
        VirtualOrvane *module = bus.plugIn(setup);
        if (fault == NoPermission) {
            module->failOpen(UsbError::Access);
        } else if (fault == HeldByAnother) {
            // Here the claim is made to fail, not the open, and the row expects no "Failed to
            // connect" line.
            module->failClaim(UsbError::Busy);
        } else if (fault == OpenFails) {
            module->failOpen(UsbError::Io);
        }
    }
    CtlOptions options;
    QString error;
    // The program name goes first, as in argv.
    QVERIFY(options.parse(QStringList{"meterdeckctl"} + arguments, &error));
    FILE *out = tmpfile();
    FILE *err = tmpfile();
    QVERIFY(out && err);
    const int code = CommandTable::run(options, &bus, out, err);
    // The images outlive this function's locals, so they are cleared before the comparisons, which
    // return at once on failure.
    FirmwareImages::setImages(QByteArray(), QByteArray());
    const QStringList shown = readBack(out) + readBack(err);
    QCOMPARE(code, exitCode);
    // Each shown line can satisfy at most one pattern, and lines that match nothing are skipped.
    // The "no permission" row has three patterns, so next must reach 3.
    int next = 0;
    for (const QString &line : shown) {
        if (next < lines.size() && QRegularExpression(lines[next]).match(line).hasMatch()) {
            ++next;
        }
    }
    QVERIFY2(next == lines.size(), qPrintable(shown.join(QLatin1Char('\n'))));
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCtlOpen)
#include "tst_ctlopen.moc"
