#pragma once

#include "link/usbbus.h"
#include "link/usbcapture.h"

class UsbCaptureWriter;

// An open device of a RecordingBus: every call goes on to the device it wraps, and while a
// recording runs the call is written to it as well, submission and completion. The receive
// thread and the GUI thread use it at once; the writer serialises their records.
class RecordingHandle : public UsbDeviceHandle
{
public:
    RecordingHandle(UsbDeviceHandle *inner, UsbCaptureWriter *writer, uint16_t bus,
                    uint8_t address);

    UsbDeviceHandle *inner() const { return m_inner; }
    uint16_t busNumber() const { return m_bus; }
    uint8_t address() const { return m_address; }

    int setConfiguration(int configuration) override;
    int claimInterface(int interfaceNumber) override;
    int releaseInterface(int interfaceNumber) override;
    int bulkTransfer(unsigned char endpoint, unsigned char *data, int length, int *transferred,
                     unsigned int timeoutMs) override;
    int clearHalt(unsigned char endpoint) override;
    // Recorded as a bulk read; one cancelled at stop completes with UsbError::Interrupted.
    int receive(unsigned char endpoint, unsigned char *data, int length, int *transferred) override;
    void cancelReceive() override { m_inner->cancelReceive(); }

private:
    UsbCaptureTransfer stepOf(UsbCaptureTransfer::Step step) const;
    template <typename Call> int recorded(UsbCaptureTransfer transfer, Call call);
    template <typename Call>
    int recordedBulk(unsigned char endpoint, unsigned char *data, int length, int *transferred,
                     Call call);

    UsbDeviceHandle *m_inner = nullptr;
    UsbCaptureWriter *m_writer = nullptr;
    uint16_t m_bus = 0;
    uint8_t m_address = 0;
};
