/*
 * Stands in for the program's prompts and answers them from lists that a test fills beforehand.
 * The expect methods queue answers in m_script, which are used up in order; the allow methods fill
 * m_allowed, whose answers can be given again and again. Prompts go through button(), value() or
 * exec() to take(), which records the prompt and looks for its answer. What finds none is noted in
 * m_unexpected, and problems() reports that together with the script's unused answers.
 */
#include "scriptedprompts.h"

#include "core/waiter.h"

#include <QDialog>
#include <QTest>

ScriptedPrompts::ScriptedPrompts()
    : m_previous(Prompts::instance())
{
    // m_previous was read in the initialiser, before this object takes its place.
    Prompts::setInstance(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    // A prompt nobody expected, or an answer nobody asked for, fails the running test.
    if (!problems().isEmpty()) {
        QTest::qFail(qPrintable(problems().join(QLatin1Char('\n'))), __FILE__, __LINE__);
    }
    // Scripts nest: the one that was in force before this one is in force again.
    Prompts::setInstance(m_previous);
}

void ScriptedPrompts::expectButton(const QString &kind, const QString &title,
                                   Prompts::Button answer)
{
    // The kind must be spelled as the overrides below pass it ("question", "information",
    // "warning" or "critical"), or the answer never matches.
    m_script.append({kind, title, answer, QString()});
}

void ScriptedPrompts::expectItem(const QString &title, const QString &item)
{
    m_script.append({QStringLiteral("item"), title, Prompts::NoButton, item});
}

void ScriptedPrompts::expectText(const QString &title, const QString &text)
{
    m_script.append({QStringLiteral("text"), title, Prompts::NoButton, text});
}

void ScriptedPrompts::expectDialog(const QString &title, DialogScript script)
{
    m_script.append(
        {QStringLiteral("dialog"), title, Prompts::NoButton, QString(), std::move(script)});
}

void ScriptedPrompts::expectFile(const QString &kind, const QString &title, const QString &path)
{
    // Here the kinds are "open", "save" and "directory"; an empty path acts as a cancel.
    m_script.append({kind, title, Prompts::NoButton, path});
}

void ScriptedPrompts::allowButton(const QString &kind, const QString &title, Prompts::Button answer)
{
    m_allowed.append({kind, title, answer, QString()});
}

void ScriptedPrompts::allowValue(const QString &kind, const QString &title, const QString &value)
{
    m_allowed.append({kind, title, Prompts::NoButton, value});
}

void ScriptedPrompts::allowDialog(const QString &title, DialogScript script)
{
    m_allowed.append(
        {QStringLiteral("dialog"), title, Prompts::NoButton, QString(), std::move(script)});
}

QStringList ScriptedPrompts::problems() const
{
    // Reads the script as it stands now: asked before the program's last prompt, it also lists
    // answers still waiting their turn.
    QStringList result = m_unexpected;
    for (const Answer &answer : m_script) {
        result << QStringLiteral("never asked: %1 \"%2\"").arg(answer.kind, answer.title);
    }
    return result;
}

bool ScriptedPrompts::take(const QString &kind, const QString &title, const QString &text,
                           Answer *answer)
{
    // Recorded before any matching, so that unexpected prompts are in the records too and button()
    // can complete the last one.
    records.append({kind, title, text});
    if (whileAsked) {
        // The record's buttons are still NoButton here: button() fills them in only after take()
        // returns.
        whileAsked(records.last());
    }
    // Only the head of the queue is compared, so order matters. With warning "A" then question "B"
    // queued, a "B" that comes first is unexpected unless allowed, and both answers stay queued.
    if (!m_script.isEmpty() && m_script.first().kind == kind && m_script.first().title == title) {
        *answer = m_script.takeFirst();
        return true;
    }
    // The first match wins and stays in the list, so a second entry with the same kind and title
    // is never reached.
    for (const Answer &allowed : m_allowed) {
        if (allowed.kind == kind && allowed.title == title) {
            *answer = allowed;
            return true;
        }
    }
    m_unexpected << QStringLiteral("unexpected %1 \"%2\": %3").arg(kind, title, text);
    return false;
}

Prompts::Button ScriptedPrompts::button(const QString &kind, const QString &title,
                                        const QString &text, Prompts::Buttons buttons,
                                        Prompts::Button defaultButton)
{
    Answer answer;
    const bool taken = take(kind, title, text, &answer);
    records.last().buttons = buttons;
    records.last().defaultButton = defaultButton;
    // An unexpected box gets No even if it offered no such button; the default button is recorded
    // but never chosen.
    return taken ? answer.button : Prompts::No;
}

QString ScriptedPrompts::value(const QString &kind, const QString &title, const QString &text,
                               bool *ok)
{
    Answer answer;
    const bool taken = take(kind, title, text, &answer);
    // An empty scripted value is a cancel: ok becomes false, as for an unexpected prompt, but
    // problems() stays silent about it. The file prompts pass no ok.
    if (ok) {
        *ok = taken && !answer.value.isEmpty();
    }
    return taken ? answer.value : QString();
}

Prompts::Button ScriptedPrompts::question(QObject *, const QString &title, const QString &text,
                                          Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    return button(QStringLiteral("question"), title, text, buttons, defaultButton);
}

Prompts::Button ScriptedPrompts::information(QObject *, const QString &title, const QString &text,
                                             Prompts::Buttons buttons,
                                             Prompts::Button defaultButton)
{
    return button(QStringLiteral("information"), title, text, buttons, defaultButton);
}

Prompts::Button ScriptedPrompts::warning(QObject *, const QString &title, const QString &text,
                                         Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    return button(QStringLiteral("warning"), title, text, buttons, defaultButton);
}

Prompts::Button ScriptedPrompts::critical(QObject *, const QString &title, const QString &text,
                                          Prompts::Buttons buttons, Prompts::Button defaultButton)
{
    return button(QStringLiteral("critical"), title, text, buttons, defaultButton);
}

QString ScriptedPrompts::getItem(QObject *, const QString &title, const QString &label,
                                 const QStringList &items, int current, bool, bool *ok)
{
    // The scripted item is not checked against the offered ones. On a cancel, a current index
    // outside the list gives an empty string.
    const QString chosen = value(QStringLiteral("item"), title, label, ok);
    // A cancelled item dialog still returns the current item, with ok false.
    return chosen.isEmpty() ? items.value(current) : chosen;
}

QString ScriptedPrompts::getText(QObject *, const QString &title, const QString &label,
                                 const QString &, bool *ok)
{
    return value(QStringLiteral("text"), title, label, ok);
}

QString ScriptedPrompts::getOpenFileName(QObject *, const QString &caption, const QString &dir,
                                         const QString &)
{
    // The starting directory is kept as the record's text.
    return value(QStringLiteral("open"), caption, dir, nullptr);
}

QString ScriptedPrompts::chooseSaveFileName(QObject *, const QString &caption, const QString &dir,
                                            const QString &, const QString &)
{
    return value(QStringLiteral("save"), caption, dir, nullptr);
}

QString ScriptedPrompts::getExistingDirectory(QObject *, const QString &caption, const QString &dir)
{
    return value(QStringLiteral("directory"), caption, dir, nullptr);
}

bool ScriptedPrompts::openUrl(const QUrl &url)
{
    // Nothing is opened; the caller is told that it worked.
    openedUrls.append(url);
    return true;
}

void ScriptedPrompts::quit()
{
    ++quitCalls;
}

int ScriptedPrompts::exec(QObject *object)
{
    auto *dialog = qobject_cast<QDialog *>(object);
    Q_ASSERT(dialog);
    Answer answer;
    // Dialogs are matched by window title, while the object name goes into the record as its text.
    if (!take(QStringLiteral("dialog"), dialog->windowTitle(), dialog->objectName(), &answer) ||
        !answer.dialog) {
        return QDialog::Rejected;
    }
    // The script acts while the dialog counts as open, as inside a real modal loop.
    const NestedLoop modal;
    // A script may return dialog->result(): without this, a dialog run before could still hold its
    // earlier result.
    dialog->setResult(QDialog::Rejected);
    return answer.dialog(dialog);
}
