#include "features/features.h"
#include "ui_features.h"

#include "core/prompts.h"
#include "ui/screenfit.h"
#include "device/module.h"
#include "features/featuresettings.h"
#include "ui/qtprompts.h"

#include <QShowEvent>

namespace
{

constexpr int PinNone = 8;
constexpr int MaxTime = 250;
constexpr uint8_t LogoTimeoutDefault = 5;

// Controls and bits of the record.
enum : uint8_t {
    StartupBits = 0x3F,
    TouchShift = 6,
    SaverTimeoutBits = 0x07,
    SaverThresholdShift = 3,
    SaverThresholdBits = 0x38,
    SampleRateShift = 6,
    SampleRateBit = 0x40,
};

} // namespace

// Each control is set before its change signal is connected, so building the dialog
// never rewrites the record beyond the adjustments below.
Features::Features(uint8_t *record, QWidget *parent)
    : EditingDialog(parent)
    , m_ui(new Ui::Features)
    , m_record(record)
{
    m_ui->setupUi(this);
    uint8_t *r = m_record;

    m_ui->lastPresetBox->setCurrentIndex((r[0] & StartupBits) == StartupBits ? 1 : 0);
    follow(m_ui->lastPresetBox);
    // The value 3 means nothing to the module: it becomes "Enabled".
    if ((r[0] >> TouchShift) == 3) {
        r[0] = uint8_t((r[0] & StartupBits) | (2 << TouchShift));
    }
    m_ui->tsInterfaceBox->setCurrentIndex(r[0] >> TouchShift);
    follow(m_ui->tsInterfaceBox);
    m_ui->saverTimeoutBox->setCurrentIndex(r[1] & SaverTimeoutBits);
    follow(m_ui->saverTimeoutBox);
    m_ui->saverThresholdBox->setCurrentIndex((r[1] & SaverThresholdBits) >> SaverThresholdShift);
    follow(m_ui->saverThresholdBox);
    setPinChoice(m_ui->logoHoldLowBox, r[2] & 0x0F);
    setPinChoice(m_ui->logoHoldHighBox, r[2] >> 4);
    setTime(m_ui->logoTimeoutBox, 3, LogoTimeoutDefault);
    setPinChoice(m_ui->buttonNextBox, r[4] & 0x0F);
    setPinChoice(m_ui->buttonPrevBox, r[4] >> 4);
    setPinChoice(m_ui->buttonCsrcBox, r[11] & 0x0F);
    setPinChoice(m_ui->encoderABox, r[5] & 0x0F);
    setPinChoice(m_ui->encoderBBox, r[5] >> 4);
    QComboBox *const navigation[] = {m_ui->navBinBox0, m_ui->navBinBox1, m_ui->navBinBox2,
                                     m_ui->navBinBox3, m_ui->navBinBox4, m_ui->navBinBox5};
    for (int bit = 0; bit < 6; ++bit) {
        const uint8_t byte = r[6 + bit / 2];
        setPinChoice(navigation[bit], bit % 2 == 0 ? byte & 0x0F : byte >> 4);
    }
    setTime(m_ui->nameTimeBox, 9, 0);
    setTime(m_ui->presetTimeBox, 10, 0);
    m_ui->sampleRateBox->setCurrentIndex((r[1] & SampleRateBit) ? 1 : 0);
    follow(m_ui->sampleRateBox);

    connect(m_ui->saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    m_shown = QByteArray(reinterpret_cast<const char *>(m_record), FeatureSettings::RecordLength);
}

// The settings scroll only where the screen has no room for them all: elsewhere the dialog
// is as large as they are. That is known once they are shown (a choice box sizes itself to
// its entries then), and a scroll area's own size hint stops short of it.
void Features::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        showEverySetting();
    }
    EditingDialog::showEvent(event);
}

void Features::showEverySetting()
{
    const QSize hidden = m_ui->settingsWidget->sizeHint() - m_ui->settingsArea->sizeHint();
    resize(size().expandedTo(sizeHint() + hidden.expandedTo(QSize(0, 0))));
    keepWithinScreen(this);
}

Features::~Features()
{
    delete m_ui;
}

int Features::settle(int result)
{
    const QByteArray now(reinterpret_cast<const char *>(m_record), m_shown.size());
    if (result == QDialog::Accepted || now == m_shown) {
        return result;
    }
    const auto answer = prompts()->warning(
        this, tr("Features"), tr("There are unsaved modifications."),
        Prompts::Save | Prompts::Discard | Prompts::Cancel, Prompts::Save);
    if (answer == Prompts::Save) {
        return QDialog::Accepted;
    }
    return answer == Prompts::Discard ? QDialog::Rejected : Stay;
}

void Features::follow(QComboBox *box)
{
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Features::updateData);
}

void Features::follow(QSpinBox *box)
{
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &Features::updateData);
}

// "U0" to "U7" name the pins; any value above 7 means no pin.
void Features::setPinChoice(QComboBox *box, int value)
{
    for (int pin = 0; pin < PinNone; ++pin) {
        box->addItem(tr("U%1").arg(pin));
    }
    box->addItem(tr("None"));
    box->setCurrentIndex(value > 7 ? PinNone : value);
    follow(box);
}

// A stored time beyond the range is replaced in the record before it is shown.
void Features::setTime(QSpinBox *box, int byte, uint8_t replacement)
{
    box->setRange(0, MaxTime);
    if (m_record[byte] > MaxTime) {
        m_record[byte] = replacement;
    }
    box->setValue(m_record[byte]);
    follow(box);
}

int Features::pinPair(QComboBox *low, QComboBox *high) const
{
    return (low->currentIndex() & 0x0F) | (high->currentIndex() & 0x0F) << 4;
}

void Features::updateData()
{
    uint8_t *r = m_record;
    const auto setBits = [](uint8_t &byte, uint8_t mask, int value) {
        byte = uint8_t((byte & ~mask) | (value & mask));
    };
    setBits(r[0], StartupBits, m_ui->lastPresetBox->currentIndex() != 0 ? StartupBits : 0);
    setBits(r[0], 0xC0, m_ui->tsInterfaceBox->currentIndex() << TouchShift);
    setBits(r[1], SaverTimeoutBits, m_ui->saverTimeoutBox->currentIndex());
    setBits(r[1], SaverThresholdBits,
            m_ui->saverThresholdBox->currentIndex() << SaverThresholdShift);
    r[2] = uint8_t(pinPair(m_ui->logoHoldLowBox, m_ui->logoHoldHighBox));
    r[3] = uint8_t(m_ui->logoTimeoutBox->value());
    r[4] = uint8_t(pinPair(m_ui->buttonNextBox, m_ui->buttonPrevBox));
    r[11] = uint8_t(m_ui->buttonCsrcBox->currentIndex() & 0x0F);
    r[5] = uint8_t(pinPair(m_ui->encoderABox, m_ui->encoderBBox));
    r[6] = uint8_t(pinPair(m_ui->navBinBox0, m_ui->navBinBox1));
    r[7] = uint8_t(pinPair(m_ui->navBinBox2, m_ui->navBinBox3));
    r[8] = uint8_t(pinPair(m_ui->navBinBox4, m_ui->navBinBox5));
    r[9] = uint8_t(m_ui->nameTimeBox->value());
    r[10] = uint8_t(m_ui->presetTimeBox->value());
    setBits(r[1], SampleRateBit, m_ui->sampleRateBox->currentIndex() << SampleRateShift);
}

void Features::run(Module *module)
{
    module->featureSettings()->editFeatures(module->firmwareVersion(), [module](uint8_t *record) {
        Features dialog(record, windowOf(module->dialogParent()));
        connect(module, &Module::connectionClosed, &dialog, &EditingDialog::leave);
        return prompts()->exec(&dialog) == QDialog::Accepted;
    });
}
