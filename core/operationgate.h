#pragma once

#include "core/whoseturn.h"

#include <QObject>

// One operation on the module at a time. An operation (a parameter reload, a slot read, a
// save, a backup...) holds the gate while it runs, waits included. Another start from inside
// one of those waits - a timer, a button, a message - is refused, while the operation's own
// steps may use each other: an entry at the loop depth the operation started at is one of
// its steps, an entry from deeper down came from an event inside one of its waits.
class OperationGate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isBusy() const { return m_holders > 0; }
    // Held, and the module is being talked to: nobody is being asked meanwhile. The window
    // shows work (and greys what would start another) only then; the gate refuses either way.
    bool isWorking() const { return isBusy() && WhoseTurn::isModulesTurn(); }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    friend class OperationGuard;
    bool enter();
    void leave();

    int m_holders = 0;
    int m_depth = 0;
    // Whose turn it was when the operation began; it is again when the operation ends.
    WhoseTurn::Turn m_turnBefore = WhoseTurn::Turn::Nobody;
};

// Holds the gate for its lifetime if it could enter; test it before doing anything.
class OperationGuard
{
public:
    explicit OperationGuard(OperationGate *gate);
    ~OperationGuard();
    OperationGuard(const OperationGuard &) = delete;
    OperationGuard &operator=(const OperationGuard &) = delete;

    explicit operator bool() const { return m_entered; }

private:
    OperationGate *m_gate = nullptr;
    bool m_entered = false;
};
