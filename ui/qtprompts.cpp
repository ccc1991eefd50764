/*
 * Answers the program's questions with real Qt message boxes, input dialogs and file dialogs.
 * install() registers one process-wide object, and later requests made through the Prompts
 * interface reach it. The four message kinds differ only in their icon and share box(), which
 * converts buttons to Qt's values on the way in and the clicked one back on the way out. Calls
 * that run a modal dialog hold a NestedLoop from before the dialog opens until it has closed.
 */
#include "ui/qtprompts.h"

#include "core/waiter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace
{

// The box's buttons are the window's standard buttons under the same values.
static_assert(int(Prompts::Ok) == int(QMessageBox::Ok) &&
                  int(Prompts::Save) == int(QMessageBox::Save) &&
                  int(Prompts::Open) == int(QMessageBox::Open) &&
                  int(Prompts::Yes) == int(QMessageBox::Yes) &&
                  int(Prompts::No) == int(QMessageBox::No) &&
                  int(Prompts::Abort) == int(QMessageBox::Abort) &&
                  int(Prompts::Retry) == int(QMessageBox::Retry) &&
                  int(Prompts::Ignore) == int(QMessageBox::Ignore) &&
                  int(Prompts::Close) == int(QMessageBox::Close) &&
                  int(Prompts::Cancel) == int(QMessageBox::Cancel) &&
                  int(Prompts::Discard) == int(QMessageBox::Discard),
              "Prompts::Button follows QMessageBox::StandardButton");

QMessageBox::StandardButtons standard(Prompts::Buttons buttons)
{
    // Going through int keeps the bits, so a set such as Save | Discard | Cancel arrives as the
    // same set. This rests on the assertion above: a button added to Prompts needs a line there
    // too.
    return QMessageBox::StandardButtons(int(buttons));
}

QMessageBox::StandardButton standard(Prompts::Button button)
{
    return QMessageBox::StandardButton(int(button));
}

Prompts::Button answer(QMessageBox::StandardButton button)
{
    return Prompts::Button(int(button));
}

} // namespace

// A null parent, or one that is not a widget, gives null, and the dialog then opens without a
// parent.
QWidget *windowOf(QObject *parent)
{
    return qobject_cast<QWidget *>(parent);
}

void QtPrompts::install()
{
    // Built on the first call and kept until the process exits, so the registered pointer stays
    // valid; a second call registers the same object again.
    static QtPrompts real;
    setInstance(&real);
}

// The box the static call of that kind shows, with an access key on every button.
Prompts::Button QtPrompts::box(QMessageBox::Icon icon, QObject *parent, const QString &title,
                               const QString &text, Buttons buttons, Button defaultButton)
{
    // Declared before the box so that it is destroyed after it.
    const NestedLoop modal;
    QMessageBox box(icon, title, text, standard(buttons), windowOf(parent));
    box.setDefaultButton(standard(defaultButton));
    for (QAbstractButton *button : box.buttons()) {
        // "Save" becomes "&Save", which makes S its key; a text that already marks a key keeps it.
        if (!button->text().contains(QLatin1Char('&'))) {
            button->setText(QLatin1Char('&') + button->text());
        }
    }
    if (box.exec() == -1) {
        // Cancel can come back even when the caller did not offer it, so callers must be ready for
        // it.
        return Cancel; // as the static calls answer a box closed without a button
    }
    return answer(box.standardButton(box.clickedButton()));
}

Prompts::Button QtPrompts::question(QObject *parent, const QString &title, const QString &text,
                                    Buttons buttons, Button defaultButton)
{
    return box(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

Prompts::Button QtPrompts::information(QObject *parent, const QString &title, const QString &text,
                                       Buttons buttons, Button defaultButton)
{
    return box(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

Prompts::Button QtPrompts::warning(QObject *parent, const QString &title, const QString &text,
                                   Buttons buttons, Button defaultButton)
{
    return box(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

Prompts::Button QtPrompts::critical(QObject *parent, const QString &title, const QString &text,
                                    Buttons buttons, Button defaultButton)
{
    return box(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QString QtPrompts::getItem(QObject *parent, const QString &title, const QString &label,
                           const QStringList &items, int current, bool editable, bool *ok)
{
    const NestedLoop modal;
    // When the user cancels, Qt still returns the item at current, so only ok tells a choice from
    // a cancel.
    return QInputDialog::getItem(windowOf(parent), title, label, items, current, editable, ok);
}

QString QtPrompts::getText(QObject *parent, const QString &title, const QString &label,
                           const QString &text, bool *ok)
{
    const NestedLoop modal;
    return QInputDialog::getText(windowOf(parent), title, label, QLineEdit::Normal, text, ok);
}

QString QtPrompts::getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    const NestedLoop modal;
    return QFileDialog::getOpenFileName(windowOf(parent), caption, dir, filter);
}

QString QtPrompts::chooseSaveFileName(QObject *parent, const QString &caption, const QString &dir,
                                      const QString &filter, const QString &defaultSuffix)
{
    const NestedLoop modal;
    // As QFileDialog::getSaveFileName, which has no default suffix.
    QFileDialog dialog(windowOf(parent), caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an extension: "map" with the suffix "txt" comes back as
    // "map.txt".
    dialog.setDefaultSuffix(defaultSuffix);
    // An empty string means that the user cancelled.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtPrompts::getExistingDirectory(QObject *parent, const QString &caption, const QString &dir)
{
    const NestedLoop modal;
    return QFileDialog::getExistingDirectory(windowOf(parent), caption, dir);
}

bool QtPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void QtPrompts::quit()
{
    // Asks the running event loop to end and returns, so the caller's remaining code still runs.
    QCoreApplication::quit();
}

int QtPrompts::exec(QObject *dialog)
{
    const NestedLoop modal;
    // The object must be a QDialog; its own result code is passed on unchanged.
    return qobject_cast<QDialog *>(dialog)->exec();
}
