#pragma once

#include <functional>

// Keeps the GUI alive while an operation waits for the module's answers: events go on being
// processed until done() holds or limitMs have passed, and done() is checked again after
// every event that can change it. The wait blocks for events instead of spinning: whoever
// changes what a wait looks at calls wakeWaiters(), and a timer of sliceMs (at least 100
// milliseconds) checks as a fallback. Events already queued when the limit passes are
// delivered before giving up. Returns done() at the end.
bool waitUntil(const std::function<bool()> &done, int limitMs, int sliceMs);

// Multiplies the limit and the slice of every wait from now on; 1 unless changed. A harness
// that plays the module with made-up bytes sets it near 0, so that a wait for an answer that
// never comes costs a turn of the event loop instead of seconds.
void setWaitTimeScale(double scale);
double waitTimeScale();

// Tells the running waits to look at their conditions again (the dispatcher calls it after
// every message it handled).
void wakeWaiters();

// Called inside every wait that has to wait, before its first turn, as an event arriving
// then would be: a test starts a request from inside an operation's wait this way, sure that
// the operation is still waiting. None unless set; an empty function removes it.
void setWaitHook(const std::function<void()> &hook);

// How many waits and modal loops of the program are running on the stack right now.
int nestedLoopDepth();

// Marks a modal loop of the program's own (a dialog's exec(), a message box) for as long as
// it lives, so that an operation started from inside it is known to be nested.
class NestedLoop
{
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop &) = delete;
    NestedLoop &operator=(const NestedLoop &) = delete;
};
