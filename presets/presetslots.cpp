// The device dock's slots for presets and backups.
#include "link/usbdock.h"

#include "presets/backup.h"
#include "presets/presetstore.h"

uint32_t UsbDock::presetsWord() const
{
    return m_presets->presetsWord();
}

void UsbDock::openPresets()
{
    m_presets->openManager();
}

void UsbDock::loadPreset()
{
    m_presets->loadPresetFile();
}

void UsbDock::savePreset()
{
    m_presets->savePresetFile();
}

void UsbDock::loadAll()
{
    // The Backup object is a temporary that is destroyed when this statement ends, so nothing it
    // holds may be needed after loadAll has returned.
    Backup(this).loadAll();
}

void UsbDock::saveAll()
{
    Backup(this).saveAll();
}
