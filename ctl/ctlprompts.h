#pragma once

#include "core/prompts.h"

class Output;

// The questions of the operations, answered from the command line: file dialogs with the
// path the command was given, questions with --yes or a y/N on the terminal, boxes as lines
// (warnings and errors on stderr). What it was asked and told decides the exit code.
class CtlPrompts : public Prompts
{
    Q_DECLARE_TR_FUNCTIONS(CtlPrompts)

public:
    enum class Questions {
        // Nothing the user asked for runs yet (the module is being opened): every question
        // is answered no, unasked.
        Decline,
        // --yes answers yes; else the terminal asks; else the question is refused.
        Ask,
        // The user already said yes to what the command does.
        Confirmed,
    };

    CtlPrompts(const Output *output, bool yes);

    void setQuestions(Questions questions) { m_questions = questions; }
    // The file or folder the next file dialog answers with, once.
    void setPath(const QString &path) { m_path = path; }
    // The item the next choice answers with, by its index; -1 to ask.
    void setChoice(int index) { m_choice = index; }

    // A warning or an error was shown.
    bool failed() const { return m_failed; }
    // A question had to be answered no for want of --yes or a terminal.
    bool refused() const { return m_refused; }
    // The user answered a question no.
    bool declined() const { return m_declined; }
    // Asks whether to go on, whatever the stage: yes with --yes, else on the terminal; says
    // "Not done" when the answer is no or there is no terminal to ask.
    bool confirm(const QString &text);
    // The operation asked the program to end (the user declined an upgrade).
    bool quitAsked() const { return m_quitAsked; }
    // The text of the last warning or error.
    QString lastError() const { return m_lastError; }

    Prompts::Button question(QObject *parent, const QString &title, const QString &text,
                             Prompts::Buttons buttons, Prompts::Button defaultButton) override;
    Prompts::Button information(QObject *parent, const QString &title, const QString &text,
                                Prompts::Buttons buttons, Prompts::Button defaultButton) override;
    Prompts::Button warning(QObject *parent, const QString &title, const QString &text,
                            Prompts::Buttons buttons, Prompts::Button defaultButton) override;
    Prompts::Button critical(QObject *parent, const QString &title, const QString &text,
                             Prompts::Buttons buttons, Prompts::Button defaultButton) override;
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
    Prompts::Button answer(bool yes, Prompts::Buttons buttons, Prompts::Button defaultButton) const;
    void report(const QString &text);
    QString takePath();

    const Output *m_output = nullptr;
    bool m_yes = false;
    Questions m_questions = Questions::Decline;
    QString m_path;
    int m_choice = -1;
    bool m_failed = false;
    bool m_refused = false;
    bool m_declined = false;
    bool m_quitAsked = false;
    QString m_lastError;
};
