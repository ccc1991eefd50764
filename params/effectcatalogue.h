#pragma once

#include <QString>
#include <QVector>

// Effect type codes of the module's hosts.
namespace Effect
{
enum : int {
    Global = 0x001,
    Oscillator = 0x100,
    VuMeter = 0x101,
    Envelope = 0x102,
    SpectrumBands = 0x103,
    Goniometer = 0x104,
    AnalogVu = 0x105,
    FrequencyTune = 0x106,
    Spectral = 0x107,
};
}

// The texts below in the window's language, or as the sources have them: the log is English
// in every language, and the virtual module reads the kind of a parameter from its name.
enum class Wording { Translated, English };

// The effect's name, or "Unknown %1" for a code the program does not know.
QString effectName(int effect, Wording wording = Wording::Translated);

// The descriptor text of a parameter (display name, then unit and scale or option labels,
// one per line), looked up by the effect and the parameter id in the low 12 bits of word.
QString parameterDescriptor(int effect, int word, Wording wording = Wording::Translated);

// The parameter ids that have a descriptor for the effect, in ascending order.
QVector<int> parameterIds(int effect);
