// The files a user opens. A preset file (.evp) of any bytes is applied to a real dock on the
// virtual module, whose hosts hold every kind of parameter: every value stays in its kind's
// range, and the values applied, stored to a new file and applied from it again come out the
// same. An image backup file (.evi) of any bytes is decoded and read from disk: one that is
// taken re-encodes to the same fields and a picture's bytes are width x height pixels; one
// that is refused leaves the object as it was.
//
// Input: a byte whose lowest bit picks the file (0: preset, 1: image backup), then the file.
#include "app/usbdock.h"
#include "core/operationgate.h"
#include "core/waiter.h"
#include "fuzz/fuzzsupport.h"
#include "params/parenum.h"
#include "presets/imagebackupfile.h"
#include "presets/presetfile.h"
#include "sim/simulatedbus.h"
#include "tests/support/paramvalues.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace
{

constexpr uint16_t ImageTopBottom = 0x0001;
constexpr uint16_t ImageLeftRight = 0x0101;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString pathOf(const char *name)
{
    return folder().filePath(QString::fromLatin1(name));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// One dock on the virtual module for the whole run: connecting and enumerating cost far
// more than an input, so each input starts over from the values the module gave.
class Bench
{
public:
    static Bench &instance()
    {
        static Bench bench;
        return bench;
    }

    UsbDock &dock() { return *m_dock; }

    // The module's values back in every parameter; the module's wire trace, which grows with
    // every value sent, emptied.
    void restore()
    {
        m_module->clearTrace();
        for (size_t host = 0; host < m_baseline.size(); ++host) {
            for (size_t place = 0; place < m_baseline[host].size(); ++place) {
                QByteArray bytes = m_baseline[host][place];
                ByteCursor cursor(reinterpret_cast<uint8_t *>(bytes.data()), 0);
                m_dock->host(int(host))->parameter(int(place))->readValue(cursor);
            }
        }
    }

    // Every value of every host, in order.
    std::vector<int> values() const
    {
        std::vector<int> all;
        forEachParameter(
            [&all](int, int, ParBase *parameter) { all.push_back(valueOf(parameter)); });
        return all;
    }

    void checkRanges() const
    {
        forEachParameter([](int, int, ParBase *parameter) { Fuzz::checkRange(parameter); });
    }

    // A preset file as the program writes it, with that view selected and every other
    // value moved off the module's, so that applying it changes them.
    QByteArray presetFile(int view, const QString &name = QString())
    {
        restore();
        forEachParameter([](int, int place, ParBase *parameter) {
            setValueOf(parameter, valueOf(parameter) + 1 + place);
        });
        setValueOf(m_dock->host(0)->parameter(0), view);
        const QString path = pathOf("seed.evp");
        QFile::remove(path);
        PresetFile file(path);
        FUZZ_CHECK(file.open() == PresetFile::Ok);
        file.store(*m_dock->module(), name);
        FUZZ_CHECK(file.commit() == PresetFile::Ok);
        restore();
        return readFile(path);
    }

private:
    Bench()
    {
        VirtualOrvane::Setup setup;
        setup.flashIdentifier = 0; // no resource memory: nothing to load on connecting
        m_module = m_bus.plugIn(setup);
        // The connection's own waits need the module's answers; they end at once only later.
        const double scale = waitTimeScale();
        setWaitTimeScale(1);
        m_dock = std::make_unique<UsbDock>(&m_bus);
        // The start-up reload is the first operation once the connection is ready; values
        // that arrived after the baseline was taken would change it under the inputs.
        bool ready = false;
        bool reloaded = false;
        const QMetaObject::Connection readiness =
            QObject::connect(m_dock.get(), &UsbDock::connectionChanged,
                             [&ready](bool connected) { ready = ready || connected; });
        const QMetaObject::Connection reload =
            QObject::connect(m_dock->operationGate(), &OperationGate::busyChanged,
                             [&](bool busy) { reloaded = reloaded || (ready && !busy); });
        QElapsedTimer clock;
        clock.start();
        while (!(reloaded && enumerated())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            FUZZ_CHECK(clock.elapsed() < 20000);
        }
        QObject::disconnect(readiness);
        QObject::disconnect(reload);
        setWaitTimeScale(scale);
        m_baseline.resize(size_t(m_dock->hostCount()));
        forEachParameter([this](int host, int, ParBase *parameter) {
            QByteArray bytes(ParBase::valueSize(parameter->typeCode()), '\0');
            ByteCursor cursor(reinterpret_cast<uint8_t *>(bytes.data()), 0);
            parameter->writeValue(cursor);
            m_baseline[size_t(host)].push_back(bytes);
        });
        checkKinds();
    }

    bool enumerated() const
    {
        bool complete = m_dock->hostCount() > 0;
        forEachParameter([&complete](int, int, ParBase *parameter) {
            complete = complete && parameter != nullptr;
        });
        return complete;
    }

    template <typename Visit> void forEachParameter(Visit visit) const
    {
        for (int host = 0; host < m_dock->hostCount(); ++host) {
            for (int place = 0; place < m_dock->host(host)->size(); ++place) {
                visit(host, place, m_dock->host(host)->parameter(place));
            }
        }
    }

    // The view selector first, and every kind somewhere: a file can reach them all.
    void checkKinds() const
    {
        FUZZ_CHECK(dynamic_cast<ParEnum *>(m_dock->host(0)->parameter(0)) != nullptr);
        int kinds = 0;
        forEachParameter([&kinds](int, int, ParBase *parameter) {
            kinds |= 1 << (parameter->typeCode() >> 12);
        });
        const int every = 1 << (ParTypeInt >> 12) | 1 << (ParTypeEnum >> 12) |
                          1 << (ParTypeCol >> 12) | 1 << (ParTypeImg >> 12) |
                          1 << (ParTypeUInt >> 12);
        FUZZ_CHECK(kinds == every);
    }

    SimulatedBus m_bus;
    VirtualOrvane *m_module = nullptr;
    std::unique_ptr<UsbDock> m_dock;
    std::vector<std::vector<QByteArray>> m_baseline; // written values, host by host
};

// A file that opens is applied as the program applies it; one that does not is never
// applied by the program, so there is nothing more to look at.
void applyPreset(const QByteArray &bytes)
{
    Bench &bench = Bench::instance();
    bench.restore();
    const QString openedPath = pathOf("opened.evp");
    writeFile(openedPath, bytes);
    PresetFile opened(openedPath);
    if (opened.open() != PresetFile::Ok) {
        return;
    }
    const int view = opened.apply(bench.dock().module());
    FUZZ_CHECK(view == bench.dock().activeViewHost());
    bench.checkRanges();
    const std::vector<int> applied = bench.values();

    const QString storedPath = pathOf("stored.evp");
    QFile::remove(storedPath);
    {
        PresetFile stored(storedPath);
        FUZZ_CHECK(stored.open() == PresetFile::Ok);
        stored.store(*bench.dock().module());
        FUZZ_CHECK(stored.commit() == PresetFile::Ok);
    }
    bench.restore();
    PresetFile reopened(storedPath);
    FUZZ_CHECK(reopened.open() == PresetFile::Ok);
    reopened.apply(bench.dock().module());
    FUZZ_CHECK(bench.values() == applied);
}

bool sameFields(const ImageBackupFile &a, const ImageBackupFile &b)
{
    return a.name == b.name && a.type == b.type && a.width == b.width && a.height == b.height &&
           a.extra == b.extra && a.data == b.data;
}

// What a refused file must leave behind.
ImageBackupFile untouched()
{
    ImageBackupFile file;
    file.name = QStringLiteral("untouched");
    file.type = ImageLeftRight;
    file.width = 1;
    file.height = 1;
    file.extra = 7;
    file.data = QByteArray(2, '\x42');
    return file;
}

void checkTaken(const ImageBackupFile &file)
{
    FUZZ_CHECK(file.type != 0xFFFF);
    if (file.type == ImageTopBottom || file.type == ImageLeftRight) {
        FUZZ_CHECK(int64_t(file.data.size()) == int64_t(file.width) * file.height * 2);
    }
    ImageBackupFile again = untouched();
    FUZZ_CHECK(again.decode(file.encode()));
    FUZZ_CHECK(sameFields(again, file));
    // Written and read back from disk, as a backup and its restore do.
    const QString path = pathOf("written.evi");
    FUZZ_CHECK(file.write(path));
    ImageBackupFile restored = untouched();
    FUZZ_CHECK(restored.read(path) == ImageBackupFile::ReadResult::Read);
    FUZZ_CHECK(sameFields(restored, file));
}

void readImageFile(const QByteArray &bytes)
{
    ImageBackupFile decoded = untouched();
    const bool taken = decoded.decode(bytes);
    if (taken) {
        checkTaken(decoded);
    } else {
        FUZZ_CHECK(sameFields(decoded, untouched()));
    }
    // The same bytes as a file the user opens.
    const QString path = pathOf("opened.evi");
    writeFile(path, bytes);
    ImageBackupFile read = untouched();
    const auto result = read.read(path);
    FUZZ_CHECK(result ==
               (taken ? ImageBackupFile::ReadResult::Read : ImageBackupFile::ReadResult::Damaged));
    FUZZ_CHECK(sameFields(read, taken ? decoded : untouched()));
}

// An image backup file as the program writes it.
QByteArray imageFile(const QString &name, uint16_t type, uint16_t width, uint16_t height,
                     const QByteArray &data)
{
    ImageBackupFile file;
    file.name = name;
    file.type = type;
    file.width = width;
    file.height = height;
    file.data = data;
    const QString path = pathOf("seed.evi");
    FUZZ_CHECK(file.write(path));
    return readFile(path);
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = char(i * 37 + 11);
    }
    return bytes;
}

const Fuzz::SeedRegistration registration([] {
    Fuzz::Seeds seeds;
    Bench &bench = Bench::instance();
    // The program's own preset files, one for each view, whose hosts hold every kind.
    for (int view = 0; view < bench.dock().hostCount() - 1; ++view) {
        seeds.push_back({"preset-view-" + QByteArray::number(view),
                         Fuzz::Bytes().u8(0).add(bench.presetFile(view))});
    }
    seeds.push_back(
        {"backup-preset", Fuzz::Bytes().u8(0).add(bench.presetFile(2, QStringLiteral("Slot 3")))});
    // Written by hand: a negative view, values beyond their ranges, a value that is no
    // number, a word no parameter has.
    seeds.push_back({"preset-by-hand", Fuzz::Bytes().u8(0).add("[global]\npar8240=-3\n"
                                                               "par8241=300\npar4150=-70000\n"
                                                               "[view]\npar12289=#FFF\n"
                                                               "par65535=1\n")});
    const QByteArray wide = pattern(2 * 16 * 12);
    seeds.push_back({"image-tb", Fuzz::Bytes().u8(1).add(imageFile(QStringLiteral("needle"),
                                                                   ImageTopBottom, 16, 12, wide))});
    seeds.push_back({"image-lr", Fuzz::Bytes().u8(1).add(imageFile(QStringLiteral("Caf\u00e9"),
                                                                   ImageLeftRight, 12, 16, wide))});
    seeds.push_back({"image-other-type", Fuzz::Bytes().u8(1).add(imageFile(
                                             QStringLiteral("font"), 0x0200, 0, 0, pattern(40)))});
    seeds.push_back({"image-empty", Fuzz::Bytes().u8(1).add(
                                        imageFile(QString(), ImageTopBottom, 0, 0, QByteArray()))});
    return seeds;
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Input input(data, size);
    const bool imageBackup = input.u8() & 1;
    const QByteArray file = input.bytes(input.remaining());
    if (imageBackup) {
        readImageFile(file);
    } else {
        applyPreset(file);
    }
    return 0;
}
