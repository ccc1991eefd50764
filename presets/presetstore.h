#pragma once

#include "link/packet.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>

class PresetFile;
class PresetSlotList;
class Module;

// The module's preset slots as the program knows them: the presets word of the version
// message (the slot count in its upper 16 bits), the acknowledgement flag that lets a bulk
// operation wait for a preset reply instead of showing it, and the routing of the preset
// replies to the slot list being read (the presets dialog's, or a backup's). It also runs
// the two preset file operations.
class PresetStore : public QObject
{
    Q_OBJECT

public:
    // More slots than any module has; a larger count is refused as nonsense.
    static constexpr int MaxSlots = 1024;
    static constexpr int ReplyWaitMs = 500;

    explicit PresetStore(Module *module);

    void setPresetsWord(uint32_t word);
    uint32_t presetsWord() const { return m_presetsWord; }
    // The slot count of a presets word; 0 when it is negative or above MaxSlots.
    static int slotCountOf(uint32_t word);
    int slotCount() const { return slotCountOf(m_presetsWord); }

    // The slot list the slot infos go to (null: none); cleared when it is destroyed.
    void setSlotList(PresetSlotList *list);
    PresetSlotList *slotList() const;

    // A bulk operation's request: the module's reply is awaited instead of shown. True when
    // the reply came within ReplyWaitMs.
    bool sendAwaited(const Packet &request);

    // Names the preset the module now uses (presetNamed), for the window's title.
    void showInTitle(const QString &name);

    // The module's slots. A load gives the number of values it sent, or -1 when it sent none
    // (said through the prompts, or cancelled); with skipped, the line of each value of the
    // file that was left out is added there.
    int loadPresetFile(QStringList *skipped = nullptr);
    void savePresetFile();

    // The module's values were all replaced (a backup was restored): says valuesReplaced.
    void announceReplacedValues();

Q_SIGNALS:
    // A preset slot or file was loaded, or a backup restored: the values the program knew
    // before, and any edits of them, are no longer what the module uses.
    void valuesReplaced();
    // The module now uses the preset of this name (a slot or a file).
    void presetNamed(const QString &name);
    // The module answered a load, store or erase (the code of its reply) that no bulk
    // operation waited for, while a slot list was read; from the event loop.
    void slotReplied(int code, int slot);

private:
    void registerRoutes();
    void onSlotInfo(const Packet &message);
    void onReply(uint16_t code, int slot);
    // The module's global and view hosts are there to be read and written.
    bool hostsReady() const;
    // Asks for a preset file to load or save and opens it; null when there is none.
    std::unique_ptr<PresetFile> chooseFile(bool saving);
    void warn(const QString &title, const QString &text);

    Module *m_module = nullptr;
    uint32_t m_presetsWord = 0;
    bool m_acknowledged = true;
    QPointer<PresetSlotList> m_list;
};
