#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class FirmwareLink;
class ModuleLink;

// Old firmware is replaced through the module's update loader: the question and the restart
// into the loader for old firmware, then in the loader the image, sector by sector, and the
// restart into the new firmware. The version decision (Module) starts either.
class FirmwareUpdate : public QObject
{
    Q_OBJECT

public:
    enum : int { ChunkSize = 60 };

    FirmwareUpdate(ModuleLink *link, FirmwareLink *connection, QObject *parent);

    // "1.12" for 0x0112: the two bytes of a version word as the module's version line
    // shows them.
    static QString versionText(uint16_t version);

    // The module runs old firmware: asks whether to upgrade (quits on no) and which way the
    // encoder is mounted, then restarts it into its loader.
    void checkOldFirmware();
    // The module is in its loader: sends the image of the chosen orientation and restarts it.
    void updateFirmware();

    // The synchronous exchanges of the update, true when the loader accepted the reply.
    bool sendFirmwareChunk(uint16_t offset, const uint8_t *data, int length);
    bool writeFirmwareSector(uint16_t sector);

Q_SIGNALS:
    // The image is being sent: value bytes of maximum are out. Ends with
    // firmwareProgressEnded().
    void firmwareProgress(int value, int maximum);
    void firmwareProgressEnded();

private:
    bool askEncoderOrientation();
    bool sendFirmwareImage(const QByteArray &image);
    bool sendFirmwareSectors(const QByteArray &image);
    // Restarts the connected module; it is connected again once it is back.
    void restartAndRescan();

    ModuleLink *m_link = nullptr;
    FirmwareLink *m_connection = nullptr;
    // The index of the chosen item, -1 before an answer.
    int m_encoderOrientation = -1;
};
