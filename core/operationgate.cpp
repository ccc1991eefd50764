/*
 * Counts the holders of the gate and compares event loop depths to tell an operation's own steps
 * from strangers. After a start at depth 1, another entry at depth 1 makes two holders, while one
 * at depth 2 is refused. Only the last leave() restores the turn and reports idle.
 */
#include "operationgate.h"

#include "core/waiter.h"

bool OperationGate::enter()
{
    const int depth = nestedLoopDepth();
    if (m_holders == 0) {
        m_depth = depth;
        m_holders = 1;
        m_turnBefore = WhoseTurn::instance()->begin(WhoseTurn::Turn::Module);
        Q_EMIT busyChanged(true);
        return true;
    }
    if (depth == m_depth) {
        ++m_holders;
        return true;
    }
    return false;
}

void OperationGate::leave()
{
    if (--m_holders == 0) {
        WhoseTurn::instance()->restore(m_turnBefore);
        Q_EMIT busyChanged(false);
    }
}

OperationGuard::OperationGuard(OperationGate *gate)
    : m_gate(gate)
    , m_entered(gate && gate->enter())
{
}

OperationGuard::~OperationGuard()
{
    if (m_entered) {
        m_gate->leave();
    }
}
