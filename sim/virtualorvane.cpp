/*
 * Builds the virtual module from parts for firmware, hosts, flash, EEPROM, display and presets,
 * which reach it through core(), and maps each message code to the part that takes it. saveState
 * and restoreState carry the parts' contents to and from one block of bytes. The other methods
 * mostly lock m_mutex and pass the call to one part, so the parts are used here under the module's
 * lock. That mutex is not recursive: a method holding it must not call another that locks it.
 */
#include "sim/virtualorvane.h"

#include "sim/simdisplay.h"
#include "sim/simeeprom.h"
#include "sim/simfirmware.h"
#include "sim/simflash.h"
#include "sim/simhosts.h"
#include "sim/simmessage.h"
#include "sim/simpresets.h"
#include "sim/simstate.h"

#include <QMutexLocker>

namespace
{
// Keeps the low ten bits of a code word, so 0x2C05 counts as code 0x005 whatever its upper six
// bits say.
constexpr uint16_t CodeMask = 0x03FF;
} // namespace

VirtualOrvane::VirtualOrvane()
    : VirtualOrvane(Setup())
{
}

// Members are built in the order the class declares them, not the order written here: m_hosts has
// to stay declared before m_display and m_presets, which take a reference to it. The parts get
// core() while the handler table, queue and pace are not yet built, so their constructors may keep
// it but not call it. The hosts' flag is true just for a formatted flash of an identifier with a
// known size. The slot count is the upper half of presetsWord: 0x00200000 gives 32.
VirtualOrvane::VirtualOrvane(const Setup &setup)
    : m_firmware(std::make_unique<SimFirmware>(core(), setup))
    , m_hosts(std::make_unique<SimHosts>(core(), setup.flashState == FlashState::Formatted &&
                                                     SimFlash::sizeFor(setup.flashIdentifier) > 0))
    , m_flash(std::make_unique<SimFlash>(core(), setup.flashIdentifier, setup.flashState,
                                         setup.tableEntries))
    , m_eeprom(std::make_unique<SimEeprom>(core()))
    , m_display(std::make_unique<SimDisplay>(core(), *m_hosts))
    , m_presets(std::make_unique<SimPresets>(core(), *m_hosts, int(setup.presetsWord >> 16),
                                             setup.samplePresets))
{
    m_pace.setOn(setup.paced);
    // Further parts of the firmware register here, each with the codes it takes.
    const QVector<SimHandler *> handlers = {m_firmware.get(), m_hosts.get(),   m_flash.get(),
                                            m_eeprom.get(),   m_display.get(), m_presets.get()};
    // insert replaces an earlier entry, so a code named by two parts would go to the one later in
    // the list. The table does not own the parts.
    for (SimHandler *handler : handlers) {
        for (uint16_t code : handler->codes()) {
            m_handlers.insert(code, handler);
        }
    }
}

// Defined here because the header merely declares the part classes, and unique_ptr needs the full
// types to delete them.
VirtualOrvane::~VirtualOrvane() = default;

// --- State kept between runs ---

QByteArray VirtualOrvane::saveState() const
{
    // One lock for the whole collection, so the saved parts all belong to the same moment.
    QMutexLocker lock(&m_mutex);
    SimState::Contents contents;
    contents.firmwareVersion = m_firmware->version();
    contents.flashIdentifier = m_firmware->flashIdentifier();
    // The effects go in by host order. restoreState sets values but no effects, so a state does
    // not change which effects a module has.
    for (int host = 0; host < m_hosts->hostCount(); ++host) {
        contents.effects.append(m_hosts->effect(host));
    }
    contents.values = m_hosts->values();
    contents.presets = m_presets->slotList();
    // A flash nothing changed goes back as it came, without packing it again.
    contents.flashPacked = m_flash->keptPacked();
    // An empty stream means there is no packed form to hand back, so the plain memory is stored;
    // one of the two fields is left empty.
    if (contents.flashPacked.isEmpty()) {
        contents.flash = m_flash->memory();
    }
    contents.eeprom = m_eeprom->bytes(0, SimEeprom::Size);
    return SimState::write(contents);
}

bool VirtualOrvane::restoreState(const QByteArray &state, QString *error, StateFlash flash)
{
    QMutexLocker lock(&m_mutex);
    // What this module can take, for the reader to hold the state against.
    const SimState::Room room{m_hosts.get(), m_firmware->flashIdentifier(), m_presets->slotCount(),
                              m_flash->size(), SimEeprom::Size};
    SimState::Contents contents;
    const bool later = flash == StateFlash::UnpackWhenUsed;
    // Everything is read into contents before the first setter runs, which is what leaves the
    // module untouched when a state is refused.
    if (!SimState::read(state, room, &contents, error,
                        later ? SimState::Flash::Packed : SimState::Flash::Unpacked)) {
        return false;
    }
    m_firmware->setVersion(contents.firmwareVersion);
    m_hosts->setValues(contents.values);
    m_presets->setSlotList(contents.presets);
    // Goes by what the reader delivered, not by the flash argument, so plain contents are also
    // taken when packed ones were asked for.
    if (contents.flashPacked.isEmpty()) {
        m_flash->setMemory(contents.flash);
    } else {
        m_flash->setPacked(contents.flashPacked);
    }
    m_eeprom->setBytes(0, contents.eeprom);
    return true;
}

bool VirtualOrvane::flashDamaged() const
{
    // After a restore with UnpackWhenUsed, false means no damage found so far, as the parts not
    // yet used have not been unpacked.
    QMutexLocker lock(&m_mutex);
    return m_flash->isDamaged();
}

bool VirtualOrvane::flashIdentifierOfState(const QByteArray &state, uint32_t *identifier)
{
    // Static and without a lock, so it can be asked before a module exists, to fill in
    // Setup::flashIdentifier.
    return SimState::flashIdentifierOf(state, identifier);
}

int VirtualOrvane::address() const
{
    // address and isOnBus lock separately, so the module may leave or return between the two
    // calls.
    QMutexLocker lock(&m_mutex);
    return m_address;
}

bool VirtualOrvane::isOnBus() const
{
    QMutexLocker lock(&m_mutex);
    return m_onBus;
}

// --- Wire trace ---

QVector<VirtualOrvane::TraceEntry> VirtualOrvane::trace() const
{
    // The caller gets a snapshot: messages traced later do not show up in it.
    QMutexLocker lock(&m_mutex);
    return m_trace;
}

void VirtualOrvane::clearTrace()
{
    QMutexLocker lock(&m_mutex);
    m_trace.clear();
    m_outTransfers.clear();
}

// The given code is not masked, so one with a bit above the low ten, such as 0x405, matches
// nothing.
QVector<QByteArray> VirtualOrvane::sentByProgram(uint16_t code) const
{
    QMutexLocker lock(&m_mutex);
    QVector<QByteArray> sent;
    for (const TraceEntry &entry : m_trace) {
        if (entry.toModule && (SimMessage(entry.bytes).codeWord() & CodeMask) == code &&
            entry.bytes.size() >= 2) {
            sent.append(entry.bytes);
        }
    }
    return sent;
}

QVector<int> VirtualOrvane::outTransfers() const
{
    QMutexLocker lock(&m_mutex);
    return m_outTransfers;
}

// --- Firmware and versions ---

uint16_t VirtualOrvane::firmwareVersion() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmware->version();
}

int VirtualOrvane::goodStatusAcks() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmware->goodStatusAcks();
}

int VirtualOrvane::badStatusAcks() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmware->badStatusAcks();
}

void VirtualOrvane::holdDisplay(bool held)
{
    QMutexLocker lock(&m_mutex);
    m_firmware->holdDisplay(held);
}

QByteArray VirtualOrvane::receivedImage() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmware->receivedImage();
}

VirtualOrvane::ImageMatch VirtualOrvane::receivedImageMatch() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmware->imageMatch();
}

int VirtualOrvane::firmwareChunks() const
{
    QMutexLocker lock(&m_mutex);
    return m_firmware->chunks();
}

int VirtualOrvane::sectorWrites() const
{
    // Counted by the firmware part; erases of the resource flash are counted apart, in
    // sectorErases.
    QMutexLocker lock(&m_mutex);
    return m_firmware->sectorWrites();
}

void VirtualOrvane::refuseFirmwareTransaction(int index)
{
    QMutexLocker lock(&m_mutex);
    m_firmware->refuseTransaction(index);
}

void VirtualOrvane::setLoaderReplyLength(int length)
{
    QMutexLocker lock(&m_mutex);
    m_firmware->setReplyLength(length);
}

// --- Configurations and parameters ---

int VirtualOrvane::hostCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->hostCount();
}

int VirtualOrvane::hostEffect(int host) const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->effect(host);
}

int VirtualOrvane::parameterCount(int host) const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->parameterCount(host);
}

int VirtualOrvane::parameterWord(int host, int place) const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->word(host, place);
}

int VirtualOrvane::parameterValue(int host, int place) const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->value(host, place);
}

int VirtualOrvane::viewMode() const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->viewMode();
}

int VirtualOrvane::saveRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->saveRequests();
}

void VirtualOrvane::touch()
{
    // The hosts part does its work with m_mutex held, so whatever it reports through core() must
    // not lock it again. The same goes for setView and setParameterValue.
    QMutexLocker lock(&m_mutex);
    m_hosts->touch();
}

bool VirtualOrvane::setView(int view)
{
    QMutexLocker lock(&m_mutex);
    return m_hosts->setView(view);
}

bool VirtualOrvane::setParameterValue(int host, int place, int value)
{
    // The result is the hosts part's own answer, so a caller should check it before relying on the
    // new value.
    QMutexLocker lock(&m_mutex);
    return m_hosts->setValue(host, place, value);
}

// --- Preset slots ---

int VirtualOrvane::presetSlotCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_presets->slotCount();
}

QByteArray VirtualOrvane::presetName(int slot) const
{
    QMutexLocker lock(&m_mutex);
    return m_presets->name(slot);
}

int VirtualOrvane::presetViewType(int slot) const
{
    QMutexLocker lock(&m_mutex);
    return m_presets->viewType(slot);
}

int VirtualOrvane::presetValue(int slot, int host, int place) const
{
    // Reads what the slot stores, which can differ from the value parameterValue gives for the
    // same host and place.
    QMutexLocker lock(&m_mutex);
    return m_presets->value(slot, host, place);
}

bool VirtualOrvane::erasePreset(int slot)
{
    QMutexLocker lock(&m_mutex);
    return m_presets->erase(slot);
}

// --- Resource flash ---

int VirtualOrvane::flashSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_flash->size();
}

QByteArray VirtualOrvane::flashBytes(uint32_t address, int length) const
{
    // This can change the flash part although the method is const: after a restore with
    // UnpackWhenUsed, reading unpacks what it needs, and flashDamaged may turn true through it.
    QMutexLocker lock(&m_mutex);
    return m_flash->bytes(address, length);
}

int VirtualOrvane::sectorErases() const
{
    QMutexLocker lock(&m_mutex);
    return m_flash->erases();
}

int VirtualOrvane::programmedRecords() const
{
    QMutexLocker lock(&m_mutex);
    return m_flash->programmedRecords();
}

void VirtualOrvane::setReadPieceSize(int bytes)
{
    // With 56 a read of 100 bytes needs at least two pieces, for instance 56 and 44; smaller sizes
    // make the program put more of them together.
    QMutexLocker lock(&m_mutex);
    m_flash->setReadPieceSize(bytes);
}

// --- EEPROM ---

QByteArray VirtualOrvane::eepromBytes(uint32_t address, int length) const
{
    QMutexLocker lock(&m_mutex);
    return m_eeprom->bytes(address, length);
}

void VirtualOrvane::setEepromBytes(uint32_t address, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    m_eeprom->setBytes(address, bytes);
}

void VirtualOrvane::eraseEeprom()
{
    QMutexLocker lock(&m_mutex);
    m_eeprom->erase();
}

void VirtualOrvane::setEepromReadPieces(int bytes, bool lastFirst)
{
    // Both settings are replaced together, so leaving out lastFirst brings back the normal order.
    QMutexLocker lock(&m_mutex);
    m_eeprom->setReadPieces(bytes, lastFirst);
}

// --- Screen and load ---

QVector<uint16_t> VirtualOrvane::screen() const
{
    // Columns come first: pixel (2, 5) is at 2 * 240 + 5 = 485.
    QMutexLocker lock(&m_mutex);
    return m_display->screen();
}

void VirtualOrvane::setLoadFigures(int framesPerSecond, int32_t displayTime, int32_t processingTime,
                                   int32_t totalTime)
{
    QMutexLocker lock(&m_mutex);
    // The figures are matched by position, and three share one type, so a swapped pair would
    // compile and report wrong times.
    m_display->setLoadFigures({framesPerSecond, displayTime, processingTime, totalTime});
}
