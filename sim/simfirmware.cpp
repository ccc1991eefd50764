/*
 * Plays the module's firmware: it reports versions, counts status acknowledgements, restarts, and
 * takes a firmware update while in the loader. An update gathers chunks in m_sector, and a sector
 * write then copies the full sector into m_image and marks it in m_written. At the restart, an
 * image with every sector written that equals one of the two expected ones switches to the updated
 * version. Otherwise the loader starts over with an empty image.
 */
#include "sim/simfirmware.h"

#include "sim/simcodes.h"
#include "sim/simcore.h"
#include "sim/simmessage.h"

#include <algorithm>

SimFirmware::SimFirmware(SimCore &core, const SimSetup &setup)
    : m_core(core)
    , m_setup(setup)
    , m_version(setup.firmwareVersion)
{
    if (inLoader()) {
        enterLoader();
    }
}

QVector<uint16_t> SimFirmware::codes() const
{
    return {SimCode::StatusAck, SimCode::VersionRequest, SimCode::Restart, SimCode::FirmwareChunk,
            SimCode::FirmwareWrite};
}

void SimFirmware::handle(const SimMessage &message)
{
    switch (message.codeWord()) {
    case SimCode::VersionRequest:
        sendVersion();
        break;
    case SimCode::StatusAck:
        checkStatusAck(message);
        break;
    case SimCode::Restart:
        // With a linger the core does the restart later, so the version and any loaded image stay
        // as they are for now.
        if (m_setup.restartLingerMs > 0) {
            m_core.restartLater(m_setup.restartLingerMs);
        } else {
            restartModule();
        }
        break;
    case SimCode::FirmwareChunk:
        // Outside the loader, update messages are ignored without even a refusal.
        if (inLoader()) {
            takeChunk(message);
        }
        break;
    case SimCode::FirmwareWrite:
        if (inLoader()) {
            takeSectorWrite(message);
        }
        break;
    }
}

void SimFirmware::setVersion(uint16_t version)
{
    m_version = version;
    // Setting the loader's version also discards whatever image was gathered before.
    if (inLoader()) {
        enterLoader();
    }
}

void SimFirmware::sendVersion()
{
    SimMessage version = SimMessage::withCode(SimCode::Version);
    version.add16(m_version);
    version.add16(m_setup.ioVersion);
    version.add16(m_setup.hardwareVersion);
    version.add32(m_setup.flashIdentifier);
    version.add32(m_setup.presetsWord);
    // The optional word comes last, so leaving it out does not move the other fields.
    if (m_setup.hasStatusWord) {
        version.add16(m_setup.statusWord);
    }
    m_core.send(version);
}

void SimFirmware::checkStatusAck(const SimMessage &message)
{
    // The length is checked before the word is read. Good or bad, the acknowledgement gets the
    // same reply; only the counters differ.
    if (message.has(2, 2) && message.u16(2) == StatusConfirmation) {
        ++m_goodAcks;
    } else {
        ++m_badAcks;
    }
    m_core.send(SimMessage::withCode(SimCode::StatusAckReply));
}

void SimFirmware::restartModule()
{
    // Settles which version comes up before the core is told to restart. A failed update leaves
    // m_version alone, so the module returns in its loader.
    if (inLoader()) {
        // The loader starts the new firmware only when it holds a whole accepted image.
        if (imageMatch() != SimImageMatch::None) {
            m_version = m_setup.updatedFirmwareVersion;
        } else {
            enterLoader();
        }
    } else if (m_version <= NewestOldVersion && m_displayHeld) {
        // Old firmware enters its loader when the display is held through the restart.
        m_version = LoaderVersion;
        enterLoader();
    }
    m_core.restart(m_setup.restartDelayMs);
}

void SimFirmware::enterLoader()
{
    // Filled with 0xFF like erased flash. The counters restart too, so the transaction to refuse
    // is counted from here.
    m_image = QByteArray(ImageSize, char(0xFF));
    m_sector.clear();
    m_written = QVector<bool>(SectorCount, false);
    m_chunks = 0;
    m_sectorWrites = 0;
    m_transactions = 0;
}

SimImageMatch SimFirmware::imageMatch() const
{
    // The list is empty until the loader has first been entered. After that, one unwritten sector
    // is enough for no match.
    if (m_written.isEmpty() || m_written.contains(false)) {
        return SimImageMatch::None;
    }
    // Tested first, so two equal images would be reported as Left.
    if (m_image == m_setup.leftImage) {
        return SimImageMatch::Left;
    }
    if (m_image == m_setup.rightImage) {
        return SimImageMatch::Right;
    }
    return SimImageMatch::None;
}

void SimFirmware::setReplyLength(int length)
{
    // The lower bound leaves room for the two code bytes, which reply() subtracts.
    m_replyLength = std::clamp(length, 2, 64);
}

bool SimFirmware::refusedByFault()
{
    // Chunks and sector writes share this count, which starts at 0: a value of 2 refuses the third
    // message. Both callers ask before judging the message, so malformed ones count as well.
    return m_transactions++ == m_refusedTransaction;
}

void SimFirmware::takeChunk(const SimMessage &message)
{
    ++m_chunks;
    const bool refused = refusedByFault();
    const int offset = message.u16(2);
    // Code and offset take 4 bytes. A shorter message gives a negative count, which the test for
    // at least 1 rejects.
    const int count = message.size() - 4;
    // A chunk at offset 0 begins a sector; every other one continues where the last ended.
    const int expected = offset == 0 ? 0 : m_sector.size();
    const bool fits = message.has(2, 2) && count >= 1 && count <= MaxChunk && offset == expected &&
                      offset + count <= SectorSize;
    if (refused || !fits) {
        reply(SimCode::FirmwareRefused);
        return;
    }
    if (offset == 0) {
        m_sector.clear();
    }
    m_sector.append(message.bytesAt(4, count));
    reply(SimCode::FirmwareChunkAck);
}

void SimFirmware::takeSectorWrite(const SimMessage &message)
{
    ++m_sectorWrites;
    const bool refused = refusedByFault();
    const int sector = message.u16(2);
    // Only a completely gathered sector can be written. A refusal keeps m_sector, so the same
    // write can be repeated.
    if (refused || !message.has(2, 2) || sector >= SectorCount || m_sector.size() != SectorSize) {
        reply(SimCode::FirmwareRefused);
        return;
    }
    m_image.replace(sector * SectorSize, SectorSize, m_sector);
    m_written[sector] = true;
    // Emptied so that a further write needs fresh chunks.
    m_sector.clear();
    reply(SimCode::FirmwareWriteAck);
}

void SimFirmware::reply(uint16_t code)
{
    SimMessage answer = SimMessage::withCode(code);
    // Zeros pad the answer to m_replyLength; at length 2 it is the bare code.
    answer.addBytes(QByteArray(m_replyLength - 2, '\0'));
    m_core.send(answer);
}
