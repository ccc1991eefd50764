/*
 * Watches for USB devices of one vendor and product by surveying on a thread of its own and
 * comparing each survey with the last. The survey in start is the baseline, so devices already
 * there are not reported; a poke or the delay a survey gives brings on the next one. Callbacks run
 * on that thread, and stop joins it, so none comes after stop returns.
 */
#include "sim/simhotplug.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>

namespace
{
bool contains(const std::vector<SimHotplug::Present> &devices, uint64_t serial)
{
    return std::any_of(devices.begin(), devices.end(), [serial](const SimHotplug::Present &device) {
        return device.serial == serial;
    });
}
} // namespace

SimHotplug::SimHotplug(Survey survey)
    : m_survey(std::move(survey))
{
}

SimHotplug::~SimHotplug()
{
    stop();
}

void SimHotplug::start(uint16_t vendor, uint16_t product, UsbHotplugCallback callback)
{
    stop();
    m_vendor = vendor;
    m_product = product;
    m_callback = std::move(callback);
    int changeInMs = -1;
    m_reported = m_survey(&changeInMs);
    m_stopping = false;
    m_thread = std::thread(&SimHotplug::run, this);
}

// Must not be called from the callback, where the thread would join itself.
void SimHotplug::stop()
{
    if (!m_thread.joinable()) {
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    m_thread.join();
    m_callback = nullptr;
}

void SimHotplug::poke()
{
    QMutexLocker lock(&m_mutex);
    m_poked = true;
    m_wake.wakeAll();
}

// Surveys and callbacks run unlocked, so a callback may call poke. A poke in that time leaves
// m_poked set, and the loop surveys again instead of waiting.
void SimHotplug::run()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stopping) {
        m_poked = false;
        lock.unlock();
        int changeInMs = -1;
        for (const UsbHotplugEvent &event : changes(&changeInMs)) {
            m_callback(event);
            ++m_reports;
        }
        lock.relock();
        if (m_poked || m_stopping) {
            continue;
        }
        m_wake.wait(&m_mutex, changeInMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                             : QDeadlineTimer(changeInMs));
    }
}

// Devices are matched by serial, so one that changes its address between two surveys gives no
// event. Departures come before arrivals.
std::vector<UsbHotplugEvent> SimHotplug::changes(int *changeInMs)
{
    const std::vector<Present> present = m_survey(changeInMs);
    std::vector<UsbHotplugEvent> events;
    for (const Present &device : m_reported) {
        if (watched(device) && !contains(present, device.serial)) {
            events.push_back({false, device.busNumber, device.address});
        }
    }
    for (const Present &device : present) {
        if (watched(device) && !contains(m_reported, device.serial)) {
            events.push_back({true, device.busNumber, device.address});
        }
    }
    m_reported = present;
    return events;
}

bool SimHotplug::watched(const Present &device) const
{
    return device.vendor == m_vendor && device.product == m_product;
}
