#pragma once

#include "link/packet.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

class PresetFile;
class PresetsManager;
class Module;

// The module's preset slots as the dock knows them: the presets word of the version
// message (the slot count in its upper 16 bits), the acknowledgement flag that lets a bulk
// operation wait for a preset reply instead of showing it, and the routing of the preset
// replies to the presets dialog that is open. It also runs the dialog and the two preset
// file operations.
class PresetStore : public QObject
{
    Q_OBJECT

public:
    // More slots than any module has; a larger count is refused as nonsense.
    static constexpr int MaxSlots = 1024;
    static constexpr int ReplyWaitMs = 500;

    explicit PresetStore(Module *dock);

    void setPresetsWord(uint32_t word);
    uint32_t presetsWord() const { return m_presetsWord; }
    // The slot count of a presets word; 0 when it is negative or above MaxSlots.
    static int slotCountOf(uint32_t word);
    int slotCount() const { return slotCountOf(m_presetsWord); }

    // The dialog the replies go to (null: none); cleared when it is destroyed.
    void setDialog(PresetsManager *dialog);
    PresetsManager *dialog() const;

    // A bulk operation's request: the module's reply is awaited instead of shown. True when
    // the reply came within ReplyWaitMs.
    bool sendAwaited(const Packet &request);

    // Names the preset the module now uses (presetNamed), for the window's title.
    void showInTitle(const QString &name);

    // The dock's slots.
    void openManager();
    void loadPresetFile();
    void savePresetFile();

    // The module's values were all replaced (a backup was restored): says valuesReplaced.
    void announceReplacedValues();

Q_SIGNALS:
    // A preset slot or file was loaded, or a backup restored: the values the program knew
    // before, and any edits of them, are no longer what the module uses.
    void valuesReplaced();
    // The module now uses the preset of this name (a slot or a file).
    void presetNamed(const QString &name);

private:
    void registerRoutes();
    void onSlotInfo(const Packet &message);
    void onReply(uint16_t code, int slot);
    // The module's global and view hosts are there to be read and written.
    bool hostsReady() const;
    // Asks for a preset file to load or save and opens it; null when there is none.
    std::unique_ptr<PresetFile> chooseFile(bool saving);
    void warn(const QString &title, const QString &text);

    Module *m_dock = nullptr;
    uint32_t m_presetsWord = 0;
    bool m_acknowledged = true;
    QPointer<PresetsManager> m_dialog;
};
