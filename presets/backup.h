#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

class OperationGuard;
class ProgressReport;
class PresetStore;
class ResourceMemory;
class Module;

// Backup and restore of everything the user put into the module: one preset file
// ("/preset%1.evp", slot index plus one) per used preset slot and one image backup file
// ("/image%1.evi", resource slot index) per used resource slot, in a folder. Progress goes
// to the console, the end to a box that says what could not be done.
class Backup
{
    Q_DECLARE_TR_FUNCTIONS(Backup)

public:
    // The progress of a resource save it runs goes to saveProgress, when there is one.
    explicit Backup(Module *dock, ProgressReport *saveProgress = nullptr);

    void saveAll();
    void loadAll();
    // A backup's steps, one for each slot it saves, go to progress when there is one.
    void setStepProgress(ProgressReport *progress) { m_stepProgress = progress; }

    // How the last saveAll or loadAll ended, as its end box says; NotRun when it stopped
    // before its end (a question answered no, no folder, no module).
    enum class Outcome { NotRun, Complete, Incomplete, Failed };
    Outcome outcome() const { return m_outcome; }

private:
    // What a backup found of a slot before it writes anything.
    enum class SlotState { Empty, Used, NotRead };

    // Changes of the resource model not saved to the module are saved or discarded first, as
    // the user answers; false when they cancel or the save fails.
    bool settleResourceEdits(const OperationGuard &guard);
    // Asks for the folder once the module is ready for it; false when there is none.
    bool chooseFolder(const OperationGuard &guard);
    QString presetPath(int number) const;
    QString imagePath(int slot) const;
    // Removes a file left from an earlier backup; false when it stays.
    bool removeStale(const QString &path) const;
    // The resource slot indices a folder's image files may have.
    int imageSlotLimit() const;

    void readPresetSlots();
    void readImageSlots();
    // Files of an earlier backup are replaced or deleted only when the user says so.
    bool confirmReplacing();
    void advanceSteps();
    void backupPresets();
    bool backupPreset(int number, const QString &name);
    void backupImages();
    bool backupImage(int slot);
    void reportBackup();

    bool holdsBackup() const;
    // The folder's preset and image files for slots this module does not have.
    void noteFilesOutside();
    // The names of the files found and not put back, presets first, by number.
    QStringList unrestoredFiles() const;
    bool confirmRestore();
    void restorePresets();
    bool restorePreset(int number);
    int restoreImages();
    bool restoreImage(int slot);
    int saveResources();
    void reportRestore(int saved);

    bool warn(QObject *parent, const QString &title, const QString &text);

    Module *m_dock = nullptr;
    ProgressReport *m_saveProgress = nullptr;
    ProgressReport *m_stepProgress = nullptr;
    PresetStore *m_store = nullptr;
    ResourceMemory *m_memory = nullptr;
    QString m_folder;
    QVector<SlotState> m_presetSlots; // by slot index
    QStringList m_presetNames;
    QVector<SlotState> m_imageSlots; // by resource slot index, slot 0 unused
    int m_failedPresets = 0;
    int m_failedImages = 0;
    // The numbers of the files a restore found but did not put back.
    QVector<qint64> m_unrestoredPresets;
    QVector<qint64> m_unrestoredImages;
    // The connection the operation began on: a report on another one is no success.
    unsigned m_serial = 0;
    Outcome m_outcome = Outcome::NotRun;
};
