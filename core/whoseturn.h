#pragma once

#include <QObject>

// Whose turn it is, process-wide: the module's while an operation talks to it, the user's
// while the program asks something (a box, a file chooser, one of its own dialogs), even
// when an operation waits behind the question. The innermost of the nested turns counts:
// a save started from inside a dialog is the module's turn again. The window shows
// "working" only on the module's turn; the operation gate is not changed by it.
class WhoseTurn : public QObject
{
    Q_OBJECT

public:
    enum class Turn { Nobody, User, Module };

    static WhoseTurn *instance();
    Turn turn() const { return m_turn; }
    // The module is being talked to (an operation runs and nobody is being asked).
    static bool isModulesTurn() { return instance()->turn() == Turn::Module; }

    // Makes it that turn and returns the one it replaced, for restore().
    Turn begin(Turn turn);
    void restore(Turn previous);

    // The turn for as long as the scope lives.
    class Scope
    {
    public:
        explicit Scope(Turn turn)
            : m_previous(instance()->begin(turn))
        {
        }
        ~Scope() { instance()->restore(m_previous); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Turn m_previous;
    };

Q_SIGNALS:
    void turnChanged(WhoseTurn::Turn turn);

private:
    using QObject::QObject;
    void set(Turn turn);

    Turn m_turn = Turn::Nobody;
};
