#pragma once

#include "presets/hostsnapshot.h"
#include "presets/imagebackupfile.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <map>

class OperationGuard;
class ProgressReport;
class PresetStore;
class ResourceMemory;
class Module;

// Backup and restore of everything the user put into the module: one preset file
// ("/preset%1.evp", slot index plus one) per used preset slot and one image backup file
// ("/image%1.evi", resource slot index) per used resource slot, in a folder. Progress goes
// to the console, the end to a box that names each file not done and why.
class Backup
{
    Q_DECLARE_TR_FUNCTIONS(Backup)

public:
    // The progress of a resource save it runs goes to saveProgress, when there is one.
    explicit Backup(Module *module, ProgressReport *saveProgress = nullptr);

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
    // What a restore found of a slot's file before it sends anything.
    enum class FileState { None, Passed, Failed };
    // A file (or a slot without one) that was not backed up or restored, and why.
    struct Miss {
        bool image = false;
        qint64 number = 0;
        QString name;
        QString reason;
    };

    // The faces keep the user's settings and take no edits while the module uses others.
    class EditingHold
    {
    public:
        EditingHold(Module *module, const QString &reason);
        ~EditingHold();
        EditingHold(const EditingHold &) = delete;
        EditingHold &operator=(const EditingHold &) = delete;

    private:
        Module *m_module = nullptr;
    };

    // Changes of the resource model not saved to the module are saved or discarded first, as
    // the user answers; false when they cancel or the save fails.
    bool settleResourceEdits(const OperationGuard &guard);
    // Asks for the folder once the module is ready for it; false when there is none.
    bool chooseFolder(const OperationGuard &guard);
    QString presetPath(int number) const;
    QString imagePath(int slot) const;
    static QString presetName(qint64 number);
    static QString imageName(qint64 slot);
    // Removes a file left from an earlier backup; false when it stays.
    bool removeStale(const QString &path) const;
    // The entries of the table a restore writes: the module's, or the one it creates.
    int tableEntries() const;

    // Counts a preset slot or an image slot as not done, named by its file.
    void missPreset(qint64 number, const QString &reason);
    void missImage(qint64 slot, const QString &reason);
    // The end box: the head line, then one line per file not done, presets first.
    QString endText(const QString &head) const;
    // The second line of an end box and the line of the log and the status bar: how many
    // presets and images were backed up or restored.
    QString backupCounts() const;
    QString restoreCounts() const;

    void readPresetSlots();
    void readImageSlots();
    // Files of an earlier backup are replaced or deleted only when the user says so.
    bool confirmReplacing();
    void advanceSteps();
    void backupPresets();
    bool backupPreset(int number, const QString &name);
    void backupImages();
    bool backupImage(int slot);
    // Every host's values go back as they were before the first preset was loaded.
    void putBackValues();
    void reportBackup();

    // Restore (presets/backuprestore.cpp).
    // Reads and checks every file of the folder; true when at least one may be restored.
    bool checkFolder();
    bool checkPreset(int number);
    bool checkImage(int slot, qint64 *room);
    bool holdsBackup() const;
    // The folder's preset and image files for slots this module does not have.
    void noteFilesOutside();
    bool confirmRestore();
    void refuseFolder();
    void restorePresets();
    void missErase(int number);
    // Waits for the replies to the presets' stores and erases; those that did not come
    // count as not restored.
    void countPresetReplies();
    bool restorePreset(int number);
    int restoreImages();
    int saveResources();
    void reportRestore(int saved);

    bool warn(QObject *parent, const QString &title, const QString &text);

    Module *m_module = nullptr;
    ProgressReport *m_saveProgress = nullptr;
    ProgressReport *m_stepProgress = nullptr;
    PresetStore *m_store = nullptr;
    ResourceMemory *m_memory = nullptr;
    QString m_folder;
    QVector<SlotState> m_presetSlots; // by slot index
    QStringList m_presetNames;
    QVector<SlotState> m_imageSlots; // by resource slot index, slot 0 unused
    // The module's values before a backup loaded its first preset.
    HostSnapshot m_before;
    QStringList m_hostNames;
    // A restore's files by number (presets from 1, images by slot), and the images read.
    QVector<FileState> m_presetFiles;
    QVector<FileState> m_imageFiles;
    std::map<int, ImageBackupFile> m_images;
    int m_failedPresets = 0;
    int m_failedImages = 0;
    // What did reach the disk (a backup) or the module (a restore).
    int m_donePresets = 0;
    int m_doneImages = 0;
    QVector<Miss> m_misses;
    // The values of these hosts could not be put back after a backup.
    QStringList m_notPutBack;
    // The connection the operation began on: a report on another one is no success.
    unsigned m_serial = 0;
    Outcome m_outcome = Outcome::NotRun;
};
