#pragma once

#include "core/operationresult.h"

// What a command's handler ends with: an exit status, or the result of the operation it ran,
// which the run turns into one (CtlRun::report). Made from either on purpose, so that a
// handler returns what it has.
class CommandEnd
{
public:
    CommandEnd(int code)
        : m_code(code)
    {
    }
    CommandEnd(const OperationResult &result)
        : m_result(result)
        , m_isResult(true)
    {
    }

    bool isResult() const { return m_isResult; }
    int code() const { return m_code; }
    const OperationResult &result() const { return m_result; }

private:
    int m_code = 0;
    OperationResult m_result;
    bool m_isResult = false;
};
