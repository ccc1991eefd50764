// Old firmware is replaced through the module's update loader.
#include "device/module.h"

#include "core/operationgate.h"
#include "core/prompts.h"
#include "core/waiter.h"
#include "firmware/firmwareimages.h"
#include "link/usblistener.h"

#include <QCoreApplication>
#include <QTimer>

namespace
{
constexpr int RescanDelayMs = 5000;
constexpr int ChunkSize = 60;
// The firmware of the images that come with this release of the program.
constexpr uint16_t BroughtFirmwareVersion = 0x0112;
} // namespace

void Module::sendRestartRequest()
{
    sendPacket(Packet::withCode(Msg::RestartRequest, 2));
}

void Module::restartAndRescan()
{
    m_restartedPort = m_connectedPort;
    sendRestartRequest();
    m_rescanTimer->start(RescanDelayMs);
}

bool Module::askEncoderOrientation()
{
    const QStringList items = {tr("Encoder on the Left"), tr("Encoder on the Right")};
    bool ok = false;
    const QString choice = prompts()->getItem(
        dialogParent(), tr("Firmware"), tr("Which orientation do you prefer for your Orvane?"),
        items, 0, false, &ok);
    // A cancelled dialog still returns the preselected item: only an answer is kept.
    const int orientation = items.indexOf(choice);
    if (!ok || orientation == -1) {
        return false;
    }
    m_encoderOrientation = orientation;
    return true;
}

bool Module::inUpdateLoader() const
{
    return isConnected() && m_versionKnown && isLoaderVersion(m_firmwareVersion);
}

bool Module::firmwareUpdateAvailable() const
{
    return isConnected() && m_versionKnown &&
           (isOldFirmware(m_firmwareVersion) || isLoaderVersion(m_firmwareVersion));
}

// The update the version decision offers, asked for again (say after a cancelled question).
void Module::startFirmwareUpdate()
{
    if (!firmwareUpdateAvailable()) {
        return;
    }
    if (isLoaderVersion(m_firmwareVersion)) {
        updateFirmware();
    } else {
        checkOldFirmware();
    }
}

void Module::checkOldFirmware()
{
    const auto answer = prompts()->information(
        dialogParent(), tr("Firmware"),
        tr("The device is running with old firmware. Proceed with upgrade?") + QLatin1Char('\n') +
            tr("Firmware %1 on the Orvane now, %2 after the update.")
                .arg(versionText(m_firmwareVersion), versionText(BroughtFirmwareVersion)),
        Prompts::Yes | Prompts::No, Prompts::No);
    if (answer != Prompts::Yes) {
        prompts()->quit();
        return;
    }
    // After the restart only an image brings the module back: both must be there before
    // anything is sent, whichever orientation is chosen.
    QString error;
    if (!FirmwareImages::checkAll(&error)) {
        prompts()->critical(dialogParent(), tr("Firmware"), error, Prompts::Ok, Prompts::NoButton);
        return;
    }
    if (!askEncoderOrientation()) {
        prompts()->quit();
        return;
    }
    prompts()->information(
        dialogParent(), tr("Firmware"),
        tr("Touch your finger to the display and keep it pressed, then hit the OK button in this "
           "dialogue. The display will start blinking to indicate execution of the firmware "
           "update. Please do not unplug your Orvane during this process."),
        Prompts::Ok, Prompts::NoButton);
    restartAndRescan();
}

void Module::updateFirmware()
{
    const OperationGuard guard(m_operationGate);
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
    if (!FirmwareImages::load(m_encoderOrientation, &image, &error)) {
        prompts()->critical(dialogParent(), tr("Firmware"), error, Prompts::Ok, Prompts::NoButton);
        return;
    }
    m_listener->stop();
    drainIn();
    if (!sendFirmwareImage(image)) {
        closeUsb();
        prompts()->critical(dialogParent(), tr("Firmware"),
                            tr("The firmware update failed. It will start again the next time "
                               "the Orvane is connected: press Scan to connect again."),
                            Prompts::Ok, Prompts::NoButton);
        return;
    }
    restartAndRescan();
    closeUsb();
}

bool Module::sendFirmwareImage(const QByteArray &image)
{
    Q_EMIT firmwareProgress(0, FirmwareImages::ImageSize);
    const bool sent = sendFirmwareSectors(image);
    Q_EMIT firmwareProgressEnded();
    return sent;
}

bool Module::sendFirmwareSectors(const QByteArray &image)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(image.constData());
    for (int sector = 0; sector < FirmwareImages::SectorCount; ++sector) {
        const uint8_t *sectorBytes = bytes + sector * FirmwareImages::SectorSize;
        for (int offset = 0; offset < FirmwareImages::SectorSize; offset += ChunkSize) {
            const int length = qMin(ChunkSize, FirmwareImages::SectorSize - offset);
            if (!sendFirmwareChunk(uint16_t(offset), sectorBytes + offset, length)) {
                return false;
            }
        }
        if (!writeFirmwareSector(uint16_t(sector))) {
            return false;
        }
        Q_EMIT firmwareProgress(sector * FirmwareImages::SectorSize, FirmwareImages::ImageSize);
        const NestedLoop nested;
        QCoreApplication::processEvents();
    }
    return true;
}
