// Descriptor texts of any bytes, read as UTF-8 and as Latin-1: the name is the first line and
// the options every line after it, the scale is positive and finite (1 unless the third line
// gives one), and the decimals, at most 6, show the scale itself without rounding it away.
//
// Input: the text.
#include "fuzz/fuzzsupport.h"
#include "params/descriptorparser.h"
#include "params/effectcatalogue.h"

#include <cmath>

namespace
{

constexpr int MaxDecimals = 6;

void check(const QString &text)
{
    const ParameterDescription description = parseDescriptor(text);
    const int firstBreak = text.indexOf(QLatin1Char('\n'));
    FUZZ_CHECK(description.name == (firstBreak < 0 ? text : text.left(firstBreak)));
    if (firstBreak < 0) {
        FUZZ_CHECK(description.options.isEmpty());
    } else {
        FUZZ_CHECK(description.options.size() == text.count(QLatin1Char('\n')));
        FUZZ_CHECK(description.options.join(QLatin1Char('\n')) == text.mid(firstBreak + 1));
    }
    FUZZ_CHECK(description.unit == description.options.value(0));

    FUZZ_CHECK(description.scale > 0 && std::isfinite(description.scale));
    FUZZ_CHECK(description.decimals >= 0 && description.decimals <= MaxDecimals);
    if (!description.hasScale) {
        FUZZ_CHECK(description.scale == 1.0 && description.decimals == 0);
        return;
    }
    FUZZ_CHECK(description.options.size() >= 2);
    FUZZ_CHECK(description.options.at(1).toDouble() == description.scale);
    if (description.decimals < MaxDecimals) {
        // Fewer than all the decimals there are: the scale shown with them is the scale.
        const double shift = std::pow(10.0, description.decimals);
        const double shown = std::round(description.scale * shift) / shift;
        FUZZ_CHECK(std::abs(shown - description.scale) <= 1e-8 * description.scale);
    }
}

const Fuzz::SeedRegistration registration([] {
    // The catalogue's own texts: names alone, numbers with units and scales, enumerations.
    const int effects[] = {Effect::Global,   Effect::Oscillator,    Effect::VuMeter,
                           Effect::Envelope, Effect::SpectrumBands, Effect::Goniometer,
                           Effect::AnalogVu, Effect::FrequencyTune, Effect::Spectral};
    Fuzz::Seeds seeds;
    for (int effect : effects) {
        for (int id : parameterIds(effect)) {
            seeds.push_back({QByteArray::number(effect, 16) + '-' + QByteArray::number(id),
                             parameterDescriptor(effect, id).toUtf8()});
        }
    }
    seeds.push_back({"latin-1", QByteArray("Delay\n\xb5s\n0.5")});
    seeds.push_back({"crlf", QByteArray("Gain\r\ndB\r\n0.25\r\n")});
    return seeds;
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    check(QString::fromUtf8(text, int(size)));
    check(QString::fromLatin1(text, int(size)));
    return 0;
}
