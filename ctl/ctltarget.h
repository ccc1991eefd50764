#pragma once

#include "ctl/commandend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class ProgressReport;

// What the commands of meterdeckctl talk to: the module itself (ModuleTarget), or the
// program that owns it, through the session bus (BusTarget). The calls are those of the bus
// interface and give what the JSON output shows, so that a command prints the same, and ends
// with the same status, whichever answers. A call ends with ExitCode::Done, or with the exit
// code or result of why not, said already or carried in the result.
class CtlTarget
{
public:
    virtual ~CtlTarget() = default;

    // Whether the questions of an operation are asked on its way, through the prompts (the
    // module itself); the owner of the module takes a call as agreed to, so a command asks
    // them before it calls.
    virtual bool asksOnTheWay() const = 0;

    // The info's fields by their JSON keys.
    virtual CommandEnd info(QJsonObject *info) = 0;
    // The values' texts, as get prints them, of the parameters named.
    virtual CommandEnd values(const QStringList &names, QStringList *texts) = 0;
    // The details of the values named (none: every value), as get --json gives them.
    virtual CommandEnd describe(const QStringList &names, QJsonArray *details) = 0;
    virtual CommandEnd set(const QStringList &assignments) = 0;
    virtual CommandEnd setView(const QString &view) = 0;
    virtual CommandEnd saveToDevice() = 0;

    // Every slot: slot, name and view (null for an empty slot), and "unknown" true for one
    // the module did not tell.
    virtual CommandEnd presetList(QJsonArray *presets) = 0;
    virtual CommandEnd presetLoad(int number) = 0;
    virtual CommandEnd presetStore(int number, const QString &name) = 0;
    virtual CommandEnd presetDelete(int number) = 0;
    virtual CommandEnd presetFileSave(const QString &file) = 0;
    virtual CommandEnd presetFileLoad(const QString &file) = 0;
    virtual CommandEnd backup(const QString &folder, ProgressReport *progress) = 0;
    virtual CommandEnd restore(const QString &folder, ProgressReport *progress) = 0;

    // The used slots (name null for one whose entry did not come), and what the memory
    // itself calls for (a note for stderr).
    virtual CommandEnd imagesList(QJsonArray *images, QStringList *notes) = 0;
    virtual CommandEnd imagesAdd(int slot, const QString &file, ProgressReport *progress) = 0;
    virtual CommandEnd imagesDelete(int slot, ProgressReport *progress) = 0;
    virtual CommandEnd imagesFormat(ProgressReport *progress) = 0;
    virtual CommandEnd imagesExport(int slot, const QString &file, ProgressReport *progress) = 0;
    virtual CommandEnd snapshot(const QString &file) = 0;

    virtual CommandEnd featuresGet(QJsonArray *features) = 0;
    virtual CommandEnd featuresSet(const QStringList &assignments) = 0;
    // One reading: fps, and display and process (null when the module gave none).
    virtual CommandEnd loadInfo(QJsonObject *load) = 0;
};
