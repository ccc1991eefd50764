/*
 * Keeps the user's parameter edits as commands on an undo stack. record compares the bytes before
 * an edit with the parameter's present ones and pushes a command when they differ; the command
 * reports restored values through valueRestored. The stack is emptied when the connection closes
 * or the preset store replaces the values.
 */
#include "editors/edithistory.h"

#include "device/module.h"
#include "editors/parameteredit.h"
#include "editors/parform.h"
#include "params/descriptorparser.h"
#include "params/effectcatalogue.h"
#include "presets/presetstore.h"

#include <QUndoStack>

EditHistory::EditHistory(Module *module, QObject *parent)
    : QObject(parent)
    , m_module(module)
    , m_stack(new QUndoStack(this))
{
    connect(module, &Module::connectionClosed, this, &EditHistory::clear);
    connect(module->presetStore(), &PresetStore::valuesReplaced, this, &EditHistory::clear);
}

EditHistory::~EditHistory() = default;

void EditHistory::record(int host, int par, const QByteArray &before, quint64 gesture)
{
    const HostEntry *entry = m_module ? m_module->host(host) : nullptr;
    ParBase *parameter = entry ? entry->parameter(par) : nullptr;
    if (!parameter) {
        return;
    }
    // The new value is read from the parameter itself, so record must be called after the edit has
    // been stored there.
    const ParameterEdit::Change change{host, par, parameter->word, before,
                                       ParForm::valueBytes(parameter)};
    if (change.after == change.before) {
        return; // a slider step the colour's 5 bits do not see
    }
    const QString label = parseDescriptor(parameterDescriptor(entry->effect, parameter->word)).name;
    // The stack takes ownership of the command and calls its redo as part of the push.
    m_stack->push(new ParameterEdit(m_module, change, label, effectName(entry->effect), gesture,
                                    [this](int h, int p) { emit valueRestored(h, p); }));
}

void EditHistory::clear()
{
    m_stack->clear();
}

QString EditHistory::undoEffect() const
{
    // The stack's index is the position of the next step to redo. With three steps and one undone
    // it is 2: Undo takes command 1, Redo command 2.
    return effectAt(m_stack->index() - 1);
}

QString EditHistory::redoEffect() const
{
    return effectAt(m_stack->index());
}

QString EditHistory::effectAt(int index) const
{
    // command returns null for a position outside the stack, such as -1 when nothing can be
    // undone. The cast relies on the stack holding ParameterEdit commands, the kind record pushes.
    const auto *edit = static_cast<const ParameterEdit *>(m_stack->command(index));
    return edit ? edit->effect() : QString();
}
