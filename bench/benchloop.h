#pragma once

#include <functional>

// Runs the event loop until done() holds (looked at every millisecond) or the limit passes.
bool runUntil(const std::function<bool()> &done, int limitMs);
