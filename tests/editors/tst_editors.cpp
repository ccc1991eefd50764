/*
 * Checks the colour editors at three levels: a single ParColForm on its own ParCol, a HostViewForm
 * with its ColorHelperDialog over a host built by hand, and the main window talking to the virtual
 * module. Edits must travel outwards from slider to stored colour word, to one report and to one
 * message, while colours that come in move the sliders and stop there. Child widgets are found by
 * object name, so renaming one in a form breaks the tests here. Spin boxes and tints follow their
 * sliders a turn of the event loop later, which is why events are processed before those are read.
 */
#include "app/mainwindow.h"
#include "app/usbdock.h"
#include "editors/colorhelperdialog.h"
#include "editors/hostviewform.h"
#include "editors/parametersdock.h"
#include "editors/parcolform.h"
#include "editors/parswatchform.h"
#include "params/effectcatalogue.h"
#include "params/hostentry.h"
#include "params/parcol.h"
#include "tests/support/dockfixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <initializer_list>

namespace
{

// A host built by hand, as the module's definitions would build it.
class HostFixture
{
public:
    explicit HostFixture(int places, int effect = Effect::VuMeter)
    {
        host.resetParameters(effect, places);
    }

    // Writes the values as 16-bit words, low byte first, and lets the host parse them as a
    // definition. Negative values go in as two's complement: -5 becomes FB FF.
    void define(int index, int word, std::initializer_list<int> values)
    {
        QByteArray payload;
        for (int value : values) {
            payload.append(char(value & 0xFF));
            payload.append(char((value >> 8) & 0xFF));
        }
        // The cursor is given a pointer into payload, so the buffer has to stay alive and
        // unchanged until defineParameter returns.
        ByteCursor cursor(reinterpret_cast<uint8_t *>(payload.data()), 0);
        host.defineParameter(index, word, cursor);
    }
    void colour(int index, int word, uint16_t value) { define(index, word, {value}); }
    // Null when the place is empty or holds another kind of parameter. The tests dereference the
    // result directly, so they ask only for places they defined as colours.
    ParCol *colourAt(int index) const { return dynamic_cast<ParCol *>(host.parameter(index)); }

    HostEntry host;
};

// Slider positions, not the fields of the colour word: red and blue have 5 bits there and are
// shown doubled, green has 6 and is shown as it is. 0x1234 holds 2, 17 and 20, which reads (4, 17,
// 40) here.
struct Sliders {
    int red;
    int green;
    int blue;
    bool operator==(const Sliders &other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

Sliders slidersOf(const QWidget *editor)
{
    return {editor->findChild<QSlider *>("redSlider")->value(),
            editor->findChild<QSlider *>("greenSlider")->value(),
            editor->findChild<QSlider *>("blueSlider")->value()};
}

// The tint follows on the next event-loop turn.
QString tintOf(const QWidget *editor)
{
    QCoreApplication::processEvents();
    return editor->findChild<QGroupBox *>("groupBox")->styleSheet();
}

// Lets QCOMPARE print slider triples.
char *toString(const Sliders &sliders)
{
    // QTest::toString allocates the text and QCOMPARE frees it, so a pointer to a local string
    // must not be returned here. QCOMPARE finds this overload through the namespace Sliders is
    // declared in.
    return QTest::toString(
        QStringLiteral("(%1, %2, %3)").arg(sliders.red).arg(sliders.green).arg(sliders.blue));
}

} // namespace

// Needed for Sliders to be a column type in addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Sliders)

class TestEditors : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order they are declared, and runs a test once for each
    // row that the slot of the same name with _data added.
    void colourForm();
    void showColourIsSilent();
    void applyColourReportsOnce();
    void showSameColourIsSilent();
    void redSliderDropsLowBit();
    void typingIntoSpinBox();

    void editorsInPlaceOrder();
    void noColourParameters_data();
    void noColourParameters();
    void editorChangeReachesView();
    void updateIgnored_data();
    void updateIgnored();
    void incomingChangeIsNotSentBack();
    void reportedColoursStayWithTheModule_data();
    void reportedColoursStayWithTheModule();
    void lateDefinitionGetsItsEditor();
    void tintOncePerTurn();
    void textStaysReadableOnTheTint_data();
    void textStaysReadableOnTheTint();

    void tilesFitTheWindow_data();
    void tilesFitTheWindow();

    void helperGradient_data();
    void helperGradient();
    void helperWithoutSelection();
    void helperTint();
    void helperWithoutColours();
    void helperReachesTheModule();
};

void TestEditors::colourForm()
{
    ParCol parameter(ParTypeCol | 1);
    ParColForm editor(nullptr, 4, &parameter, "Ch. A bar color");

    QCOMPARE(editor.objectName(), QString("ParColForm"));
    QCOMPARE(editor.colourTitle(), QString("Ch. A bar color"));
    QCOMPARE(editor.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    for (const char *channel : {"red", "green", "blue"}) {
        auto *slider = editor.findChild<QSlider *>(QString(channel) + "Slider");
        auto *box = editor.findChild<QSpinBox *>(QString(channel) + "Box");
        QVERIFY(slider && box);
        // Green keeps 6 bits on the module, red and blue 5: they move in steps of 2.
        const bool sixBits = QLatin1String(channel) == QLatin1String("green");
        QCOMPARE(slider->maximum(), sixBits ? 63 : 62);
        QCOMPARE(box->maximum(), sixBits ? 63 : 62);
        QCOMPARE(slider->singleStep(), sixBits ? 1 : 2);
        QCOMPARE(box->singleStep(), sixBits ? 1 : 2);
        // For red this gives "Red of Ch. A bar color: 0 to 62, in steps of 2": the channel's name
        // with its first letter raised, then the same limits as checked above.
        const QString tip =
            QString("%1 of Ch. A bar color: 0 to %2, in steps of %3")
                .arg(QString(channel).replace(0, 1, QString(channel).at(0).toUpper()))
                .arg(sixBits ? 63 : 62)
                .arg(sixBits ? 1 : 2);
        QCOMPARE(slider->toolTip(), tip);
        QCOMPARE(box->toolTip(), tip);
        QCOMPARE(slider->tickPosition(), QSlider::TicksBothSides);
        // Compared by its beginning alone, so the rules that follow the background can change
        // without touching this test.
        QVERIFY(slider->styleSheet().startsWith("QSlider { background: rgb(255, 255, 255);"));
        QCOMPARE(box->styleSheet(), QString("background: rgb(255, 255, 255)"));
    }
}

// A colour shown is the module's or the parameter's own: the sliders move, nothing is
// stored and nothing is reported.
void TestEditors::showColourIsSilent()
{
    ParCol parameter(ParTypeCol | 1);
    ParColForm editor(nullptr, 4, &parameter, "Ch. A bar color");
    parameter.colour = 0x1234; // not shown; a store would overwrite it
    QSignalSpy spy(&editor, &ParForm::valueChanged);

    editor.showColour(0xFFFF);

    QCOMPARE(slidersOf(&editor), (Sliders{62, 63, 62}));
    // The tint is four times the slider position, so 62 gives 248 and 63 gives 252: full white is
    // tinted a little short of 255.
    QCOMPARE(tintOf(&editor), QString("background: rgb(248, 252, 248)"));
    QCOMPARE(editor.colour(), uint16_t(0xFFFF));
    QCOMPARE(parameter.colour, uint16_t(0x1234));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(editor.findChild<QSpinBox *>("redBox")->value(), 62);
}

// The colour helper's colour is stored and reported once, with all three channels set.
void TestEditors::applyColourReportsOnce()
{
    ParCol parameter(ParTypeCol | 1);
    ParColForm editor(nullptr, 4, &parameter, "Ch. A bar color");
    QVector<uint16_t> stores;
    // Keeps what the parameter holds at the moment of each report. Reporting channel by channel
    // would leave extra entries with half-set colours, where one entry of 0xFFFF is expected.
    connect(&editor, &ParForm::valueChanged, this, [&] { stores << parameter.colour; });

    editor.applyColour(0xFFFF);
    editor.applyColour(0xFFFF); // no change: nothing to report

    QCOMPARE(slidersOf(&editor), (Sliders{62, 63, 62}));
    QCOMPARE(stores, (QVector<uint16_t>{0xFFFF}));
}

// After showing black the parameter still holds 0x1234: showing a colour does not bring the
// parameter into line with the sliders, so the two may differ until an edit or a refresh.
void TestEditors::showSameColourIsSilent()
{
    ParCol parameter(ParTypeCol | 1);
    ParColForm editor(nullptr, 0, &parameter, "Color");
    parameter.colour = 0x1234; // not shown; a store would overwrite it
    QSignalSpy spy(&editor, &ParForm::valueChanged);

    editor.showColour(0x0000);

    QCOMPARE(spy.count(), 0);
    QCOMPARE(parameter.colour, uint16_t(0x1234));
    QCOMPARE(slidersOf(&editor), (Sliders{0, 0, 0}));
}

// Odd positions of the red slider have no colour of their own. 61 is halved to 30, stored as 30 <<
// 11, and the slider goes back to 60. Green starts full to show that an edit of red leaves the
// other bits of the word alone.
void TestEditors::redSliderDropsLowBit()
{
    ParCol parameter(ParTypeCol | 1);
    parameter.colour = 0x07E0; // green 63
    ParColForm editor(nullptr, 2, &parameter, "Color");
    QSignalSpy spy(&editor, &ParForm::valueChanged);
    auto *red = editor.findChild<QSlider *>("redSlider");

    // A drag between two of the module's steps lands on the lower one, and is one edit.
    red->setValue(61);

    // The slider moves twice, to 61 and back to 60, but the correction must not count as a second
    // edit.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(parameter.colour, uint16_t((30 << 11) | 0x07E0));
    QCOMPARE(red->value(), 60);
    QCoreApplication::processEvents(); // the boxes follow on the next turn
    QCOMPARE(editor.findChild<QSpinBox *>("redBox")->value(), 60);
    QCOMPARE(tintOf(&editor), QString("background: rgb(240, 252, 0)"));

    // So does a number typed between two steps.
    auto *box = editor.findChild<QSpinBox *>("redBox");
    // 45 is halved to 22, so the slider stands at 44 at once. The box itself still has to be
    // corrected on the next turn, so it is read after processing events.
    box->setValue(45);
    QCOMPARE(red->value(), 44);
    QCOMPARE(parameter.colour, uint16_t((22 << 11) | 0x07E0));
    QCoreApplication::processEvents();
    QCOMPARE(box->value(), 44);
    QCOMPARE(spy.count(), 2);

    // 60 is a whole step, 30 in the word, and differs from the 44 before it, so this is the third
    // edit. Refreshing from the parameter afterwards must find everything already in place.
    red->setValue(60);
    editor.refreshValue();

    QCOMPARE(red->value(), 60);
    QCoreApplication::processEvents();
    QCOMPARE(editor.findChild<QSpinBox *>("redBox")->value(), 60);
    QCOMPARE(tintOf(&editor), QString("background: rgb(240, 252, 0)"));
    QCOMPARE(parameter.colour, uint16_t((30 << 11) | 0x07E0));
    QCOMPARE(spy.count(), 3); // the refresh only shows
}

// A committed spin box value moves its slider, which stores and reports once.
void TestEditors::typingIntoSpinBox()
{
    ParCol parameter(ParTypeCol | 1);
    // Red and blue full, green empty: the green bits can then simply be added with an OR, 0xF81F |
    // 0x0500 = 0xFD1F, and a change to the other two channels would show.
    parameter.colour = 0xF81F;
    ParColForm editor(nullptr, 3, &parameter, "Color");
    QSignalSpy spy(&editor, &ParForm::valueChanged);

    editor.findChild<QSpinBox *>("greenBox")->setValue(40);

    QCOMPARE(editor.findChild<QSlider *>("greenSlider")->value(), 40);
    QCOMPARE(parameter.colour, uint16_t(0xF81F | (40 << 5)));
    QCOMPARE(editor.colour(), parameter.colour);
    QCOMPARE(spy.count(), 1);
    // The report carries the editor's index, the second constructor argument, and not the colour;
    // a receiver reads the colour from the parameter.
    QCOMPARE(spy.at(0).at(0).toInt(), 3);
}

void TestEditors::editorsInPlaceOrder()
{
    // Places 0 and 8 are left undefined and the others mix several kinds, so the view has to skip
    // both empty places and parameters that are not colours.
    HostFixture fixture(9);
    fixture.define(1, 0x1026, {-96, 0, -5});
    fixture.define(2, 0x2035, {0x0103});
    fixture.colour(3, 0x3001, 0xF800);
    fixture.define(4, 0x6001, {0}); // names no class: stays empty
    fixture.define(5, 0x4051, {0, 1, 2, 3, 4});
    fixture.define(6, 0x5030, {0, 100, 5});
    fixture.colour(7, 0x3011, 0x001F);

    HostViewForm view(nullptr, 2, &fixture.host);

    QCOMPARE(view.objectName(), QString("HostViewForm"));
    // The list has an entry for every place of the host, null where there is no colour editor, so
    // a place number can be used directly as its index.
    QCOMPARE(view.editors().size(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(view.editors().at(i) != nullptr, i == 3 || i == 7);
    }
    auto *layout = view.findChild<QVBoxLayout *>("layout");
    QVERIFY(layout);
    // The first item is the row of controls, the second the tiles. Only existing editors become
    // tiles, so place 7 is tile 1.
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0)->layout()->objectName(), QString("horizontalLayout"));
    QLayout *tiles = layout->itemAt(1)->layout();
    QCOMPARE(tiles->objectName(), QString("tiles"));
    QCOMPARE(tiles->count(), 2);
    QCOMPARE(tiles->itemAt(0)->widget(), view.editors().at(3));
    QCOMPARE(tiles->itemAt(1)->widget(), view.editors().at(7));

    auto *first = static_cast<ParColForm *>(view.editors().at(3));
    auto *second = static_cast<ParColForm *>(view.editors().at(7));
    QCOMPARE(first->parentWidget(), &view);
    QCOMPARE(first->index, 3);
    QCOMPARE(first->colourTitle(), QString("Ch. A bar color"));
    QCOMPARE(slidersOf(first), (Sliders{62, 0, 0}));
    QCOMPARE(second->index, 7);
    QCOMPARE(second->colourTitle(), QString("Ch. B bar color"));
    QCOMPARE(slidersOf(second), (Sliders{0, 0, 62}));
    // The view is not shown in this test, so isVisible() would be false whatever the button's
    // state; isHidden() tells whether the button itself was hidden.
    QVERIFY(!view.findChild<QPushButton *>("colorButton")->isHidden());
}

// Two ways to have no colours: places that hold other kinds, and a host with an empty parameter
// list.
void TestEditors::noColourParameters_data()
{
    QTest::addColumn<int>("places");
    QTest::newRow("other kinds only") << 3;
    QTest::newRow("no places") << 0;
}

void TestEditors::noColourParameters()
{
    QFETCH(int, places);
    HostFixture fixture(places);
    for (int i = 0; i < places; ++i) {
        fixture.define(i, 0x1026 + i, {0, 10, 5});
    }

    HostViewForm view(nullptr, 1, &fixture.host);

    // One null for each place, so with no places the list must be empty. The helper button is then
    // hidden, as there is nothing it could work on.
    QCOMPARE(view.editors(), QVector<ParForm *>(places, nullptr));
    QCOMPARE(view.findChild<QLayout *>("tiles")->count(), 0);
    QVERIFY(view.findChildren<ParForm *>().isEmpty());
    auto *button = view.findChild<QPushButton *>("colorButton");
    QCOMPARE(button->text(), QString("&Color Helper"));
    QVERIFY(button->isHidden());
}

void TestEditors::editorChangeReachesView()
{
    HostFixture fixture(6);
    fixture.colour(5, 0x3001, 0x0000);
    HostViewForm view(nullptr, 2, &fixture.host);
    QSignalSpy spy(&view, &HostViewForm::parameterChanged);

    view.editors().at(5)->findChild<QSlider *>("greenSlider")->setValue(17);

    QCOMPARE(spy.count(), 1);
    // The view adds its own host index to the place the editor reported, giving (2, 5). The new
    // colour is already in the parameter when the test looks: 17 << 5.
    QCOMPARE(spy.at(0), (QList<QVariant>{2, 5}));
    QCOMPARE(fixture.colourAt(5)->colour, uint16_t(17 << 5));
}

// The host under test is number 2 with places 0 to 5: 5 is a colour, 4 another kind, 0 undefined.
// Place 6 is the first past the end, and "other host" names a good place on the wrong host.
void TestEditors::updateIgnored_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("par");

    QTest::newRow("other host") << 3 << 5;
    QTest::newRow("place without editor") << 2 << 4;
    QTest::newRow("empty place") << 2 << 0;
    QTest::newRow("beyond the list") << 2 << 6;
    QTest::newRow("negative") << 2 << -1;
}

void TestEditors::updateIgnored()
{
    QFETCH(int, host);
    QFETCH(int, par);

    HostFixture fixture(6);
    fixture.define(4, 0x1026, {0, 10, 5});
    fixture.colour(5, 0x3001, 0x0000);
    HostViewForm view(nullptr, 2, &fixture.host);
    QSignalSpy spy(&view, &HostViewForm::parameterChanged);
    // Changed behind the view's back, so an update wrongly applied to place 5 would move its
    // sliders from zero to full.
    fixture.colourAt(5)->colour = 0xFFFF;

    view.parameterUpdate(host, par);

    QCOMPARE(spy.count(), 0);
    QCOMPARE(slidersOf(view.editors().at(5)), (Sliders{0, 0, 0}));
    QCOMPARE(fixture.colourAt(5)->colour, uint16_t(0xFFFF));
}

// A value the module reports moves the sliders and goes nowhere else.
void TestEditors::incomingChangeIsNotSentBack()
{
    HostFixture fixture(6);
    fixture.colour(5, 0x3001, 0x07E0);
    HostViewForm view(nullptr, 2, &fixture.host);
    ParCol *parameter = fixture.colourAt(5);
    QSignalSpy spy(&view, &HostViewForm::parameterChanged);

    parameter->colour = 0xFFFF; // red and blue change, green stays
    // Moving the sliders one after another must not store anything on the way: a store after the
    // first would overwrite the word with a mix of new and old channels. The parameter still being
    // 0xFFFF rules that out.
    view.parameterUpdate(2, 5);

    QCOMPARE(spy.count(), 0);
    QCOMPARE(parameter->colour, uint16_t(0xFFFF));
    QCOMPARE(slidersOf(view.editors().at(5)), (Sliders{62, 63, 62}));
}

namespace
{

// Four 16-bit words, low byte first: 0x0013, host, place, value. Host 1, place 5 and 0x1234 give
// 13 00 01 00 05 00 34 12. The same layout serves for reports queued by the module and for
// comparing what the program sends.
QByteArray valueMessage(int host, int place, uint16_t value)
{
    QByteArray bytes;
    for (int word : {0x0013, host, place, int(value)}) {
        bytes.append(char(word & 0xFF));
        bytes.append(char((word >> 8) & 0xFF));
    }
    return bytes;
}

} // namespace

void TestEditors::reportedColoursStayWithTheModule_data()
{
    QTest::addColumn<int>("reports");
    QTest::newRow("one value") << 1;
    QTest::newRow("a burst") << 400;
}

// The module's colours, one or a burst of them, move the colour editor and the dock's
// swatch, and not one goes back to the module.
void TestEditors::reportedColoursStayWithTheModule()
{
    QFETCH(int, reports);
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    HostViewForm *view = f.window->hostView();
    const int host = view->hostIndex();
    const int place = firstColourPlace(f.dock()->host(host));
    auto *editor = qobject_cast<ParColForm *>(view->editors().value(place));
    QVERIFY(editor);
    QSignalSpy applied(f.dock(), &UsbDock::parameterChanged);
    // Drops what was exchanged while starting up, so that the trace checked at the end covers the
    // reports alone.
    f.module->clearTrace();

    // Queues all but the last report, so nothing at all when there is one. Full white and black
    // alternate, which makes every report in the burst a real change of all three channels.
    for (int i = 1; i < reports; ++i) {
        QVERIFY(f.module->queueMessage(valueMessage(host, place, (i & 1) ? 0xFFFF : 0x0000)));
    }
    // Differs from both colours of the burst, so finding it in the editor shows that the last
    // report was the last one applied.
    QVERIFY(f.module->queueMessage(valueMessage(host, place, 0x1234)));

    // Waiting for the full count comes first: the editor and the swatch are then read once,
    // without retrying, and would show a colour from the middle of the burst if read earlier.
    QTRY_COMPARE(applied.count(), reports);
    QCOMPARE(editor->colour(), uint16_t(0x1234));
    QCOMPARE(slidersOf(editor), (Sliders{4, 17, 40}));
    auto *swatch = qobject_cast<ParSwatchForm *>(f.window->parametersDock()->editor(host, place));
    QVERIFY(swatch);
    QCOMPARE(swatch->colour(), uint16_t(0x1234));
    // An echo started by these late updates would be sent only now, so the trace has to be checked
    // after this turn.
    QCoreApplication::processEvents(); // the spin boxes and the tint follow
    QVERIFY(f.module->sentByProgram(0x0013).isEmpty());
}

// A colour whose definition arrives after the view was built still gets its editor, in
// parameter order.
void TestEditors::lateDefinitionGetsItsEditor()
{
    HostFixture fixture(9);
    fixture.colour(3, 0x3001, 0xF800);
    fixture.colour(7, 0x3011, 0x001F);
    HostViewForm view(nullptr, 2, &fixture.host);
    QVERIFY(!view.editors().at(5));

    fixture.colour(5, 0x3002, 0x07E0);
    // For a place of another kind this call does nothing; now that the place holds a colour it
    // makes the missing editor. Its tile has to go between the two existing ones, not at the end.
    view.parameterUpdate(2, 5);
    QVERIFY(view.editors().at(5));
    auto *tiles = view.findChild<QLayout *>("tiles");
    QCOMPARE(tiles->count(), 3);
    QCOMPARE(tiles->itemAt(0)->widget(), view.editors().at(3));
    QCOMPARE(tiles->itemAt(1)->widget(), view.editors().at(5));
    QCOMPARE(tiles->itemAt(2)->widget(), view.editors().at(7));
    QCOMPARE(slidersOf(view.editors().at(5)), (Sliders{0, 63, 0}));
}

// Counts the style changes of a widget.
class StyleChanges : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange) {
            ++count;
        }
        // The filter just watches: returning true would keep the event from reaching the group
        // box.
        return false;
    }
};

// Showing a colour that moves all three sliders re-styles the editor once, not per channel.
void TestEditors::tintOncePerTurn()
{
    ParCol parameter(ParTypeCol | 1);
    ParColForm editor(nullptr, 4, &parameter, "Ch. A bar color");
    // Lets anything still pending from construction run before the counting starts, so that it is
    // not taken for a change made by showColour.
    QCoreApplication::processEvents();
    StyleChanges changes;
    editor.findChild<QGroupBox *>("groupBox")->installEventFilter(&changes);
    editor.showColour(0xFFFF);
    QCOMPARE(tintOf(&editor), QString("background: rgb(248, 252, 248)"));
    QCOMPARE(changes.count, 1);
}

// The tints are the sliders times four: 0x8410 holds 16, 32 and 16, shown as 32 each and tinted
// 128. Navy still takes white text and this grey already takes black, so the point where the text
// switches lies between them.
void TestEditors::textStaysReadableOnTheTint_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tint");
    QTest::newRow("black") << 0x0000 << "#ffffff"
                           << "background: rgb(0, 0, 0)";
    QTest::newRow("navy") << 0x0010 << "#ffffff"
                          << "background: rgb(0, 0, 128)";
    QTest::newRow("white") << 0xFFFF << "#000000"
                           << "background: rgb(248, 252, 248)";
    QTest::newRow("mid grey") << 0x8410 << "#000000"
                              << "background: rgb(128, 128, 128)";
}

// Light text on dark colours, dark on light; the group box keeps the tint alone.
void TestEditors::textStaysReadableOnTheTint()
{
    QFETCH(int, colour);
    QFETCH(QString, text);
    QFETCH(QString, tint);
    ParCol parameter(ParTypeCol | 1);
    parameter.colour = uint16_t(colour);
    ParColForm editor(nullptr, 4, &parameter, "Background color");
    QCOMPARE(tintOf(&editor), tint);
    auto *group = editor.findChild<QGroupBox *>("groupBox");
    // The title's colour is looked for in the palette because the group box's style sheet must
    // equal the tint exactly. The labels carry their text colour in sheets of their own.
    QCOMPARE(group->palette().color(QPalette::WindowText).name(), text);
    for (const char *name : {"label", "label_2", "label_3"}) {
        QCOMPARE(editor.findChild<QLabel *>(name)->styleSheet(), "color: " + text);
    }
}

void TestEditors::tilesFitTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1600 x 900") << QSize(1600, 900);
}

// Whatever the window's size, every colour tile shows its value boxes whole, without
// scrolling sideways, and the tiles fill as many columns as fit, in parameter order.
void TestEditors::tilesFitTheWindow()
{
    QFETCH(QSize, size);
    WindowFixture f;
    f.window->resize(size);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    HostViewForm *view = f.window->hostView();
    QWidget *viewport = f.window->scrollArea()->viewport();
    QVector<ParForm *> tiles;
    for (ParForm *editor : view->editors()) {
        if (editor) {
            tiles << editor;
        }
    }
    // With fewer tiles the check of the columns further down would say little.
    QVERIFY(tiles.size() >= 4);
    QTRY_VERIFY(tiles.first()->isVisible());
    QCoreApplication::processEvents();

    for (ParForm *tile : qAsConst(tiles)) {
        for (QSpinBox *box : tile->findChildren<QSpinBox *>()) {
            // In the viewport's coordinates. QRect::right() is the last column of pixels inside
            // the rectangle, so a box that just fits ends at width() - 1 and the comparison is a
            // strict one.
            const QRect shown(box->mapTo(viewport, QPoint(0, 0)), box->size());
            QVERIFY2(shown.left() >= 0 && shown.right() < viewport->width(),
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4")
                                    .arg(box->objectName())
                                    .arg(shown.left())
                                    .arg(shown.right())
                                    .arg(viewport->width())));
        }
    }
    // Row by row: a tile is right of the one before, or starts a row below it.
    int columns = 1;
    for (int i = 1; i < tiles.size(); ++i) {
        const QRect before = tiles.at(i - 1)->geometry();
        const QRect tile = tiles.at(i)->geometry();
        if (tile.top() == before.top()) {
            QVERIFY(tile.left() > before.right());
            // Counts the first row alone. There, tile i follows exactly i tiles, so i equals the
            // columns found so far; after the first break i runs ahead and later rows cannot raise
            // the count. With three columns, tiles 1 and 2 raise it to 3, and tile 4 no longer
            // matches.
            if (i == columns) {
                ++columns;
            }
        } else {
            QVERIFY(tile.top() > before.bottom());
        }
    }
    // As many columns as tiles of their preferred width fit, margins and gaps aside.
    int tileWidth = 0;
    for (const ParForm *tile : qAsConst(tiles)) {
        tileWidth = std::max(tileWidth, tile->sizeHint().width());
    }
    // A lower limit, allowing 12 pixels a tile for the gaps: a viewport 800 wide with tiles of 250
    // must show at least 800 / 262 = 3 columns, or all tiles in one row if there are fewer. The
    // explicit int is needed where size() returns a wider type, as in Qt 6.
    QVERIFY2(columns >= std::min<int>(tiles.size(), viewport->width() / (tileWidth + 12)),
             qPrintable(QStringLiteral("%1 columns of %2 in %3")
                            .arg(columns)
                            .arg(tileWidth)
                            .arg(viewport->width())));
}

namespace
{

// A host view of four colours at places 1 to 4 and the helper opened on it.
class HelperFixture
{
public:
    HelperFixture()
        : host(6)
    {
        // Places 0 and 5 stay empty, so a row in the helper's list is not the same number as its
        // place. The tests therefore read the place from the item's Qt::UserRole data.
        for (int place = 1; place <= 4; ++place) {
            host.colour(place, 0x3000 + place, 0x0000);
        }
        view = std::make_unique<HostViewForm>(nullptr, 1, &host.host);
        helper = new ColorHelperDialog(view.get(), &view->editors());
        list = helper->findChild<QListWidget *>("parList");
    }
    // The end is "From" or "To", the suffix that tells the helper's two sets of sliders apart.
    void setColour(const char *end, Sliders colour) const
    {
        helper->findChild<QSlider *>(QStringLiteral("redSlider%1").arg(end))->setValue(colour.red);
        helper->findChild<QSlider *>(QStringLiteral("greenSlider%1").arg(end))
            ->setValue(colour.green);
        helper->findChild<QSlider *>(QStringLiteral("blueSlider%1").arg(end))
            ->setValue(colour.blue);
    }
    void apply() const { helper->findChild<QPushButton *>("applyButton")->click(); }

    // The order matters: members are destroyed from the last to the first, so the view goes before
    // the host whose parameters its editors point to. The dialog is a child of the view and is
    // deleted with it, and the list goes with the dialog.
    HostFixture host;
    std::unique_ptr<HostViewForm> view;
    ColorHelperDialog *helper = nullptr;
    QListWidget *list = nullptr;
};

} // namespace

// The k-th of n picked gets From + (To - From) * k / n in integers. Dividing by n and not n - 1
// means To itself is not reached: 63 * 3 / 4 = 47. Falling, -63 / 4 is cut to -15, which gives 48
// and not 47. A single pick has k = 0 and so gets From.
void TestEditors::helperGradient_data()
{
    QTest::addColumn<Sliders>("from");
    QTest::addColumn<Sliders>("to");
    QTest::addColumn<int>("picked");
    QTest::addColumn<QVector<int>>("channels"); // of the k-th picked parameter
    QTest::newRow("rising, short of To")
        << Sliders{0, 0, 0} << Sliders{63, 63, 63} << 4 << QVector<int>{0, 15, 31, 47};
    QTest::newRow("falling, truncated towards zero")
        << Sliders{63, 63, 63} << Sliders{0, 0, 0} << 4 << QVector<int>{63, 48, 32, 16};
    QTest::newRow("one picked gets From")
        << Sliders{40, 40, 40} << Sliders{0, 63, 10} << 1 << QVector<int>{40};
}

// Green keeps its 6-bit value; red and blue lose their lowest bit in the colour word.
void TestEditors::helperGradient()
{
    QFETCH(Sliders, from);
    QFETCH(Sliders, to);
    QFETCH(int, picked);
    QFETCH(QVector<int>, channels);
    HelperFixture f;
    QCOMPARE(f.list->count(), 4);
    f.setColour("From", from);
    f.setColour("To", to);
    // Picked last to first: the order of picking is the order of the gradient.
    for (int k = 0; k < picked; ++k) {
        f.list->item(3 - k)->setSelected(true);
    }

    f.apply();

    for (int k = 0; k < 4; ++k) {
        const int place = f.list->item(3 - k)->data(Qt::UserRole).toInt();
        const int c = k < picked ? channels.at(k) : 0; // the others stay as they were
        // An editor's red and blue sliders show even positions, so a computed 15 reads as 14 there
        // while green keeps 15.
        QCOMPARE(slidersOf(f.view->editors().at(place)), (Sliders{c & ~1, c, c & ~1}));
    }
    // The swatches showed, in order, the colours the picked parameters got.
    const QLabel *label = f.helper->findChild<QLabel *>("gradientLabel");
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5.15 has the old pixmap() that returns a pointer beside one that returns a value, and
    // this tag picks the latter; Qt 6 returns a value without it.
    const QPixmap swatches = label->pixmap(Qt::ReturnByValue);
#else
    const QPixmap swatches = label->pixmap();
#endif
    // The picture is divided evenly among the picked parameters, so its width has to be a multiple
    // of their number for the sampling below to hit the right swatch.
    QCOMPARE(swatches.width() % picked, 0);
    const int width = swatches.width() / picked;
    const QImage image = swatches.toImage();
    for (int k = 0; k < picked; ++k) {
        const int place = f.list->item(3 - k)->data(Qt::UserRole).toInt();
        const uint16_t word = f.host.colourAt(place)->colour;
        const int red = word >> 11, green = (word >> 5) & 0x3F, blue = word & 0x1F;
        // Widens the fields to 8 bits by repeating their top bits at the bottom, so 31 becomes 255
        // and a red of 7 becomes 56 | 1 = 57. The swatches thus reach full white, unlike the
        // editors' tint.
        const QColor expected((red << 3) | (red >> 2), (green << 2) | (green >> 4),
                              (blue << 3) | (blue >> 2));
        QCOMPARE(image.pixelColor(k * width + width / 2, swatches.height() / 2), expected);
    }
}

void TestEditors::helperWithoutSelection()
{
    HelperFixture f;
    // Not black, so that applying it by mistake would change the parameters, which are all 0.
    f.setColour("From", {20, 30, 40});
    QSignalSpy changes(f.view.get(), &HostViewForm::parameterChanged);
    auto *applyButton = f.helper->findChild<QPushButton *>("applyButton");
    QVERIFY(!applyButton->isEnabled());
    f.list->item(1)->setSelected(true);
    QVERIFY(applyButton->isEnabled());
    f.list->item(1)->setSelected(false);
    QVERIFY(!applyButton->isEnabled());

    // QPushButton::click() does nothing on a disabled button, so this checks the path a user has:
    // no selection, no change.
    f.apply();

    QCOMPARE(changes.count(), 0);
    QCOMPARE(f.host.colourAt(1)->colour, uint16_t(0));
}

void TestEditors::helperTint()
{
    HelperFixture f;
    // A group has no tint until one of its own sliders moves. Green 10 then gives 40, and the
    // other group stays without a style sheet.
    QVERIFY(f.helper->findChild<QGroupBox *>("toGroup")->styleSheet().isEmpty());

    f.helper->findChild<QSlider *>("greenSliderTo")->setValue(10);

    QCOMPARE(f.helper->findChild<QGroupBox *>("toGroup")->styleSheet(),
             QString("background: rgb(0, 40, 0)"));
    QVERIFY(f.helper->findChild<QGroupBox *>("fromGroup")->styleSheet().isEmpty());
}

void TestEditors::helperWithoutColours()
{
    // One place of another kind and two undefined ones: the helper is given a list of three nulls
    // and has to skip them all.
    HostFixture fixture(3);
    fixture.define(0, 0x1001, {0, 10, 5});
    HostViewForm view(nullptr, 1, &fixture.host);
    ColorHelperDialog helper(&view, &view.editors());

    QCOMPARE(helper.findChild<QListWidget *>("parList")->count(), 0);
}

// The helper opens from the host view's button; what it applies reaches the module.
void TestEditors::helperReachesTheModule()
{
    WindowFixture f;
    QVERIFY(f.waitReady());
    QTRY_VERIFY(f.window->hostView());
    HostViewForm *view = f.window->hostView();
    view->findChild<QPushButton *>("colorButton")->click();
    auto *helper = view->findChild<ColorHelperDialog *>();
    QVERIFY(helper && helper->isVisible());
    auto *list = helper->findChild<QListWidget *>("parList");
    QVERIFY(list->count() >= 2);
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    helper->findChild<QSlider *>("greenSliderFrom")->setValue(8);
    helper->findChild<QSlider *>("redSliderTo")->setValue(62);
    f.module->clearTrace();

    helper->findChild<QPushButton *>("applyButton")->click();

    for (int row = 0; row < 2; ++row) {
        const int place = list->item(row)->data(Qt::UserRole).toInt();
        // With two picked, the second lies half way: red 62 / 2 = 31, which loses its low bit to
        // become 15 in the word, and green 8 - 4 = 4. Together that is 0x7880.
        const uint16_t colour = row == 0 ? 8 << 5 : (31 / 2) << 11 | 4 << 5;
        QCOMPARE(static_cast<ParColForm *>(view->editors().at(place))->colour(), colour);
        QTRY_COMPARE(f.module->parameterValue(view->hostIndex(), place), int(colour));
    }
    // One message a parameter, with the colour the helper computed for it.
    const QVector<QByteArray> sent = f.module->sentByProgram(0x0013);
    // Read after both values have arrived, so the trace is complete. Sending after each channel
    // would leave more than two messages here.
    QCOMPARE(sent.size(), 2);
    for (int row = 0; row < 2; ++row) {
        const int place = list->item(row)->data(Qt::UserRole).toInt();
        const auto *editor = static_cast<ParColForm *>(view->editors().at(place));
        QCOMPARE(sent.at(row), valueMessage(view->hostIndex(), place, editor->colour()));
    }
    helper->findChild<QPushButton *>("closeButton")->click();
    // The dialog need not be gone when click() returns, so its disappearance from the view's
    // children is waited for.
    QTRY_VERIFY(!view->findChild<ColorHelperDialog *>());
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
