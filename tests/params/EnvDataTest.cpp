/*
 * Tests EnvData after createParamMap with a unit index. isContain stores a value under a
 * unit-prefixed key and raises changed. It refuses foreign keys, and on a non-finite value it
 * accepts the key while leaving both the field and the flag alone. The construction defaults are
 * checked as well.
 */
#include "params/EnvData.h"

#include <gtest/gtest.h>

#include <limits>

TEST (EnvData, StoresEachKeyAndRaisesChanged)
{
    struct Case
    {
        const char* suffix;
        float value;
        double expected;
        std::atomic<float> EnvData::* floatField;
        std::atomic<bool> EnvData::* boolField;
    };
    const Case cases[] = {
        { "_env_hp", 0.2f, 0.2f, &EnvData::hp, nullptr },
        { "_env_lp", 0.3f, 0.3f, &EnvData::lp, nullptr },
        { "_env_atk", 0.4f, 0.4f, &EnvData::attack, nullptr },
        { "_env_rel", 0.6f, 0.6f, &EnvData::release, nullptr },
        { "_env_gain", 0.7f, 0.7f, &EnvData::gain, nullptr },
        { "_env_smth", 0.8f, 0.8f, &EnvData::smooth, nullptr },
        { "_env_amp", 0.1f, 0.1f, &EnvData::amount, nullptr },
        { "_env_delay", 0.9f, 0.9f, &EnvData::delay, nullptr },
        { "_env_amp", 5.0f, 5.0f, &EnvData::amount, nullptr }, // out of range kept as given
        { "_env_inv", 0.001f, 1, nullptr, &EnvData::invert },  // on above 0
        { "_env_inv", 0.0f, 0, nullptr, &EnvData::invert },
        { "_env_sc", 0.5f, 1, nullptr, &EnvData::sidechain },
    };

    for (const auto& c : cases)
    {
        EnvData d;
        // Index 1 gives the mod2 prefix. changed is cleared here because construction leaves it
        // raised, so the check below sees only this store.
        d.createParamMap (1);
        d.changed = false;
        ASSERT_TRUE (d.isContain (juce::String ("mod2") + c.suffix, c.value)) << c.suffix;
        const double got = c.floatField != nullptr ? (double) (d.*c.floatField).load() : ((d.*c.boolField).load() ? 1.0 : 0.0);
        EXPECT_NEAR (got, c.expected, 1e-7) << c.suffix;
        EXPECT_TRUE (d.changed.load()) << c.suffix << " raises changed";
    }
}

TEST (EnvData, NonFiniteValuesKeepTheFieldAndTheFlag)
{
    EnvData d;
    d.createParamMap (0);
    d.changed = false;
    EXPECT_TRUE (d.isContain ("mod1_env_lp", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE (d.isContain ("mod1_env_inv", std::numeric_limits<float>::infinity()));
    // Both keys were accepted, yet lp keeps its default of 1 and invert stays off.
    EXPECT_EQ (d.lp.load(), 1.0f);
    EXPECT_FALSE (d.invert.load());
    EXPECT_FALSE (d.changed.load());

    // A foreign key is refused without touching the flag.
    EXPECT_FALSE (d.isContain ("simpl_fb", 0.3f));
    EXPECT_FALSE (d.changed.load());
}

TEST (EnvData, ConstructionDefaults)
{
    EnvData d;
    EXPECT_EQ (d.hp.load(), 0.0f);
    EXPECT_EQ (d.lp.load(), 1.0f);
    EXPECT_EQ (d.attack.load(), 0.5f);
    EXPECT_EQ (d.release.load(), 0.5f);
    EXPECT_EQ (d.amount.load(), 1.0f);
    EXPECT_TRUE (d.changed.load());
}
