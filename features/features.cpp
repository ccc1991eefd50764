#include "features/features.h"
#include "ui_features.h"

#include "core/prompts.h"
#include "device/module.h"
#include "features/featuresettings.h"
#include "features/scaledspinbox.h"
#include "ui/qtprompts.h"
#include "ui/screenfit.h"

#include <QShowEvent>

#include <algorithm>

// Each control is set before its change signal is connected, so building the dialog never
// rewrites the record beyond the adjustments the settings make on reading it.
Features::Features(uint8_t *record, QWidget *parent)
    : EditingDialog(parent)
    , m_ui(new Ui::Features)
    , m_record(record)
    , m_settings(QByteArray(reinterpret_cast<const char *>(record), FeatureRecord::Length))
{
    m_ui->setupUi(this);
    // The record counts tenths of a second and tens of seconds; the boxes show seconds.
    m_ui->logoTimeoutBox->setStep(0.1, 1);
    m_ui->nameTimeBox->setStep(0.1, 1);
    m_ui->presetTimeBox->setStep(10, 0);
    storeSettings();
    for (int setting = 0; setting < FeatureRecord::SettingCount; ++setting) {
        showSetting(FeatureRecord::Setting(setting));
    }
    connect(m_ui->saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    m_shown = QByteArray(reinterpret_cast<const char *>(m_record), FeatureRecord::Length);
}

QWidget *Features::control(FeatureRecord::Setting setting) const
{
    QWidget *const controls[FeatureRecord::SettingCount] = {
        m_ui->lastPresetBox,  m_ui->tsInterfaceBox,  m_ui->saverTimeoutBox, m_ui->saverThresholdBox,
        m_ui->logoHoldLowBox, m_ui->logoHoldHighBox, m_ui->logoTimeoutBox,  m_ui->nameTimeBox,
        m_ui->buttonNextBox,  m_ui->buttonPrevBox,   m_ui->buttonCsrcBox,   m_ui->encoderABox,
        m_ui->encoderBBox,    m_ui->navBinBox0,      m_ui->navBinBox1,      m_ui->navBinBox2,
        m_ui->navBinBox3,     m_ui->navBinBox4,      m_ui->navBinBox5,      m_ui->presetTimeBox,
        m_ui->sampleRateBox,
    };
    return controls[setting];
}

// A choice box that the form leaves empty (the pin choices) gets the setting's choices.
void Features::showSetting(FeatureRecord::Setting setting)
{
    const int value = m_settings.value(setting);
    if (auto *box = qobject_cast<QComboBox *>(control(setting))) {
        if (box->count() == 0) {
            box->addItems(FeatureRecord::choices(setting));
        }
        box->setCurrentIndex(value);
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &Features::updateData);
    } else if (auto *spin = qobject_cast<QSpinBox *>(control(setting))) {
        spin->setRange(0, FeatureRecord::maximum(setting));
        spin->setValue(value);
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &Features::updateData);
    }
}

void Features::storeSettings()
{
    const QByteArray bytes = m_settings.bytes();
    std::copy(bytes.constBegin(), bytes.constEnd(), reinterpret_cast<char *>(m_record));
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
    const auto answer = askToSave(tr("the Orvane's settings"));
    if (answer == Prompts::Save) {
        return QDialog::Accepted;
    }
    return answer == Prompts::Discard ? int(QDialog::Rejected) : int(Stay);
}

void Features::updateData()
{
    for (int setting = 0; setting < FeatureRecord::SettingCount; ++setting) {
        QWidget *widget = control(FeatureRecord::Setting(setting));
        const auto *box = qobject_cast<QComboBox *>(widget);
        const auto *spin = qobject_cast<QSpinBox *>(widget);
        m_settings.setValue(FeatureRecord::Setting(setting), box    ? box->currentIndex()
                                                             : spin ? spin->value()
                                                                    : -1);
    }
    storeSettings();
}

void Features::run(Module *module)
{
    module->featureSettings()->editFeatures(module->firmwareVersion(), [module](uint8_t *record) {
        Features dialog(record, windowOf(module->dialogParent()));
        connect(module, &Module::connectionClosed, &dialog, &EditingDialog::leave);
        return prompts()->exec(&dialog) == QDialog::Accepted;
    });
}
