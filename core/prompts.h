#pragma once

#include "core/whoseturn.h"

#include <QCoreApplication>
#include <QFlags>
#include <QString>
#include <QStringList>

class QObject;
class QUrl;

// Everything the program asks the user, its own modal dialogs, and the two calls that leave
// the program's hands (opening a URL, quitting), go through this interface: the window
// answers with its boxes and dialogs, the command line with its arguments, and the tests
// from a script instead of sitting in a modal loop. The parent is the window a box belongs
// to, or null.
class Prompts
{
    Q_DECLARE_TR_FUNCTIONS(Prompts)

public:
    // The buttons of a box; the values are those of the window's standard buttons.
    enum Button {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Save = 0x00000800,
        Open = 0x00002000,
        Yes = 0x00004000,
        No = 0x00010000,
        Abort = 0x00040000,
        Retry = 0x00080000,
        Ignore = 0x00100000,
        Close = 0x00200000,
        Cancel = 0x00400000,
        Discard = 0x00800000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    virtual ~Prompts() = default;

    virtual Button question(QObject *parent, const QString &title, const QString &text,
                            Buttons buttons, Button defaultButton) = 0;
    virtual Button information(QObject *parent, const QString &title, const QString &text,
                               Buttons buttons, Button defaultButton) = 0;
    virtual Button warning(QObject *parent, const QString &title, const QString &text,
                           Buttons buttons, Button defaultButton) = 0;
    virtual Button critical(QObject *parent, const QString &title, const QString &text,
                            Buttons buttons, Button defaultButton) = 0;
    virtual QString getItem(QObject *parent, const QString &title, const QString &label,
                            const QStringList &items, int current, bool editable, bool *ok) = 0;
    virtual QString getText(QObject *parent, const QString &title, const QString &label,
                            const QString &text, bool *ok) = 0;
    virtual QString getOpenFileName(QObject *parent, const QString &caption, const QString &dir,
                                    const QString &filter) = 0;
    // The name given back always ends in "." and defaultSuffix, so that the file shows under
    // the filter it was saved with: the dialog adds the suffix to a name without one, and a
    // name with another suffix gets it too, after asking whether to replace a file of the
    // name it then has (the dialog asked only about the name it gave back). A device or a pipe
    // (an existing file that is neither a regular file nor a folder) is given back as named.
    QString getSaveFileName(QObject *parent, const QString &caption, const QString &dir,
                            const QString &filter, const QString &defaultSuffix);
    virtual QString getExistingDirectory(QObject *parent, const QString &caption,
                                         const QString &dir) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void quit() = 0;
    // Runs one of the program's own dialogs (a QDialog) modally and returns its result code.
    virtual int exec(QObject *dialog) = 0;

    // The process-wide instance: the one a program or a test installed; with none, every
    // question gets no answer (NoButton, cancel) and every message goes to the log.
    static Prompts *instance();
    static void setInstance(Prompts *prompts);

protected:
    // The save dialog's answer as it is; defaultSuffix is the dialog's own.
    virtual QString chooseSaveFileName(QObject *parent, const QString &caption, const QString &dir,
                                       const QString &filter, const QString &defaultSuffix) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompts::Buttons)

// One call of the prompt seam, `prompts()->question(...)`: for as long as the call runs it
// is the user's turn, so that the window does not show an operation waiting behind the
// question as work on the module.
class PromptCall
{
public:
    PromptCall()
        : m_turn(WhoseTurn::Turn::User)
    {
    }
    Prompts *operator->() const { return Prompts::instance(); }

private:
    WhoseTurn::Scope m_turn;
};

inline PromptCall prompts()
{
    return PromptCall();
}
