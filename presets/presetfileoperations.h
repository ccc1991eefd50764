#pragma once

#include "core/operationresult.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>

class Module;
class PresetFile;

// Loading a preset file into the module and saving the module's values to one, without a
// window: each asks for the file through the prompt seam and says what came of it in the
// texts the user sees. The window shows the result in its boxes, the command line prints it.
class PresetFileOperations
{
    Q_DECLARE_TR_FUNCTIONS(PresetFileOperations)

public:
    explicit PresetFileOperations(Module *module);

    // Sends the file's values of the global host, then those of the view they select, and
    // reads back what the module applied. sent gets the number of values sent, skipped the
    // line of each value of the file that was left out. Failed without a note when the
    // module's hosts are not there or no file was chosen.
    OperationResult load(int *sent = nullptr, QStringList *skipped = nullptr);
    // Writes the module's global and view values to the file chosen; Failed as load.
    OperationResult save();

private:
    // The module's global and view hosts are there to be read and written.
    bool hostsReady() const;
    // Asks for a preset file to load or save and opens it; null, with the result saying
    // why, when there is none.
    std::unique_ptr<PresetFile> chooseFile(bool saving, OperationResult *result);
    static OperationResult failed();

    Module *m_module = nullptr;
};
