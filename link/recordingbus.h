#pragma once

#include "link/usbbus.h"
#include "link/usbcapture.h"
#include "link/usbcapturewriter.h"

#include <QObject>
#include <QString>

// A bus that wraps any other and, while a recording runs, writes every step of every
// connection to a capture file (see UsbCaptureWriter) before handing it back. Nothing else
// in the program knows: the module sees only a UsbBus. Recordings start and stop at any time;
// handles opened before a start are recorded from then on.
class RecordingBus : public QObject, public UsbBus
{
    Q_OBJECT

public:
    explicit RecordingBus(UsbBus *inner, QObject *parent = nullptr);

    // Starts writing to path, replacing a recording that runs; false, with *error saying
    // why, when the file cannot be created.
    bool startRecording(const QString &path, QString *error);
    // Ends the recording and makes it the file; false when it could not be written, then or
    // earlier (stoppedBecause() says why). True when none ran.
    bool stopRecording();
    // The line that said why the last recording ended without its file; empty when it did not.
    QString stoppedBecause() const { return m_stoppedBecause; }
    bool isRecording() const { return m_writer.isOpen(); }
    QString recordingPath() const { return m_path; }

    std::string versionText() const override { return m_inner->versionText(); }
    int init() override { return m_inner->init(); }
    void exit() override { m_inner->exit(); }
    long getDeviceList(UsbDevice ***list) override { return m_inner->getDeviceList(list); }
    void freeDeviceList(UsbDevice **list, bool unrefDevices) override
    {
        m_inner->freeDeviceList(list, unrefDevices);
    }
    int getDeviceDescriptor(UsbDevice *device, UsbDeviceDescriptor *descriptor) override
    {
        return m_inner->getDeviceDescriptor(device, descriptor);
    }
    uint8_t getBusNumber(UsbDevice *device) override { return m_inner->getBusNumber(device); }
    uint8_t getDeviceAddress(UsbDevice *device) override
    {
        return m_inner->getDeviceAddress(device);
    }
    int getPortNumbers(UsbDevice *device, uint8_t *ports, int length) override
    {
        return m_inner->getPortNumbers(device, ports, length);
    }
    UsbDevice *refDevice(UsbDevice *device) override { return m_inner->refDevice(device); }
    void unrefDevice(UsbDevice *device) override { m_inner->unrefDevice(device); }
    int open(UsbDevice *device, UsbDeviceHandle **handle) override;
    void close(UsbDeviceHandle *handle) override;
    bool hasHotplug() override { return m_inner->hasHotplug(); }
    int registerHotplug(uint16_t vendor, uint16_t product, UsbHotplugCallback callback) override
    {
        return m_inner->registerHotplug(vendor, product, std::move(callback));
    }
    void deregisterHotplug() override { m_inner->deregisterHotplug(); }

Q_SIGNALS:
    // Started, stopped by the user, or stopped because the file could not be written.
    void recordingChanged(bool recording);

private:
    void recordStep(UsbCaptureTransfer::Step step, uint16_t bus, uint8_t address, int result);
    // From any thread: a write failed and closed the file.
    void noticeFailure();

    UsbBus *m_inner = nullptr;
    UsbCaptureWriter m_writer;
    QString m_path;
    QString m_stoppedBecause;
};
