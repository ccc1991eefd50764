#pragma once

#include "link/usbbus.h"

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// The simulated bus's hotplug reports. A thread of its own compares what is on the bus with
// what it reported last, whenever something may have changed (poke()) or a restarting
// module is due back, and reports the difference, departures first, as libusb would. A device
// that came and went between two looks is not reported at all.
class SimHotplug
{
public:
    struct Present {
        uint64_t serial = 0; // one stay of one device on the bus
        uint8_t busNumber = 0;
        uint8_t address = 0;
        uint16_t vendor = 0;
        uint16_t product = 0;
    };
    // What is on the bus now; *changeInMs tells when it changes by itself (-1: never).
    using Survey = std::function<std::vector<Present>(int *changeInMs)>;

    explicit SimHotplug(Survey survey);
    ~SimHotplug();
    SimHotplug(const SimHotplug &) = delete;
    SimHotplug &operator=(const SimHotplug &) = delete;

    // Devices present now are not reported.
    void start(uint16_t vendor, uint16_t product, UsbHotplugCallback callback);
    // Once it returns, the callback runs no more.
    void stop();
    // Something may have changed. Takes only a lock of its own, so any caller may poke.
    void poke();
    // Events handed to the callback so far.
    int reports() const { return m_reports; }

private:
    void run();
    std::vector<UsbHotplugEvent> changes(int *changeInMs);
    bool watched(const Present &device) const;

    Survey m_survey;
    uint16_t m_vendor = 0;
    uint16_t m_product = 0;
    UsbHotplugCallback m_callback;
    std::vector<Present> m_reported; // only the survey thread touches it while running

    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_poked = false;
    bool m_stopping = false;
    std::atomic<int> m_reports{0};
    std::thread m_thread;
};
