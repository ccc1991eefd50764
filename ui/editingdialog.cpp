#include "ui/editingdialog.h"

#include <QCloseEvent>

void EditingDialog::done(int result)
{
    const int end = settle(result);
    if (end != Stay) {
        QDialog::done(end);
    }
}

Prompts::Button EditingDialog::askToSave(const QString &where)
{
    return prompts()->warning(this, windowTitle(),
                              tr("There are unsaved modifications.") + QLatin1Char('\n') +
                                  tr("Save them to %1?").arg(where),
                              Prompts::Save | Prompts::Discard | Prompts::Cancel, Prompts::Save);
}

void EditingDialog::leave()
{
    QDialog::done(QDialog::Rejected);
}

// The close box asks too, shown or not; the base class would reject() only a shown dialog.
void EditingDialog::closeEvent(QCloseEvent *event)
{
    const int end = settle(QDialog::Rejected);
    if (end == Stay) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(end);
}
