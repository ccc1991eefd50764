/*
 * Arms the wait hook on construction; waits then poll ready() until the action runs.
 */
#include "insidewait.h"

#include "core/waiter.h"

#include <utility>

InsideWait::InsideWait(std::function<bool()> ready, std::function<void()> action)
    : m_ready(std::move(ready))
    , m_action(std::move(action))
{
    setWaitHook([this] {
        if (m_ran || !m_ready()) {
            return;
        }
        m_ran = true;
        setWaitHook({}); // the action's own waits run as they would
        m_action();
    });
}

InsideWait::~InsideWait()
{
    // Once run, the hook may belong to another InsideWait, so it stays.
    if (!m_ran) {
        setWaitHook({});
    }
}
