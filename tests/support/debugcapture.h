#pragma once

#include <QStringList>

// Collects the program's debug lines (from any thread) while it exists.
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();

    QStringList lines() const;
    bool contains(const QString &line) const { return lines().contains(line); }
    void clear();
};
