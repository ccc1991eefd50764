// The parameters dock on the whole main window and the virtual module: edits of every kind
// reach the module, the module's values move the editors, and the view selector moves the
// host view.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "editors/parenumform.h"
#include "editors/parimgform.h"
#include "editors/parnumberform.h"
#include "editors/parswatchform.h"
#include "params/effectcatalogue.h"
#include "params/parcol.h"
#include "params/parint.h"
#include "params/paruint.h"
#include "tests/support/dockfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

namespace
{

// What an editor shows, as the parameter's raw value.
int shownValue(const ParForm *editor)
{
    // The slider of a number editor counts in raw steps, while its spin box shows the scaled
    // value, so the slider is read here: a gain of 6.00 dB gives 8.
    if (qobject_cast<const ParNumberForm *>(editor)) {
        return editor->findChild<QSlider *>(QStringLiteral("slider"))->value();
    }
    // An image editor is read through its item data, which holds the slot number, because the
    // index stops matching once a slot outside the table is listed. For other combo boxes the
    // index itself is the raw value.
    const auto *combo = editor->findChild<QComboBox *>(QStringLiteral("comboBox"));
    if (qobject_cast<const ParImgForm *>(editor)) {
        return combo->currentData().toInt();
    }
    return combo->currentIndex();
}

// The window is ready and the dock shows the global host and the module's view host.
bool showsViewHost(WindowFixture &f)
{
    if (!f.waitReady()) {
        return false;
    }
    // Host 0 is the global one and the view hosts follow it, so view mode 0 belongs to host 1 and
    // the expected pair is then {0, 1}.
    const QVector<int> expected{0, f.module->viewMode() + 1};
    ParametersDock *dock = f.window->parametersDock();
    return QTest::qWaitFor([&] { return dock->shownHosts() == expected; }, 5000);
}

// Packs each word as two bytes, low byte first: 0x0210 becomes 10 02. Words must fit in 16 bits,
// since higher bits are cut off.
QByteArray message(std::initializer_list<int> words)
{
    QByteArray bytes;
    for (int word : words) {
        bytes.append(char(word & 0xFF));
        bytes.append(char(word >> 8));
    }
    return bytes;
}

} // namespace

// Each test builds its own WindowFixture, so edits and traces of one test never reach the next.
// The slots ending in _data supply the rows for the test of the same name.
class TestParamsDock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dockInTheWindow();
    void viewSelectorSwitchesTheView_data();
    void viewSelectorSwitchesTheView();
    void numberEditReachesTheModule_data();
    void numberEditReachesTheModule();
    void moduleChangeMovesTheEditor_data();
    void moduleChangeMovesTheEditor();
    void imageComboListsTheSlots();
    void swatchFollowsAndRevealsTheColourEditor();
    void connectionCloseEmptiesTheDock();
    void reannouncedHostsLeaveNoStaleEditors_data();
    void reannouncedHostsLeaveNoStaleEditors();
};

// Runs once before the tests, so the default locale is in place when their widgets are created.
// With a decimal comma, "12.3 ms" would read "12,3 ms" and the text comparisons would fail.
void TestParamsDock::initTestCase()
{
    // Spin box texts below are written with a decimal point.
    QLocale::setDefault(QLocale::c());
}

void TestParamsDock::dockInTheWindow()
{
    WindowFixture f;
    ParametersDock *dock = f.window->parametersDock();
    QVERIFY(dock->shownHosts().isEmpty()); // nothing until the start has the values
    QCOMPARE(dock->objectName(), QStringLiteral("ParametersDock"));
    QCOMPARE(dock->windowTitle(), QStringLiteral("Parameters"));
    QCOMPARE(f.window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    // View > Parameters closes it and shows it again.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QAction *toggle = f.window->menuEntry(QStringLiteral("View"), QStringLiteral("Parameters"));
    QVERIFY(toggle);
    // isHidden() reports the dock's own state, which is what the menu entry toggles.
    QVERIFY(!dock->isHidden());
    toggle->trigger();
    QVERIFY(dock->isHidden());
    toggle->trigger();
    QVERIFY(!dock->isHidden());

    QVERIFY(showsViewHost(f));
    const int view = f.module->viewMode() + 1;
    const QList<QGroupBox *> groups = dock->findChildren<QGroupBox *>();
    // One group box for each shown host, the global host's first; the titles and the row labels
    // below rely on that order.
    QCOMPARE(groups.size(), 2);
    // "&&" shows as one '&', not as a shortcut mark.
    QCOMPARE(groups.at(0)->title(), QStringLiteral("View && Input Signal"));
    QCOMPARE(groups.at(1)->title(), effectName(f.dock()->host(view)->effect));
    // Every defined parameter of both hosts has an editor, labelled with its name.
    for (int host : {0, view}) {
        const HostEntry *entry = f.dock()->host(host);
        for (int place = 0; place < entry->size(); ++place) {
            QVERIFY2(dock->editor(host, place), qPrintable(QString::number(place)));
        }
    }
    auto *rows = qobject_cast<QFormLayout *>(groups.at(0)->layout());
    // Parameters are known by a fixed id but addressed by their place in the host, so id 54 is
    // turned into a place before the editor is looked up.
    const int gain = placeOf(f.dock()->host(0), 54);
    QCOMPARE(qobject_cast<QLabel *>(rows->labelForField(dock->editor(0, 0)))->text(),
             QStringLiteral("View Mode"));
    QCOMPARE(qobject_cast<QLabel *>(rows->labelForField(dock->editor(0, gain)))->text(),
             QStringLiteral("Ch. A gain"));
}

void TestParamsDock::viewSelectorSwitchesTheView_data()
{
    QTest::addColumn<bool>("echoed");
    QTest::newRow("module keeps quiet") << false;
    QTest::newRow("module reports the value back") << true;
}

void TestParamsDock::viewSelectorSwitchesTheView()
{
    QFETCH(bool, echoed);
    WindowFixture f;
    QVERIFY(showsViewHost(f));
    ParametersDock *dock = f.window->parametersDock();
    const int view = f.module->viewMode();
    // Adding 3 modulo 8 always lands on another view, wrapping at the end: 6 gives 1. Choosing the
    // current view again would change nothing, and the waits below would pass without a switch.
    const int target = (view + 3) % 8;
    auto *combo = dock->editor(0, 0)->findChild<QComboBox *>(QStringLiteral("comboBox"));
    const QStringList labels{"Vu", "Osc", "Env", "Spt", "Gon", "Anv", "Fcy", "Spm"};
    QCOMPARE(combo->count(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(combo->itemText(i), labels.at(i));
    }
    QCOMPARE(combo->currentIndex(), view);
    // Drops the traffic of the start, so the counts below cover the switch alone.
    f.module->clearTrace();

    combo->setCurrentIndex(target);
    if (echoed) {
        // The view the program chose comes back as a value message: nothing new to follow.
        QVERIFY(f.module->queueMessage(message({Msg::ParameterValue, 0, 0, target})));
    }
    QTRY_COMPARE(f.module->viewMode(), target);
    // The reload runs from the event loop, after the combo box's signal.
    QCOMPARE(f.window->hostView()->hostIndex(), view + 1);
    QTRY_COMPARE(f.window->hostView()->hostIndex(), target + 1);
    QTRY_COMPARE(dock->shownHosts(), (QVector<int>{0, target + 1}));
    QCOMPARE(dock->findChildren<QGroupBox *>().at(1)->title(),
             effectName(f.dock()->host(target + 1)->effect));
    // The editor is looked up again instead of using combo, so the check does not depend on the
    // old widget outliving the reload.
    QCOMPARE(shownValue(dock->editor(0, 0)), target);
    // One message for one choice: neither the echoed value nor the reload may send the view mode a
    // second time.
    QCOMPARE(f.module->sentByProgram(Msg::ParameterValue).size(), 1);
    // One reload for the switch.
    QVERIFY(f.settle());
    // A reload asks once for each parameter of the global host, so the number of requests equals
    // the host's size. A second reload, for instance one set off by the echo, would double it.
    QCOMPARE(parameterRequests(f.module, 0), f.dock()->host(0)->size());
    QCOMPARE(f.window->hostView()->hostIndex(), target + 1);
}

void TestParamsDock::numberEditReachesTheModule_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("maximum");

    // "Ch. A gain" (dB, 0.75) runs -32..32; the VU meter's "Ch. A attack" (ms, 0.1)
    // 0..10000 and its "Peaks width" (px, unscaled) 1..64.
    QTest::newRow("scaled") << true << 54 << 6.0 << 8 << "6.00 dB" << 24.0;
    // The spin box clamps first: the limit is 32 * 0.75 = 24.0, so 100 becomes 24.00 dB and raw 32
    // is sent.
    QTest::newRow("scaled above max") << true << 54 << 100.0 << 32 << "24.00 dB" << 24.0;
    QTest::newRow("scaled below min") << true << 54 << -100.0 << -32 << "-24.00 dB" << 24.0;
    // 12.3 / 0.1 gives raw 123, and the maximum shown is 10000 * 0.1 = 1000.0. The scale of 0.1
    // also leads to one decimal in the text, where 0.75 has two.
    QTest::newRow("tenths") << false << 55 << 12.3 << 123 << "12.3 ms" << 1000.0;
    QTest::newRow("tenths above max") << false << 55 << 5000.0 << 10000 << "1000.0 ms" << 1000.0;
    QTest::newRow("unscaled above max") << false << 48 << 70.0 << 64 << "64 px" << 64.0;
}

void TestParamsDock::numberEditReachesTheModule()
{
    QFETCH(bool, global);
    QFETCH(int, id);
    QFETCH(double, shown);
    QFETCH(int, raw);
    WindowFixture f;
    QVERIFY(showsViewHost(f));
    const int host = global ? 0 : f.dock()->activeViewHost();
    // The ids in the rows belong to particular effects, so the test stops here if the module does
    // not start on the VU meter.
    QCOMPARE(f.dock()->host(host)->effect, global ? int(Effect::Global) : int(Effect::VuMeter));
    const int place = placeOf(f.dock()->host(host), id);
    ParForm *editor = f.window->parametersDock()->editor(host, place);
    QVERIFY(qobject_cast<ParNumberForm *>(editor));
    auto *spinBox = editor->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox"));
    f.module->clearTrace();

    spinBox->setValue(shown);
    QTRY_COMPARE(f.module->parameterValue(host, place), raw);
    // The slider and the spin box follow each other, yet one edit must go out as a single message
    // and not once for each widget.
    QCOMPARE(f.module->sentByProgram(Msg::ParameterValue).size(), 1);
    QCOMPARE(shownValue(editor), raw);
    QTEST(spinBox->text(), "text");
    QTEST(spinBox->maximum(), "maximum");
}

void TestParamsDock::moduleChangeMovesTheEditor_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");

    // A negative value, within the gain's -32..32, shows that the sign survives the way to the
    // editor.
    QTest::newRow("integer") << true << 54 << -12;
    QTest::newRow("enumeration") << true << 49 << 2;
    QTest::newRow("unsigned") << false << 55 << 4321;
    QTest::newRow("image") << false << 80 << 3;
}

void TestParamsDock::moduleChangeMovesTheEditor()
{
    QFETCH(bool, global);
    QFETCH(int, id);
    QFETCH(int, value);
    WindowFixture f;
    QVERIFY(showsViewHost(f));
    const int host = global ? 0 : f.dock()->activeViewHost();
    const int place = placeOf(f.dock()->host(host), id);
    ParForm *editor = f.window->parametersDock()->editor(host, place);
    QVERIFY(editor);
    // If the editor already showed the value, the wait below would succeed without any change
    // arriving.
    QVERIFY(shownValue(editor) != value);
    f.module->clearTrace();

    QVERIFY(f.module->setParameterValue(host, place, value));
    QTRY_COMPARE(shownValue(editor), value);
    // Nothing goes back: the editor is refreshed with its signals blocked.
    QTest::qWait(20);
    QVERIFY(f.module->sentByProgram(Msg::ParameterValue).isEmpty());
}

void TestParamsDock::imageComboListsTheSlots()
{
    WindowFixture f;
    QVERIFY(showsViewHost(f));
    const int host = f.dock()->activeViewHost();
    const int place = placeOf(f.dock()->host(host), 80); // "Background image"
    ParForm *editor = f.window->parametersDock()->editor(host, place);
    QVERIFY(qobject_cast<ParImgForm *>(editor));
    auto *combo = editor->findChild<QComboBox *>(QStringLiteral("comboBox"));
    const ResourceMemory &memory = f.dock()->resourceMemory();
    QCOMPARE(memory.count(), 128);

    QCOMPARE(combo->count(), memory.count());
    const QStringList first{"No image", "1: Gradient", "2: Bar", "3: Peak", "4: empty"};
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(combo->itemText(i), first.at(i));
    }
    QCOMPARE(combo->itemText(127), QStringLiteral("127: empty"));
    // The item data is the slot number, which is also what the parameter holds.
    QCOMPARE(combo->currentData().toInt(), f.module->parameterValue(host, place));

    f.module->clearTrace();
    combo->setCurrentIndex(2);
    QTRY_COMPARE(f.module->parameterValue(host, place), 2);
    QCOMPARE(f.module->sentByProgram(Msg::ParameterValue).size(), 1);

    // A slot beyond the table is listed as what it is, not indexed into the table.
    QVERIFY(f.module->setParameterValue(host, place, 500));
    QTRY_COMPARE(combo->currentText(), QStringLiteral("500: not in the slot table"));
    // The unknown slot gets one extra entry, 129 in all, so its index can't be 500 and the slot
    // has to be read from the item data.
    QCOMPARE(combo->count(), memory.count() + 1);
}

void TestParamsDock::swatchFollowsAndRevealsTheColourEditor()
{
    WindowFixture f;
    QVERIFY(showsViewHost(f));
    // Small enough that the colour tiles do not all fit at once.
    f.window->resize(800, 600);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    HostViewForm *view = f.window->hostView();
    const int host = view->hostIndex();
    // Searches from the end for the last place that has an editor; places without one hold null.
    // The last editor lies furthest down, which the scroll check below needs. At least one entry
    // must be non-null for the loop to end.
    int place = view->editors().size() - 1;
    while (!view->editors().at(place)) {
        --place;
    }
    auto *colourEditor = qobject_cast<ParColForm *>(view->editors().at(place));
    auto *swatch = qobject_cast<ParSwatchForm *>(f.window->parametersDock()->editor(host, place));
    QVERIFY(colourEditor && swatch);
    // The static_cast is sound because the check above found a ParColForm at this place, so the
    // parameter is a colour.
    const auto *parameter = static_cast<const ParCol *>(f.dock()->host(host)->parameter(place));
    QCOMPARE(swatch->colour(), parameter->colour);

    // An edit in the host view moves the swatch.
    auto *green = colourEditor->findChild<QSlider *>(QStringLiteral("greenSlider"));
    // Picks a value that differs from the current one, since a slider emits no change when set to
    // the value it already has.
    green->setValue(green->value() == 9 ? 10 : 9);
    // Compared without waiting: the edit has to reach both the parameter and the swatch within the
    // slider's signal.
    QCOMPARE(swatch->colour(), parameter->colour);
    // Green takes the six bits from bit 5 up in the 16-bit colour, and its slider counts in the
    // same 64 steps, so the bits compare directly with the slider's value.
    QCOMPARE((swatch->colour() >> 5) & 0x3F, green->value());

    // A click brings the colour's editor into view, with the keyboard on it.
    QScrollBar *scroll = f.window->scrollArea()->verticalScrollBar();
    // Starting at the top makes any later value above 0 the work of the click.
    QCOMPARE(scroll->value(), 0);
    QTest::mouseClick(swatch->findChild<QToolButton *>(QStringLiteral("swatchButton")),
                      Qt::LeftButton);
    QVERIFY(scroll->value() > 0);
    // The focus lands on a widget inside the editor, not on the editor itself, hence the ancestor
    // test.
    QTRY_VERIFY(colourEditor->isAncestorOf(QApplication::focusWidget()));
}

void TestParamsDock::connectionCloseEmptiesTheDock()
{
    WindowFixture f;
    QVERIFY(showsViewHost(f));
    ParametersDock *dock = f.window->parametersDock();
    // isHidden() is used because isVisible() would also be false for a label whose window is not
    // on screen.
    QVERIFY(dock->findChild<QLabel *>(QStringLiteral("emptyLabel"))->isHidden());
    f.bus.unplug(f.module);
    QTRY_VERIFY(dock->shownHosts().isEmpty());
    // Editors that were merely hidden, or still children awaiting deletion, would be found here.
    QVERIFY(dock->findChildren<ParForm *>().isEmpty());
    QVERIFY(dock->findChildren<QGroupBox *>().isEmpty());
    QVERIFY(!dock->findChild<QLabel *>(QStringLiteral("emptyLabel"))->isHidden());
}

void TestParamsDock::reannouncedHostsLeaveNoStaleEditors_data()
{
    QTest::addColumn<bool>("wholeList");
    QTest::newRow("configurations counted again") << true;
    QTest::newRow("global host announced again") << false;
}

// The module announces hosts again: their parameter objects are deleted and made anew.
// The dock's editors still reach the live ones (a use of a deleted one shows up in the
// sanitizer build).
void TestParamsDock::reannouncedHostsLeaveNoStaleEditors()
{
    QFETCH(bool, wholeList);
    WindowFixture f;
    QVERIFY(showsViewHost(f));
    ParametersDock *dock = f.window->parametersDock();
    const int places = f.module->parameterCount(0);
    const int gain = placeOf(f.dock()->host(0), 54);
    QSignalSpy updated(f.dock(), &UsbDock::parameterUpdated);
    // Counts the updates whose first argument is host 0. Once there is one for each place, the
    // global host's parameters have all arrived again.
    auto globalDefinitions = [&updated] {
        return std::count_if(updated.begin(), updated.end(),
                             [](const QList<QVariant> &update) { return update.at(0) == 0; });
    };

    if (wholeList) {
        // Announcing the host count starts the whole list over, which empties the dock. The values
        // are asked for again only after the global definitions are back.
        QVERIFY(f.module->queueMessage(message({0x0210, f.module->hostCount()})));
        QTRY_VERIFY(dock->shownHosts().isEmpty());
        QTRY_COMPARE(globalDefinitions(), places);
        f.dock()->reloadParams();
        QTRY_COMPARE(dock->shownHosts().size(), 2);
    } else {
        // Announces host 0 alone, with its effect and parameter count. The view host is untouched,
        // so the dock still shows two hosts and no reload is requested.
        QVERIFY(f.module->queueMessage(message({0x0211, 0, Effect::Global, places})));
        QTRY_COMPARE(globalDefinitions(), places);
        QCOMPARE(dock->shownHosts().size(), 2);
    }

    f.module->clearTrace();
    // Looked up after the announcement; the place found earlier still fits because the same
    // parameters come back in the same order.
    ParForm *editor = dock->editor(0, gain);
    editor->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox"))->setValue(-3.0);
    // -3.0 / 0.75 gives raw -4. The module's value shows that the edit was sent, and the program's
    // own parameter object shows that the editor writes to the new one.
    QTRY_COMPARE(f.module->parameterValue(0, gain), -4);
    QCOMPARE(static_cast<const ParInt *>(f.dock()->host(0)->parameter(gain))->value, -4);
}

QTEST_MAIN(TestParamsDock)
#include "tst_paramsdock.moc"
