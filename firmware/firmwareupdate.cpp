/*
 * Runs the firmware update in two stages with a module restart between them. checkOldFirmware asks
 * the user, makes sure both images load and restarts the module; updateFirmware then sends the
 * chosen image and restarts it again. The orientation chosen in the first stage is kept in the
 * object for the second. Sending is synchronous: chunks fill a sector, a sector write follows, and
 * the first failed exchange ends the transfer.
 */
#include "firmware/firmwareupdate.h"

#include "core/operationgate.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "firmware/firmwareimages.h"
#include "firmware/firmwarelink.h"
#include "link/modulelink.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstring>

namespace
{
// The firmware of the images that come with this release of the program.
constexpr uint16_t BroughtFirmwareVersion = 0x0112;
} // namespace

QString FirmwareUpdate::versionText(uint16_t version)
{
    // The digits are hexadecimal and the low byte is padded to two, so 0x0205 reads "2.05" and not
    // "2.5".
    return QStringLiteral("%1.%2")
        .arg(version >> 8, 0, 16)
        .arg(version & 0xFF, 2, 16, QLatin1Char('0'));
}

FirmwareUpdate::FirmwareUpdate(ModuleLink *link, FirmwareLink *connection, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_connection(connection)
{
}

void FirmwareUpdate::restartAndRescan()
{
    // The watch has to be set up first, because the module may leave the bus as soon as the
    // request reaches it.
    m_connection->watchForReturn();
    m_link->sendPacket(Packet::withCode(Msg::RestartRequest, 2));
}

bool FirmwareUpdate::askEncoderOrientation()
{
    const QStringList items = {tr("Encoder on the Left"), tr("Encoder on the Right")};
    bool ok = false;
    const QString choice = prompts()->getItem(
        m_link->dialogParent(), tr("Firmware"),
        tr("Which orientation do you prefer for your Orvane?"), items, 0, false, &ok);
    // A cancelled dialog still returns the preselected item: only an answer is kept.
    const int orientation = items.indexOf(choice);
    if (!ok || orientation == -1) {
        return false;
    }
    m_encoderOrientation = orientation;
    return true;
}

void FirmwareUpdate::checkOldFirmware()
{
    QObject *parent = m_link->dialogParent();
    const auto answer = prompts()->information(
        parent, tr("Firmware"),
        tr("The device is running with old firmware. Proceed with upgrade?") + QLatin1Char('\n') +
            tr("Firmware %1 on the Orvane now, %2 after the update.")
                .arg(versionText(m_connection->firmwareVersion()),
                     versionText(BroughtFirmwareVersion)),
        Prompts::Yes | Prompts::No, Prompts::No);
    if (answer != Prompts::Yes) {
        prompts()->quit();
        return;
    }
    // After the restart only an image brings the module back: both must be there before
    // anything is sent, whichever orientation is chosen.
    QString error;
    if (!FirmwareImages::checkAll(&error)) {
        prompts()->critical(parent, tr("Firmware"), error, Prompts::Ok, Prompts::NoButton);
        return;
    }
    if (!askEncoderOrientation()) {
        prompts()->quit();
        return;
    }
    prompts()->information(
        parent, tr("Firmware"),
        tr("Touch your finger to the display and keep it pressed, then hit the OK button in this "
           "dialogue. The display will start blinking to indicate execution of the firmware "
           "update. Please do not unplug your Orvane during this process."),
        Prompts::Ok, Prompts::NoButton);
    restartAndRescan();
}

void FirmwareUpdate::updateFirmware()
{
    // Holds the operation gate until this method returns; without it nothing is asked or sent.
    const OperationGuard guard(m_link->operationGate());
    if (!guard) {
        return;
    }
    // A module found in its loader before the question was asked in this run: ask now
    // rather than guess, since the wrong image turns the display the wrong way round.
    if (m_encoderOrientation == -1 && !askEncoderOrientation()) {
        return;
    }
    QByteArray image;
    QString error;
    // Loaded while the connection is still untouched, so a missing or wrongly sized image leaves
    // the receive thread running.
    if (!FirmwareImages::load(m_encoderOrientation, &image, &error)) {
        prompts()->critical(m_link->dialogParent(), tr("Firmware"), error, Prompts::Ok,
                            Prompts::NoButton);
        return;
    }
    // The receive thread must be stopped before the first chunk, or it could take the replies that
    // transact waits for.
    m_connection->stopListening();
    if (!sendFirmwareImage(image)) {
        // The chosen orientation stays set, so a further attempt by this object does not ask
        // again.
        m_connection->closeConnection();
        prompts()->critical(m_link->dialogParent(), tr("Firmware"),
                            tr("The firmware update failed. It will start again the next time "
                               "the Orvane is connected: press Scan to connect again."),
                            Prompts::Ok, Prompts::NoButton);
        return;
    }
    // The restart request needs the open connection, so closing comes last.
    restartAndRescan();
    m_connection->closeConnection();
}

bool FirmwareUpdate::sendFirmwareImage(const QByteArray &image)
{
    Q_EMIT firmwareProgress(0, FirmwareImages::ImageSize);
    const bool sent = sendFirmwareSectors(image);
    // Sent after a failure too, so that a progress display ends either way.
    Q_EMIT firmwareProgressEnded();
    return sent;
}

bool FirmwareUpdate::sendFirmwareSectors(const QByteArray &image)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(image.constData());
    for (int sector = 0; sector < FirmwareImages::SectorCount; ++sector) {
        // The image must hold SectorCount times SectorSize bytes, 50 * 4096 = 204800, which is the
        // length load enforces; nothing here checks it again.
        const uint8_t *sectorBytes = bytes + sector * FirmwareImages::SectorSize;
        for (int offset = 0; offset < FirmwareImages::SectorSize; offset += ChunkSize) {
            // A sector is no multiple of ChunkSize: 68 chunks of 60 bytes cover 4080, and the last
            // one carries the remaining 16.
            const int length = qMin(int(ChunkSize), FirmwareImages::SectorSize - offset);
            if (!sendFirmwareChunk(uint16_t(offset), sectorBytes + offset, length)) {
                return false;
            }
        }
        if (!writeFirmwareSector(uint16_t(sector))) {
            return false;
        }
        Q_EMIT firmwareProgress(sector * FirmwareImages::SectorSize, FirmwareImages::ImageSize);
        const NestedLoop nested;
        // Pending events run once a sector, so the window can repaint during the transfer.
        QCoreApplication::processEvents();
    }
    return true;
}

bool FirmwareUpdate::sendFirmwareChunk(uint16_t offset, const uint8_t *data, int length)
{
    // Must come before the memcpy, which trusts this length.
    if (length < 0 || length > ChunkSize) {
        return false;
    }
    Packet packet = Packet::withCode(Msg::FirmwareChunk, 4 + length);
    packet.put16(2, offset);
    memcpy(packet.data + 4, data, size_t(length));
    // The reply replaces the request in the same packet, so the code tested below is the module's
    // answer.
    if (!m_link->transact(packet, packet)) {
        qDebug("Error in data send command\n");
        return false;
    }
    if ((packet.code() & Msg::CodeMask) != Msg::FirmwareChunkAck) {
        qDebug("Error in data send check\n");
        return false;
    }
    return true;
}

bool FirmwareUpdate::writeFirmwareSector(uint16_t sector)
{
    Packet packet = Packet::withCode(Msg::FirmwareSectorWrite, 4);
    // This is the sector's number, not a byte address: image byte 8192 starts sector 2. Chunk
    // offsets count from the sector's start, so this number alone places the data.
    packet.put16(2, sector);
    if (!m_link->transact(packet, packet)) {
        qDebug("Error in data write command\n");
        return false;
    }
    if ((packet.code() & Msg::CodeMask) != Msg::FirmwareSectorWriteAck) {
        qDebug("Error in data write check\n");
        return false;
    }
    return true;
}
