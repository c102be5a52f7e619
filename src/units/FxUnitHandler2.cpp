/*
 * Holds, for each effect type, the labels, starting values and display text of its four knobs. A
 * table with one row per type index gives knob labels, extra labels, five defaults, flags and one
 * text formatter per knob, and the constructor copies it into member arrays indexed by type, then
 * slot. Each formatter is a plain function of the knob position, read mostly between 0 and 1 as
 * the defaults are. Each one floors a scaled value so the text moves in fixed steps; the time and
 * rate formatters bend the position through expLaw first.
 */
#include "units/FxUnitHandler2.h"

#include <cmath>

namespace
{
// The number as JUCE prints a double: at most six significant digits, no trailing zeros.
juce::String number (float value) { return juce::String ((double) value); }

// Only positive values need a sign added, since a negative number prints its own minus. Callers
// pass x > 0.5, so the midpoint shows "0%" with no sign, while fmtGainDb always passes true and
// shows "+0dB" at 0.
juce::String signedText (float value, bool plus, const char* unit)
{
    return (plus ? "+" : "") + number (value) + unit;
}

// Index floor(scale * x) limited to 0..last; NaN reads as 0.
int limitedIndex (float x, float scale, int last) noexcept
{
    const float f = std::floor (scale * x);
    // Written as !(f > 0) so that NaN, which fails every comparison, lands on 0 along with
    // negatives; the int conversion below then only sees a value under last. Example: fmtVowel at
    // x = 0.5 floors 4.9999995 to 4, giving "e".
    if (! (f > 0.0f))
        return 0;
    return f >= (float) last ? last : (int) f;
}

using F = FxUnitHandler2;

// One effect type: a label and a formatter per knob, labels for four extras, five defaults and
// five flags, where non-zero means set; "----" marks an unused slot.
struct TypeRow
{
    const char* knobs[4];
    const char* extras[4];
    float defaults[5];
    int flags[5];
    juce::String (*formatters[4]) (float);
};

const char* const none = "----";

// Indexed by type: the constructor reads it row by row, so the order of rows is the order of type
// indices.
const TypeRow catalogue[F::numTypes] = {
    { { none, none, none, none }, { none, none, none, none }, { 0, 0, 0, 0, 0.5f }, { 0, 0, 0, 0, 0 },
      { F::fmtNone, F::fmtNone, F::fmtNone, F::fmtNone } },
    { { "Time", "L-R Offst", "FBK", "Tone" }, { "Sync", none, "XFB", none }, { 0.5f, 0.5f, 0.5f, 0.5f, 1 }, { 1, 0, 0, 0, 0 },
      { F::fmtNone, F::fmtBipolar30, F::fmtNumber, F::fmtNumber } },
    { { "Time", "Interval", "FBK", "Tone" }, { "Sync", none, none, none }, { 0.5f, 1, 0.5f, 0.5f, 1 }, { 1, 0, 0, 0, 0 },
      { F::fmtNone, F::fmtNone, F::fmtNumber, F::fmtNumber } },
    { { "Time", "L-R Offst", "FBK", "Tone" }, { "Sync", none, "XFB", none }, { 0.5f, 0.5f, 0.5f, 0.5f, 1 }, { 1, 0, 0, 0, 0 },
      { F::fmtNone, F::fmtBipolar30, F::fmtNumber, F::fmtNumber } },
    { { "Time", "Spread", "FBK", "Tone" }, { "Sync", "Width", none, none }, { 0.5f, 0.5f, 0.5f, 0.5f, 1 }, { 1, 0, 0, 0, 0 },
      { F::fmtNone, F::fmtBipolar100, F::fmtNumber, F::fmtNumber } },
    { { "L-Delay", "R-Delay", "Gain", none }, { none, none, none, none }, { 0, 0, 0, 0, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtShortDelayMs, F::fmtShortDelayMs, F::fmtGainDb, F::fmtNone } },
    { { "Type", "Cutoff", "Reso", "Smooth" }, { none, none, none, none }, { 0, 1, 0, 0.5f, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtNone, F::fmtNumber, F::fmtNumber, F::fmtNone } },
    { { "HP", "LP", "Gain", none }, { none, none, none, none }, { 0, 1, 0, 0, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtNumber, F::fmtNumber, F::fmtGainDb, F::fmtNone } },
    { { "Vowel", "Smooth", "Char", "Gain" }, { none, none, none, none }, { 0, 0.5f, 0, 0, 1 }, { 1, 0, 0, 0, 0 },
      { F::fmtVowel, F::fmtPercent, F::fmtVoice, F::fmtGainDb } },
    { { "Delay1", "Delay2", "FB", "CTone" }, { "Long1", "Long2", "XFB", none }, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, { 0, 0, 0, 0, 0 },
      { F::fmtChorusDelayMs, F::fmtChorusDelayMs, F::fmtNumber, F::fmtNumber } },
    { { "Rate", "Depth", "HP", "LP" }, { none, none, none, none }, { 0.5f, 0.5f, 0, 1, 0.5f }, { 0, 0, 0, 0, 0 },
      { F::fmtRateHz2, F::fmtPercent, F::fmtNumber, F::fmtNumber } },
    { { "Rate", "Depth", "FBK", "Delay" }, { none, "Width", "+/-", none }, { 0.5f, 0.5f, 0.5f, 0, 0.5f }, { 0, 0, 0, 0, 0 },
      { F::fmtRateHz10a, F::fmtPercent, F::fmtNumber, F::fmtNone } },
    { { "Rate", "Q", "FBK", "Tone" }, { none, "Width", none, none }, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, { 0, 0, 0, 0, 0 },
      { F::fmtRateHz10b, F::fmtPercent, F::fmtNumber, F::fmtNumber } },
    { { "Rate", "Width", "HP", "LP" }, { "Sync", "Sin/Tri", none, none }, { 0.5f, 0, 0, 1, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtRateHz20, F::fmtPercent, F::fmtNumber, F::fmtNumber } },
    { { "L-Shift", "R-Shift", "Gain", none }, { "Detune", "Detune", none, none }, { 0.5f, 0.5f, 0, 0, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtSemitones, F::fmtSemitones, F::fmtGainDb, F::fmtNone } },
    { { "F-Shift", "NSB", "Gain", none }, { none, none, none, none }, { 0.5f, 0, 0, 0, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtFreqShift, F::fmtNumber, F::fmtGainDb, F::fmtNone } },
    { { "BitDep", "SampRare", "HP", "LP" }, { "1/2", none, none, none }, { 1, 1, 0, 1, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtBits, F::fmtNumber, F::fmtNumber, F::fmtNumber } },
    { { "Drive", "HP", "LP", "Level" }, { none, none, none, none }, { 0, 0, 1, 1, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtNumber, F::fmtNumber, F::fmtNumber, F::fmtNumber } },
    { { "Gain", "HP", "LP", "Level" }, { none, none, none, none }, { 0, 0, 1, 1, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtNumber, F::fmtNumber, F::fmtNumber, F::fmtNumber } },
    { { "Thresh", "Attack", "Release", "Gain" }, { "4/1/8/1", none, none, none }, { 1, 0.5f, 0.5f, 0, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtThresholdDb, F::fmtAttackMs100, F::fmtReleaseMs1000, F::fmtGainDb } },
    { { "Thresh", "Attack", "Release", "Gain" }, { none, none, none, none }, { 0, 0.5f, 0.5f, 0, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtThresholdDb, F::fmtAttackMs500, F::fmtReleaseMs1500, F::fmtGainDb } },
    { { "Attack ", "Sustain ", "Gain", none }, { none, none, none, none }, { 0.5f, 0.5f, 0, 0, 1 }, { 0, 0, 0, 0, 0 },
      { F::fmtBipolar100, F::fmtBipolar100, F::fmtGainDb, F::fmtNone } },
    { { "Pre", "Decay", "HiDamp", "Gain" }, { "HiCut", "LoCut", none, none }, { 0, 0.5f, 0.5f, 0, 0.5f }, { 0, 0, 0, 0, 0 },
      { F::fmtPreDelayMs, F::fmtNumber, F::fmtNumber, F::fmtGainDb } },
};

const char* const vowels[] = { "A", "a", "ae", "E", "e", "i", "I", "o", "U", "u" };
const char* const voices[] = { "Men", "Women", "Children" };
// Longest first; fmtNoteDivision reads it from the end, so a rising knob gives longer divisions.
const char* const noteDivisions[] = { "1/1",   "1/2D",  "1/1T",   "1/2",   "1/4D",  "1/2T",   "1/4",  "1/8D",
                                      "1/4T",  "1/8",   "1/16D",  "1/8T",  "1/16",  "1/32D",  "1/16T", "1/32",
                                      "1/64D", "1/32T", "1/64",   "1/128D", "1/64T", "1/128" };
} // namespace

// Copies each catalogue row into the per-type member arrays, turning flags into bools. The
// delay-time and note-division formatters belong to no row and are set here alone.
FxUnitHandler2::FxUnitHandler2()
{
    delayTimeFormatter = fmtDelayTimeMs;
    noteDivisionFormatter = fmtNoteDivision;

    for (size_t t = 0; t < (size_t) numTypes; ++t)
    {
        const auto& row = catalogue[t];
        for (size_t k = 0; k < (size_t) numKnobs; ++k)
            knobLabels[t][k] = row.knobs[k];
        for (size_t k = 0; k < (size_t) numDefaults; ++k)
        {
            defaultValues[t][k] = row.defaults[k];
            flags[t][k] = row.flags[k] != 0;
        }
        for (size_t k = 0; k < (size_t) numExtras; ++k)
            extraLabels[t][k] = row.extras[k];
        for (size_t k = 0; k < (size_t) numKnobs; ++k)
            formatters[t][k] = row.formatters[k];
    }
}

float FxUnitHandler2::expLaw (float x) noexcept
{
    // pade(t) / pade(-t) is a rational approximation of e^t, so the result curves like an
    // exponential from 0 at x = 0 to about 1 at x = 1, where the ratio is about 19.98 and (19.98 -
    // 1) / 19 gives about 0.999.
    const float t = 2.9957323f * x;
    auto pade = [] (float u) { return 1680.0f + u * (840.0f + u * (180.0f + u * (20.0f + u))); };
    return (pade (t) / pade (-t) - 1.0f) / 19.0f;
}

juce::String FxUnitHandler2::fmtNone (float) { return "----"; }
// Floors rather than rounds: x = 0.505 shows 50, and 1 shows 100.
juce::String FxUnitHandler2::fmtNumber (float x) { return number (std::floor (100.0f * x)); }
juce::String FxUnitHandler2::fmtPercent (float x) { return number (std::floor (100.0f * x)) + "%"; }

juce::String FxUnitHandler2::fmtBipolar100 (float x)
{
    return signedText (std::floor (200.0f * x - 100.0f), x > 0.5f, "%");
}

juce::String FxUnitHandler2::fmtBipolar30 (float x)
{
    return signedText (std::floor (60.0f * x - 30.0f), x > 0.5f, "%");
}

juce::String FxUnitHandler2::fmtSemitones (float x)
{
    // Steps of a tenth: x = 0.75 gives floor(180 - 120) = 60, times 0.1, "+6 st"; x = 0 gives "-12
    // st".
    return signedText (std::floor (240.0f * x - 120.0f) * 0.1f, x > 0.5f, " st");
}

juce::String FxUnitHandler2::fmtFreqShift (float x)
{
    return signedText (std::floor (2000.0f * x - 1000.0f), x > 0.5f, "Hz");
}

// From "+0dB" at 0 up to "+12dB" at 1, in tenths of a dB.
juce::String FxUnitHandler2::fmtGainDb (float x) { return signedText (std::floor (120.0f * x) * 0.1f, true, "dB"); }

juce::String FxUnitHandler2::fmtThresholdDb (float x)
{
    // Bent by the 0.7 power before scaling: x = 0 gives "-60dB", and x = 1 gives floor(60) * 0.1,
    // "6dB".
    return number (std::floor (660.0f * std::pow (x, 0.7f) - 600.0f) * 0.1f) + "dB";
}

// Squared, so low bit depths get more of the knob's travel: 0 gives "2bit", 1 gives "16bit".
juce::String FxUnitHandler2::fmtBits (float x) { return number (std::floor (14.0f * x * x + 2.0f)) + "bit"; }
juce::String FxUnitHandler2::fmtShortDelayMs (float x) { return number (std::floor (400.0f * x) * 0.1f) + "ms"; }

juce::String FxUnitHandler2::fmtChorusDelayMs (float x)
{
    return number (std::floor (150.0f * x + 100.0f) * 0.1f) + "ms";
}

juce::String FxUnitHandler2::fmtPreDelayMs (float x) { return number (std::floor (expLaw (x) * 5006.0f) * 0.1f) + "ms"; }

juce::String FxUnitHandler2::fmtAttackMs100 (float x)
{
    // The offset sets the low end: expLaw gives 0 at x = 0, so this shows floor(5) * 0.1, "0.5ms".
    return number (std::floor (expLaw (x) * 995.0f + 5.0f) * 0.1f) + "ms";
}

juce::String FxUnitHandler2::fmtAttackMs500 (float x)
{
    return number (std::floor (expLaw (x) * 5003.0f + 5.0f) * 0.1f) + "ms";
}

juce::String FxUnitHandler2::fmtReleaseMs1000 (float x)
{
    return number (std::floor (expLaw (x) * 9920.0f + 80.0f) * 0.1f) + "ms";
}

juce::String FxUnitHandler2::fmtReleaseMs1500 (float x)
{
    return number (std::floor (expLaw (x) * 14868.0f + 150.0f) * 0.1f) + "ms";
}

juce::String FxUnitHandler2::fmtDelayTimeMs (float x)
{
    // At x = 0 this shows "30ms"; at x = 1 expLaw gives about 0.999, so the text comes to about
    // "1000ms".
    return number (std::floor (expLaw (x) * 9711.0f + 300.0f) * 0.1f) + "ms";
}

// Hundredths of a hertz: x = 0 shows floor(10) * 0.01, "0.1Hz".
juce::String FxUnitHandler2::fmtRateHz2 (float x) { return number (std::floor (expLaw (x) * 195.6f + 10.0f) * 0.01f) + "Hz"; }
juce::String FxUnitHandler2::fmtRateHz10a (float x) { return number (std::floor (expLaw (x) * 994.0f + 7.0f) * 0.01f) + "Hz"; }
juce::String FxUnitHandler2::fmtRateHz10b (float x) { return number (std::floor (expLaw (x) * 996.9f + 5.0f) * 0.01f) + "Hz"; }
juce::String FxUnitHandler2::fmtRateHz20 (float x) { return number (std::floor (expLaw (x) * 2000.9f + 1.0f) * 0.01f) + "Hz"; }

juce::String FxUnitHandler2::fmtVowel (float x) { return vowels[limitedIndex (x, 9.999999f, 9)]; }
// The scale just under the count keeps x = 1 on the last name, and limitedIndex holds larger x
// there too.
juce::String FxUnitHandler2::fmtVoice (float x) { return voices[limitedIndex (x, 2.9999f, 2)]; }

juce::String FxUnitHandler2::fmtNoteDivision (float x)
{
    const float f = std::floor (21.9999f * x);
    // Checked as a float first: the int conversion of NaN or a huge value is undefined.
    if (! (f >= 0.0f && f <= 21.0f))
        return {};
    // Reversed: x = 0 floors to 0 and gives "1/128", x = 1 floors to 21 and gives "1/1"; out of
    // range yields an empty String.
    return noteDivisions[21 - (int) f];
}
