// The device dock's resources slot.
#include "link/usbdock.h"

#include "resources/resourcesmanager.h"

void UsbDock::openResources()
{
    ResourcesManager::run(this);
}
