#pragma once

#include "core/prompts.h"

#include <QDialog>

// A dialog that edits something the user may leave with changes not kept. Every way out - a
// button, Escape, the window's close box - passes settle() once, which may ask about the
// changes and keep the dialog open.
class EditingDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    void done(int result) override;
    // Ends the dialog at once, without settle(): what it edits is gone (the connection closed).
    void leave();

protected:
    // The result to end with, or Stay to keep the dialog open.
    enum : int { Stay = -1 };
    virtual int settle(int result) = 0;
    // The one question about unsaved changes, titled after the dialog and naming where they
    // would be saved ("the Orvane's resource memory"): Save, Discard or Cancel.
    Prompts::Button askToSave(const QString &where);
    void closeEvent(QCloseEvent *event) override;
};
