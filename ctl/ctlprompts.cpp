/*
 * Answers the program's prompts on the command line, where no window can be shown. Questions are
 * settled by the mode in m_questions, and only its Ask mode goes on to --yes or the terminal;
 * choices and file paths come from values set beforehand. What went wrong is printed through
 * Output and also kept in members such as m_declined, m_refused and m_failed, so the outcome
 * outlasts the call that caused it.
 */
#include "ctl/ctlprompts.h"

#include "core/waiter.h"
#include "ctl/output.h"
#include "ctl/terminal.h"

CtlPrompts::CtlPrompts(const Output *output, bool yes)
    : m_output(output)
    , m_yes(yes)
{
}

Prompts::Button CtlPrompts::answer(bool yes, Prompts::Buttons buttons,
                                   Prompts::Button defaultButton) const
{
    // The order of the choices is the preference, and only a button the box offers can be picked.
    // For a yes, Ok and Cancel give Ok; a box with Close alone has no match and falls back to
    // defaultButton.
    const auto first = [buttons](std::initializer_list<Prompts::Button> choices) {
        for (const Prompts::Button choice : choices) {
            if (buttons.testFlag(choice)) {
                return choice;
            }
        }
        return Prompts::NoButton;
    };
    const Prompts::Button picked = yes ? first({Prompts::Yes, Prompts::Ok, Prompts::Save})
                                       : first({Prompts::No, Prompts::Cancel, Prompts::Close});
    return picked != Prompts::NoButton ? picked : defaultButton;
}

Prompts::Button CtlPrompts::question(QObject *, const QString &, const QString &text,
                                     Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    switch (m_questions) {
    case Questions::Decline:
        // Declining is silent: nothing is printed, no flag is set and --yes isn't consulted.
        return answer(false, buttons, defaultButton);
    case Questions::Confirmed:
        return answer(true, buttons, defaultButton);
    case Questions::Ask:
        break;
    }
    return answer(confirm(text), buttons, defaultButton);
}

bool CtlPrompts::confirm(const QString &text)
{
    // Tested before the terminal, so --yes works the same with or without one.
    if (m_yes) {
        return true;
    }
    if (Terminal::canAsk()) {
        if (Terminal::askYesNo(text)) {
            return true;
        }
        // m_declined means a person said no; m_refused, below, means nobody could be asked.
        m_declined = true;
        m_output->error(tr("Not done: the answer was no."));
        return false;
    }
    m_refused = true;
    // The question hasn't been shown yet, so it is printed here to explain the refusal.
    m_output->error(text);
    m_output->error(tr("Not done: there is no terminal to ask; give --yes to answer yes."));
    return false;
}

Prompts::Button CtlPrompts::information(QObject *parent, const QString &title, const QString &text,
                                        Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    // A box that offers a choice asks a question.
    if (buttons.testFlag(Prompts::Yes) || buttons.testFlag(Prompts::Cancel)) {
        return question(parent, title, text, buttons, defaultButton);
    }
    m_output->message(text);
    return answer(true, buttons, defaultButton);
}

void CtlPrompts::report(const QString &text)
{
    m_failed = true;
    m_lastError = text;
    m_output->error(text);
}

Prompts::Button CtlPrompts::warning(QObject *, const QString &, const QString &text,
                                    Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    report(text);
    // Warnings are never put to the user: even with --yes the cautious button is taken.
    return answer(false, buttons, defaultButton);
}

Prompts::Button CtlPrompts::critical(QObject *, const QString &, const QString &text,
                                     Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    report(text);
    return answer(false, buttons, defaultButton);
}

QString CtlPrompts::getItem(QObject *, const QString &, const QString &label,
                            const QStringList &items, int current, bool, bool *ok)
{
    int picked = m_choice;
    // A negative m_choice means none was set. One that is too large isn't asked about again but
    // fails the range check below: with 3 items, only 0 to 2 pass.
    if (picked < 0 && m_questions == Questions::Confirmed && Terminal::canAsk()) {
        picked = Terminal::askChoice(label, items);
    }
    *ok = picked >= 0 && picked < items.size();
    if (!*ok && m_questions != Questions::Decline) {
        m_refused = true;
        m_output->error(label);
        m_output->error(tr("Not done: no choice was given."));
    }
    // Callers must look at *ok, because a failed choice still returns the current item, or an
    // empty string when current is out of range.
    return *ok ? items[picked] : items.value(current);
}

QString CtlPrompts::getText(QObject *, const QString &, const QString &, const QString &text,
                            bool *ok)
{
    *ok = false;
    return text;
}

QString CtlPrompts::takePath()
{
    const QString path = m_path;
    // A path serves one dialog only; the next gets an empty string, as from a cancelled file
    // dialog.
    m_path.clear();
    return path;
}

QString CtlPrompts::getOpenFileName(QObject *, const QString &, const QString &, const QString &)
{
    return takePath();
}

QString CtlPrompts::getExistingDirectory(QObject *, const QString &, const QString &)
{
    return takePath();
}

QString CtlPrompts::chooseSaveFileName(QObject *, const QString &, const QString &, const QString &,
                                       const QString &)
{
    return takePath();
}

bool CtlPrompts::openUrl(const QUrl &)
{
    return false;
}

void CtlPrompts::quit()
{
    // Set before the waiters wake, so one that checks it on waking sees the request.
    m_quitAsked = true;
    wakeWaiters();
}

int CtlPrompts::exec(QObject *)
{
    return 0; // rejected: the command line runs none of the window's dialogs
}
