#include "prompts.h"

#include "core/waiter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QUrl>

namespace {
Prompts *g_instance = nullptr;
}

Prompts *Prompts::instance()
{
    static QtPrompts real;
    return g_instance ? g_instance : &real;
}

void Prompts::setInstance(Prompts *prompts)
{
    g_instance = prompts;
}

QMessageBox::StandardButton QtPrompts::question(QWidget *parent, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    const NestedLoop modal;
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton QtPrompts::information(QWidget *parent, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    const NestedLoop modal;
    return QMessageBox::information(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton QtPrompts::warning(QWidget *parent, const QString &title,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton)
{
    const NestedLoop modal;
    return QMessageBox::warning(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton QtPrompts::critical(QWidget *parent, const QString &title,
                                                const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    const NestedLoop modal;
    return QMessageBox::critical(parent, title, text, buttons, defaultButton);
}

QString QtPrompts::getItem(QWidget *parent, const QString &title, const QString &label,
                           const QStringList &items, int current, bool editable, bool *ok)
{
    const NestedLoop modal;
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

QString QtPrompts::getText(QWidget *parent, const QString &title, const QString &label,
                           const QString &text, bool *ok)
{
    const NestedLoop modal;
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok);
}

QString QtPrompts::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    const NestedLoop modal;
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString Prompts::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter, const QString &defaultSuffix)
{
    QString path = chooseSaveFileName(parent, caption, dir, filter, defaultSuffix);
    const QString suffix = QLatin1Char('.') + defaultSuffix;
    if (path.isEmpty() || defaultSuffix.isEmpty() || path.endsWith(suffix, Qt::CaseInsensitive)) {
        return path;
    }
    path += suffix;
    if (QFileInfo::exists(path) &&
        question(
            parent, caption,
            tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return QString();
    }
    return path;
}

QString QtPrompts::chooseSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                      const QString &filter, const QString &defaultSuffix)
{
    const NestedLoop modal;
    // As QFileDialog::getSaveFileName, which has no default suffix.
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtPrompts::getExistingDirectory(QWidget *parent, const QString &caption,
                                        const QString &dir)
{
    const NestedLoop modal;
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

bool QtPrompts::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void QtPrompts::quit()
{
    QCoreApplication::quit();
}

int QtPrompts::exec(QDialog *dialog)
{
    const NestedLoop modal;
    return dialog->exec();
}
