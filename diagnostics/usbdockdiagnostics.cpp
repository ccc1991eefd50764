// The device dock's diagnostics slots.
#include "link/usbdock.h"

#include "diagnostics/diagnostics.h"

// Each slot here hands straight on to m_diagnostics, which must exist before one is called.
void UsbDock::snapshot()
{
    m_diagnostics->snapshot();
}

void UsbDock::cmdRealtimeLoad()
{
    m_diagnostics->requestLoadInfo();
}

void UsbDock::realtimeInfo()
{
    m_diagnostics->realtimeInfo();
}
