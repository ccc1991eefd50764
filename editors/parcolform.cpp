#include "editors/parcolform.h"
#include "ui_parcolform.h"

#include "params/parcol.h"

#include <QSignalBlocker>

ParColForm::ParColForm(QWidget *parent, int parameterIndex, ParCol *parameter,
                       const QString &descriptor)
    : ParForm(parent, parameterIndex)
    , m_ui(new Ui::ParColForm)
    , m_parameter(parameter)
{
    m_ui->setupUi(this);
    m_ui->groupBox->setTitle(descriptor);

    // The sliders' focus mark is a frame of their own: the style's is lost on the tint.
    const QString white = QStringLiteral("background: rgb(255, 255, 255)");
    const QString slider = QStringLiteral(
        "QSlider { background: rgb(255, 255, 255); border: 2px solid rgb(255, 255, 255) } "
        "QSlider:focus { border-color: palette(highlight) }");
    QSlider *const sliders[] = {m_ui->redSlider, m_ui->greenSlider, m_ui->blueSlider};
    QSpinBox *const boxes[] = {m_ui->redBox, m_ui->greenBox, m_ui->blueBox};
    const QLabel *const labels[] = {m_ui->label, m_ui->label_2, m_ui->label_3};
    for (int i = 0; i < 3; ++i) {
        sliders[i]->setStyleSheet(slider);
        boxes[i]->setStyleSheet(white);
        const QString name = channelName(descriptor, labels[i]->text());
        sliders[i]->setAccessibleName(name);
        boxes[i]->setAccessibleName(name);
    }
    // valueChange() comes first, so a slider move is packed before its spin box follows;
    // the spin boxes follow with the tint, once per event-loop turn (followSliders).
    for (QSlider *channel : sliders) {
        connect(channel, &QSlider::valueChanged, this, &ParColForm::valueChange);
        trackDrags(channel);
    }
    // Red and blue keep 5 bits on the module: they move in its steps, so that the box never
    // shows a value the module does not hold.
    for (QAbstractSlider *channel : {static_cast<QAbstractSlider *>(m_ui->redSlider),
                                     static_cast<QAbstractSlider *>(m_ui->blueSlider)}) {
        channel->setMaximum(FiveBitTop);
        channel->setSingleStep(2);
        channel->setPageStep(8);
    }
    for (QSpinBox *box : {m_ui->redBox, m_ui->blueBox}) {
        box->setMaximum(FiveBitTop);
        box->setSingleStep(2);
    }
    // Each control says what it changes and how far it goes.
    for (int i = 0; i < 3; ++i) {
        const QString tip = tr("%1 of %2: 0 to %3, in steps of %4")
                                .arg(labels[i]->text(), descriptor)
                                .arg(sliders[i]->maximum())
                                .arg(sliders[i]->singleStep());
        sliders[i]->setToolTip(tip);
        boxes[i]->setToolTip(tip);
    }
    for (int i = 0; i < 3; ++i) {
        // A typed number goes out once, when it is committed.
        boxes[i]->setKeyboardTracking(false);
        connect(boxes[i], QOverload<int>::of(&QSpinBox::valueChanged), sliders[i],
                &QSlider::setValue);
    }
    showColour(m_parameter ? m_parameter->colour : uint16_t(0));
}

ParColForm::~ParColForm()
{
    delete m_ui;
}

void ParColForm::refreshValue()
{
    if (m_parameter) {
        showColour(m_parameter->colour);
    }
}

void ParColForm::showColour(uint16_t colourWord)
{
    m_colour = colourWord;
    QSlider *const sliders[] = {m_ui->redSlider, m_ui->greenSlider, m_ui->blueSlider};
    const int values[] = {(colourWord >> 11) * 2, (colourWord >> 5) & 0x3F,
                          (colourWord & 0x1F) * 2};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker blocker(sliders[i]);
        sliders[i]->setValue(values[i]);
    }
    tint();
    m_colour = packedSliders();
}

void ParColForm::applyColour(uint16_t colourWord, quint64 gesture)
{
    // A held editor takes no edits, the colour helper's neither.
    if (!isEnabled()) {
        return;
    }
    showColour(colourWord);
    if (m_parameter && m_parameter->colour != m_colour) {
        const QByteArray before = valueBytes(m_parameter);
        m_parameter->setValue(m_colour);
        reportEdit(before, gesture);
    }
}

QString ParColForm::colourTitle() const
{
    return m_ui->groupBox->title();
}

void ParColForm::valueChange()
{
    // A drag or a typed number between two of the module's steps goes to the lower one,
    // which comes back here.
    for (QSlider *channel : {m_ui->redSlider, m_ui->blueSlider}) {
        if (channel->value() % 2 != 0) {
            channel->setValue(channel->value() - 1);
            return;
        }
    }
    tint();
    m_colour = packedSliders();
    const QByteArray before = valueBytes(m_parameter);
    if (m_parameter) {
        m_parameter->setValue(m_colour);
    }
    reportEdit(before, dragGesture());
}

void ParColForm::tint()
{
    if (!m_followPending) {
        m_followPending = true;
        QMetaObject::invokeMethod(this, &ParColForm::followSliders, Qt::QueuedConnection);
    }
}

// The spin boxes take the sliders' values, and the whole group box is tinted; the white
// sliders and spin boxes stay readable on it.
void ParColForm::followSliders()
{
    m_followPending = false;
    const QSlider *const sliders[] = {m_ui->redSlider, m_ui->greenSlider, m_ui->blueSlider};
    QSpinBox *const boxes[] = {m_ui->redBox, m_ui->greenBox, m_ui->blueBox};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker blocker(boxes[i]);
        boxes[i]->setValue(sliders[i]->value());
    }
    const QColor background(m_ui->redSlider->value() * 4, m_ui->greenSlider->value() * 4,
                            m_ui->blueSlider->value() * 4);
    m_ui->groupBox->setStyleSheet(QStringLiteral("background: rgb(%1, %2, %3)")
                                      .arg(background.red())
                                      .arg(background.green())
                                      .arg(background.blue()));
    // The title and the channel labels sit on the tint: their text colour follows it, set
    // on them so that the group box's own style sheet stays the tint alone.
    const QColor text = contrastingText(background);
    QPalette palette = m_ui->groupBox->palette();
    palette.setColor(QPalette::WindowText, text);
    m_ui->groupBox->setPalette(palette);
    const QString labelStyle = QStringLiteral("color: %1").arg(text.name());
    for (QLabel *label : {m_ui->label, m_ui->label_2, m_ui->label_3}) {
        label->setStyleSheet(labelStyle);
    }
}

QColor ParColForm::contrastingText(const QColor &background)
{
    // Perceived brightness, weighted as the eye weighs the three channels.
    const int brightness =
        (299 * background.red() + 587 * background.green() + 114 * background.blue()) / 1000;
    return brightness < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

QString ParColForm::channelName(const QString &colourTitle, const QString &channel)
{
    return tr("%1, %2").arg(colourTitle, channel);
}

uint16_t ParColForm::packedSliders() const
{
    const int red = (m_ui->redSlider->value() << 10) & 0xF800;
    const int green = (m_ui->greenSlider->value() & 0x3F) << 5;
    const int blue = (m_ui->blueSlider->value() >> 1) & 0x1F;
    return uint16_t(red | green | blue);
}
