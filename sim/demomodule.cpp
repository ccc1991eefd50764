#include "sim/demomodule.h"

#include "firmware/firmwareimages.h"
#include "link/recordingbus.h"
#include "sim/replaymodule.h"
#include "sim/simulatedbus.h"

namespace
{

// The demo's own firmware images: deterministic bytes the virtual loader knows.
QByteArray makeFirmwareImage(uint32_t seed)
{
    QByteArray image(FirmwareImages::ImageSize, Qt::Uninitialized);
    uint32_t state = seed;
    for (char &byte : image) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return image;
}

// Made once a process; the copies share the bytes.
const QByteArray &demoFirmwareImage(int orientation)
{
    static const QByteArray left = makeFirmwareImage(0x1EF7);
    static const QByteArray right = makeFirmwareImage(0x7A11);
    return orientation == FirmwareImages::EncoderLeft ? left : right;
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
    FirmwareImages::setImages(QByteArray(), QByteArray());
    m_replay.reset();
    m_recordingBus.reset();
    m_simulatedBus.reset();
}

UsbBus *DemoModule::bus() const
{
    // The wrapper is handed out even when nothing is recorded, so a caller need not tell the two
    // cases apart.
    return m_recordingBus.get();
}

VirtualOrvane::Setup DemoModule::moduleSetup(const Options &options) const
{
    VirtualOrvane::Setup setup;
    setup.paced = !options.fast;
    setup.leftImage = demoFirmwareImage(FirmwareImages::EncoderLeft);
    setup.rightImage = demoFirmwareImage(FirmwareImages::EncoderRight);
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
    // A kept state is of a module with the flash it was made with.
    uint32_t identifier = 0;
    if (VirtualOrvane::flashIdentifierOfState(options.state, &identifier)) {
        setup.flashIdentifier = identifier;
    }
    return setup;
}

bool DemoModule::setUp(const Options &options, QString *error)
{
    const VirtualOrvane::Setup setup = moduleSetup(options);
    FirmwareImages::setImages(setup.leftImage, setup.rightImage);

    // The writer's text names the file and the reason.
    if (!options.record.isEmpty() && !m_recordingBus->startRecording(options.record, error)) {
        return false;
    }
    if (options.replay.isEmpty()) {
        m_module = m_simulatedBus->plugIn(setup);
        // Taken before the program lists the bus: nothing is reported to it.
        if (!options.state.isEmpty() &&
            !m_module->restoreState(options.state, error,
                                    VirtualOrvane::StateFlash::UnpackWhenUsed)) {
            m_stateRefused = true;
            return false;
        }
    } else if ((m_replay = ReplayModule::plugIn(m_simulatedBus.get(), options.replay, options.fast,
                                                error))) {
        m_module = m_replay->module();
    } else {
        *error = tr("Cannot replay: %1").arg(*error);
        return false;
    }
    // The old-firmware road needs a finger on the display when the module restarts, which no
    // one can put on a virtual one: it is always held (current firmware restarts as ever). A
    // module kept with old firmware by an earlier run finds its loader all the same.
    m_module->holdDisplay(true);
    return true;
}
