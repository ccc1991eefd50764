#pragma once

#include "ctl/ctltarget.h"

#include <QCoreApplication>

#include <functional>

class CtlRun;
struct OperationResult;
class Module;
struct Packet;
class PresetSlotList;
class ResourceOperations;

// The module itself, opened by this run: each call runs the operation here, on the module,
// and asks its questions on the way through the run's prompts.
class ModuleTarget : public CtlTarget
{
    Q_DECLARE_TR_FUNCTIONS(ModuleTarget)

public:
    explicit ModuleTarget(CtlRun &run);

    bool asksOnTheWay() const override { return true; }

    CommandEnd info(QJsonObject *info) override;
    CommandEnd values(const QStringList &names, QStringList *texts) override;
    CommandEnd describe(const QStringList &names, QJsonArray *details) override;
    CommandEnd set(const QStringList &assignments) override;
    CommandEnd setView(const QString &view) override;
    CommandEnd saveToDevice() override;

    CommandEnd presetList(QJsonArray *presets) override;
    CommandEnd presetLoad(int number) override;
    CommandEnd presetStore(int number, const QString &name) override;
    CommandEnd presetDelete(int number) override;
    CommandEnd presetFileSave(const QString &file) override;
    CommandEnd presetFileLoad(const QString &file) override;
    CommandEnd backup(const QString &folder, ProgressReport *progress) override;
    CommandEnd restore(const QString &folder, ProgressReport *progress) override;

    CommandEnd imagesList(QJsonArray *images, QStringList *notes) override;
    CommandEnd imagesAdd(int slot, const QString &file, ProgressReport *progress) override;
    CommandEnd imagesDelete(int slot, ProgressReport *progress) override;
    CommandEnd imagesFormat(ProgressReport *progress) override;
    CommandEnd imagesExport(int slot, const QString &file, ProgressReport *progress) override;
    CommandEnd snapshot(const QString &file) override;

    CommandEnd featuresGet(QJsonArray *features) override;
    CommandEnd featuresSet(const QStringList &assignments) override;
    CommandEnd loadInfo(QJsonObject *load) override;

private:
    struct Change {
        int host = 0;
        int index = 0;
        int raw = 0;
    };
    // The places the names refer to (none: every parameter); false after saying why.
    bool places(const QStringList &names, QVector<QPair<int, int>> *found);
    // Checks every assignment before anything is sent; false after saying what is wrong.
    bool parseChanges(const QStringList &assignments, QVector<Change> *changes);
    int send(const QVector<Change> &changes);

    // The slot index of a preset number (1 to the slot count); false after saying why.
    bool slotOf(int number, int *slot);
    // Reads one slot's info: 1 used, 0 empty, -1 not answered (said).
    int readSlot(int slot, QString *name);
    // Reads the slot that the number names: Done when it holds a preset, else the exit code,
    // after saying why.
    int usedSlot(int number, int *slot);
    // Asks the module for its slot list and waits until done() holds; false on time-out.
    bool refreshSlots(PresetSlotList *list, const std::function<bool()> &done);
    // Sends a load, store or erase and waits for the module's reply; false after saying so.
    bool sendAwaited(const Packet &request, int slot);

    ResourceOperations operations();
    // Writes the changed model to the module, the change's result first.
    int saveAfter(ResourceOperations &operations, const OperationResult &change,
                  ProgressReport *progress);

    CtlRun &m_run;
    Module &m_module;
};
