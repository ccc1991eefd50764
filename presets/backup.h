#pragma once

#include <QCoreApplication>
#include <QString>

class OperationGuard;
class PresetStore;
class PresetsManager;
class ResourceMemory;
class UsbDock;

// Backup and restore of everything the user put into the module: one preset file
// ("/preset%1.evp", slot index plus one) per used preset slot and one image backup file
// ("/image%1.evi", resource slot index) per used resource slot, in a folder. Progress goes
// to the console, the end to a box that says what could not be done.
class Backup
{
    Q_DECLARE_TR_FUNCTIONS(Backup)

public:
    explicit Backup(UsbDock *dock);

    void saveAll();
    void loadAll();

private:
    // Asks for the folder once the module is ready for it; false when there is none.
    bool chooseFolder(const OperationGuard &guard);
    QString presetPath(int number) const;
    QString imagePath(int slot) const;
    // Removes a file left from an earlier backup; false when it stays.
    bool removeStale(const QString &path) const;
    // The resource slot indices a folder's image files may have.
    int imageSlotLimit() const;

    void backupPresets();
    bool backupPreset(int number, const QString &name);
    void backupImages();
    bool backupImage(int slot);
    void reportBackup();

    bool holdsBackup() const;
    void restorePresets();
    bool restorePreset(int number);
    int restoreImages();
    bool restoreImage(int slot);
    int saveResources();
    void reportRestore(int saved);

    bool warn(QWidget *parent, const QString &title, const QString &text);

    UsbDock *m_dock = nullptr;
    PresetStore *m_store = nullptr;
    ResourceMemory *m_memory = nullptr;
    QString m_folder;
    int m_failedPresets = 0;
    int m_failedImages = 0;
};
