// Load info and snapshot against the virtual module, and the window's entries to them.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "core/lastusedfolder.h"
#include "editors/hostviewform.h"
#include "editors/parcolform.h"
#include "tests/support/dockfixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

constexpr uint16_t LoadInfoRequest = 0x000B;
constexpr uint16_t SnapshotData = 0x020A;
// At 16 bits a pixel, 320 x 240 is 76800 words; with 30 words in a chunk that makes 2560 chunks,
// indexes 0 to 2559. The counts in snapshotIncomplete rest on this.
constexpr int Width = 320;
constexpr int Height = 240;

// A 64-byte message: the code 0x020A and then the index, both low byte first, and 60 bytes of
// filler pixels. Index 2560 (0x0A00) goes out as 00 0A.
QByteArray chunk(int index)
{
    QByteArray message = QByteArray::fromHex("0a02");
    message += char(index & 0xFF);
    message += char(index >> 8);
    return message + QByteArray(60, char(0x55));
}

class ReadyDock : public DockFixture
{
public:
    // A failed QVERIFY returns from this constructor only: the failure is recorded, but the test
    // that made the fixture still runs on.
    ReadyDock() { QVERIFY(waitReady()); }
};

// Takes a snapshot into a file of the folder; the picture, or a null one.
QImage takeSnapshot(UsbDock *dock, ScriptedPrompts &prompts, const QString &path)
{
    // The answer has to be scripted before snapshot() asks for it. The picture is then read back
    // from the disk, so a file missing under exactly this path gives a null image.
    prompts.expectFile("save", "Save Image", path);
    dock->snapshot();
    return QImage(path);
}

} // namespace

// Qt Test runs each slot that has a _data partner once per row. Every run builds its own fixture,
// so replies dropped or doubled in one row don't reach the next.
class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void loadInfoText_data();
    void loadInfoText();
    void loadInfoCycle();
    void snapshotNameGetsItsSuffix_data();
    void snapshotNameGetsItsSuffix();
    void snapshotSaved_data();
    void snapshotSaved();
    void snapshotIncomplete();
    void snapshotNotWritten_data();
    void snapshotNotWritten();
    void colourEditChangesSnapshot();
    void windowEntries();
};

void TestDiagnostics::loadInfoText_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("figures"); // frames per second, display, processing
    // 1234 of 10000 is 12.34 %, shown as 12.3 %; 567 of 10000 is 5.67 %, rounded up to 5.7 %.
    QTest::newRow("shares") << 10000 << QStringList{"57", "12.3 %", "5.7 %"};
    // With a total of 0 there is nothing to divide by, so both shares stay at the dash while the
    // frame rate is still shown.
    QTest::newRow("nothing measured") << 0 << QStringList{"57", "-", "-"};
}

void TestDiagnostics::loadInfoText()
{
    QFETCH(int, total);
    QFETCH(QStringList, figures);
    ReadyDock f;
    f.module->setLoadFigures(57, 1234, 567, total);
    ScriptedPrompts prompts;
    QStringList shown;
    bool closes = false;
    prompts.expectDialog("Load info", [&](QDialog *dialog) {
        auto *fps = dialog->findChild<QLabel *>("framesPerSecondLabel");
        // The frame rate is the label to wait for, as it leaves the dash in both rows; the shares
        // keep theirs when the total is 0. A timeout needs no check here, since the dash then
        // fails the comparison of the figures.
        [[maybe_unused]] const bool done =
            QTest::qWaitFor([fps] { return fps->text() != QLatin1String("-"); });
        for (const char *name : {"framesPerSecondLabel", "displayLabel", "processLabel"}) {
            shown << dialog->findChild<QLabel *>(name)->text();
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        buttons->button(QDialogButtonBox::Close)->click();
        // Read while the dialog still exists. A QDialog's result is Rejected from the start, so it
        // is the visibility that shows the click closed it.
        closes = dialog->result() == QDialog::Rejected && !dialog->isVisible();
        return dialog->result();
    });

    f.dock->realtimeInfo();

    QCOMPARE(shown, figures);
    QVERIFY(closes);
}

// Asked once a second while open; closing takes the timer with it; opening again starts
// a new cycle; a second dialog does not open while one is.
void TestDiagnostics::loadInfoCycle()
{
    ReadyDock f;
    ScriptedPrompts prompts;
    // A QPointer turns null when its object is deleted, which is how the test sees the timer go
    // with the dialog. It is also null if no timer was found, so timed has to be checked as well.
    QPointer<QTimer> timer;
    bool timed = false;
    prompts.expectDialog("Load info", [&](QDialog *dialog) {
        timer = dialog->findChild<QTimer *>();
        timed = timer && timer->isActive();
        f.dock->realtimeInfo(); // refused: no second dialog is asked for
        [[maybe_unused]] const bool done =
            QTest::qWaitFor([&] { return f.module->sentByProgram(LoadInfoRequest).size() >= 2; });
        return int(QDialog::Rejected);
    });

    f.dock->realtimeInfo();
    QVERIFY(f.module->sentByProgram(LoadInfoRequest).size() >= 2);
    QVERIFY(timed);
    QVERIFY(timer.isNull());
    // The trace keeps the first dialog's requests, so the reopened one is measured by growth
    // beyond this count.
    const int asked = f.module->sentByProgram(LoadInfoRequest).size();

    QString reopened;
    prompts.expectDialog("Load info", [&](QDialog *dialog) {
        auto *label = dialog->findChild<QLabel *>("framesPerSecondLabel");
        [[maybe_unused]] const bool done =
            QTest::qWaitFor([label] { return label->text() != QLatin1String("-"); });
        reopened = label->text();
        return int(QDialog::Rejected);
    });
    f.dock->realtimeInfo();

    QVERIFY(f.module->sentByProgram(LoadInfoRequest).size() > asked);
    QVERIFY(reopened != QLatin1String("-"));
}

void TestDiagnostics::snapshotSaved_data()
{
    QTest::addColumn<bool>("duplicated");
    QTest::newRow("chunks out of order") << false;
    QTest::newRow("every chunk twice") << true;
}

void TestDiagnostics::snapshotSaved()
{
    QFETCH(bool, duplicated);
    ReadyDock f;
    if (duplicated) {
        // Set before the snapshot is asked for, so that it covers the whole reply.
        f.module->duplicateReplies(SnapshotData);
    }
    QTemporaryDir folder;
    ScriptedPrompts prompts;

    const QImage picture = takeSnapshot(f.dock, prompts, folder.filePath("screen.png"));

    QCOMPARE(picture.size(), QSize(Width, Height));
    QVERIFY(wordsOf(picture) == f.module->screen());
    QCOMPARE(lastUsedFolder(), folder.path());
}

void TestDiagnostics::snapshotNameGetsItsSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "snap1"
                               << "snap1.png";
    // A dot inside the name does not count as a picture suffix: ".v1" stays and ".png" is added
    // after it.
    QTest::newRow("another suffix") << "snap.v1"
                                    << "snap.v1.png";
    // The suffix is matched without regard to case, and the name keeps its capitals.
    QTest::newRow("the suffix in capitals") << "SNAP.PNG"
                                            << "SNAP.PNG";
}

// The name the save dialog gives back always ends in ".png", so the file shows where the
// pictures are looked for.
void TestDiagnostics::snapshotNameGetsItsSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ReadyDock f;
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    // The returned image is of no use here: it is read from the typed path, where no file exists
    // once a suffix was added.
    takeSnapshot(f.dock, prompts, folder.filePath(typed));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
    const QImage picture(folder.filePath(written), "PNG");
    QCOMPARE(picture.size(), QSize(Width, Height));
}

// Duplicates and a stray chunk make up the count, but ten chunks never come: nothing is
// saved and the box names the chunks missing.
void TestDiagnostics::snapshotIncomplete()
{
    ReadyDock f;
    // The first 2550 chunks pass and the last 10 of the 2560 are lost.
    f.module->dropReplies(SnapshotData, 2550);
    // 2550 chunks sent twice are 5100 messages, well over 2560, so a plain count of messages would
    // take the screen for complete.
    f.module->duplicateReplies(SnapshotData);
    // 2560 is the first index past the end, so it must not stand in for one of the missing chunks.
    f.module->queueMessage(chunk(2560));
    ScriptedPrompts prompts;
    // Only the error box is scripted, with no file dialog before it: the chunks are checked before
    // a name is asked for.
    prompts.expectButton("critical", "Snapshot", Prompts::Ok);

    f.dock->snapshot();

    QVERIFY(!prompts.records.isEmpty());
    // The code is the number of chunks missing: 2560 - 2550 = 10.
    QCOMPARE(prompts.records.last().text, QString("Snapshot failed. Err code: 10"));
}

void TestDiagnostics::snapshotNotWritten_data()
{
    // The rows come from the fixture and fill the kind column, an int that is cast back to the
    // enum in the test.
    FullTarget::addRows();
}

// A picture that found no room is not a picture: the box names the file and the system's
// reason, and nothing is left where it was to go.
void TestDiagnostics::snapshotNotWritten()
{
    QFETCH(int, kind);
    const FullTarget target(FullTarget::Kind(kind), QStringLiteral("screen.png"));
    // Where the target gives a reason, the row is skipped with it instead of failing.
    if (!target.skipReason().isEmpty()) {
        QSKIP(qPrintable(target.skipReason()));
    }
    ReadyDock f;
    ScriptedPrompts prompts;
    prompts.expectFile("save", "Save Image", target.path());
    prompts.expectButton("critical", "Snapshot", Prompts::Ok);

    f.dock->snapshot();

    QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join('\n')));
    QCOMPARE(prompts.records.last().text,
             QString("Cannot write %1: No space left on device").arg(target.path()));
    QVERIFY(target.untouched());
}

void TestDiagnostics::colourEditChangesSnapshot()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    QTemporaryDir folder;
    ScriptedPrompts prompts;
    const QImage before = takeSnapshot(f.dock(), prompts, folder.filePath("before.png"));

    auto *editor = f.window->hostView()->findChild<ParColForm *>();
    // Flips every red and blue bit of the RGB565 word and leaves green alone, so the new colour
    // differs whatever the old one was: 0x0000 becomes 0xF81F, 0xFFFF becomes 0x07E0.
    const uint16_t colour = editor->colour() ^ 0xF81F;
    editor->applyColour(colour);
    const int host = f.window->hostView()->hostIndex();
    // Waits until the edit has reached the module; a snapshot taken earlier could still show the
    // old colour.
    QTRY_COMPARE(f.module->parameterValue(host, editor->index), int(colour));
    const QImage after = takeSnapshot(f.dock(), prompts, folder.filePath("after.png"));

    QVERIFY(wordsOf(after) != wordsOf(before));
    QVERIFY(wordsOf(after) == f.module->screen());
}

// The tools are offered once the module is ready, and not while an operation runs.
void TestDiagnostics::windowEntries()
{
    WindowFixture f;
    QAction *snapshot = f.window->menuEntry("File", "Save Screen Snapshot...");
    QAction *resources = f.window->menuEntry("Device", "Resources...");
    QVERIFY(snapshot && resources);
    QVERIFY(!snapshot->isEnabled());
    QVERIFY(f.waitReady());
    QTRY_VERIFY(snapshot->isEnabled());

    ScriptedPrompts prompts;
    prompts.expectFile("save", "Save Image", QString()); // cancelled
    // Starts as true, so the test also fails if the timer below does not fire during the
    // operation.
    bool enabledMeanwhile = true;
    // A zero timer fires only when events are next processed, which here happens inside trigger(),
    // while the snapshot holds the tools disabled.
    QTimer::singleShot(0, this, [&] { enabledMeanwhile = resources->isEnabled(); });
    snapshot->trigger();

    QVERIFY(!enabledMeanwhile);
    QVERIFY(resources->isEnabled());
}

QTEST_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
