#pragma once

#include "params/parbase.h"

#include <memory>
#include <vector>

// One configuration of the module: its effect and its parameter places, which own the
// parameter objects. A place is empty until a definition has created its object.
class HostEntry
{
public:
    HostEntry() = default;
    HostEntry(const HostEntry &) = delete;
    HostEntry &operator=(const HostEntry &) = delete;

    void resetParameters(int effectCode, int count);
    // The parameter factory; the caller checks index and that word is not 0.
    void defineParameter(int index, int word, ByteCursor &cursor);
    void deleteParameters();

    int size() const { return int(parameters.size()); }
    ParBase *parameter(int index) const
    {
        return index >= 0 && index < size() ? parameters[size_t(index)].get() : nullptr;
    }

    int effect = 0;
    std::vector<std::unique_ptr<ParBase>> parameters;
};
