#pragma once

#include <functional>

class ParBase;

// Finds an editor's parameter afresh on every use. Parameter objects die when their host is
// reset or the host list is cleared; an editor that asks each time never holds on to one,
// and gets null for a place that is gone.
using ParameterLookup = std::function<ParBase *()>;
