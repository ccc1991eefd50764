#pragma once

#include "features/featurerecord.h"
#include "ui/editingdialog.h"

#include <QByteArray>

#include <cstdint>

class Module;

namespace Ui
{
class Features;
}

// The features dialog: shows the 16-byte feature settings record and edits it in place,
// each control on one setting of FeatureRecord.
// The record belongs to the caller and must outlive the dialog. Leaving it other than by
// Save with changed values asks whether to save them.
class Features : public EditingDialog
{
    Q_OBJECT

public:
    Features(uint8_t *record, QWidget *parent = nullptr);
    ~Features() override;

    // Reads the module's record, runs the dialog on it and writes it back when it is saved;
    // a connection that closes ends the dialog without a question.
    static void run(Module *module);

public Q_SLOTS:
    // Copies every control into the record.
    void updateData();

protected:
    int settle(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void showEverySetting();
    QWidget *control(FeatureRecord::Setting setting) const;
    void showSetting(FeatureRecord::Setting setting);
    void storeSettings();

    Ui::Features *m_ui = nullptr;
    uint8_t *m_record = nullptr;
    // The record's settings, which the controls show and write back.
    FeatureRecord m_settings;
    // The record as the dialog showed it first, its adjustments made.
    QByteArray m_shown;
};
