/*
 * Puts stored byte values back into a module's parameters for undo and redo. Both run through
 * apply, which finds the parameter again by host and place, writes the bytes, hands the place to
 * the module and then tells the callback. Edits that share a nonzero gesture mark are folded into
 * one step by mergeWith, which also renews the step's text.
 */
#include "editors/parameteredit.h"

#include "device/module.h"
#include "editors/parform.h"

#include <QCoreApplication>

#include <algorithm>

ParameterEdit::ParameterEdit(Module *module, const Change &change, const QString &label,
                             const QString &effect, quint64 gesture, Restored restored)
    : m_module(module)
    , m_changes{change}
    , m_label(label)
    , m_effect(effect)
    , m_gesture(gesture)
    , m_restored(std::move(restored))
{
    updateText();
}

void ParameterEdit::undo()
{
    // Goes back from the last change to the first, the reverse of redo.
    for (int i = m_changes.size() - 1; i >= 0; --i) {
        apply(m_changes.at(i), m_changes.at(i).before);
    }
}

void ParameterEdit::redo()
{
    if (m_done) {
        m_done = false;
        return;
    }
    for (const Change &change : qAsConst(m_changes)) {
        apply(change, change.after);
    }
}

bool ParameterEdit::mergeWith(const QUndoCommand *other)
{
    // The cast holds because QUndoStack offers only commands with the same id().
    const auto *next = static_cast<const ParameterEdit *>(other);
    if (m_gesture == 0 || next->m_gesture != m_gesture) {
        return false;
    }
    for (const Change &change : next->m_changes) {
        auto same = std::find_if(m_changes.begin(), m_changes.end(), [&](const Change &mine) {
            return mine.host == change.host && mine.par == change.par;
        });
        if (same != m_changes.end()) {
            // The older before stays: 10 to 12 merged with 12 to 15 undoes straight to 10.
            same->after = change.after;
        } else {
            m_changes.append(change);
        }
    }
    updateText();
    return true;
}

// A parameter that is gone, or whose place now holds another, is left alone.
void ParameterEdit::apply(const Change &change, const QByteArray &value)
{
    const HostEntry *entry = m_module ? m_module->host(change.host) : nullptr;
    ParBase *parameter = entry ? entry->parameter(change.par) : nullptr;
    if (!parameter || parameter->word != change.word) {
        return;
    }
    ParForm::setValueBytes(parameter, value);
    // The value must be stored first, as this call passes only the place.
    m_module->setParameter(change.host, change.par);
    if (m_restored) {
        m_restored(change.host, change.par);
    }
}

void ParameterEdit::updateText()
{
    const int others = m_changes.size() - 1;
    setText(others > 0
                ? QCoreApplication::translate("EditHistory", "%1 and %n more", nullptr, others)
                      .arg(m_label)
                : m_label);
}
