/*
 * Tests SahData's key handling. After createParamMap(n), isContain accepts keys prefixed "mod"
 * with n + 1 and stores each value in its atomic field by that key's rule. The rate and sync keys
 * raise srcRateChanged or dstRateChanged. Non-finite values are accepted but leave the fields and
 * flags as they were, while keys of another unit are refused.
 */
#include "params/SahData.h"

#include <gtest/gtest.h>

#include <limits>

TEST (SahData, StoresEachKeyByItsLaw)
{
    struct Case
    {
        const char* key;
        float value;
        double expected;
        int srcFlag, dstFlag; // expected state of the two flags after the store (both lowered before)
    };
    // Wave values are truncated (0.99 becomes 0, 4.2 becomes 4); sync is on only above 0.5; srcph
    // and smth raise neither flag.
    const Case cases[] = {
        { "mod4_sah_srcwave", 0.99f, 0, 0, 0 },
        { "mod4_sah_srcwave", 4.2f, 4, 0, 0 },
        { "mod4_sah_srcrate", 0.3f, 0.3f, 1, 0 },
        { "mod4_sah_srcsync", 0.5f, 0, 1, 0 },  // 0.5 is off
        { "mod4_sah_srcsync", 0.51f, 1, 1, 0 },
        { "mod4_sah_srcph", 0.2f, 0.2f, 0, 0 },
        { "mod4_sah_dstrate", 0.8f, 0.8f, 0, 1 },
        { "mod4_sah_dstsync", 0.5f, 0, 0, 1 },
        { "mod4_sah_dstsync", 0.51f, 1, 0, 1 },
        { "mod4_sah_smth", 0.1f, 0.1f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SahData d;
        // Unit 3 takes the "mod4" keys below.
        d.createParamMap (3);
        // Both flags are lowered first, so only the store under test can raise them.
        d.srcRateChanged = false;
        d.dstRateChanged = false;
        ASSERT_TRUE (d.isContain (c.key, c.value)) << c.key;

        const juce::String key (c.key);
        double got = 0;
        if (key.endsWith ("srcwave")) got = d.srcWave.load();
        else if (key.endsWith ("srcrate")) got = d.srcRate.load();
        else if (key.endsWith ("srcsync")) got = d.srcSync.load() ? 1 : 0;
        else if (key.endsWith ("srcph")) got = d.srcPhase.load();
        else if (key.endsWith ("dstrate")) got = d.dstRate.load();
        else if (key.endsWith ("dstsync")) got = d.dstSync.load() ? 1 : 0;
        else if (key.endsWith ("smth")) got = d.smooth.load();

        // Float fields are widened to double; 1e-7 covers float 0.3 against its double form.
        EXPECT_NEAR (got, c.expected, 1e-7) << c.key << " " << c.value;
        EXPECT_EQ (d.srcRateChanged.load(), c.srcFlag == 1) << c.key;
        EXPECT_EQ (d.dstRateChanged.load(), c.dstFlag == 1) << c.key;
    }
}

TEST (SahData, NonFiniteAndForeign)
{
    SahData d;
    d.createParamMap (0);
    d.srcRateChanged = false;
    // Non-finite values still report the key as handled, yet srcRate stays 0.5, srcWave stays 0,
    // and the flag stays low.
    EXPECT_TRUE (d.isContain ("mod1_sah_srcrate", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE (d.isContain ("mod1_sah_srcwave", -std::numeric_limits<float>::infinity()));
    EXPECT_EQ (d.srcRate.load(), 0.5f);
    EXPECT_EQ (d.srcWave.load(), 0);
    EXPECT_FALSE (d.srcRateChanged.load());
    // Unit 0 owns only the "mod1" keys, so "mod2" is refused and the outputs stay 0.
    EXPECT_FALSE (d.isContain ("mod2_sah_srcrate", 0.1f));
    EXPECT_EQ (d.outputSample1.load(), 0.0f);
    EXPECT_EQ (d.outputSample2.load(), 0.0f);
}
