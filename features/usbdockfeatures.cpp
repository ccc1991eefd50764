// The device dock's features slot.
#include "link/usbdock.h"

#include "features/featuresettings.h"

void UsbDock::openFeatures()
{
    m_featureSettings->openFeatures(m_firmwareVersion);
}
