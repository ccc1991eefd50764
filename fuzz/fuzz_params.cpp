// The parameter factory and every kind's payloads: definitions and values of any bytes, the
// value a kind writes read back unchanged, and the settings of a kind saved and loaded.
// Each payload lies in a buffer of exactly its size, so a kind that reads or writes more
// than its declared size is a finding, and so is one that reads less.
//
// Input: a byte of places (modulo 17), then operations: an operation byte (modulo 5: define,
// value, round trip, settings, reset) and its operands.
#include "fuzz/fuzzsupport.h"
#include "params/hostentry.h"
#include "params/parcol.h"
#include "params/parenum.h"
#include "params/parimg.h"
#include "presets/presetkeys.h"
#include "tests/support/paramvalues.h"

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace
{

// The dispatcher's payloads start 8 (definitions) and 6 (values) bytes into a message.
constexpr int PayloadMax = 64 - 6;

QSettings &settings()
{
    static QTemporaryDir dir;
    static QSettings store(dir.filePath(QStringLiteral("params.ini")), QSettings::IniFormat);
    return store;
}

// A payload of exactly the given bytes on the heap.
struct Payload {
    explicit Payload(const QByteArray &bytes)
        : size(bytes.size())
        , data(new uint8_t[size_t(size)])
    {
        memcpy(data.get(), bytes.constData(), size_t(size));
    }
    int size = 0;
    std::unique_ptr<uint8_t[]> data;
};

QByteArray written(ParBase *parameter)
{
    const int size = ParBase::valueSize(parameter->typeCode());
    FUZZ_CHECK(size > 0);
    Payload out{QByteArray(size, '\0')};
    ByteCursor cursor(out.data.get(), 0);
    parameter->writeValue(cursor);
    FUZZ_CHECK(cursor.index == size);
    return QByteArray(reinterpret_cast<const char *>(out.data.get()), size);
}

// Whether the kind can hold that number as it is: a setting outside of that is refused.
bool holds(const ParBase *parameter, int number)
{
    if (const auto *p = dynamic_cast<const ParInt *>(parameter)) {
        return number >= p->min && number <= std::max(p->min, p->max);
    }
    if (const auto *p = dynamic_cast<const ParUInt *>(parameter)) {
        return number >= p->min && number <= std::max(p->min, p->max);
    }
    if (const auto *p = dynamic_cast<const ParEnum *>(parameter)) {
        return p->count == 0 ? number == -1 : number >= 0 && number < p->count;
    }
    return number >= 0 && number <= 0xFFFF;
}

class Harness
{
public:
    explicit Harness(int places) { host.resetParameters(0x101, places); }

    void run(Fuzz::Input &input)
    {
        switch (input.u8() % 5) {
        case 0:
            define(input);
            break;
        case 1:
            value(input);
            break;
        case 2:
            roundTrip(input);
            break;
        case 3:
            settingsRoundTrip(input);
            break;
        default:
            host.resetParameters(input.u16(), input.u8() % 17);
            break;
        }
        for (int i = 0; i < host.size(); ++i) {
            if (ParBase *parameter = host.parameter(i)) {
                Fuzz::checkRange(parameter);
            }
        }
    }

private:
    int index(Fuzz::Input &input) { return input.u8() % (host.size() + 1); }

    // As the dispatcher does: a definition shorter than the kind that reads it is dropped.
    void define(Fuzz::Input &input)
    {
        const int place = index(input);
        const int word = input.u16();
        const Payload payload(input.bytes(input.u8() % PayloadMax));
        if (word == 0 || place >= host.size()) {
            return;
        }
        const ParBase *existing = host.parameter(place);
        const int newType = word & 0xF000;
        const int readingType =
            existing && ParBase::definitionSize(newType) >= 0 ? existing->typeCode() : newType;
        const int needed = ParBase::definitionSize(readingType);
        if (needed >= 0 && payload.size < needed) {
            return;
        }
        ByteCursor cursor(payload.data.get(), 0);
        host.defineParameter(place, word, cursor);
        const ParBase *defined = host.parameter(place);
        if (needed < 0) {
            FUZZ_CHECK(cursor.index == 0 && defined == existing);
            return;
        }
        FUZZ_CHECK(defined != nullptr);
        FUZZ_CHECK(existing ? defined == existing : defined->word == word);
        FUZZ_CHECK(cursor.index == ParBase::definitionSize(defined->typeCode()));
    }

    void value(Fuzz::Input &input)
    {
        ParBase *parameter = host.parameter(index(input));
        const Payload payload(input.bytes(input.u8() % PayloadMax));
        if (!parameter || payload.size < ParBase::valueSize(parameter->typeCode())) {
            return;
        }
        ByteCursor cursor(payload.data.get(), 0);
        parameter->readValue(cursor);
        FUZZ_CHECK(cursor.index == ParBase::valueSize(parameter->typeCode()));
    }

    void roundTrip(Fuzz::Input &input)
    {
        ParBase *parameter = host.parameter(index(input));
        if (!parameter) {
            return;
        }
        const QByteArray first = written(parameter);
        const Payload payload(first);
        ByteCursor cursor(payload.data.get(), 0);
        parameter->readValue(cursor);
        FUZZ_CHECK(written(parameter) == first);
    }

    // Saved settings load back as they were saved; a missing or non-integer setting, or an
    // integer the kind cannot hold, is refused and leaves the value alone; any other integer
    // becomes the value as it is.
    void settingsRoundTrip(Fuzz::Input &input)
    {
        ParBase *parameter = host.parameter(index(input));
        const int stored = int(input.u32());
        const uint8_t mode = input.u8();
        if (!parameter) {
            return;
        }
        QSettings &store = settings();
        const QString group = QStringLiteral("host%1").arg(mode & 0x0F);
        const QString key = PresetKeys::valueKey(group, *parameter);
        FUZZ_CHECK(key == group + QStringLiteral("/par") + QString::number(parameter->word));
        const QByteArray before = written(parameter);
        switch (mode >> 6) {
        case 0: {
            PresetKeys::saveValue(*parameter, group, &store);
            FUZZ_CHECK(PresetKeys::loadValue(*parameter, group, &store));
            FUZZ_CHECK(written(parameter) == before);
            break;
        }
        case 1:
            store.remove(key);
            FUZZ_CHECK(!PresetKeys::loadValue(*parameter, group, &store));
            FUZZ_CHECK(written(parameter) == before);
            break;
        case 2:
            store.setValue(key, QStringLiteral("colour %1").arg(stored));
            FUZZ_CHECK(!PresetKeys::loadValue(*parameter, group, &store));
            FUZZ_CHECK(written(parameter) == before);
            break;
        default: {
            store.setValue(key, stored);
            const bool held = holds(parameter, stored);
            FUZZ_CHECK(PresetKeys::loadValue(*parameter, group, &store) == held);
            FUZZ_CHECK(held ? valueOf(parameter) == stored : written(parameter) == before);
            break;
        }
        }
    }

    HostEntry host;
};

const Fuzz::SeedRegistration seeds([] {
    using Fuzz::Bytes;
    // Defines place 0..4 with one parameter of every kind, then works on each.
    auto define = [](int place, uint16_t word, const QByteArray &definition) {
        return Bytes()
            .u8(0)
            .u8(uint8_t(place))
            .u16(word)
            .u8(uint8_t(definition.size()))
            .add(definition)
            .data();
    };
    const QByteArray all = define(0, 0x1001, Bytes().u16(0xFFF6).u16(10).u16(3)) +
                           define(1, 0x2002, Bytes().u8(4).u8(1)) +
                           define(2, 0x3003, Bytes().u16(0xF800)) +
                           define(3, 0x4004, Bytes().u16(1).u16(1).u16(320).u16(240).u16(0)) +
                           define(4, 0x5005, Bytes().u16(0).u16(1000).u16(500));
    Bytes work;
    for (int place = 0; place < 5; ++place) {
        work.u8(1).u8(uint8_t(place)).u8(2).u16(0xFFFF);          // a value
        work.u8(2).u8(uint8_t(place));                            // a round trip
        work.u8(3).u8(uint8_t(place)).u32(7).u8(0x00);            // saved and loaded
        work.u8(3).u8(uint8_t(place)).u32(7).u8(0x41);            // missing
        work.u8(3).u8(uint8_t(place)).u32(7).u8(0x82);            // not a number
        work.u8(3).u8(uint8_t(place)).u32(uint32_t(-9)).u8(0xC3); // any number
    }
    return Fuzz::Seeds{
        {"every-kind", Bytes().u8(5).add(all).add(work)},
        {"redefined", Bytes()
                          .u8(5)
                          .add(all)
                          .add(define(0, 0x2009, Bytes().u8(1).u8(0)))
                          .add(define(1, 0x7001, QByteArray()))
                          .add(work)},
        {"reset", Bytes().u8(5).add(all).u8(4).u16(0x100).u8(3).add(all)},
    };
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Input input(data, size);
    settings().clear();
    Harness harness(input.u8() % 17);
    while (!input.atEnd()) {
        harness.run(input);
    }
    return 0;
}
