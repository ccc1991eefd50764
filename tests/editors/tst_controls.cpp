// The editors' controls on the whole main window and the virtual module: what the mouse
// wheel does over them, the keyboard's way through them, and what assistive tools read.
#include "app/mainwindow.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "link/usbdock.h"
#include "params/hostentry.h"
#include "tests/support/dockfixture.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>
#include <QtTest>

namespace {

constexpr uint16_t ParameterValueCode = 0x0013;

int placeOf(const HostEntry *host, int id)
{
    for (int place = 0; place < host->size(); ++place) {
        if (host->parameter(place) && host->parameter(place)->id() == id) {
            return place;
        }
    }
    return -1;
}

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
    } else if (auto *spinBox = qobject_cast<QDoubleSpinBox *>(control)) {
        spinBox->setValue((spinBox->minimum() + spinBox->maximum()) / 2);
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

// The window shown, ready, with the dock on the module's view host.
bool showReadyWindow(WindowFixture &f)
{
    f.window->resize(1000, 700);
    f.window->show();
    if (!QTest::qWaitForWindowActive(f.window) || !f.waitReady()) {
        return false;
    }
    const QVector<int> expected{0, f.module->viewMode() + 1};
    return QTest::qWaitFor(
        [&] {
            return f.window->hostView() &&
                   f.window->parametersDock()->shownHosts() == expected;
        },
        5000);
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wheelNeedsFocus_data();
    void wheelNeedsFocus();
};

void TestControls::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestControls::wheelNeedsFocus_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("control");
    QTest::newRow("colour slider") << "colour" << "greenSlider";
    QTest::newRow("colour spin box") << "colour" << "greenBox";
    QTest::newRow("number slider") << "gain" << "slider";
    QTest::newRow("number spin box") << "gain" << "spinBox";
    QTest::newRow("view mode") << "view mode" << "comboBox";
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
    QVERIFY(f.module->sentByProgram(ParameterValueCode).isEmpty());

    area->ensureWidgetVisible(widget);
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    const int focusedScroll = scroll->value();
    wheelOver(widget);

    QVERIFY(valueOf(widget) != before);
    QCOMPARE(scroll->value(), focusedScroll);
    QTRY_VERIFY(!f.module->sentByProgram(ParameterValueCode).isEmpty());
    // A click or Tab gives the focus, the wheel does not.
    QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
