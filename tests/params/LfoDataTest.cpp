/*
 * Tests LfoData's store laws. isContain takes a unit-prefixed key built by createParamMap and
 * converts the value per field: ints are truncated, switches turn on above 0, and the offset is
 * rescaled from 0..1 to -1..1. Non-finite input leaves each field as it was. Other tests check
 * that only rate and sync raise rateChanged, that keys of other units or with other spellings are
 * refused, and the construction defaults.
 */
#include "params/LfoData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace lfodatatest
{
namespace
{
constexpr float qnan = std::numeric_limits<float>::quiet_NaN();
constexpr float pinf = std::numeric_limits<float>::infinity();

struct StoreCase
{
    const char* key;
    float value;
    std::function<double (const LfoData&)> field;
    double expected;
    const char* what;
};

// Reads any atomic field as a double, so one table can compare ints, floats and switches; a switch
// reads as 1 or 0.
double num (const std::atomic<float>& a) { return a.load(); }
double num (const std::atomic<int>& a) { return a.load(); }
double num (const std::atomic<bool>& a) { return a.load() ? 1.0 : 0.0; }
} // namespace

TEST (LfoData, StoresEachKeyByItsLaw)
{
    // The 3.0e10 row expects 2147483520, the largest float below 2^31, so the int store saturates
    // instead of overflowing. The offset follows 2v-1: 0 gives -1, 0.5 gives 0 and 1 gives 1.
    const StoreCase cases[] = {
        { "mod1_lfo_wave", 2.7f, [] (auto& d) { return num (d.wave); }, 2, "int truncates" },
        { "mod1_lfo_wave", -0.5f, [] (auto& d) { return num (d.wave); }, 0, "truncates toward zero" },
        { "mod1_lfo_wave", 100.0f, [] (auto& d) { return num (d.wave); }, 100, "out of range kept: engines clamp on read" },
        { "mod1_lfo_wave", 3.0e10f, [] (auto& d) { return num (d.wave); }, 2147483520.0, "huge value saturates" },
        { "mod1_lfo_rate", 0.25f, [] (auto& d) { return num (d.rate); }, 0.25, "float unchanged" },
        { "mod1_lfo_sync", 0.001f, [] (auto& d) { return num (d.sync); }, 1, "on above 0" },
        { "mod1_lfo_sync", 0.0f, [] (auto& d) { return num (d.sync); }, 0, "0 is off" },
        { "mod1_lfo_ph", 0.3f, [] (auto& d) { return num (d.phase); }, 0.3f, "phase" },
        { "mod1_lfo_inv", 0.001f, [] (auto& d) { return num (d.invert); }, 1, "invert on above 0" },
        { "mod1_lfo_offst", 0.0f, [] (auto& d) { return num (d.offset); }, -1, "offset 0 -> -1" },
        { "mod1_lfo_offst", 0.5f, [] (auto& d) { return num (d.offset); }, 0, "offset 0.5 -> 0" },
        { "mod1_lfo_offst", 1.0f, [] (auto& d) { return num (d.offset); }, 1, "offset 1 -> 1" },
        { "mod1_lfo_jit", 0.4f, [] (auto& d) { return num (d.jitter); }, 0.4f, "jitter" },
        { "mod1_lfo_squ", -1.0f, [] (auto& d) { return num (d.square); }, 0, "negative is off" },
        { "mod1_lfo_sat", 0.6f, [] (auto& d) { return num (d.saturate); }, 1, "saturate" },
        { "mod1_lfo_wid", 0.7f, [] (auto& d) { return num (d.width); }, 0.7f, "width" },
        { "mod1_lfo_smth", 0.9f, [] (auto& d) { return num (d.smooth); }, 0.9f, "smooth" },
        { "mod1_lfo_rate", qnan, [] (auto& d) { return num (d.rate); }, 0.5, "NaN keeps the default" },
        { "mod1_lfo_wave", qnan, [] (auto& d) { return num (d.wave); }, 0, "NaN never truncated" },
        { "mod1_lfo_offst", -pinf, [] (auto& d) { return num (d.offset); }, 0, "infinity keeps the field" },
        { "mod1_lfo_sync", pinf, [] (auto& d) { return num (d.sync); }, 0, "infinity is not a switch" },
    };

    for (const auto& c : cases)
    {
        // Each row uses a fresh record, so no row sees an earlier row's store.
        LfoData d;
        d.createParamMap (0);
        EXPECT_TRUE (d.isContain (c.key, c.value)) << c.what;
        EXPECT_NEAR (c.field (d), c.expected, 1e-6) << c.what;
    }
}

TEST (LfoData, RateFlagFollowsRateAndSyncOnly)
{
    LfoData d;
    // Index 2 gives the mod3 prefix. The flag is cleared before every row so that each row shows
    // only its own effect.
    d.createParamMap (2);
    EXPECT_TRUE (d.rateChanged.load()) << "raised at construction";

    struct { const char* key; float value; bool raises; } cases[] = {
        { "mod3_lfo_ph", 0.2f, false },  { "mod3_lfo_wave", 1.0f, false }, { "mod3_lfo_rate", 0.1f, true },
        { "mod3_lfo_sync", 1.0f, true }, { "mod3_lfo_rate", qnan, false },  { "mod3_lfo_smth", 0.1f, false },
    };
    for (const auto& c : cases)
    {
        d.rateChanged = false;
        d.isContain (c.key, c.value);
        EXPECT_EQ (d.rateChanged.load(), c.raises) << c.key;
    }
}

TEST (LfoData, ForeignKeysAreRefusedAndChangeNothing)
{
    LfoData d;
    d.createParamMap (0);
    d.rateChanged = false;

    // Another unit, the wrong case, a trailing space, an envelope key and the empty string must
    // all miss.
    for (const char* key : { "simpl_fb", "mod2_lfo_rate", "MOD1_LFO_RATE", "mod1_lfo_rate ", "mod1_env_hp", "" })
        EXPECT_FALSE (d.isContain (key, 0.9f)) << key;

    EXPECT_EQ (d.rate.load(), 0.5f);
    EXPECT_FALSE (d.rateChanged.load());
}

TEST (LfoData, ConstructionDefaults)
{
    LfoData d;
    EXPECT_EQ (d.wave.load(), 0);
    EXPECT_EQ (d.rate.load(), 0.5f);
    EXPECT_FALSE (d.sync.load());
    EXPECT_EQ (d.offset.load(), 0.0f);
    EXPECT_EQ (d.width.load(), 0.0f);
    // updateValue stays void until createParamMap sets it to 0.
    EXPECT_TRUE (d.updateValue.getValue().isVoid());
    d.createParamMap (0);
    EXPECT_TRUE (d.updateValue.getValue().isDouble());
    EXPECT_EQ ((double) d.updateValue.getValue(), 0.0);
}
} // namespace lfodatatest
