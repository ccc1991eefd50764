// The editors' controls on the whole main window and the virtual module: what the mouse
// wheel does over them, the keyboard's way through them, and what assistive tools read.
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "editors/colorhelperdialog.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "features/features.h"
#include "params/hostentry.h"
#include "params/parcol.h"
#include "presets/presetsmanager.h"
#include "resources/resourcesmanager.h"
#include "tests/support/dockfixture.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace
{

// One notch of the wheel, down, over the middle of the widget: delivered to the deepest
// widget there as the window system delivers it, so that it goes up the parents until one
// takes it.
void wheelOver(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    QWidget *target = widget->childAt(centre);
    if (!target) {
        target = widget;
    }
    const QPoint local = target->mapFrom(widget, centre);
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event); // as QTest's own events go: sendEvent would unmark it
}

// A number control half way along its range, so that the wheel can move it either way.
void centre(QWidget *control)
{
    if (auto *slider = qobject_cast<QAbstractSlider *>(control)) {
        slider->setValue((slider->minimum() + slider->maximum()) / 2);
    } else if (auto *spinBox = qobject_cast<QSpinBox *>(control)) {
        spinBox->setValue((spinBox->minimum() + spinBox->maximum()) / 2);
    } else if (auto *doubleBox = qobject_cast<QDoubleSpinBox *>(control)) {
        doubleBox->setValue((doubleBox->minimum() + doubleBox->maximum()) / 2);
    }
}

int valueOf(const QWidget *control)
{
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(control)) {
        return slider->value();
    }
    if (const auto *spinBox = qobject_cast<const QSpinBox *>(control)) {
        return spinBox->value();
    }
    if (const auto *spinBox = qobject_cast<const QDoubleSpinBox *>(control)) {
        return qRound(spinBox->value() * 100);
    }
    return qobject_cast<const QComboBox *>(control)->currentIndex();
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wheelNeedsFocus_data();
    void wheelNeedsFocus();
    void focusMarkIsPlain();
    void accessKeys_data();
    void accessKeys();
    void accessibleNames();
    void typedNumberTakesAStep_data();
    void typedNumberTakesAStep();
};

void TestControls::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestControls::wheelNeedsFocus_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("control");
    QTest::newRow("colour slider") << "colour"
                                   << "greenSlider";
    QTest::newRow("colour spin box") << "colour"
                                     << "greenBox";
    QTest::newRow("number slider") << "gain"
                                   << "slider";
    QTest::newRow("number spin box") << "gain"
                                     << "spinBox";
    QTest::newRow("view mode") << "view mode"
                               << "comboBox";
}

// A wheel over a control without the keyboard focus scrolls the area under it and leaves
// the module alone; once the control has the focus, the wheel changes it and the module.
void TestControls::wheelNeedsFocus()
{
    QFETCH(QString, where);
    QFETCH(QString, control);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    HostViewForm *view = f.window->hostView();
    ParametersDock *dock = f.window->parametersDock();
    QWidget *editor = nullptr;
    int host = 0;
    int place = 0;
    if (where == QLatin1String("colour")) {
        host = view->hostIndex();
        place = firstColourPlace(f.dock()->host(host));
        editor = view->editors().value(place);
    } else {
        place = where == QLatin1String("gain") ? placeOf(f.dock()->host(0), 54) : 0;
        editor = dock->editor(0, place);
    }
    QVERIFY(editor);
    auto *widget = editor->findChild<QWidget *>(control);
    QVERIFY(widget);
    auto *area = qobject_cast<QScrollArea *>(where == QLatin1String("colour")
                                                 ? f.window->scrollArea()
                                                 : dock->findChild<QScrollArea *>());
    QVERIFY(area && area->isAncestorOf(widget));
    area->ensureWidgetVisible(widget);
    QScrollBar *scroll = area->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0); // once the area is laid out
    scroll->setValue(0);
    area->ensureWidgetVisible(widget);
    const int scrolled = scroll->value();
    QVERIFY2(scrolled < scroll->maximum(), "the area has room to scroll down");
    centre(widget);
    QCoreApplication::processEvents(); // the colour editor's boxes follow its sliders
    const int before = valueOf(widget);
    area->setFocus();
    f.module->clearTrace();

    wheelOver(widget);

    QCOMPARE(valueOf(widget), before);
    QVERIFY(scroll->value() > scrolled);
    QVERIFY(f.module->sentByProgram(Msg::ParameterValue).isEmpty());

    area->ensureWidgetVisible(widget);
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    const int focusedScroll = scroll->value();
    wheelOver(widget);

    QVERIFY(valueOf(widget) != before);
    QCOMPARE(scroll->value(), focusedScroll);
    QTRY_VERIFY(!f.module->sentByProgram(Msg::ParameterValue).isEmpty());
    // A click or Tab gives the focus, the wheel does not.
    QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
}

// The colour tiles tint everything around their sliders; the focus is still to be seen: a
// frame in the highlight colour round the slider that has it, and only round that one.
void TestControls::focusMarkIsPlain()
{
    ParCol parameter(ParTypeCol | 1);
    parameter.colour = 0x8010; // the red handle in the middle, clear of the frame
    QWidget window;
    auto *editor = new ParColForm(&window, 0, &parameter, QStringLiteral("Ch. A bar color"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(editor);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *slider = editor->findChild<QSlider *>(QStringLiteral("redSlider"));
    editor->findChild<QSlider *>(QStringLiteral("greenSlider"))->setFocus();
    const QImage plain = slider->grab().toImage();
    slider->setFocus();
    QVERIFY(slider->hasFocus());
    const QImage marked = slider->grab().toImage();

    // Far from what is there without the focus, and the same colour all round.
    auto distance = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    const int w = marked.width();
    const int h = marked.height();
    const QColor frame = marked.pixelColor(0, h / 2);
    // Top and bottom are looked at left of the first tick mark.
    for (const QPoint &edge :
         {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(3, 0), QPoint(3, h - 1)}) {
        QVERIFY(distance(marked.pixelColor(edge), frame) < 30);
        QVERIFY(distance(marked.pixelColor(edge), plain.pixelColor(edge)) > 150);
    }
}

namespace
{

// The access keys of a window (its buttons', its buddied labels' and its menu titles'),
// and the buttons that have none.
QStringList accessKeysOf(const QWidget *window, QStringList *without)
{
    QStringList keys;
    auto add = [&keys](const QString &text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) {
            keys << key.toString();
        }
        return !key.isEmpty();
    };
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!add(button->text())) {
            *without << button->objectName();
        }
    }
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy()) {
            add(label->text());
        }
    }
    if (const auto *main = qobject_cast<const QMainWindow *>(window)) {
        for (const QAction *menu : main->menuBar()->actions()) {
            add(menu->text());
        }
    }
    return keys;
}

} // namespace

void TestControls::accessKeys_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window :
         {"main window", "presets", "resources", "features", "colour helper"}) {
        QTest::newRow(window) << window;
    }
}

// Every button of a window has an access key, and no two things in it share one.
void TestControls::accessKeys()
{
    QFETCH(QString, window);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    uint8_t record[16] = {};
    std::unique_ptr<QWidget> dialog;
    const QWidget *shown = f.window;
    if (window == QLatin1String("presets")) {
        dialog = std::make_unique<PresetsManager>(f.dock()->module(), f.dock()->presetsWord());
    } else if (window == QLatin1String("resources")) {
        dialog = std::make_unique<ResourcesManager>(&f.dock()->resourceMemory(),
                                                    f.dock()->operationGate());
    } else if (window == QLatin1String("features")) {
        dialog = std::make_unique<Features>(record);
    } else if (window == QLatin1String("colour helper")) {
        f.window->hostView()->colorsHelper();
        shown = f.window->hostView()->findChild<ColorHelperDialog *>();
    }
    if (dialog) {
        shown = dialog.get();
    }
    QVERIFY(shown);
    QStringList without;
    QStringList keys = accessKeysOf(shown, &without);
    QVERIFY2(without.isEmpty(), qPrintable(without.join(QLatin1Char(' '))));
    QVERIFY(!keys.isEmpty());
    const int count = keys.size();
    keys.removeDuplicates();
    QCOMPARE(keys.size(), count);
}

// Screen readers name every slider and spin box of the colour editors, the dock and the
// colour helper: the parameter's label, and the channel where there is one.
void TestControls::accessibleNames()
{
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    HostViewForm *view = f.window->hostView();
    view->colorsHelper();
    auto *helper = view->findChild<ColorHelperDialog *>();
    QVERIFY(helper);
    auto nameOf = [](QWidget *widget) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    int named = 0;
    for (QWidget *root :
         {static_cast<QWidget *>(view), static_cast<QWidget *>(f.window->parametersDock()),
          static_cast<QWidget *>(helper)}) {
        for (QWidget *control : root->findChildren<QWidget *>()) {
            const bool number = (qobject_cast<QAbstractSlider *>(control) &&
                                 !qobject_cast<QScrollBar *>(control)) ||
                                qobject_cast<QAbstractSpinBox *>(control);
            if (number) {
                QVERIFY2(!nameOf(control).isEmpty(), qPrintable(control->objectName()));
                ++named;
            }
        }
    }
    QVERIFY(named > 12);

    const int colour = firstColourPlace(f.dock()->host(view->hostIndex()));
    auto *editor = qobject_cast<ParColForm *>(view->editors().value(colour));
    QVERIFY(editor);
    QCOMPARE(nameOf(editor->findChild<QSlider *>(QStringLiteral("redSlider"))),
             editor->colourTitle() + QStringLiteral(", Red"));
    QCOMPARE(nameOf(editor->findChild<QSpinBox *>(QStringLiteral("blueBox"))),
             editor->colourTitle() + QStringLiteral(", Blue"));
    ParForm *gain = f.window->parametersDock()->editor(0, placeOf(f.dock()->host(0), 54));
    QCOMPARE(nameOf(gain->findChild<QSlider *>(QStringLiteral("slider"))),
             QStringLiteral("Ch. A gain"));
    QCOMPARE(nameOf(gain->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox"))),
             QStringLiteral("Ch. A gain"));
    QCOMPARE(nameOf(helper->findChild<QSlider *>(QStringLiteral("greenSliderTo"))),
             QStringLiteral("To Color, Green"));
    // The helper's sliders show their numbers.
    helper->findChild<QSlider *>(QStringLiteral("greenSliderTo"))->setValue(17);
    QCOMPARE(helper->findChild<QSpinBox *>(QStringLiteral("greenBoxTo"))->value(), 17);
}

void TestControls::typedNumberTakesAStep_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stepUp");
    QTest::addColumn<QString>("steps");
    // "Ch. A gain" steps by 0.75 dB, the VU meter's "Ch. A attack" by 0.1 ms.
    QTest::newRow("between two steps") << true << 54 << "3.5" << 5 << "3.75 dB"
                                       << "4.50 dB"
                                       << "Steps of 0.75 dB";
    QTest::newRow("on a step") << true << 54 << "-1.5" << -2 << "-1.50 dB"
                               << "-0.75 dB"
                               << "Steps of 0.75 dB";
    QTest::newRow("more decimals than a step has") << false << 55 << "12.34" << 123 << "12.3 ms"
                                                   << "12.4 ms"
                                                   << "Steps of 0.1 ms";
}

// A typed number takes the nearest step of the parameter's scale and shows it with the
// decimals that step has; the arrow keys go one step, and the tooltip tells the step.
void TestControls::typedNumberTakesAStep()
{
    QFETCH(bool, global);
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(int, raw);
    WindowFixture f;
    QVERIFY(showReadyWindow(f));
    const int host = global ? 0 : f.dock()->activeViewHost();
    const int place = placeOf(f.dock()->host(host), id);
    ParForm *editor = f.window->parametersDock()->editor(host, place);
    QVERIFY(editor);
    auto *spinBox = editor->findChild<QDoubleSpinBox *>(QStringLiteral("spinBox"));
    QTEST(spinBox->toolTip(), "steps");
    QCOMPARE(editor->findChild<QSlider *>(QStringLiteral("slider"))->toolTip(), spinBox->toolTip());
    spinBox->setFocus();
    QVERIFY(spinBox->hasFocus());

    QTest::keyClick(spinBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spinBox, typed);
    QTest::keyClick(spinBox, Qt::Key_Return);

    QTRY_COMPARE(f.module->parameterValue(host, place), raw);
    QTEST(spinBox->text(), "shown");
    QTest::keyClick(spinBox, Qt::Key_Up);
    QTRY_COMPARE(f.module->parameterValue(host, place), raw + 1);
    QTEST(spinBox->text(), "stepUp");
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
