#include "sim/demomodule.h"

#include "firmware/firmwareimages.h"
#include "link/recordingbus.h"
#include "sim/replaymodule.h"
#include "sim/simulatedbus.h"

#include <QFile>

namespace
{

// The demo's own firmware images: deterministic bytes the virtual loader knows.
QByteArray demoFirmwareImage(uint32_t seed)
{
    QByteArray image(FirmwareImages::ImageSize, Qt::Uninitialized);
    uint32_t state = seed;
    for (char &byte : image) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return image;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

QStringList DemoModule::firmwareKinds()
{
    return {QStringLiteral("current"), QStringLiteral("old"), QStringLiteral("loader")};
}

QStringList DemoModule::flashStates()
{
    return {QStringLiteral("formatted"), QStringLiteral("unformatted"), QStringLiteral("unknown")};
}

DemoModule::DemoModule()
    : m_simulatedBus(std::make_unique<SimulatedBus>())
    , m_recordingBus(std::make_unique<RecordingBus>(m_simulatedBus.get()))
{
}

// The replay's worker uses the bus: it ends first, then the recording bus and the bus go.
DemoModule::~DemoModule()
{
    m_replay.reset();
    m_recordingBus.reset();
    m_simulatedBus.reset();
}

UsbBus *DemoModule::bus() const
{
    return m_recordingBus.get();
}

VirtualOrvane::Setup DemoModule::moduleSetup(const Options &options) const
{
    VirtualOrvane::Setup setup;
    setup.paced = !options.fast;
    setup.leftImage = demoFirmwareImage(0x1EF7);
    setup.rightImage = demoFirmwareImage(0x7A11);
    if (options.firmware == QLatin1String("old")) {
        setup.firmwareVersion = 0x010E;
    } else if (options.firmware == QLatin1String("loader")) {
        setup.firmwareVersion = 0xFF00;
    }
    if (options.flash == QLatin1String("unformatted")) {
        setup.flashState = VirtualOrvane::FlashState::Unformatted;
    } else if (options.flash == QLatin1String("unknown")) {
        setup.flashIdentifier = 0x123456;
    }
    return setup;
}

bool DemoModule::setUp(const Options &options, QString *error)
{
    const VirtualOrvane::Setup setup = moduleSetup(options);
    FirmwareImages::setFolder(m_firmwareFolder.path());
    writeFile(FirmwareImages::path(FirmwareImages::EncoderLeft), setup.leftImage);
    writeFile(FirmwareImages::path(FirmwareImages::EncoderRight), setup.rightImage);

    // The writer's text names the file and the reason.
    if (!options.record.isEmpty() && !m_recordingBus->startRecording(options.record, error)) {
        return false;
    }
    if (options.replay.isEmpty()) {
        m_module = m_simulatedBus->plugIn(setup);
    } else if ((m_replay = ReplayModule::plugIn(m_simulatedBus.get(), options.replay, options.fast,
                                                error))) {
        m_module = m_replay->module();
    } else {
        *error = tr("Cannot replay: %1").arg(*error);
        return false;
    }
    // The old-firmware road needs a finger on the display when the module restarts.
    m_module->holdDisplay(options.firmware == QLatin1String("old"));
    return true;
}
