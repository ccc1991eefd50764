#pragma once

#include <QObject>

class UsbDock;

// Follows a dock through its start-up as a user sees it: the connection became ready, and
// the parameter reload that follows a moment later has been and gone, so the module's
// entries are free again. Until then an operation a test starts may be refused, or its
// waits may take the reload's replies. Lives as a child of the dock, so that any helper
// given the dock can find it.
class StartupWatch : public QObject
{
    Q_OBJECT

public:
    explicit StartupWatch(UsbDock *dock);

    // The dock's watch, or null for a dock that no fixture built.
    static StartupWatch *of(const UsbDock *dock);

    // The last ready connection was followed by an operation that has ended (the start-up
    // reload, or an operation that held the reload back), and nothing holds the gate now.
    bool isOver() const;

private:
    UsbDock *m_dock = nullptr;
    bool m_ready = false;
    bool m_entered = false;
    bool m_over = false;
};
