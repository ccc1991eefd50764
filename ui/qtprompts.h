#pragma once

#include "core/prompts.h"

#include <QMessageBox>

class QWidget;

// The window that the boxes and dialogs given this parent belong to, or null.
QWidget *windowOf(QObject *parent);

// Shows the real boxes and dialogs, each belonging to the window it is given (a QWidget).
class QtPrompts : public Prompts
{
public:
    // Makes the real boxes the process-wide prompts; the window's programs call it first.
    static void install();

    Button question(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override;
    Button information(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                       Button defaultButton) override;
    Button warning(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                   Button defaultButton) override;
    Button critical(QObject *parent, const QString &title, const QString &text, Buttons buttons,
                    Button defaultButton) override;
    QString getItem(QObject *parent, const QString &title, const QString &label,
                    const QStringList &items, int current, bool editable, bool *ok) override;
    QString getText(QObject *parent, const QString &title, const QString &label,
                    const QString &text, bool *ok) override;
    QString getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                            const QString &filter) override;
    QString getExistingDirectory(QObject *parent, const QString &caption,
                                 const QString &dir) override;
    bool openUrl(const QUrl &url) override;
    void quit() override;
    int exec(QObject *dialog) override;

protected:
    QString chooseSaveFileName(QObject *parent, const QString &caption, const QString &dir,
                               const QString &filter, const QString &defaultSuffix) override;

private:
    static Button box(QMessageBox::Icon icon, QObject *parent, const QString &title,
                      const QString &text, Buttons buttons, Button defaultButton);
};
