#pragma once

class BenchTable;
class MainWindow;
class VirtualOrvane;

// With the Screen dock shown on a window whose module is ready: the frames per second
// against the link's floor for a screen, and how soon a slider move reaches the bus while
// the frames stream.
void addLiveScreenRows(BenchTable &table, MainWindow *window, VirtualOrvane *module);
