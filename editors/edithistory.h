#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QUndoStack;
class Module;

// The program's own edits of parameters, for Edit > Undo and Redo: each edit the user
// makes (a slider drag, a typed value, a choice, a colour helper apply) is one step, and
// undoing one sends the old value to the module. Values the module reports are no edits;
// a preset load, a restore or a new connection makes the steps before it meaningless.
class EditHistory : public QObject
{
    Q_OBJECT

public:
    explicit EditHistory(Module *module, QObject *parent = nullptr);
    ~EditHistory() override;

    QUndoStack *stack() const { return m_stack; }
    // The effect of the step Undo (or Redo) would take back; empty when there is none.
    QString undoEffect() const;
    QString redoEffect() const;

public Q_SLOTS:
    void record(int host, int par, const QByteArray &before, quint64 gesture);
    void clear();

Q_SIGNALS:
    // Undo or Redo put a value back: the editors show it.
    void valueRestored(int host, int par);

private:
    QString effectAt(int index) const;

    QPointer<Module> m_module;
    QUndoStack *m_stack = nullptr;
};
