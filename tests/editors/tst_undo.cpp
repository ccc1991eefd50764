// Edit > Undo and Redo on the whole main window and the virtual module: each edit of the
// user's is one step that goes back to the module, and nothing else enters the history.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "editors/colorhelperdialog.h"
#include "editors/edithistory.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "params/effectcatalogue.h"
#include "params/hostentry.h"
#include "tests/support/dockfixture.h"
#include "tests/support/scriptedprompts.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace
{

// The Edit menu's entry that starts with the text (access keys left out).
QAction *editEntry(const MainWindow *window, const QString &start)
{
    for (QAction *top : window->menuBar()->actions()) {
        // text() returns a copy, so stripping the ampersands leaves the menu's own title and
        // access key as they are.
        if (top->menu() && top->text().remove(QLatin1Char('&')) == QLatin1String("Edit")) {
            for (QAction *action : top->menu()->actions()) {
                // A prefix match, since the entry's text grows with the step: "Undo" still finds
                // "Undo View Mode".
                if (action->text().remove(QLatin1Char('&')).startsWith(start)) {
                    return action;
                }
            }
        }
    }
    // Null when nothing matches. Only editMenu() checks for it; the other tests use the result at
    // once.
    return nullptr;
}

QString textOf(const QAction *action)
{
    return action->text().remove(QLatin1Char('&'));
}

void pressUndo(MainWindow *window)
{
    // Goes in as a key press, so the shortcut and the entry's enabled state are tested along with
    // the undo itself.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
}

void pressRedo(MainWindow *window)
{
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// Drags the slider's handle (the middle button takes it where it is pressed) across steps
// of the way, through the window as a mouse would.
void drag(QSlider *slider, const QVector<double> &stops)
{
    // The events go to the native window, which exists only once the window has been created, so
    // show it before dragging. Positions are therefore in window coordinates.
    QWindow *window = slider->window()->windowHandle();
    // A share of the slider's width at half its height: 0.4 of a slider 200 pixels wide is x = 80.
    auto at = [slider](double share) {
        return slider->mapTo(slider->window(),
                             QPoint(int(slider->width() * share), slider->height() / 2));
    };
    QTest::mousePress(window, Qt::MiddleButton, Qt::NoModifier, at(stops.first()));
    // The first stop is the press, so {0.9, 0.5} makes a single move. The release repeats the last
    // stop and adds no movement.
    for (double stop : stops.mid(1)) {
        QTest::mouseMove(window, at(stop));
    }
    QTest::mouseRelease(window, Qt::MiddleButton, Qt::NoModifier, at(stops.last()));
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editMenu();
    void sliderDragIsOneStep();
    void stepTheColourDropsIsNoStep();
    void typedValuesAndChoices();
    void colourHelperApplyIsOneStep();
    void historyEnds_data();
    void historyEnds();
};

void TestUndo::initTestCase()
{
    // Set before any window exists, because widgets take the default locale when they are made.
    // Typed and shown numbers then don't depend on the machine's settings.
    QLocale::setDefault(QLocale::c());
}

// Edit sits between File and Device; with nothing to undo its entries are greyed out.
void TestUndo::editMenu()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    QStringList titles;
    for (const QAction *top : f.window->menuBar()->actions()) {
        titles << textOf(top);
    }
    // Only the first three titles are compared, so menus after Device can change freely.
    QCOMPARE(titles.mid(0, 3), (QStringList{"File", "Edit", "Device"}));
    QAction *undo = editEntry(f.window, QStringLiteral("Undo"));
    QAction *redo = editEntry(f.window, QStringLiteral("Redo"));
    QVERIFY(undo && redo);
    QCOMPARE(textOf(undo), QStringLiteral("Undo"));
    QCOMPARE(textOf(redo), QStringLiteral("Redo"));
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // Written out rather than taken from QKeySequence::Redo, whose keys differ between platforms.
    // pressRedo() relies on this same combination.
    QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
}

// A drag sends a colour at every step of the way and makes one step of the history; Undo
// sends the colour from before it, Redo the one it ended on.
void TestUndo::sliderDragIsOneStep()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    HostViewForm *view = f.window->hostView();
    const int host = view->hostIndex();
    const int place = firstColourPlace(f.dock()->host(host));
    auto *editor = qobject_cast<ParColForm *>(view->editors().value(place));
    QVERIFY(editor);
    auto *slider = editor->findChild<QSlider *>(QStringLiteral("greenSlider"));
    // The reference value comes from the module, not the editor, so the checks after Undo show
    // that the old colour really went back over the link.
    const int original = f.module->parameterValue(host, place);
    // Empties the trace so that the message count after the drag holds nothing from the start-up.
    f.module->clearTrace();

    // Away from where the handle is.
    const bool high = slider->value() > slider->maximum() / 2;
    // A handle in the upper half is dragged through the lower one and the other way round, so the
    // drag can't end on the value it started from.
    drag(slider, high ? QVector<double>{0.4, 0.3, 0.2, 0.1} : QVector<double>{0.6, 0.7, 0.8, 0.9});

    // Three messages or more from four stops show that colours go out during the drag and not just
    // at the release.
    QVERIFY(f.module->sentByProgram(Msg::ParameterValue).size() >= 3);
    const int dragged = f.module->parameterValue(host, place);
    QVERIFY(dragged != original);
    // Several values were sent, yet they must have been gathered into one step.
    QCOMPARE(f.window->editHistory()->stack()->count(), 1);
    QAction *undo = editEntry(f.window, QStringLiteral("Undo"));
    QCOMPARE(textOf(undo), "Undo " + editor->colourTitle());
    QVERIFY(undo->isEnabled());
    QVERIFY(undo->statusTip().contains(effectName(f.dock()->host(host)->effect)));

    pressUndo(f.window);
    // The value reaches the module through the event loop, so this polls. Once it is there, the
    // editor is expected to agree without another wait.
    QTRY_COMPARE(f.module->parameterValue(host, place), original);
    QCOMPARE(editor->colour(), uint16_t(original));
    // Green is the six bits above the lowest five of the 16-bit colour: 0x1234 >> 5 is 145, and
    // 145 & 0x3F gives 17.
    QCOMPARE(slider->value(), (original >> 5) & 0x3F);
    QVERIFY(!undo->isEnabled());
    QAction *redo = editEntry(f.window, QStringLiteral("Redo"));
    QCOMPARE(textOf(redo), "Redo " + editor->colourTitle());

    pressRedo(f.window);
    QTRY_COMPARE(f.module->parameterValue(host, place), dragged);
    QCOMPARE(editor->colour(), uint16_t(dragged));

    // A second drag of the same slider is a step of its own.
    drag(slider, {0.9, 0.5});
    // The redo left the first step applied, so the new drag adds to it. After an undo, the new
    // step would have replaced the undone one and the count would stay at 1.
    QCOMPARE(f.window->editHistory()->stack()->count(), 2);
}

// The red and blue sliders count twice as finely as the colour's 5 bits: a step the colour
// does not see changes nothing, and so is nothing to undo.
void TestUndo::stepTheColourDropsIsNoStep()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    HostViewForm *view = f.window->hostView();
    const int host = view->hostIndex();
    const int place = firstColourPlace(f.dock()->host(host));
    auto *editor = qobject_cast<ParColForm *>(view->editors().value(place));
    QVERIFY(editor);
    auto *slider = editor->findChild<QSlider *>(QStringLiteral("redSlider"));
    QVERIFY(f.module->setParameterValue(host, place, 8 << 11 | 16 << 5 | 8));
    QTRY_COMPARE(slider->value(), 16);
    QAction *undo = editEntry(f.window, QStringLiteral("Undo"));
    slider->setFocus();

    // A drag between two of the module's steps is no step of its own.
    slider->setValue(17);
    QCOMPARE(slider->value(), 16);
    QCOMPARE(editor->colour(), uint16_t(8 << 11 | 16 << 5 | 8));
    QCOMPARE(f.window->editHistory()->stack()->count(), 0);
    QVERIFY(!undo->isEnabled());

    QTest::keyClick(slider, Qt::Key_Right); // 16 to 18: red 9 in one key press
    QCOMPARE(slider->value(), 18);
    QCOMPARE(f.window->editHistory()->stack()->count(), 1);
    QTRY_COMPARE(f.module->parameterValue(host, place), 9 << 11 | 16 << 5 | 8);
}

// Each typed value is a step; so is a View Mode choice, whose undo switches the module's
// view back.
void TestUndo::typedValuesAndChoices()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    ParametersDock *dock = f.window->parametersDock();
    const int gain = placeOf(f.dock()->host(0), 54);
    auto *spinBox = dock->editor(0, gain)->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox"));
    const int original = f.module->parameterValue(0, gain);
    for (const char *typed : {"6", "-3"}) {
        spinBox->setFocus();
        // Selects the old text so that the typed digits replace it; Return then commits the value.
        QTest::keyClick(spinBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spinBox, QString::fromLatin1(typed));
        QTest::keyClick(spinBox, Qt::Key_Return);
    }
    // The module counts in steps of 0.75: the typed 6 is stored as 8 and -3 as -4.
    QTRY_COMPARE(f.module->parameterValue(0, gain), -4);
    // Two entries on the same parameter stay two steps, unlike the values of one drag.
    QCOMPARE(f.window->editHistory()->stack()->count(), 2);
    QCOMPARE(textOf(editEntry(f.window, QStringLiteral("Undo"))),
             QStringLiteral("Undo Ch. A gain"));

    const int view = f.module->viewMode();
    auto *combo = dock->editor(0, 0)->findChild<QComboBox *>(QStringLiteral("comboBox"));
    combo->setFocus();
    // Down picks the next entry, so the starting view must not be the last in the list.
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_COMPARE(f.module->viewMode(), view + 1);
    // The host on show is the view mode plus one: mode view has host view + 1, and the next mode
    // has view + 2.
    QTRY_COMPARE(f.window->hostView()->hostIndex(), view + 2);
    // Wait until the view switch has let go of the module before undoing it.
    QTRY_VERIFY(!f.dock()->operationGate()->isBusy());
    QCOMPARE(textOf(editEntry(f.window, QStringLiteral("Undo"))), QStringLiteral("Undo View Mode"));

    pressUndo(f.window);
    QTRY_COMPARE(f.module->viewMode(), view);
    QTRY_COMPARE(f.window->hostView()->hostIndex(), view + 1);
    QTRY_COMPARE(dock->shownHosts(), (QVector<int>{0, view + 1}));
    QTRY_VERIFY(!f.dock()->operationGate()->isBusy());
    // The steps come off in reverse: View Mode is gone already, this one takes back -3 and returns
    // to 8 (the typed 6), and the next restores the original.
    pressUndo(f.window);
    QTRY_COMPARE(f.module->parameterValue(0, gain), 8);
    pressUndo(f.window);
    QTRY_COMPARE(f.module->parameterValue(0, gain), original);
    // Looked up again, so the check doesn't depend on the earlier editor having outlived the two
    // view switches.
    auto *shown = dock->editor(0, gain)->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox"));
    QCOMPARE(shown->value(), original * 0.75);
    QVERIFY(!editEntry(f.window, QStringLiteral("Undo"))->isEnabled());
}

// One apply over several colours is one step, and its undo puts every one of them back.
void TestUndo::colourHelperApplyIsOneStep()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    HostViewForm *view = f.window->hostView();
    const int host = view->hostIndex();
    QTest::mouseClick(view->findChild<QPushButton *>(QStringLiteral("colorButton")),
                      Qt::LeftButton);
    auto *helper = view->findChild<ColorHelperDialog *>();
    QVERIFY(helper);
    auto *list = helper->findChild<QListWidget *>(QStringLiteral("parList"));
    QVector<int> places;
    QVector<int> originals;
    // places and originals are filled together, so one index serves both. The item's user data
    // holds the parameter's place within the host.
    for (int row = 0; row < 3; ++row) {
        list->item(row)->setSelected(true);
        places << list->item(row)->data(Qt::UserRole).toInt();
        originals << f.module->parameterValue(host, places.last());
    }
    helper->findChild<QSlider *>(QStringLiteral("redSliderFrom"))->setValue(20);
    helper->findChild<QSlider *>(QStringLiteral("blueSliderTo"))->setValue(60);

    QTest::mouseClick(helper->findChild<QPushButton *>(QStringLiteral("applyButton")),
                      Qt::LeftButton);

    QTRY_VERIFY(f.module->parameterValue(host, places.first()) != originals.first());
    QCOMPARE(f.window->editHistory()->stack()->count(), 1);
    // Three rows were selected: the title names the first and counts the other two.
    QCOMPARE(textOf(editEntry(f.window, QStringLiteral("Undo"))),
             QStringLiteral("Undo %1 and 2 more").arg(list->item(0)->text()));
    editEntry(f.window, QStringLiteral("Undo"))->trigger();
    for (int i = 0; i < places.size(); ++i) {
        // Each place gets its own wait, as the colours need not all arrive at the same moment.
        QTRY_COMPARE(f.module->parameterValue(host, places.at(i)), originals.at(i));
    }
}

void TestUndo::historyEnds_data()
{
    // The event word selects the branch in historyEnds(), and kept says whether the one step made
    // there survives. A word that matches no branch ends up in the unplug case.
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a value the module reports") << "report" << true;
    QTest::newRow("a preset loaded on the module") << "preset" << false;
    QTest::newRow("a preset file loaded") << "preset file" << false;
    QTest::newRow("a backup restored") << "restore" << false;
    QTest::newRow("the connection closing") << "unplug" << false;
}

// A value the module reports is no step and leaves the steps there; a preset load, a
// restore and a new connection replace every value, and the history with them.
void TestUndo::historyEnds()
{
    QFETCH(QString, event);
    QFETCH(bool, kept);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    const int gain = placeOf(f.dock()->host(0), 54);
    auto *slider =
        f.window->parametersDock()->editor(0, gain)->findChild<QSlider *>(QStringLiteral("slider"));
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTRY_COMPARE(f.window->editHistory()->stack()->count(), 1);

    if (event == QLatin1String("report")) {
        const int host = f.window->hostView()->hostIndex();
        QVERIFY(f.module->setParameterValue(host, firstColourPlace(f.dock()->host(host)), 0x1234));
        QVERIFY(f.module->setParameterValue(0, gain, -20));
        QTRY_COMPARE(slider->value(), -20);
    } else if (event == QLatin1String("preset")) {
        QVERIFY(f.module->queueMessage(QByteArray::fromHex("07020100")));
    } else if (event == QLatin1String("preset file")) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("now.evp"));
        ScriptedPrompts prompts;
        prompts.expectFile(QStringLiteral("save"), QStringLiteral("Save Preset"), path);
        prompts.expectFile(QStringLiteral("open"), QStringLiteral("Load Preset"), path);
        prompts.allowButton(QStringLiteral("information"), QStringLiteral("Save"), Prompts::Ok);
        f.dock()->savePreset();
        QCOMPARE(f.window->editHistory()->stack()->count(), 1); // saving changes nothing
        f.dock()->loadPreset();
        QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join(' ')));
    } else if (event == QLatin1String("restore")) {
        // A backup of the module as it is, put back at once.
        QTemporaryDir folder;
        ScriptedPrompts prompts;
        for (const QString &title : {QStringLiteral("Backup"), QStringLiteral("Restore")}) {
            prompts.expectFile(QStringLiteral("directory"), QStringLiteral("Backup folder"),
                               folder.path());
            prompts.allowButton(QStringLiteral("question"), title, Prompts::Yes);
            prompts.allowButton(QStringLiteral("information"), title, Prompts::Ok);
            prompts.allowButton(QStringLiteral("warning"), title, Prompts::Ok);
        }
        f.dock()->saveAll();
        QCOMPARE(f.window->editHistory()->stack()->count(), 1); // a backup changes nothing
        f.dock()->loadAll();
        QVERIFY2(prompts.problems().isEmpty(), qPrintable(prompts.problems().join(' ')));
    } else {
        f.bus.unplug(f.module);
    }

    QTRY_COMPARE(f.window->editHistory()->stack()->count(), kept ? 1 : 0);
    QCOMPARE(editEntry(f.window, QStringLiteral("Undo"))->isEnabled(), kept);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
