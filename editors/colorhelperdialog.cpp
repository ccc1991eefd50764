/*
 * Offers a host's colour parameters in a list and fills the picked ones with steps between two
 * colours set by sliders. Moving a slider tints its group and redraws the swatches; changing the
 * selection redraws them too. The swatches and apply both take their words from gradient, so the
 * preview and what is sent are computed alike. List rows hold positions in the host view's editor
 * list, and apply looks the editors up again through them.
 */
#include "editors/colorhelperdialog.h"
#include "ui_colorhelperdialog.h"

#include "editors/parcolform.h"
#include "ui/screenfit.h"

#include <QPainter>
#include <QPixmap>

namespace
{

constexpr int SwatchSize = 24;

// The colour a packed RGB565 word shows as, each channel widened to 8 bits.
QColor shownColour(uint16_t word)
{
    // The top bits of a channel are repeated below it, so that full scale reaches 255: red 31
    // becomes 248 | 7 = 255, and 0 stays 0.
    const int red = (word >> 11) & 0x1F;
    const int green = (word >> 5) & 0x3F;
    const int blue = word & 0x1F;
    return QColor((red << 3) | (red >> 2), (green << 2) | (green >> 4), (blue << 3) | (blue >> 2));
}

} // namespace

ColorHelperDialog::ColorHelperDialog(QWidget *parent, const QVector<ParForm *> *editors)
    : QDialog(parent)
    , m_ui(new Ui::ColorHelperDialog)
    , m_editors(editors)
{
    m_ui->setupUi(this);
    keepWithinScreen(this);
    for (int i = 0; m_editors && i < m_editors->size(); ++i) {
        // The list has null entries for parameters without an editor; the cast gives null for
        // those and for editors of another type, and both are passed over.
        if (const auto *editor = qobject_cast<const ParColForm *>(m_editors->at(i))) {
            auto *item = new QListWidgetItem(editor->colourTitle(), m_ui->parList);
            // The row keeps the position, not the pointer, because the host view can delete its
            // editors and build them again while the dialog is open.
            item->setData(Qt::UserRole, i);
        }
    }
    for (QSlider *slider : {m_ui->redSliderFrom, m_ui->greenSliderFrom, m_ui->blueSliderFrom}) {
        connect(slider, &QSlider::valueChanged, this, &ColorHelperDialog::valueChangeFrom);
    }
    for (QSlider *slider : {m_ui->redSliderTo, m_ui->greenSliderTo, m_ui->blueSliderTo}) {
        connect(slider, &QSlider::valueChanged, this, &ColorHelperDialog::valueChangeTo);
    }
    pairChannels(m_ui->fromGroup, {m_ui->label, m_ui->label_2, m_ui->label_3},
                 {m_ui->redSliderFrom, m_ui->greenSliderFrom, m_ui->blueSliderFrom},
                 {m_ui->redBoxFrom, m_ui->greenBoxFrom, m_ui->blueBoxFrom});
    pairChannels(m_ui->toGroup, {m_ui->label_4, m_ui->label_5, m_ui->label_6},
                 {m_ui->redSliderTo, m_ui->greenSliderTo, m_ui->blueSliderTo},
                 {m_ui->redBoxTo, m_ui->greenBoxTo, m_ui->blueBoxTo});
    for (QSlider *slider :
         m_ui->fromGroup->findChildren<QSlider *>() + m_ui->toGroup->findChildren<QSlider *>()) {
        connect(slider, &QSlider::valueChanged, this, &ColorHelperDialog::showGradient);
    }
    connect(m_ui->parList, &QListWidget::itemSelectionChanged, this,
            &ColorHelperDialog::showGradient);
    // Called once by hand, since no signal has come yet: with nothing picked it disables Apply and
    // shows the hint.
    showGradient();
    connect(m_ui->applyButton, &QPushButton::clicked, this, &ColorHelperDialog::apply);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
}

ColorHelperDialog::~ColorHelperDialog()
{
    delete m_ui;
}

// Each slider shows its number in a spin box, which also takes one typed in; both are named
// after their group and channel.
void ColorHelperDialog::pairChannels(const QGroupBox *group, const QVector<QLabel *> &labels,
                                     const QVector<QSlider *> &sliders,
                                     const QVector<QSpinBox *> &boxes)
{
    // The three lists run in parallel, so the label, slider and box at one position must belong to
    // the same channel. The two connections do not chase each other, because setValue emits
    // nothing when the value is already set.
    for (int i = 0; i < sliders.size(); ++i) {
        connect(sliders[i], &QSlider::valueChanged, boxes[i], &QSpinBox::setValue);
        connect(boxes[i], QOverload<int>::of(&QSpinBox::valueChanged), sliders[i],
                &QSlider::setValue);
        const QString name = ParColForm::channelName(group->title(), labels[i]->text());
        sliders[i]->setAccessibleName(name);
        boxes[i]->setAccessibleName(name);
    }
}

ColorHelperDialog::Channels ColorHelperDialog::channelsOf(const QSlider *red, const QSlider *green,
                                                          const QSlider *blue)
{
    return {red->value(), green->value(), blue->value()};
}

ColorHelperDialog::Channels ColorHelperDialog::fromColour() const
{
    return channelsOf(m_ui->redSliderFrom, m_ui->greenSliderFrom, m_ui->blueSliderFrom);
}

ColorHelperDialog::Channels ColorHelperDialog::toColour() const
{
    return channelsOf(m_ui->redSliderTo, m_ui->greenSliderTo, m_ui->blueSliderTo);
}

void ColorHelperDialog::tint(QGroupBox *group, const Channels &colour)
{
    // The factor widens a six-bit channel to nearly the 8-bit range: 63 becomes 252.
    group->setStyleSheet(QStringLiteral("background: rgb(%1, %2, %3)")
                             .arg(colour.red * 4)
                             .arg(colour.green * 4)
                             .arg(colour.blue * 4));
}

void ColorHelperDialog::valueChangeFrom()
{
    tint(m_ui->fromGroup, fromColour());
}

void ColorHelperDialog::valueChangeTo()
{
    tint(m_ui->toGroup, toColour());
}

// The k-th of n picked parameters lies k/n of the way from From towards To, so the last
// one stays short of To wherever the two differ.
QVector<uint16_t> ColorHelperDialog::gradient() const
{
    // With nothing picked n is 0 and the loop does not run, so the divisions by n are not reached
    // and the result is empty.
    const int n = m_ui->parList->selectedItems().size();
    const Channels from = fromColour();
    const Channels to = toColour();
    QVector<uint16_t> words;
    for (int k = 0; k < n; ++k) {
        // Multiplying before dividing keeps the steps even in integers: from 0 to 60 with four
        // picks gives 0, 15, 30 and 45. Falling channels work the same way, the division cutting
        // towards zero: from 10 to 0 with three picks gives 10, 7 and 4.
        const int red = from.red + (to.red - from.red) * k / n;
        const int green = from.green + (to.green - from.green) * k / n;
        const int blue = from.blue + (to.blue - from.blue) * k / n;
        // Red and blue lose their lowest bit to fit five bits, while green keeps six. Red 63
        // shifted by 10 is 0xFC00, masked to 0xF800; blue 63 becomes 31. So red 62 and 63 pack to
        // the same word.
        words.append(
            uint16_t(((red << 10) & 0xF800) | ((green << 5) & 0x07E0) | ((blue >> 1) & 0x1F)));
    }
    return words;
}

void ColorHelperDialog::showGradient()
{
    const QVector<uint16_t> words = gradient();
    // Apply is enabled exactly when there is at least one word to send.
    m_ui->applyButton->setEnabled(!words.isEmpty());
    if (words.isEmpty()) {
        m_ui->gradientLabel->setText(tr("Pick in the list the colours to fill."));
        return;
    }
    // One square for each word, side by side: five picks make a pixmap of 120x24.
    QPixmap swatches(SwatchSize * words.size(), SwatchSize);
    QPainter painter(&swatches);
    for (int k = 0; k < words.size(); ++k) {
        painter.fillRect(k * SwatchSize, 0, SwatchSize, SwatchSize, shownColour(words[k]));
    }
    // The painter has to let go of the pixmap before the label takes its copy.
    painter.end();
    m_ui->gradientLabel->setPixmap(swatches);
}

void ColorHelperDialog::apply()
{
    const QList<QListWidgetItem *> items = m_ui->parList->selectedItems();
    // gradient reads the same selection again, so word k belongs to item k; nothing changes the
    // selection between the two calls.
    const QVector<uint16_t> words = gradient();
    const quint64 gesture = ParForm::newGesture(); // one step of the edit history
    for (int k = 0; k < items.size() && k < words.size(); ++k) {
        const int index = items.at(k)->data(Qt::UserRole).toInt();
        // The position was stored when the dialog was built and is checked against the list as it
        // is now.
        if (!m_editors || index < 0 || index >= m_editors->size()) {
            continue;
        }
        // The editor is fetched anew, and the cast also passes over an entry that is null by now.
        if (auto *editor = qobject_cast<ParColForm *>(m_editors->at(index))) {
            editor->applyColour(words[k], gesture);
        }
    }
}
