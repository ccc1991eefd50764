#pragma once

#include <functional>

// Runs an action once, from inside the first wait of the program that begins while ready()
// holds: as a button pressed or a message come in while an operation waits for the module,
// but sure to happen while it still waits, however fast or slow the machine is. The waits
// call it before their first turn; it removes itself once it has run, or when it goes. One
// at a time: the waits hold a single hook.
class InsideWait
{
public:
    InsideWait(std::function<bool()> ready, std::function<void()> action);
    ~InsideWait();
    InsideWait(const InsideWait &) = delete;
    InsideWait &operator=(const InsideWait &) = delete;

    bool ran() const { return m_ran; }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_action;
    bool m_ran = false;
};
