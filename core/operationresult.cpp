/*
 * Hands an operation's notes on in their order, as prompts or as plain texts.
 */
#include "core/operationresult.h"

#include "core/prompts.h"

void OperationResult::tell(QObject *parent) const
{
    for (const Note &note : notes) {
        switch (note.kind) {
        case Note::Information:
            // The temporary from prompts() lives until the statement ends, so the user's turn
            // lasts for this one box. The button pressed makes no difference.
            prompts()->information(parent, note.title, note.text, Prompts::Ok, Prompts::NoButton);
            break;
        case Note::Warning:
            prompts()->warning(parent, note.title, note.text, Prompts::Ok, Prompts::NoButton);
            break;
        case Note::Critical:
            prompts()->critical(parent, note.title, note.text, Prompts::Ok, Prompts::NoButton);
            break;
        }
    }
}

QStringList OperationResult::texts() const
{
    QStringList found;
    for (const Note &note : notes) {
        found << note.text;
    }
    return found;
}
