/*
 * Turns numeric effect and parameter codes into the texts shown for them, from two constant tables
 * compiled into the program. An effect number is looked up by a plain scan of the short name
 * table, a parameter by a binary search of the descriptor table, which a compile-time check keeps
 * in the order that search needs. The tables hold the English source texts; translation happens at
 * the moment of the call, so a result follows the translator installed then, unless the caller
 * asks for English. Codes without an entry still give a readable text with their numbers in it.
 * The functions change no shared state and can be called in any order.
 */
#include "params/effectcatalogue.h"

#include <QCoreApplication>
#include <QObject>
#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace
{

// Pairs an effect number with its English name. The entry stays a plain aggregate with a character
// pointer rather than a QString, so that the whole table can be a constexpr array that needs no
// construction at program start and no translator at that point.
struct EffectNameEntry {
    // Compared for equality alone, so the entries of this table may stand in any order. If a
    // number were entered twice, effectName() would return the first entry and the second would
    // stay unreachable.
    int effect;
    // The source text, which is also the key for the translation lookup. Changing its spelling
    // detaches the translations made for the old one, and the English text is then shown in their
    // place until the translation files are updated.
    const char *name;
};

// QT_TRANSLATE_NOOP leaves the literal as it is and marks it for lupdate, which could not find the
// text in the later tr() call because that call gets a variable. The context given here must stay
// "QObject", as effectName() looks the names up through QObject::tr(); with another context the
// lookup would miss and the English name would appear. An effect added to the descriptor table
// needs an entry here too, or it shows up as "Unknown" with its number.
constexpr EffectNameEntry effectNames[] = {
    {Effect::Global, QT_TRANSLATE_NOOP("QObject", "View & Input Signal")},
    {Effect::Oscillator, QT_TRANSLATE_NOOP("QObject", "Oscillator Effect")},
    {Effect::VuMeter, QT_TRANSLATE_NOOP("QObject", "VU Meter Effect")},
    {Effect::Envelope, QT_TRANSLATE_NOOP("QObject", "Envelope Effect")},
    {Effect::SpectrumBands, QT_TRANSLATE_NOOP("QObject", "Spectrum-bands Effect")},
    {Effect::Goniometer, QT_TRANSLATE_NOOP("QObject", "Goniometer Effect")},
    {Effect::AnalogVu, QT_TRANSLATE_NOOP("QObject", "Analog VU Effect")},
    {Effect::FrequencyTune, QT_TRANSLATE_NOOP("QObject", "Frequency tune Effect")},
    {Effect::Spectral, QT_TRANSLATE_NOOP("QObject", "Spectral Effect")},
};

// One parameter of one effect. Effect and id form the key together, because ids are reused with
// other meanings: 48 is "View Mode" for Global, "Samples per pixel" for Oscillator and "Peaks
// width" for VuMeter. The same aggregate serves as the search key in parameterDescriptor(), so a
// new field must either be irrelevant to the ordering or be added to both the sort check and the
// comparison.
struct Descriptor {
    // First part of the sort key. The table's groups follow the numeric values of the Effect
    // constants, so renumbering those constants can make the sort check fail even though no line
    // of the table changed.
    int effect;
    // Second part of the sort key: the parameter number without the upper bits that a parameter
    // word may carry. Ids may have gaps, as in Oscillator, where 33 is followed by 38, but must
    // rise within an effect. They have to fit in 12 bits, because the lookup masks the word to
    // that width and could not reach a larger id.
    int id;
    // Lines separated by \n, in the layout that parseDescriptor() splits. "Ch. A gain\ndB\n0.75"
    // reads as a name, the unit dB and the scale 0.75, so a raw value of 4 stands for 3.00 dB. For
    // an enumeration the line's place is the option's value: in "Ch. A
    // input\nL1\nL2\nDifferential" L1 is 0 and Differential is 2, so an option inserted in the
    // middle renumbers those after it. A translation has to keep the same line breaks. Null in a
    // search key, which has no text.
    const char *text;
};

// Sorted by effect, then id. Colours and images have the display name only; numbers add a
// unit and a scale factor line; enumerations add one line per option.
constexpr Descriptor descriptors[] = {
    // Global
    {Effect::Global, 48,
     QT_TRANSLATE_NOOP("HostViewForm", "View Mode\nVu\nOsc\nEnv\nSpt\nGon\nAnv\nFcy\nSpm")},
    {Effect::Global, 49, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A input\nL1\nL2\nDifferential")},
    {Effect::Global, 50, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B input\nR1\nR2\nDifferential")},
    {Effect::Global, 51, QT_TRANSLATE_NOOP("HostViewForm", "Differential source\nL1-R1\nL2-R2")},
    {Effect::Global, 52,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A boost\n0 dB\n13 dB\n20 dB\n29 dB")},
    {Effect::Global, 53,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B boost\n0 dB\n13 dB\n20 dB\n29 dB")},
    {Effect::Global, 54, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A gain\ndB\n0.75")},
    {Effect::Global, 55, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B gain\ndB\n0.75")},
    {Effect::Global, 56,
     QT_TRANSLATE_NOOP("HostViewForm", "Mixed signal\nNo Mix\nMix->A\nMix->B\nMix->A&B")},
    {Effect::Global, 57, QT_TRANSLATE_NOOP("HostViewForm", "Swap A and B\nNo swap\nSwapped")},
    {Effect::Global, 58,
     QT_TRANSLATE_NOOP("HostViewForm", "Polarity invert\nNo inv\nInv A\nInv B\nInv A&B")},
    // Oscillator
    {Effect::Oscillator, 1, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color")},
    {Effect::Oscillator, 2, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 1")},
    {Effect::Oscillator, 3, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 2")},
    {Effect::Oscillator, 4, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 3")},
    {Effect::Oscillator, 5, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 4")},
    {Effect::Oscillator, 6, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 5")},
    {Effect::Oscillator, 7, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 6")},
    {Effect::Oscillator, 8, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 7")},
    {Effect::Oscillator, 9, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 8")},
    {Effect::Oscillator, 10, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 9")},
    {Effect::Oscillator, 11, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 10")},
    {Effect::Oscillator, 12, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 11")},
    {Effect::Oscillator, 13, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 12")},
    {Effect::Oscillator, 14, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 13")},
    {Effect::Oscillator, 15, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 14")},
    {Effect::Oscillator, 16, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color at step 15")},
    {Effect::Oscillator, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color")},
    {Effect::Oscillator, 18, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 1")},
    {Effect::Oscillator, 19, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 2")},
    {Effect::Oscillator, 20, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 3")},
    {Effect::Oscillator, 21, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 4")},
    {Effect::Oscillator, 22, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 5")},
    {Effect::Oscillator, 23, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 6")},
    {Effect::Oscillator, 24, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 7")},
    {Effect::Oscillator, 25, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 8")},
    {Effect::Oscillator, 26, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 9")},
    {Effect::Oscillator, 27, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 10")},
    {Effect::Oscillator, 28, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 11")},
    {Effect::Oscillator, 29, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 12")},
    {Effect::Oscillator, 30, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 13")},
    {Effect::Oscillator, 31, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 14")},
    {Effect::Oscillator, 32, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color at step 15")},
    {Effect::Oscillator, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::Oscillator, 38, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical position\npx")},
    {Effect::Oscillator, 40, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical position\npx")},
    {Effect::Oscillator, 44, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A step delta\npx")},
    {Effect::Oscillator, 45, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B step delta\npx")},
    {Effect::Oscillator, 46, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A step scale")},
    {Effect::Oscillator, 47, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B step scale")},
    {Effect::Oscillator, 48, QT_TRANSLATE_NOOP("HostViewForm", "Samples per pixel\nsmp")},
    {Effect::Oscillator, 49, QT_TRANSLATE_NOOP("HostViewForm", "Steps to display")},
    {Effect::Oscillator, 50, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A fill\nNo\nFill")},
    {Effect::Oscillator, 51, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B fill\nNo\nFill")},
    {Effect::Oscillator, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
    // VuMeter
    {Effect::VuMeter, 1, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar color")},
    {Effect::VuMeter, 2, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A peak color")},
    {Effect::VuMeter, 3, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A tick color")},
    {Effect::VuMeter, 4, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label color")},
    {Effect::VuMeter, 5,
     QT_TRANSLATE_NOOP("HostViewForm", "Simple images\nNormal\nReduced height")},
    {Effect::VuMeter, 6, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A peak image change position\npx")},
    {Effect::VuMeter, 7, QT_TRANSLATE_NOOP("HostViewForm", "Scale labels correction\ndB")},
    {Effect::VuMeter, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar color")},
    {Effect::VuMeter, 18, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B peak color")},
    {Effect::VuMeter, 19, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B tick color")},
    {Effect::VuMeter, 20, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label color")},
    {Effect::VuMeter, 22,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B peak image change position\npx")},
    {Effect::VuMeter, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::VuMeter, 34, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A horizontal position\npx")},
    {Effect::VuMeter, 35, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A horizontal end\npx")},
    {Effect::VuMeter, 36, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B horizontal position\npx")},
    {Effect::VuMeter, 37, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B horizontal end\npx")},
    {Effect::VuMeter, 38, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical position\npx")},
    {Effect::VuMeter, 39, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical end\npx")},
    {Effect::VuMeter, 40, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical position\npx")},
    {Effect::VuMeter, 41, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical end\npx")},
    {Effect::VuMeter, 42, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level change step\npx")},
    {Effect::VuMeter, 43, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level change step\npx")},
    {Effect::VuMeter, 48, QT_TRANSLATE_NOOP("HostViewForm", "Peaks width\npx")},
    {Effect::VuMeter, 49, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A min level\ndB\n0.0625")},
    {Effect::VuMeter, 50, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B min level\ndB\n0.0625")},
    {Effect::VuMeter, 51, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A max level\ndB\n0.0625")},
    {Effect::VuMeter, 52, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B max level\ndB\n0.0625")},
    {Effect::VuMeter, 53, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A scale type\nLog\nLin\nSplit")},
    {Effect::VuMeter, 54, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B scale type\nLog\nLin\nSplit")},
    {Effect::VuMeter, 55, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A attack\nms\n0.1")},
    {Effect::VuMeter, 56, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B attack\nms\n0.1")},
    {Effect::VuMeter, 57, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A release\nms\n0.1")},
    {Effect::VuMeter, 58, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B release\nms\n0.1")},
    {Effect::VuMeter, 59, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A hold\nms\n0.1")},
    {Effect::VuMeter, 60, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B hold\nms\n0.1")},
    {Effect::VuMeter, 61, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A post hold release\nms\n0.1")},
    {Effect::VuMeter, 62, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B post hold release\nms\n0.1")},
    {Effect::VuMeter, 63, QT_TRANSLATE_NOOP("HostViewForm", "Peak A attack\nms\n0.1")},
    {Effect::VuMeter, 64, QT_TRANSLATE_NOOP("HostViewForm", "Peak B attack\nms\n0.1")},
    {Effect::VuMeter, 65, QT_TRANSLATE_NOOP("HostViewForm", "Peak A release\nms\n0.1")},
    {Effect::VuMeter, 66, QT_TRANSLATE_NOOP("HostViewForm", "Peak B release\nms\n0.1")},
    {Effect::VuMeter, 67, QT_TRANSLATE_NOOP("HostViewForm", "Peak A hold\nms\n0.1")},
    {Effect::VuMeter, 68, QT_TRANSLATE_NOOP("HostViewForm", "Peak B hold\nms\n0.1")},
    {Effect::VuMeter, 69, QT_TRANSLATE_NOOP("HostViewForm", "Peak A post hold release\nms\n0.1")},
    {Effect::VuMeter, 70, QT_TRANSLATE_NOOP("HostViewForm", "Peak B post hold release\nms\n0.1")},
    {Effect::VuMeter, 71, QT_TRANSLATE_NOOP("HostViewForm", "Power mode\nW")},
    {Effect::VuMeter, 72, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A horizontal split point\npx")},
    {Effect::VuMeter, 73, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B horizontal split point\npx")},
    {Effect::VuMeter, 74, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A split level\ndB\n0.0625")},
    {Effect::VuMeter, 75, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B split level\ndB\n0.0625")},
    {Effect::VuMeter, 76,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A lower scale part compression\nCF")},
    {Effect::VuMeter, 77,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B lower scale part compression\nCF")},
    {Effect::VuMeter, 78,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A higher scale part compression\nCF")},
    {Effect::VuMeter, 79,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B higher scale part compression\nCF")},
    {Effect::VuMeter, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
    {Effect::VuMeter, 81, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar image")},
    {Effect::VuMeter, 82, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar image")},
    {Effect::VuMeter, 83, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A peak image")},
    {Effect::VuMeter, 84, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B peak image")},
    {Effect::VuMeter, 93,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A Fine level correction\ndB\n0.01")},
    {Effect::VuMeter, 94,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B Fine level correction\ndB\n0.01")},
    {Effect::VuMeter, 95,
     QT_TRANSLATE_NOOP("HostViewForm",
                       "Level detector\nBar:RMS, Peak:TruePEAK\nAll:TruePEAK\nAll:RMS")},
    // Envelope
    {Effect::Envelope, 1, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color")},
    {Effect::Envelope, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color")},
    {Effect::Envelope, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::Envelope, 38, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical position\npx")},
    {Effect::Envelope, 40, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical position\npx")},
    {Effect::Envelope, 48, QT_TRANSLATE_NOOP("HostViewForm", "Samples per pixel\nsmp")},
    {Effect::Envelope, 49,
     QT_TRANSLATE_NOOP("HostViewForm", "Overlap fill\nMix\nA on top\nB on top")},
    {Effect::Envelope, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
    // SpectrumBands
    {Effect::SpectrumBands, 1, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar color")},
    {Effect::SpectrumBands, 2, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A peak color")},
    {Effect::SpectrumBands, 3, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A tick color")},
    {Effect::SpectrumBands, 4, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label color")},
    {Effect::SpectrumBands, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar color")},
    {Effect::SpectrumBands, 18, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B peak color")},
    {Effect::SpectrumBands, 19, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B tick color")},
    {Effect::SpectrumBands, 20, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label color")},
    {Effect::SpectrumBands, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::SpectrumBands, 34, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A horizontal position\npx")},
    {Effect::SpectrumBands, 35, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar width\npx")},
    {Effect::SpectrumBands, 36, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B horizontal position\npx")},
    {Effect::SpectrumBands, 37, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar width\npx")},
    {Effect::SpectrumBands, 38, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical position\npx")},
    {Effect::SpectrumBands, 39, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical end\npx")},
    {Effect::SpectrumBands, 40, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical position\npx")},
    {Effect::SpectrumBands, 41, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical end\npx")},
    {Effect::SpectrumBands, 42, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar spacing\npx")},
    {Effect::SpectrumBands, 43, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar spacing\npx")},
    {Effect::SpectrumBands, 44, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level change step\npx")},
    {Effect::SpectrumBands, 45, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level change step\npx")},
    {Effect::SpectrumBands, 48, QT_TRANSLATE_NOOP("HostViewForm", "Peaks width\npx")},
    {Effect::SpectrumBands, 49, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A min frequency\nHz")},
    {Effect::SpectrumBands, 50, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B min frequency\nHz")},
    {Effect::SpectrumBands, 51, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A max frequency\nHz")},
    {Effect::SpectrumBands, 52, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B max frequency\nHz")},
    {Effect::SpectrumBands, 53, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A min level\ndB")},
    {Effect::SpectrumBands, 54, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B min level\ndB")},
    {Effect::SpectrumBands, 55, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A max level\ndB")},
    {Effect::SpectrumBands, 56, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B max level\ndB")},
    {Effect::SpectrumBands, 57, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A attack\nms\n0.1")},
    {Effect::SpectrumBands, 58, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B attack\nms\n0.1")},
    {Effect::SpectrumBands, 59, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A release\nms\n0.1")},
    {Effect::SpectrumBands, 60, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B release\nms\n0.1")},
    {Effect::SpectrumBands, 61, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A hold\nms\n0.1")},
    {Effect::SpectrumBands, 62, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B hold\nms\n0.1")},
    {Effect::SpectrumBands, 63,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A post hold release\nms\n0.1")},
    {Effect::SpectrumBands, 64,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B post hold release\nms\n0.1")},
    {Effect::SpectrumBands, 65, QT_TRANSLATE_NOOP("HostViewForm", "Peak A attack\nms\n0.1")},
    {Effect::SpectrumBands, 66, QT_TRANSLATE_NOOP("HostViewForm", "Peak B attack\nms\n0.1")},
    {Effect::SpectrumBands, 67, QT_TRANSLATE_NOOP("HostViewForm", "Peak A release\nms\n0.1")},
    {Effect::SpectrumBands, 68, QT_TRANSLATE_NOOP("HostViewForm", "Peak B release\nms\n0.1")},
    {Effect::SpectrumBands, 69, QT_TRANSLATE_NOOP("HostViewForm", "Peak A hold\nms\n0.1")},
    {Effect::SpectrumBands, 70, QT_TRANSLATE_NOOP("HostViewForm", "Peak B hold\nms\n0.1")},
    {Effect::SpectrumBands, 71,
     QT_TRANSLATE_NOOP("HostViewForm", "Peak A post hold release\nms\n0.1")},
    {Effect::SpectrumBands, 72,
     QT_TRANSLATE_NOOP("HostViewForm", "Peak B post hold release\nms\n0.1")},
    {Effect::SpectrumBands, 73,
     QT_TRANSLATE_NOOP("HostViewForm", "Low band high resolution\nDisabled\nEnabled")},
    {Effect::SpectrumBands, 74, QT_TRANSLATE_NOOP("HostViewForm", "Timing correction\nfps")},
    {Effect::SpectrumBands, 75,
     QT_TRANSLATE_NOOP("HostViewForm", "Band level calculation\nSum\nPeak")},
    {Effect::SpectrumBands, 76,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A frequency scale\nLogarithmic\nLinear")},
    {Effect::SpectrumBands, 77,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B frequency scale\nLogarithmic\nLinear")},
    {Effect::SpectrumBands, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
    {Effect::SpectrumBands, 81, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar image")},
    {Effect::SpectrumBands, 82, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar image")},
    {Effect::SpectrumBands, 83, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A peak image")},
    {Effect::SpectrumBands, 84, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B peak image")},
    // Goniometer
    {Effect::Goniometer, 1, QT_TRANSLATE_NOOP("HostViewForm", "Color")},
    {Effect::Goniometer, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ruler color")},
    {Effect::Goniometer, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::Goniometer, 34, QT_TRANSLATE_NOOP("HostViewForm", "Horizontal position\npx")},
    {Effect::Goniometer, 38, QT_TRANSLATE_NOOP("HostViewForm", "Vertical position\npx")},
    {Effect::Goniometer, 48, QT_TRANSLATE_NOOP("HostViewForm", "Samples per frame\nsmp")},
    {Effect::Goniometer, 49,
     QT_TRANSLATE_NOOP("HostViewForm",
                       "View mode\nL-R, no rulers\nL-R, with rulers\nVector, no rulers\nVector, "
                       "with rulers\nX-Y, no rulers\nX-Y, with rulers")},
    {Effect::Goniometer, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
    // AnalogVu
    {Effect::AnalogVu, 1, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A needle color")},
    {Effect::AnalogVu, 2, QT_TRANSLATE_NOOP("HostViewForm", "Peak A needle color")},
    {Effect::AnalogVu, 3, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A tick color")},
    {Effect::AnalogVu, 4, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label color")},
    {Effect::AnalogVu, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B needle color")},
    {Effect::AnalogVu, 18, QT_TRANSLATE_NOOP("HostViewForm", "Peak B needle color")},
    {Effect::AnalogVu, 19, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B tick color")},
    {Effect::AnalogVu, 20, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label color")},
    {Effect::AnalogVu, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::AnalogVu, 34, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A horizontal position\npx")},
    {Effect::AnalogVu, 36, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B horizontal position\npx")},
    {Effect::AnalogVu, 38, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical position\npx")},
    {Effect::AnalogVu, 40, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical position\npx")},
    {Effect::AnalogVu, 48,
     QT_TRANSLATE_NOOP("HostViewForm", "A start type\nBoth - round\nCh. - flat, Peak - round\nCh. "
                                       "- round, Peak - flat\nBoth - flat")},
    {Effect::AnalogVu, 49,
     QT_TRANSLATE_NOOP("HostViewForm", "B start type\nBoth - round\nCh. - flat, Peak - round\nCh. "
                                       "- round, Peak - flat\nBoth - flat")},
    {Effect::AnalogVu, 50, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A needle width\npx")},
    {Effect::AnalogVu, 51, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B needle width\npx")},
    {Effect::AnalogVu, 52, QT_TRANSLATE_NOOP("HostViewForm", "Peak A needle width\npx")},
    {Effect::AnalogVu, 53, QT_TRANSLATE_NOOP("HostViewForm", "Peak B needle width\npx")},
    {Effect::AnalogVu, 54, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A min level\ndB")},
    {Effect::AnalogVu, 55, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B min level\ndB")},
    {Effect::AnalogVu, 56, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A max level\ndB")},
    {Effect::AnalogVu, 57, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B max level\ndB")},
    {Effect::AnalogVu, 58, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A scale type\nLog\nLin")},
    {Effect::AnalogVu, 59, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B scale type\nLog\nLin")},
    {Effect::AnalogVu, 60, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A attack\nms\n0.1")},
    {Effect::AnalogVu, 61, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B attack\nms\n0.1")},
    {Effect::AnalogVu, 62, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A release\nms\n0.1")},
    {Effect::AnalogVu, 63, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B release\nms\n0.1")},
    {Effect::AnalogVu, 64, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A hold\nms\n0.1")},
    {Effect::AnalogVu, 65, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B hold\nms\n0.1")},
    {Effect::AnalogVu, 66, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A post hold release\nms\n0.1")},
    {Effect::AnalogVu, 67, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B post hold release\nms\n0.1")},
    {Effect::AnalogVu, 68, QT_TRANSLATE_NOOP("HostViewForm", "Peak A attack\nms\n0.1")},
    {Effect::AnalogVu, 69, QT_TRANSLATE_NOOP("HostViewForm", "Peak B attack\nms\n0.1")},
    {Effect::AnalogVu, 70, QT_TRANSLATE_NOOP("HostViewForm", "Peak A release\nms\n0.1")},
    {Effect::AnalogVu, 71, QT_TRANSLATE_NOOP("HostViewForm", "Peak B release\nms\n0.1")},
    {Effect::AnalogVu, 72, QT_TRANSLATE_NOOP("HostViewForm", "Peak A hold\nms\n0.1")},
    {Effect::AnalogVu, 73, QT_TRANSLATE_NOOP("HostViewForm", "Peak B hold\nms\n0.1")},
    {Effect::AnalogVu, 74, QT_TRANSLATE_NOOP("HostViewForm", "Peak A post hold release\nms\n0.1")},
    {Effect::AnalogVu, 75, QT_TRANSLATE_NOOP("HostViewForm", "Peak B post hold release\nms\n0.1")},
    {Effect::AnalogVu, 76, QT_TRANSLATE_NOOP("HostViewForm", "Power mode\nW")},
    {Effect::AnalogVu, 77, QT_TRANSLATE_NOOP("HostViewForm", "Left peak threshold")},
    {Effect::AnalogVu, 78, QT_TRANSLATE_NOOP("HostViewForm", "Right peak threshold")},
    {Effect::AnalogVu, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
    {Effect::AnalogVu, 81, QT_TRANSLATE_NOOP("HostViewForm", "Left peak active image")},
    {Effect::AnalogVu, 82, QT_TRANSLATE_NOOP("HostViewForm", "Right peak active image")},
    {Effect::AnalogVu, 83, QT_TRANSLATE_NOOP("HostViewForm", "Left and right peaks active image")},
    {Effect::AnalogVu, 93,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A Fine level correction\ndB\n0.01")},
    {Effect::AnalogVu, 94,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B Fine level correction\ndB\n0.01")},
    {Effect::AnalogVu, 95,
     QT_TRANSLATE_NOOP("HostViewForm",
                       "Level detector\nBar:RMS, Peak:TruePEAK\nAll:TruePEAK\nAll:RMS")},
    {Effect::AnalogVu, 96, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A end radius\npx")},
    {Effect::AnalogVu, 97, QT_TRANSLATE_NOOP("HostViewForm", "Peak A end radius\npx")},
    {Effect::AnalogVu, 98, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A start radius\npx")},
    {Effect::AnalogVu, 99, QT_TRANSLATE_NOOP("HostViewForm", "Peak A start radius\npx")},
    {Effect::AnalogVu, 100, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A start angle\ndeg")},
    {Effect::AnalogVu, 101, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A end angle\ndeg")},
    {Effect::AnalogVu, 104, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B end radius\npx")},
    {Effect::AnalogVu, 105, QT_TRANSLATE_NOOP("HostViewForm", "Peak B end radius\npx")},
    {Effect::AnalogVu, 106, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B start radius\npx")},
    {Effect::AnalogVu, 107, QT_TRANSLATE_NOOP("HostViewForm", "Peak B start radius\npx")},
    {Effect::AnalogVu, 108, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B start angle\ndeg")},
    {Effect::AnalogVu, 109, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B end angle\ndeg")},
    // FrequencyTune
    {Effect::FrequencyTune, 1, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar color")},
    {Effect::FrequencyTune, 2, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label color")},
    {Effect::FrequencyTune, 3, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label in tune color")},
    {Effect::FrequencyTune, 4, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level bar color")},
    {Effect::FrequencyTune, 5, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level label color")},
    {Effect::FrequencyTune, 6, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label background color")},
    {Effect::FrequencyTune, 7,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level label background color")},
    {Effect::FrequencyTune, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar color")},
    {Effect::FrequencyTune, 18, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label color")},
    {Effect::FrequencyTune, 19, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label in tune color")},
    {Effect::FrequencyTune, 20, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level bar tune color")},
    {Effect::FrequencyTune, 21, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level label color")},
    {Effect::FrequencyTune, 22,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label background tune color")},
    {Effect::FrequencyTune, 23,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level label background color")},
    {Effect::FrequencyTune, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::FrequencyTune, 34, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A horizontal position\npx")},
    {Effect::FrequencyTune, 35, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A horizontal end\npx")},
    {Effect::FrequencyTune, 36, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B horizontal position\npx")},
    {Effect::FrequencyTune, 37, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B horizontal end\npx")},
    {Effect::FrequencyTune, 38, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical position\npx")},
    {Effect::FrequencyTune, 39, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A vertical end\npx")},
    {Effect::FrequencyTune, 40, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical position\npx")},
    {Effect::FrequencyTune, 41, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B vertical end\npx")},
    {Effect::FrequencyTune, 42,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label horizontal position\npx")},
    {Effect::FrequencyTune, 43,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label horizontal position\npx")},
    {Effect::FrequencyTune, 44,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A label vertical position\npx")},
    {Effect::FrequencyTune, 45,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B label vertical position\npx")},
    {Effect::FrequencyTune, 49, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A center frequency\nHz")},
    {Effect::FrequencyTune, 50, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B center frequency\nHz")},
    {Effect::FrequencyTune, 51, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A in tune range\nHz")},
    {Effect::FrequencyTune, 52, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B in tune range\nHz")},
    {Effect::FrequencyTune, 53, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A display range\nHz")},
    {Effect::FrequencyTune, 54, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B display range\nHz")},
    {Effect::FrequencyTune, 55, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A tracking speed")},
    {Effect::FrequencyTune, 56, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B tracking speed")},
    {Effect::FrequencyTune, 57, QT_TRANSLATE_NOOP("HostViewForm", "Digits update interval\nfr")},
    {Effect::FrequencyTune, 58,
     QT_TRANSLATE_NOOP("HostViewForm", "Displayed level correction\ndB\n.1")},
    {Effect::FrequencyTune, 59, QT_TRANSLATE_NOOP("HostViewForm", "Phase range\ndeg")},
    {Effect::FrequencyTune, 60, QT_TRANSLATE_NOOP("HostViewForm", "Phase in tune\ndeg")},
    {Effect::FrequencyTune, 63, QT_TRANSLATE_NOOP("HostViewForm", "Min level\ndB\n0.0625")},
    {Effect::FrequencyTune, 64, QT_TRANSLATE_NOOP("HostViewForm", "Max level\ndB\n0.0625")},
    {Effect::FrequencyTune, 65, QT_TRANSLATE_NOOP("HostViewForm", "Level attack\nms\n0.1")},
    {Effect::FrequencyTune, 66, QT_TRANSLATE_NOOP("HostViewForm", "Level release\nms\n0.1")},
    {Effect::FrequencyTune, 67,
     QT_TRANSLATE_NOOP("HostViewForm", "Higher level scale compression\nCF")},
    {Effect::FrequencyTune, 68, QT_TRANSLATE_NOOP("HostViewForm", "Split level\ndB\n0.0625")},
    {Effect::FrequencyTune, 69, QT_TRANSLATE_NOOP("HostViewForm", "Horizontal split point\npx")},
    {Effect::FrequencyTune, 70,
     QT_TRANSLATE_NOOP("HostViewForm", "Lower level scale compression\nCF")},
    {Effect::FrequencyTune, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
    {Effect::FrequencyTune, 81, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A bar image")},
    {Effect::FrequencyTune, 82, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B bar image")},
    {Effect::FrequencyTune, 83, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level bar image")},
    {Effect::FrequencyTune, 84, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level bar image")},
    {Effect::FrequencyTune, 93,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. A Fine level correction\ndB\n0.01")},
    {Effect::FrequencyTune, 94,
     QT_TRANSLATE_NOOP("HostViewForm", "Ch. B Fine level correction\ndB\n0.01")},
    {Effect::FrequencyTune, 96, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level bar start Y\npx")},
    {Effect::FrequencyTune, 97, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level bar end Y\npx")},
    {Effect::FrequencyTune, 98, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level label X\npx")},
    {Effect::FrequencyTune, 99, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A level label Y\npx")},
    {Effect::FrequencyTune, 104, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level bar start Y\npx")},
    {Effect::FrequencyTune, 105, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level bar end Y\npx")},
    {Effect::FrequencyTune, 106, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level label X\npx")},
    {Effect::FrequencyTune, 107, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B level label Y\npx")},
    // Spectral
    {Effect::Spectral, 1, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A color")},
    {Effect::Spectral, 17, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B color")},
    {Effect::Spectral, 33, QT_TRANSLATE_NOOP("HostViewForm", "Background color")},
    {Effect::Spectral, 34, QT_TRANSLATE_NOOP("HostViewForm", "Horizontal position\npx")},
    {Effect::Spectral, 35, QT_TRANSLATE_NOOP("HostViewForm", "Horizontal end\npx")},
    {Effect::Spectral, 38, QT_TRANSLATE_NOOP("HostViewForm", "Vertical position\npx")},
    {Effect::Spectral, 39, QT_TRANSLATE_NOOP("HostViewForm", "Vertical end\npx")},
    {Effect::Spectral, 48, QT_TRANSLATE_NOOP("HostViewForm", "Ch. A fill\nNo\nFill")},
    {Effect::Spectral, 49, QT_TRANSLATE_NOOP("HostViewForm", "Ch. B fill\nNo\nFill")},
    {Effect::Spectral, 50, QT_TRANSLATE_NOOP("HostViewForm", "Band level calculation\nSum\nPeak")},
    {Effect::Spectral, 51, QT_TRANSLATE_NOOP("HostViewForm", "Min frequency\nHz")},
    {Effect::Spectral, 52, QT_TRANSLATE_NOOP("HostViewForm", "Max frequency\nHz")},
    {Effect::Spectral, 53, QT_TRANSLATE_NOOP("HostViewForm", "Min level\ndB")},
    {Effect::Spectral, 54, QT_TRANSLATE_NOOP("HostViewForm", "Max level\ndB")},
    {Effect::Spectral, 55, QT_TRANSLATE_NOOP("HostViewForm", "Tick color")},
    {Effect::Spectral, 56, QT_TRANSLATE_NOOP("HostViewForm", "Label color")},
    {Effect::Spectral, 57,
     QT_TRANSLATE_NOOP("HostViewForm", "Frequency scale\nLogarithmic\nLinear")},
    {Effect::Spectral, 80, QT_TRANSLATE_NOOP("HostViewForm", "Background image")},
};

// Compares neighbours while compiling and reports whether the keys rise strictly through the whole
// table. It is constexpr so that the static_assert below can use it, which moves a misplaced entry
// from a failed lookup at run time to a failed build. It spells the comparison out instead of
// using the operator< below, which is not constexpr and is declared later.
constexpr bool descriptorsSorted()
{
    // Starts at 1 because each step looks back at the entry before; starting at 0 would make the
    // unsigned index wrap round. A table with a single entry has no neighbours to compare and
    // counts as sorted.
    for (size_t i = 1; i < std::size(descriptors); ++i) {
        // References, so that the check works on the table entries themselves; inside a constant
        // evaluation an index outside the array would be a compile error rather than a stray read.
        const Descriptor &a = descriptors[i - 1];
        const Descriptor &b = descriptors[i];
        // The effect decides first and the id counts only within the same effect. From Oscillator
        // 80 to VuMeter 1 the id falls, which is fine because the effect rises. Using >= for the
        // id also refuses duplicates: two Oscillator entries with id 33 give 33 >= 33 and fail,
        // whereas a plain > would let the second one in, where the search would not find it.
        if (a.effect > b.effect || (a.effect == b.effect && a.id >= b.id)) {
            // One pair out of order is enough to reject the table, since a binary search could
            // then turn the wrong way and miss entries that are present.
            return false;
        }
    }
    // Strict order between neighbours carries over to entries further apart, so reaching this
    // point proves that the whole table is sorted and that no pair of effect and id occurs twice.
    return true;
}
// Guards the precondition of the binary search in parameterDescriptor() and the ascending result
// of parameterIds(). When it fires after an edit, move the new entry to its place by effect and
// id, or look for an id that is already taken; removing the check would let the lookup report
// existing parameters as unknown.
static_assert(descriptorsSorted(), "the descriptor table must be sorted by effect and id");

// The ordering that std::lower_bound applies when it is given no comparator. The call finds it
// through argument-dependent lookup, because it lives in the same unnamed namespace as Descriptor.
// It has to express the same order as descriptorsSorted(): if one of the two changes alone, the
// check approves a table that the search cannot use. The text takes no part, which lets a key with
// a null text be compared.
bool operator<(const Descriptor &entry, const Descriptor &key)
{
    // Effect first, then id, so Oscillator 80 comes before VuMeter 1 although 80 is the larger id.
    // For equal keys both halves are false, as a strict ordering requires, and the search
    // therefore stops at the equal entry instead of passing it.
    return entry.effect < key.effect || (entry.effect == key.effect && entry.id < key.id);
}

} // namespace

// Returns the display name of an effect, in English or in the language of the installed
// translators. It accepts numbers that are not in the table and answers them with a placeholder,
// so a caller needs no check beforehand but also cannot tell from the return value alone whether
// the effect is known. Unlike parameterDescriptor(), it logs nothing when the number is missing.
QString effectName(int effect, Wording wording)
{
    // Decided once and used for both the found name and the placeholder, so that the two follow
    // the same choice. A wording other than English takes the translated path.
    const bool english = wording == Wording::English;
    // A linear scan is enough for nine entries, and it frees this table from the ordering rule
    // that the descriptor table has to obey.
    for (const EffectNameEntry &entry : effectNames) {
        if (entry.effect == effect) {
            // The English branch bypasses the translators, so its result stays the same whatever
            // language is in use and suits a comparison or a stored text. tr() looks the name up
            // in the context "QObject", under which the table marked it, and gives back the source
            // text when no translation exists.
            return english ? QString::fromUtf8(entry.name) : QObject::tr(entry.name);
        }
    }
    // No entry matched. The number is filled in after the translation, so translators deal with
    // one text and may place %1 where their language needs it. The parentheses make arg() apply to
    // both branches; without them it would belong to the translated one alone and the English text
    // would keep its raw %1. An effect number of 200, for example, would read "Unknown 200".
    return (english ? QStringLiteral("Unknown %1") : QObject::tr("Unknown %1")).arg(effect);
}

// Finds the descriptor text for a parameter word of an effect: it strips the word to its id,
// searches the sorted table and translates the match on request. The result is the whole
// multi-line text, not just the name, and parseDescriptor() takes it apart. A miss is logged and
// answered with a single-line placeholder, which parses as a name without unit, scale or options.
QString parameterDescriptor(int effect, int word, Wording wording)
{
    // The low 12 bits of the word are the id; the bits above them play no part in the lookup. The
    // word 0x3031 becomes 0x031, which is 49, and for Global finds "Ch. A input", just as the bare
    // id 49 does. Comparing the unmasked word would miss whenever one of the upper bits is set.
    // The null text is never read, since neither the ordering nor the match test looks at it.
    const Descriptor key{effect, word & 0x0FFF, nullptr};
    // One past the last entry. It bounds the search and is also the value the search returns when
    // the key lies behind the whole table, so it is kept for the test that follows.
    const Descriptor *end = std::end(descriptors);
    // Gives the first entry that is not less than the key, which is the wanted one if it exists
    // and otherwise the place where it would stand. It halves the range at each step and so relies
    // on the order that the static_assert enforces.
    const Descriptor *found = std::lower_bound(std::begin(descriptors), end, key);
    // The search result alone proves no match. Spectral 81 lies behind the last entry and yields
    // the end pointer, which must be ruled out before it is dereferenced, so that test comes
    // first. Global 59 lands on Oscillator 1, which the effect test rejects, and Envelope 2 lands
    // on Envelope 17, which the id test rejects.
    if (found != end && found->effect == key.effect && found->id == key.id) {
        // The context "HostViewForm" has to equal the one the table's entries are marked with, or
        // the translation is not found and the English text comes back. translate() takes the
        // context explicitly because this is a free function with no tr() of that class at hand.
        return wording == Wording::English
                   ? QString::fromUtf8(found->text)
                   : QCoreApplication::translate("HostViewForm", found->text);
    }
    // Reached for a missing entry in either wording. The full word is logged in decimal, upper
    // bits included, so the output shows what was asked for rather than the masked id.
    qDebug("Unknown %d %d", effect, word);
    // Kept in a variable because both wordings use the same text. The macro marks it for lupdate
    // in the context used by the translate() call below, which receives the variable and could not
    // be scanned for the literal itself.
    const char *unknown = QT_TRANSLATE_NOOP("HostViewForm", "Unknown %1 %2");
    // The parentheses round the choice let both arg() calls work on whichever text was picked.
    // They fill the lowest remaining marker in turn, so %1 takes the effect and %2 the word. The
    // word appears unmasked: for Global, 0x2022 is searched as id 34, which is missing, and is
    // shown as 8226.
    return (wording == Wording::English ? QString::fromUtf8(unknown)
                                        : QCoreApplication::translate("HostViewForm", unknown))
        .arg(effect)
        .arg(word);
}

// Lists the parameter ids the catalogue knows for an effect, in ascending order because the table
// is sorted. The ids are small enough to pass through the 12-bit mask unchanged, so each of them
// can be given to parameterDescriptor() together with the same effect and will be found there.
QVector<int> parameterIds(int effect)
{
    // Starts empty and stays so for an effect without descriptors. Nothing is logged in that case,
    // so a caller that treats an empty list as an error has to report it itself.
    QVector<int> ids;
    // Walks the whole table rather than searching for the start of the group. That costs little at
    // this size, and collecting the right ids does not depend on the group being contiguous; the
    // order of the result does depend on the table.
    for (const Descriptor &entry : descriptors) {
        if (entry.effect == effect) {
            // The bare id is appended, without the upper bits a parameter word may carry, so
            // comparing it with such a word needs the same 0x0FFF mask first.
            ids.append(entry.id);
        }
    }
    // For Envelope this is 1, 17, 33, 38, 40, 48, 49, 80. The gaps are part of the data: an id's
    // position in the list is not the id itself, so index and id must not be interchanged.
    return ids;
}
