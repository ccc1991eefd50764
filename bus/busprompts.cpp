#include "bus/busprompts.h"

#include <initializer_list>

BusPrompts::BusPrompts(const QString &path)
    : m_before(Prompts::instance())
    , m_path(path)
{
    Prompts::setInstance(this);
}

BusPrompts::~BusPrompts()
{
    Prompts::setInstance(m_before);
}

QStringList BusPrompts::texts() const
{
    QStringList lines;
    for (const OperationResult::Note &note : m_notes) {
        lines << note.text;
    }
    return lines;
}

Prompts::Button BusPrompts::yes(Buttons buttons, Button defaultButton)
{
    for (const Button choice : {Yes, Ok, Save, Open, Retry}) {
        if (buttons.testFlag(choice)) {
            return choice;
        }
    }
    return defaultButton;
}

Prompts::Button BusPrompts::note(OperationResult::Note::Kind kind, const QString &title,
                                 const QString &text, Buttons buttons, Button defaultButton)
{
    m_notes.append({kind, title, text});
    return yes(buttons, defaultButton);
}

Prompts::Button BusPrompts::question(QObject *, const QString &, const QString &, Buttons buttons,
                                     Button defaultButton)
{
    return yes(buttons, defaultButton);
}

Prompts::Button BusPrompts::information(QObject *, const QString &title, const QString &text,
                                        Buttons buttons, Button defaultButton)
{
    // A box that offers a choice asks a question: it is not kept as a note.
    if (buttons.testFlag(Yes) || buttons.testFlag(Cancel)) {
        return yes(buttons, defaultButton);
    }
    return note(OperationResult::Note::Information, title, text, buttons, defaultButton);
}

Prompts::Button BusPrompts::warning(QObject *, const QString &title, const QString &text,
                                    Buttons buttons, Button defaultButton)
{
    m_failed = true;
    return note(OperationResult::Note::Warning, title, text, buttons, defaultButton);
}

Prompts::Button BusPrompts::critical(QObject *, const QString &title, const QString &text,
                                     Buttons buttons, Button defaultButton)
{
    m_failed = true;
    return note(OperationResult::Note::Critical, title, text, buttons, defaultButton);
}

QString BusPrompts::getItem(QObject *, const QString &, const QString &, const QStringList &items,
                            int current, bool, bool *ok)
{
    // No call of the interface leads to a choice; none is made for the caller.
    *ok = false;
    return items.value(current);
}

QString BusPrompts::getText(QObject *, const QString &, const QString &, const QString &text,
                            bool *ok)
{
    *ok = false;
    return text;
}

QString BusPrompts::getOpenFileName(QObject *, const QString &, const QString &, const QString &)
{
    return m_path;
}

QString BusPrompts::getExistingDirectory(QObject *, const QString &, const QString &)
{
    return m_path;
}

QString BusPrompts::chooseSaveFileName(QObject *, const QString &, const QString &, const QString &,
                                       const QString &)
{
    return m_path;
}

bool BusPrompts::openUrl(const QUrl &)
{
    return false;
}

void BusPrompts::quit()
{
    // Only the window's own user ends the window.
}

int BusPrompts::exec(QObject *)
{
    return 0; // rejected: a call never opens one of the window's dialogs
}
