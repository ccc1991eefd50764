#pragma once

#include <QByteArray>
#include <QPointer>
#include <QUndoCommand>
#include <QVector>

#include <functional>

class Module;

// One step of the edit history: the values one or more parameters had before an edit of
// the user's and after it. Undoing and redoing send the values to the module.
class ParameterEdit : public QUndoCommand
{
public:
    struct Change {
        int host = 0;
        int par = 0;
        int word = 0; // the parameter the values belong to; a reset host may hold another
        QByteArray before;
        QByteArray after;
    };
    // Called for every parameter whose value a step put back.
    using Restored = std::function<void(int host, int par)>;

    ParameterEdit(Module *module, const Change &change, const QString &label, const QString &effect,
                  quint64 gesture, Restored restored);

    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    // Edits of one gesture (a drag, a colour helper apply) make one step.
    bool mergeWith(const QUndoCommand *other) override;

    // The effect of the parameter edited first.
    QString effect() const { return m_effect; }

private:
    void apply(const Change &change, const QByteArray &value);
    void updateText();

    QPointer<Module> m_module;
    QVector<Change> m_changes;
    QString m_label;
    QString m_effect;
    quint64 m_gesture = 0;
    Restored m_restored;
    // The first redo comes with the push: the edit is already made and sent.
    bool m_done = true;
};
