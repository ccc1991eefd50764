#pragma once

#include "core/operationresult.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class FeatureRecord;
class ModuleLink;
struct Packet;

// The feature settings record in the module's EEPROM: reads it through the EE read
// window, has it edited (the window's features dialog edits it) or sets named settings in
// it (the command line), and writes it back, counting the module's acknowledgements.
class FeatureSettings : public QObject
{
    Q_OBJECT

public:
    enum : int { RecordAddress = 0x1F88, RecordLength = 16 };

    FeatureSettings(ModuleLink *link, QObject *parent);

    // Edits the record in place; false leaves the module's record as it is.
    using Editor = std::function<bool(uint8_t *record)>;

    // The whole read, edit and write cycle, for a module running that firmware version; the
    // operation gate is held throughout.
    void editFeatures(uint16_t firmwareVersion, const Editor &edit);

    // The record of a module running that firmware version, as it is shown (FeatureRecord).
    OperationResult read(uint16_t firmwareVersion, FeatureRecord *record);
    OperationResult write(const FeatureRecord &record);
    // Checks every "KEY=VALUE" first: one that is wrong sends nothing, not even the read.
    // Then reads the record, sets the values and writes it back; written, where given, gets
    // the record as it was written.
    OperationResult change(uint16_t firmwareVersion, const QStringList &assignments,
                           FeatureRecord *written = nullptr);

private:
    OperationResult checkModule(uint16_t firmwareVersion) const;
    OperationResult readRecord(uint16_t firmwareVersion, uint8_t *record);
    OperationResult writeRecord(const uint8_t *record, unsigned serial);
    bool readEeprom(uint32_t address, uint8_t *buffer, int length);
    bool writeEeprom(uint32_t address, const uint8_t *data, int length);
    void closeReadWindow();
    void onReadData(const Packet &message);
    void onWriteAck();

    ModuleLink *m_link = nullptr;
    // The EE read window: where the bytes go (null when no read runs) and which came.
    uint8_t *m_readBuffer = nullptr;
    uint32_t m_readStart = 0;
    int m_readLength = 0;
    std::vector<bool> m_byteArrived;
    int m_missingBytes = 0;
    // EE write messages not yet acknowledged.
    int m_pendingWrites = 0;
};
