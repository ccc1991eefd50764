/*
 * Holds one turn for the whole process and emits turnChanged when begin() or restore() puts a
 * different value in place.
 */
#include "core/whoseturn.h"

WhoseTurn *WhoseTurn::instance()
{
    // Built at the first call and kept until the program ends, so callers share one object and
    // must not delete it.
    static WhoseTurn turns;
    return &turns;
}

WhoseTurn::Turn WhoseTurn::begin(Turn turn)
{
    const Turn previous = m_turn;
    set(turn);
    return previous;
}

void WhoseTurn::restore(Turn previous)
{
    set(previous);
}

void WhoseTurn::set(Turn turn)
{
    if (turn != m_turn) {
        m_turn = turn;
        Q_EMIT turnChanged(turn);
    }
}
