// The seams every subsystem uses: waiting, the one-operation gate, the log and the prompts.
#include "core/filewriter.h"
#include "core/log.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompts.h"
#include "ui/qtprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/resource.h>

namespace
{

// CPU time this thread has used, in milliseconds.
double threadCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

} // namespace

class TestCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxButtonsHaveAccessKeys();
    void waitingCostsNoCpu();
    void waitSeesAChangeMadeByAnEvent_data();
    void waitSeesAChangeMadeByAnEvent();
    void idleWaitWakesOnlyForItsTimers();
    void answerQueuedWhenTheLimitPassesCounts();
    void gateRefusesAStartFromInsideAWait();
    void gateLetsAnOperationUseItsOwnSteps();
    void logGoesToTheInstalledSink();
    void scriptsNestAndRestore();
    void dialogScriptActsInsteadOfAModalLoop();
    void saveDialogAddsTheDefaultSuffix_data();
    void saveDialogAddsTheDefaultSuffix();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void writeToADeviceIsChecked();
    void writtenFileReadsBack();
};

void TestCore::waitingCostsNoCpu()
{
    // A wait for something that never comes, with the finest slice any caller uses. The
    // margin is wide: spinning would use the whole 500 ms.
    const double before = threadCpuMs();
    QVERIFY(!waitUntil([] { return false; }, 500, 1));
    const double used = threadCpuMs() - before;
    QVERIFY2(used < 50, qPrintable(QStringLiteral("%1 ms of CPU").arg(used)));
}

void TestCore::waitSeesAChangeMadeByAnEvent_data()
{
    QTest::addColumn<bool>("wake");
    QTest::newRow("woken by the owner") << true;
    QTest::newRow("seen by the fallback timer") << false;
}

void TestCore::waitSeesAChangeMadeByAnEvent()
{
    QFETCH(bool, wake);
    bool done = false;
    QTimer::singleShot(20, [&] {
        done = true;
        if (wake) {
            wakeWaiters();
        }
    });
    QVERIFY(waitUntil([&] { return done; }, 5000, 30));
}

// Nothing wakes a wait for an answer that never comes but its fallback timer (at least
// 100 ms, even for the finest slice any caller asks for) and its limit: each wake-up looks at
// the condition once, about 9 looks in all. A 10 ms timer would look about 50 times; load
// only makes them fewer.
void TestCore::idleWaitWakesOnlyForItsTimers()
{
    int looks = 0;
    QVERIFY(!waitUntil([&] { return ++looks < 0; }, 500, 1));
    QVERIFY2(looks <= 10, qPrintable(QString::number(looks)));
}

// The thread is held up inside a wait past its limit (a slow disk write, say) and the answer
// comes meanwhile. It is queued behind the event that held the thread up, and the limit's
// timer is handled first, in the same turn as a timer that was due with it (a button's, the
// fallback's). The answer came in time and counts.
void TestCore::answerQueuedWhenTheLimitPassesCounts()
{
    bool answered = false;
    const auto answer = [&] {
        answered = true;
        wakeWaiters();
    };
    const auto holdUp = [&] {
        QMetaObject::invokeMethod(qApp, answer, Qt::QueuedConnection);
        QThread::msleep(150); // longer than the limit
    };
    // Runs inside the wait, so that the hold-up and a due timer are found in one turn.
    QTimer due;
    due.setSingleShot(true);
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            due.start(0);
            QMetaObject::invokeMethod(qApp, holdUp, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    QVERIFY(waitUntil([&] { return answered; }, 50, 1));
}

void TestCore::gateRefusesAStartFromInsideAWait()
{
    OperationGate gate;
    QSignalSpy busy(&gate, &OperationGate::busyChanged);
    bool nestedEntered = true;
    {
        const OperationGuard outer(&gate);
        QVERIFY(outer);
        // A timer firing inside the operation's wait, as a button or a message would.
        QTimer::singleShot(0, [&] {
            const OperationGuard nested(&gate);
            nestedEntered = bool(nested);
            wakeWaiters();
        });
        bool fired = false;
        QTimer::singleShot(5, [&] { fired = true; });
        waitUntil([&] { return fired; }, 2000, 10);
    }
    QVERIFY(!nestedEntered);
    QCOMPARE(busy.count(), 2);
    QCOMPARE(busy.at(0).value(0).toBool(), true);
    QCOMPARE(busy.at(1).value(0).toBool(), false);
    QVERIFY(!gate.isBusy());
}

void TestCore::gateLetsAnOperationUseItsOwnSteps()
{
    OperationGate gate;
    QSignalSpy busy(&gate, &OperationGate::busyChanged);
    const OperationGuard outer(&gate);
    {
        const OperationGuard step(&gate); // called directly, not from an event
        QVERIFY(step);
    }
    QVERIFY(gate.isBusy());
    QCOMPARE(busy.count(), 1);
}

void TestCore::logGoesToTheInstalledSink()
{
    QStringList lines;
    const LogSink previous = setLogSink([&](const QString &line) { lines << line; });
    appendLine(QStringLiteral("one"));
    setLogSink(previous);
    appendLine(QStringLiteral("two"));
    QCOMPARE(lines, QStringList{QStringLiteral("one")});
}

void TestCore::scriptsNestAndRestore()
{
    ScriptedPrompts outer;
    outer.expectButton(QStringLiteral("question"), QStringLiteral("Outer"), Prompts::Yes);
    {
        ScriptedPrompts inner;
        inner.expectButton(QStringLiteral("question"), QStringLiteral("Inner"), Prompts::No);
        QCOMPARE(prompts()->question(nullptr, QStringLiteral("Inner"), QString(),
                                     Prompts::Yes | Prompts::No, Prompts::NoButton),
                 Prompts::No);
    }
    QCOMPARE(Prompts::instance(), static_cast<Prompts *>(&outer));
    QCOMPARE(prompts()->question(nullptr, QStringLiteral("Outer"), QString(),
                                 Prompts::Yes | Prompts::No, Prompts::NoButton),
             Prompts::Yes);
}

void TestCore::dialogScriptActsInsteadOfAModalLoop()
{
    ScriptedPrompts script;
    int depthInside = -1;
    script.expectDialog(QStringLiteral("Presets"), [&](QDialog *dialog) {
        depthInside = nestedLoopDepth();
        dialog->setObjectName(QStringLiteral("touched"));
        return int(QDialog::Accepted);
    });
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Presets"));
    QCOMPARE(prompts()->exec(&dialog), int(QDialog::Accepted));
    QCOMPARE(dialog.objectName(), QStringLiteral("touched"));
    // Inside the script the dialog counts as an open modal loop.
    QCOMPARE(depthInside, 1);
}

void TestCore::saveDialogAddsTheDefaultSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("returned");
    QTest::newRow("no suffix") << "mine"
                               << "mine.evp";
    QTest::newRow("the suffix") << "mine.evp"
                                << "mine.evp";
    QTest::newRow("another suffix") << "my.preset"
                                    << "my.preset.evp";
}

// The real box: every button has an access key, the default is the one asked for, and the
// button clicked is the answer.
void TestCore::boxButtonsHaveAccessKeys()
{
    QStringList texts;
    QString focused;
    int turns = 0;
    std::function<void()> answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (++turns < 10000) {
                QTimer::singleShot(0, answer); // not shown yet
            }
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            texts << button->text();
        }
        focused = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::Discard)->click();
    };
    QTimer::singleShot(0, answer);
    QtPrompts real;
    const Prompts::Button given =
        real.warning(nullptr, QStringLiteral("Resources"), QStringLiteral("Save?"),
                     Prompts::Save | Prompts::Discard | Prompts::Cancel, Prompts::Save);
    QCOMPARE(given, Prompts::Discard);
    QCOMPARE(texts.size(), 3);
    for (const QString &text : qAsConst(texts)) {
        QVERIFY2(text.contains(QLatin1Char('&')), qPrintable(text));
    }
    QVERIFY(texts.contains(QStringLiteral("&Discard")));
    QCOMPARE(focused, QStringLiteral("&Save"));
}

// The real save dialog, typed into as a user would, under the offscreen platform.
void TestCore::saveDialogAddsTheDefaultSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, returned);
    QTemporaryDir folder;
    QString suffixShown;
    int turns = 0;
    std::function<void()> type = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name =
            dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            if (++turns < 10000) {
                QTimer::singleShot(0, type); // not shown yet
            }
            return;
        }
        suffixShown = dialog->defaultSuffix();
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    };
    QTimer::singleShot(0, type);
    QtPrompts real;
    const QString path =
        real.getSaveFileName(nullptr, QStringLiteral("Save Preset"), folder.path(),
                             QStringLiteral("Preset (*.evp)"), QStringLiteral("evp"));
    QCOMPARE(suffixShown, QStringLiteral("evp"));
    QCOMPARE(path, folder.filePath(returned));
}

QTEST_MAIN(TestCore)
// A write that fails anywhere leaves the file that was there before, byte for byte, and says
// which file and why.
void TestCore::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full tmpfs") << "disk"
                                << "No space left on device";
    QTest::newRow("file size limit") << "limit"
                                     << "File too large";
    QTest::newRow("target is a folder") << "folder"
                                        << "it is a folder";
}

void TestCore::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    FullDisk disk;
    QTemporaryDir plain;
    QString folder = plain.path();
    if (how == QLatin1String("disk")) {
        if (!disk.isMounted()) {
            QSKIP(qPrintable(disk.skipReason()));
        }
        folder = disk.path();
    }
    QString path = folder + QStringLiteral("/kept.bin");
    const QByteArray old("the earlier file");
    QVERIFY(FileWriter::writeFile(path, old, nullptr));
    if (how == QLatin1String("disk")) {
        disk.fill();
    } else if (how == QLatin1String("folder")) {
        path = folder;
    }
    const QByteArray bytes(256 * 1024, 'n');
    QString error;
    bool written = false;
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (how == QLatin1String("limit")) {
            limit = std::make_unique<FileSizeLimit>(1024);
        }
        written = FileWriter::writeFile(path, bytes, &error);
    }
    QVERIFY(!written);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QFile kept(folder + QStringLiteral("/kept.bin"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    // Nothing half-written is left beside it.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral(".filler"));
    QCOMPARE(left, QStringList{QStringLiteral("kept.bin")});
}

// A device cannot be replaced: it is written directly and its failure is seen all the same.
void TestCore::writeToADeviceIsChecked()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        QSKIP("no /dev/full here");
    }
    QString error;
    QVERIFY(!FileWriter::writeFile(QStringLiteral("/dev/full"), QByteArray(100, 'x'), &error));
    QVERIFY2(error.contains(QLatin1String("/dev/full")) &&
                 error.contains(QLatin1String("No space left on device")),
             qPrintable(error));
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).isWritable());
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
    QVERIFY(FileWriter::writeFile(QStringLiteral("/dev/null"), QByteArray(100, 'x'), &error));
}

void TestCore::writtenFileReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.bin"));
    QString error;
    QVERIFY2(FileWriter::writeVerified(path, QByteArray(5000, 'b'), &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(5000, 'b'));
}

#include "tst_core.moc"
