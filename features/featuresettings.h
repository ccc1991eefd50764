#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

class Features;
class ModuleLink;
struct Packet;

// The feature settings record in the module's EEPROM: reads it through the EE read
// window, lets the user edit it in the features dialog and writes it back, counting the
// module's acknowledgements.
class FeatureSettings : public QObject
{
    Q_OBJECT

public:
    enum : int { RecordAddress = 0x1F88, RecordLength = 16 };

    FeatureSettings(ModuleLink *link, QObject *parent);

    // The whole read, edit and write cycle, for a module running that firmware version.
    void openFeatures(uint16_t firmwareVersion);
    // The connection closed: an open features dialog goes with it.
    void closeDialog();

private:
    bool readEeprom(uint32_t address, uint8_t *buffer, int length);
    bool writeEeprom(uint32_t address, const uint8_t *data, int length);
    void closeReadWindow();
    void onReadData(const Packet &message);
    void onWriteAck();
    void report(const QString &text);

    ModuleLink *m_link = nullptr;
    QPointer<Features> m_dialog;
    // The EE read window: where the bytes go (null when no read runs) and which came.
    uint8_t *m_readBuffer = nullptr;
    uint32_t m_readStart = 0;
    int m_readLength = 0;
    std::vector<bool> m_byteArrived;
    int m_missingBytes = 0;
    // EE write messages not yet acknowledged.
    int m_pendingWrites = 0;
};
