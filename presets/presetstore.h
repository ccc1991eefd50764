#pragma once

#include "link/packet.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <cstdint>

class ModuleLink;
class PresetSlotList;

// The module's preset slots as the program knows them: the presets word of the version
// message (the slot count in its upper 16 bits), the acknowledgement flag that lets a bulk
// operation wait for a preset reply instead of showing it, and the routing of the preset
// replies to the slot list being read (the presets dialog's, or a backup's).
class PresetStore : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReplyWaitMs = 500;

    PresetStore(ModuleLink *link, QObject *parent);

    void setPresetsWord(uint32_t word);
    uint32_t presetsWord() const { return m_presetsWord; }
    int slotCount() const;

    // The slot list the slot infos go to (null: none); cleared when it is destroyed.
    void setSlotList(PresetSlotList *list);
    PresetSlotList *slotList() const;

    // A bulk operation's request: the module's reply is awaited instead of shown. True when
    // the reply came within ReplyWaitMs.
    bool sendAwaited(const Packet &request);
    // Requests of a bulk operation that need not wait for each other: the module handles
    // them in the order sent, so they go at once and their replies (the code, the slot) are
    // counted as they come. waitForSent() waits until every one came, or none came for
    // ReplyWaitMs, and gives those that did not come, in the order sent.
    struct Reply {
        uint16_t code = 0;
        int slot = 0;
        bool operator==(const Reply &other) const
        {
            return code == other.code && slot == other.slot;
        }
    };
    bool sendCounted(const Packet &request, const Reply &reply);
    QVector<Reply> waitForSent();

    // Names the preset the module now uses (presetNamed), for the window's title.
    void showInTitle(const QString &name);

    // The module's values were all replaced (a backup was restored or a preset file
    // loaded): says valuesReplaced.
    void announceReplacedValues();

public Q_SLOTS:
    // The connection closed. A module with old firmware never sends its word: nothing of the
    // last one may stay.
    void forgetConnection();

Q_SIGNALS:
    // A preset slot or file was loaded, or a backup restored: the values the program knew
    // before, and any edits of them, are no longer what the module uses.
    void valuesReplaced();
    // The module says it loaded a preset slot (whoever asked for it): what it now uses is
    // to be read again.
    void presetSlotLoaded();
    // The module now uses the preset of this name (a slot or a file).
    void presetNamed(const QString &name);
    // The module answered a load, store or erase (the code of its reply) that no bulk
    // operation waited for, while a slot list was read; from the event loop.
    void slotReplied(int code, int slot);

private:
    void registerRoutes();
    void onSlotInfo(const Packet &message);
    void onReply(uint16_t code, int slot);

    ModuleLink *m_link = nullptr;
    uint32_t m_presetsWord = 0;
    bool m_acknowledged = true;
    QVector<Reply> m_owed; // sent by sendCounted, not answered yet
    QPointer<PresetSlotList> m_list;
};
