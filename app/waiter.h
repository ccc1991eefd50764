#pragma once

#include <functional>

// Keeps the GUI alive while an operation waits for the module's answers: processes events
// in slices of sliceMs until done() holds or limitMs have passed. Returns done() at the end.
bool waitUntil(const std::function<bool()> &done, int limitMs, int sliceMs);
