// Slots whose subsystems are being built; each moves to its subsystem's folder.
#include "usbdock.h"

void UsbDock::openPresets() {}
void UsbDock::loadPreset() {}
void UsbDock::savePreset() {}
void UsbDock::loadAll() {}
void UsbDock::saveAll() {}
