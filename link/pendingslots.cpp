// Slots whose subsystems are being built; each moves to its subsystem's folder.
#include "usbdock.h"

void UsbDock::openFeatures() {}
void UsbDock::openResources() {}
void UsbDock::snapshot() {}
void UsbDock::realtimeInfo() {}
