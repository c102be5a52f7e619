/*
 * Tests the display side of FxUnitHandler2, whose static formatters turn a knob value, mostly in
 * 0..1, into the text shown for it. The formatters are checked against a table of worked texts,
 * against NaN and the infinities, and through the exponential law expLaw. The shared catalogue,
 * indexed by 23 types and by slot, is spot-checked for labels, defaults, flags and formatters.
 * FxUnitShared's bipolar names are then checked against every formatter whose text gains a plus
 * sign.
 */
#include "units/FxUnitHandler2.h"
#include "units/FxUnitShared.h"

#include <gtest/gtest.h>

#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace fxunithandler2test
{
namespace
{
using F = FxUnitHandler2;

// One row of the table: a name for the failure message, a formatter taken by function pointer, the
// value to format and the exact text expected.
struct FormatCase
{
    const char* name;
    juce::String (*format) (float);
    float value;
    const char* text;
};

// Stringizes the formatter's name and takes its address, so one mention fills both fields and the
// label cannot drift from the function.
#define FMT(f) #f, &F::f

// Rows cover both ends and the middle of each range, values just off 0.5 where sign and rounding
// show, and values outside 0..1. For fmtBipolar100, 0.49 gives (0.49 - 0.5) * 200 = -2, so "-2%".
// For fmtBipolar30, the tiny offset of 0.5000001 still shows "+0%". fmtVowel maps -0.5 to "A" and
// 3.0 to "u", while fmtNoteDivision gives empty text for 1.05 and -0.1.
const FormatCase formatCases[] = {
    { FMT (fmtNone), 0.3f, "----" },
    { FMT (fmtNumber), 0.0f, "0" }, { FMT (fmtNumber), 0.5f, "50" }, { FMT (fmtNumber), 1.0f, "100" },
    { FMT (fmtPercent), 0.0f, "0%" }, { FMT (fmtPercent), 0.5f, "50%" }, { FMT (fmtPercent), 1.0f, "100%" },
    { FMT (fmtBipolar100), 0.0f, "-100%" }, { FMT (fmtBipolar100), 0.5f, "0%" }, { FMT (fmtBipolar100), 1.0f, "+100%" },
    { FMT (fmtBipolar100), 0.49f, "-2%" }, { FMT (fmtBipolar100), 0.51f, "+2%" },
    { FMT (fmtBipolar30), 0.0f, "-30%" }, { FMT (fmtBipolar30), 0.5f, "0%" }, { FMT (fmtBipolar30), 1.0f, "+30%" },
    { FMT (fmtBipolar30), 0.5000001f, "+0%" }, { FMT (fmtBipolar30), 0.49f, "-1%" },
    { FMT (fmtSemitones), 0.0f, "-12 st" }, { FMT (fmtSemitones), 0.5f, "0 st" }, { FMT (fmtSemitones), 1.0f, "+12 st" },
    { FMT (fmtSemitones), 0.49f, "-0.3 st" }, { FMT (fmtSemitones), 0.51f, "+0.2 st" },
    { FMT (fmtFreqShift), 0.0f, "-1000Hz" }, { FMT (fmtFreqShift), 0.5f, "0Hz" }, { FMT (fmtFreqShift), 1.0f, "+1000Hz" },
    { FMT (fmtFreqShift), 0.49f, "-20Hz" },
    { FMT (fmtGainDb), 0.0f, "+0dB" }, { FMT (fmtGainDb), 0.5f, "+6dB" }, { FMT (fmtGainDb), 1.0f, "+12dB" },
    { FMT (fmtGainDb), 0.49f, "+5.8dB" },
    { FMT (fmtThresholdDb), 0.0f, "-60dB" }, { FMT (fmtThresholdDb), 0.5f, "-19.4dB" }, { FMT (fmtThresholdDb), 1.0f, "6dB" },
    { FMT (fmtBits), 0.0f, "2bit" }, { FMT (fmtBits), 0.5f, "5bit" }, { FMT (fmtBits), 1.0f, "16bit" }, { FMT (fmtBits), 0.25f, "2bit" },
    { FMT (fmtShortDelayMs), 0.0f, "0ms" }, { FMT (fmtShortDelayMs), 0.5f, "20ms" }, { FMT (fmtShortDelayMs), 1.0f, "40ms" },
    { FMT (fmtChorusDelayMs), 0.0f, "10ms" }, { FMT (fmtChorusDelayMs), 0.5f, "17.5ms" }, { FMT (fmtChorusDelayMs), 1.0f, "25ms" },
    { FMT (fmtPreDelayMs), 0.0f, "0ms" }, { FMT (fmtPreDelayMs), 0.5f, "91.4ms" }, { FMT (fmtPreDelayMs), 1.0f, "500ms" },
    { FMT (fmtPreDelayMs), 0.999f, "498.5ms" },
    { FMT (fmtAttackMs100), 0.0f, "0.5ms" }, { FMT (fmtAttackMs100), 0.5f, "18.6ms" }, { FMT (fmtAttackMs100), 1.0f, "99.8ms" },
    { FMT (fmtAttackMs500), 0.0f, "0.5ms" }, { FMT (fmtAttackMs500), 0.5f, "91.9ms" }, { FMT (fmtAttackMs500), 1.0f, "500.2ms" },
    { FMT (fmtReleaseMs1000), 0.0f, "8ms" }, { FMT (fmtReleaseMs1000), 0.5f, "189.2ms" }, { FMT (fmtReleaseMs1000), 1.0f, "998.9ms" },
    { FMT (fmtReleaseMs1500), 0.0f, "15ms" }, { FMT (fmtReleaseMs1500), 0.5f, "286.7ms" }, { FMT (fmtReleaseMs1500), 1.0f, "1500.2ms" },
    { FMT (fmtDelayTimeMs), 0.0f, "30ms" }, { FMT (fmtDelayTimeMs), 0.5f, "207.4ms" }, { FMT (fmtDelayTimeMs), 1.0f, "1000ms" },
    { FMT (fmtDelayTimeMs), 0.999f, "997ms" },
    { FMT (fmtRateHz2), 0.0f, "0.1Hz" }, { FMT (fmtRateHz2), 0.5f, "0.45Hz" }, { FMT (fmtRateHz2), 1.0f, "2.05Hz" },
    { FMT (fmtRateHz10a), 0.0f, "0.07Hz" }, { FMT (fmtRateHz10a), 0.5f, "1.88Hz" }, { FMT (fmtRateHz10a), 1.0f, "9.99Hz" },
    { FMT (fmtRateHz10b), 0.0f, "0.05Hz" }, { FMT (fmtRateHz10b), 0.5f, "1.87Hz" }, { FMT (fmtRateHz10b), 1.0f, "10Hz" },
    { FMT (fmtRateHz20), 0.0f, "0.01Hz" }, { FMT (fmtRateHz20), 0.5f, "3.66Hz" }, { FMT (fmtRateHz20), 1.0f, "19.99Hz" },
    { FMT (fmtVowel), 0.0f, "A" }, { FMT (fmtVowel), 0.5f, "e" }, { FMT (fmtVowel), 0.5000001f, "i" },
    { FMT (fmtVowel), 0.999f, "u" }, { FMT (fmtVowel), 1.0f, "u" }, { FMT (fmtVowel), -0.5f, "A" }, { FMT (fmtVowel), 3.0f, "u" },
    { FMT (fmtVoice), 0.0f, "Men" }, { FMT (fmtVoice), 0.3333f, "Men" }, { FMT (fmtVoice), 0.3334f, "Women" },
    { FMT (fmtVoice), 0.6666f, "Women" }, { FMT (fmtVoice), 0.6667f, "Children" }, { FMT (fmtVoice), -1.0f, "Men" },
    { FMT (fmtVoice), 2.0f, "Children" },
    { FMT (fmtNoteDivision), 0.0f, "1/128" }, { FMT (fmtNoteDivision), 0.5f, "1/8T" }, { FMT (fmtNoteDivision), 0.51f, "1/16D" },
    { FMT (fmtNoteDivision), 0.999f, "1/1" }, { FMT (fmtNoteDivision), 1.0f, "1/1" },
    { FMT (fmtNoteDivision), 1.05f, "" }, { FMT (fmtNoteDivision), -0.1f, "" },
};
} // namespace

TEST (FxUnitHandler2, FormattersMatchTheWorkedTexts)
{
    for (const auto& c : formatCases)
        EXPECT_EQ (c.format (c.value), juce::String (c.text)) << c.name << " at " << c.value;
}

// Given NaN and both infinities, fmtNoteDivision gives empty text as it does out of range, while
// fmtVowel and fmtVoice still name something.
TEST (FxUnitHandler2, FormattersSurviveNonFiniteValues)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (float x : bad)
    {
        EXPECT_EQ (F::fmtNoteDivision (x), juce::String());
        EXPECT_EQ (F::fmtVowel (x).isEmpty(), false);
        EXPECT_EQ (F::fmtVoice (x).isEmpty(), false);
    }
}

// For x = 0.5 the formula gives (4.4721 - 1) / 19 = 0.18274, the value checked to 1e-5. At 1.0 the
// law gives 0.99896, not 1, so the other points are held to the formula only within 2e-3.
TEST (FxUnitHandler2, ExponentialLaw)
{
    EXPECT_EQ (F::expLaw (0.0f), 0.0f);
    EXPECT_NEAR (F::expLaw (0.5f), 0.18274, 1e-5);
    EXPECT_NEAR (F::expLaw (1.0f), 0.99896, 1e-5);
    for (float x : { 0.1f, 0.3f, 0.7f })
        EXPECT_NEAR (F::expLaw (x), (std::pow (20.0, x) - 1.0) / 19.0, 2e-3) << x;
}

TEST (FxUnitHandler2, CatalogueSpotChecks)
{
    juce::SharedResourcePointer<FxUnitHandler2> cat;

    // Type 0 is blank: its four knob and extra captions are "----" and its formatters print "----"
    // whatever the value.
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (cat->knobLabels[0][k], "----");
        EXPECT_EQ (cat->extraLabels[0][k], "----");
        EXPECT_EQ (cat->formatters[0][k] (0.7f), "----");
    }

    EXPECT_EQ (cat->knobLabels[21][0], "Attack ");
    EXPECT_EQ (cat->knobLabels[21][1], "Sustain ");
    EXPECT_EQ (cat->knobLabels[16][1], "SampRare");
    EXPECT_EQ (cat->knobLabels[22][2], "HiDamp");
    EXPECT_EQ (cat->extraLabels[13][1], "Sin/Tri");
    EXPECT_EQ (cat->extraLabels[19][0], "4/1/8/1");
    EXPECT_EQ (cat->extraLabels[11][2], "+/-");
    EXPECT_EQ (cat->defaultValues[2][1], 1.0f);
    EXPECT_EQ (cat->defaultValues[0][4], 0.5f);
    EXPECT_EQ (cat->defaultValues[16][0], 1.0f);
    EXPECT_EQ (cat->defaultValues[22][4], 0.5f);

    // Flags are raised only in slot 1 of types 1, 2, 3, 4 and 8.
    for (size_t t = 0; t < 23; ++t)
        for (size_t s = 0; s < 5; ++s)
        {
            const bool expected = s == 0 && (t == 1 || t == 2 || t == 3 || t == 4 || t == 8);
            EXPECT_EQ (cat->flags[t][s], expected) << "type " << t << " slot " << s;
        }

    // Formatters sit in the right slots.
    EXPECT_EQ (cat->formatters[19][1] (0.5f), "18.6ms");
    // These texts match the worked rows for fmtGainDb, fmtChorusDelayMs and fmtVoice, so each slot
    // is shown to hold the expected formatter.
    EXPECT_EQ (cat->formatters[20][3] (0.5f), "+6dB");
    EXPECT_EQ (cat->formatters[9][0] (0.5f), "17.5ms");
    EXPECT_EQ (cat->formatters[1][1] (1.0f), "+30%");
    EXPECT_EQ (cat->formatters[8][2] (0.5f), "Women");
    EXPECT_EQ (cat->delayTimeFormatter (0.5f), "207.4ms");
    EXPECT_EQ (cat->noteDivisionFormatter (0.5f), "1/8T");

    // Every slot holds a formatter and an empty caption shows the empty text.
    for (size_t t = 0; t < 23; ++t)
        for (size_t k = 0; k < 4; ++k)
        {
            // ASSERT stops the test at the first null slot, so the call just below never goes
            // through a null pointer.
            ASSERT_TRUE (cat->formatters[t][k] != nullptr) << t << " " << k;
            if (cat->knobLabels[t][k] == "----")
            {
                EXPECT_EQ (cat->formatters[t][k] (0.3f), "----") << t << " " << k;
            }
        }
}

TEST (FxUnitShared, BipolarNames)
{
    juce::SharedResourcePointer<FxUnitShared> shared;
    // Names match exactly, case and trailing spaces included: "Attack " is bipolar but "Attack" is
    // not, and "Tone" is but "tone" is not.
    EXPECT_EQ (shared->bipolarNames.size(), 23);
    EXPECT_EQ (shared->bipolarNames[0], "L-R Offst");
    EXPECT_EQ (shared->bipolarNames[22], "CTone");
    EXPECT_TRUE (shared->isBipolar ("Attack "));
    EXPECT_FALSE (shared->isBipolar ("Attack"));
    EXPECT_FALSE (shared->isBipolar ("tone"));
    EXPECT_TRUE (shared->isBipolar ("Tone"));

    // Every catalogue knob whose text carries a sign is drawn as a centred knob.
    juce::SharedResourcePointer<FxUnitHandler2> cat;
    // A knob counts as signed when its text at 1.0 starts with "+" but its text at 0.0 does not.
    // fmtBipolar30 ("-30%" to "+30%") qualifies, while fmtGainDb, which already reads "+0dB" at
    // 0.0, does not.
    for (size_t t = 0; t < 23; ++t)
        for (size_t k = 0; k < 4; ++k)
            if (cat->formatters[t][k] (1.0f).startsWith ("+") && ! cat->formatters[t][k] (0.0f).startsWith ("+"))
            {
                EXPECT_TRUE (shared->isBipolar (cat->knobLabels[t][k])) << cat->knobLabels[t][k];
            }
}
} // namespace fxunithandler2test
