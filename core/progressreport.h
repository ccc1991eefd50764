#pragma once

// How far a long operation on the module is, for whoever shows it (a bar, a window, a
// line). The operation starts it with the number of steps, sets the steps done, and
// finishes it, whether it succeeded or not.
class ProgressReport
{
public:
    virtual ~ProgressReport() = default;

    virtual void start(int steps) = 0;
    virtual void setDone(int done) = 0;
    virtual int done() const = 0;
    virtual void finish() = 0;

    void advance() { setDone(done() + 1); }
};
