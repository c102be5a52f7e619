/*
 * Tests StepLfoData's key parsing. After createParamMap(n), isContain accepts keys prefixed "mod"
 * with n + 1. Whole-number keys are truncated, and per-step keys end in a step from 1 to 16 that
 * selects index 0 to 15. Speed keys raise speedChanged, first-rate step keys raise
 * stepRatesChanged, and the second rate maps 0 to 1 onto 0.1 to 20 with 1.0 at the half. Defaults
 * start with both flags raised, and non-finite values are accepted without being stored.
 */
#include "params/StepLfoData.h"

#include <gtest/gtest.h>

#include <limits>

TEST (StepLfoData, SingleKeys)
{
    struct Case { const char* suffix; float value; double expected; bool raisesSpeed; };
    // Speed, start and size are truncated (12.9 becomes 12, 3.99 becomes 3), and only speed raises
    // its flag.
    const Case cases[] = {
        { "_slfo_spd", 12.9f, 12, true },   { "_slfo_start", 4.5f, 4, false },
        { "_slfo_size", 3.99f, 3, false },  { "_slfo_stepratemode", 1.0f, 1, false },
        { "_slfo_swg", 0.3f, 0.3f, false },
    };
    for (const auto& c : cases)
    {
        StepLfoData d;
        d.createParamMap (1);
        d.speedChanged = false;
        d.stepRatesChanged = false;
        // Unit 1 answers to the "mod2" prefix.
        ASSERT_TRUE (d.isContain (juce::String ("mod2") + c.suffix, c.value));

        const juce::String s (c.suffix);
        const double got = s == "_slfo_spd"     ? d.speed.load()
                           : s == "_slfo_start" ? d.startStep.load()
                           : s == "_slfo_size"  ? d.size.load()
                           : s == "_slfo_swg"   ? (double) d.swing.load()
                                                : d.stepRateMode.load();
        EXPECT_NEAR (got, c.expected, 1e-7) << c.suffix;
        EXPECT_EQ (d.speedChanged.load(), c.raisesSpeed) << c.suffix;
        EXPECT_FALSE (d.stepRatesChanged.load()) << c.suffix;
    }
}

TEST (StepLfoData, PerStepKeysReachTheirStep)
{
    // Each group with a step at both ends and one in between, so a wrong
    // group/step split of the key index shows.
    struct Case { const char* group; int step; float value; double expected; bool raisesRates; };
    // The expected second rates lie on two lines: 0.1 + 1.8v below the half (0.25 gives 0.55) and
    // 1 + 38(v − 0.5) above it (0.75 gives 10.5, 1 gives 20). Only the first rate raises
    // stepRatesChanged, and shape values are truncated (7.8 becomes 7).
    const Case cases[] = {
        { "_slfo_w", 1, 7.8f, 7, false },      { "_slfo_w", 16, 12.0f, 12, false },
        { "_slfo_vl", 1, 0.25f, 0.25f, false }, { "_slfo_vl", 16, 0.75f, 0.75f, false },
        { "_slfo_m1_r", 1, 25.5f, 25, true },  { "_slfo_m1_r", 9, 3.0f, 3, true },
        { "_slfo_m2_r", 1, 0.0f, 0.1f, false }, { "_slfo_m2_r", 5, 0.25f, 0.55f, false },
        { "_slfo_m2_r", 8, 0.5f, 1.0f, false }, { "_slfo_m2_r", 12, 0.75f, 10.5f, false },
        { "_slfo_m2_r", 16, 1.0f, 20.0f, false },
        { "_slfo_on", 1, 0.0f, 0.0f, false },   { "_slfo_on", 16, 0.4f, 0.4f, false },
    };

    for (const auto& c : cases)
    {
        StepLfoData d;
        d.createParamMap (0);
        d.stepRatesChanged = false;
        const auto key = juce::String ("mod1") + c.group + juce::String (c.step);
        ASSERT_TRUE (d.isContain (key, c.value)) << key;

        const juce::String g (c.group);
        // Key step 16 selects index 15.
        const auto k = (size_t) (c.step - 1);
        auto read = [&] (size_t step) -> double {
            return g == "_slfo_w"      ? d.stepShape[step].load()
                   : g == "_slfo_vl"   ? (double) d.stepValue[step].load()
                   : g == "_slfo_m1_r" ? d.stepRate1[step].load()
                   : g == "_slfo_m2_r" ? (double) d.stepRate2[step].load()
                                       : (double) d.stepOn[step].load();
        };
        EXPECT_NEAR (read (k), c.expected, 1e-6) << key;
        EXPECT_EQ (d.stepRatesChanged.load(), c.raisesRates) << key;

        // Every other step keeps its default.
        StepLfoData fresh;
        for (size_t other = 0; other < 16; ++other)
            if (other != k)
            {
                const double def = g == "_slfo_w"      ? fresh.stepShape[other].load()
                                   : g == "_slfo_vl"   ? (double) fresh.stepValue[other].load()
                                   : g == "_slfo_m1_r" ? fresh.stepRate1[other].load()
                                   : g == "_slfo_m2_r" ? (double) fresh.stepRate2[other].load()
                                                       : (double) fresh.stepOn[other].load();
                EXPECT_EQ (read (other), def) << key << " touched step " << other + 1;
            }
    }
}

TEST (StepLfoData, SecondRateLawIsContinuousAtHalf)
{
    EXPECT_NEAR (StepLfoData::secondRateFromValue (0.4999f), 1.0f, 1e-3);
    // By the line above the half, 0.5001 gives about 1.0038, which is why this tolerance is wider
    // than at 0.4999 (about 0.9998).
    EXPECT_NEAR (StepLfoData::secondRateFromValue (0.5001f), 1.0f, 5e-3);
    EXPECT_EQ (StepLfoData::secondRateFromValue (0.5f), 1.0f);
}

TEST (StepLfoData, DefaultsAndNonFinite)
{
    StepLfoData d;
    EXPECT_EQ (d.speed.load(), 9);
    EXPECT_EQ (d.size.load(), 15);
    EXPECT_EQ (d.swing.load(), 0.5f);
    for (size_t k = 0; k < 16; ++k)
    {
        EXPECT_EQ (d.stepRate2[k].load(), 1.0f);
        EXPECT_EQ (d.stepOn[k].load(), 1.0f);
        EXPECT_EQ (d.stepRateFactors[k].load(), 0.0f);
    }
    // Both flags start raised on a new instance.
    EXPECT_TRUE (d.speedChanged.load());
    EXPECT_TRUE (d.stepRatesChanged.load());

    d.createParamMap (3);
    EXPECT_EQ (d.unit, 3);
    // createParamMap leaves an int in updateValue.
    EXPECT_TRUE (d.updateValue.getValue().isInt());
    d.speedChanged = false;
    // NaN speed leaves 9 and the flag low; an infinite rate for step 3 leaves index 2 at 1.0.
    EXPECT_TRUE (d.isContain ("mod4_slfo_spd", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE (d.isContain ("mod4_slfo_m2_r3", std::numeric_limits<float>::infinity()));
    EXPECT_EQ (d.speed.load(), 9);
    EXPECT_EQ (d.stepRate2[2].load(), 1.0f);
    EXPECT_FALSE (d.speedChanged.load());
}
