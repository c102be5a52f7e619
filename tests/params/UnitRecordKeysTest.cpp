/*
 * Checks the key lists of the per-unit parameter records: each list's length and its first and
 * last key for a unit number, some fixed positions, and that no key appears in two records or two
 * units. The unit number picks the prefix, with unit 0 giving mod1_ or fx_unit1_. Building a
 * record's map twice must leave the same list.
 */
#include "params/EnvData.h"
#include "params/FxParamData.h"
#include "params/LfoData.h"
#include "params/MacroData.h"
#include "params/ModDepData.h"
#include "params/MpeData.h"
#include "params/SahData.h"
#include "params/StepLfoData.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

// Named per file: the test files compile in batches, which share one scope.
namespace unitrecordkeystest
{
namespace
{
// build returns the keys for a unit number, so different record types share one table.
struct KeyCase
{
    const char* record;
    int unit;
    std::function<juce::StringArray (int)> build;
    int count;
    const char* first;
    const char* last;
};

// Builds the record twice before reading its keys, so a second build that appended would fail the
// counts.
template <typename Record>
std::function<juce::StringArray (int)> builder()
{
    return [] (int unit) {
        Record r;
        r.createParamMap (unit);
        r.createParamMap (unit); // a second build must not add anything
        return r.paramKeys;
    };
}
} // namespace

TEST (UnitRecordKeys, CountsAndEnds)
{
    const KeyCase cases[] = {
        { "LfoData", 0, builder<LfoData>(), 11, "mod1_lfo_wave", "mod1_lfo_smth" },
        { "LfoData", 3, builder<LfoData>(), 11, "mod4_lfo_wave", "mod4_lfo_smth" },
        { "EnvData", 1, builder<EnvData>(), 10, "mod2_env_hp", "mod2_env_sc" },
        { "StepLfoData", 1, builder<StepLfoData>(), 85, "mod2_slfo_spd", "mod2_slfo_on16" },
        { "StepLfoData", 3, builder<StepLfoData>(), 85, "mod4_slfo_spd", "mod4_slfo_on16" },
        { "MpeData", 2, builder<MpeData>(), 3, "mod3_mpenv_frate", "mod3_mpenv_sync" },
        { "SahData", 0, builder<SahData>(), 7, "mod1_sah_srcwave", "mod1_sah_smth" },
        { "FxParamData", 1, builder<FxParamData>(), 11, "fx_unit2_knob1", "fx_unit2_fxtype" },
        { "ModDepData", 0, builder<ModDepData>(), 20, "fx_unit1_knob1_moddep1", "fx_unit1_knob5_modsrc2" },
    };

    for (const auto& c : cases)
    {
        const auto keys = c.build (c.unit);
        ASSERT_EQ (keys.size(), c.count) << c.record;
        EXPECT_EQ (keys[0], c.first) << c.record;
        EXPECT_EQ (keys[keys.size() - 1], c.last) << c.record;
    }
}

// StepLfoData holds 5 leading keys, then 16 w, 16 vl, 32 m keys (two rows of 16) and 16 on keys,
// 85 in all. ModDepData lists both depths of each of its 5 knobs first, then the sources.
TEST (UnitRecordKeys, FixedPositions)
{
    StepLfoData s;
    s.createParamMap (1);
    EXPECT_EQ (s.paramKeys[5], "mod2_slfo_w1");
    EXPECT_EQ (s.paramKeys[21], "mod2_slfo_vl1");
    EXPECT_EQ (s.paramKeys[37], "mod2_slfo_m1_r1");
    EXPECT_EQ (s.paramKeys[68], "mod2_slfo_m2_r16");
    EXPECT_EQ (s.paramKeys[69], "mod2_slfo_on1");

    EnvData e;
    e.createParamMap (0);
    EXPECT_EQ (e.paramKeys[5], "mod1_env_smth");
    EXPECT_EQ (e.paramKeys[8], "mod1_env_inv");

    FxParamData f;
    f.createParamMap (0);
    EXPECT_EQ (f.paramKeys[4], "fx_unit1_button1");
    EXPECT_EQ (f.paramKeys[8], "fx_unit1_slider");
    EXPECT_EQ (f.paramKeys[9], "fx_unit1_onoff");

    ModDepData m;
    m.createParamMap (1);
    EXPECT_EQ (m.paramKeys[1], "fx_unit2_knob1_moddep2");
    EXPECT_EQ (m.paramKeys[9], "fx_unit2_knob5_moddep2");
    EXPECT_EQ (m.paramKeys[10], "fx_unit2_knob1_modsrc1");
}

// Every key of every unit record is unique across the whole set: a shared key
// would be stored by the first record the routing asks and never reach the other.
TEST (UnitRecordKeys, NoKeyBelongsToTwoRecords)
{
    std::set<juce::String> all;
    int total = 0;
    auto addAll = [&] (const juce::StringArray& keys) {
        for (const auto& k : keys)
        {
            EXPECT_TRUE (all.insert (k).second) << "duplicate " << k;
            ++total;
        }
    };

    // Modulation records exist for units 0..3 and effect records for 0..1; the macro record is
    // built once, twice over, and its keys live in macroKeys.
    for (int unit = 0; unit < 4; ++unit)
    {
        LfoData l; l.createParamMap (unit); addAll (l.paramKeys);
        EnvData e; e.createParamMap (unit); addAll (e.paramKeys);
        StepLfoData s; s.createParamMap (unit); addAll (s.paramKeys);
        MpeData m; m.createParamMap (unit); addAll (m.paramKeys);
        SahData h; h.createParamMap (unit); addAll (h.paramKeys);
    }
    for (int unit = 0; unit < 2; ++unit)
    {
        FxParamData f; f.createParamMap (unit); addAll (f.paramKeys);
        ModDepData d; d.createParamMap (unit); addAll (d.paramKeys);
    }
    MacroData macro;
    macro.createParamMap();
    macro.createParamMap();
    addAll (macro.macroKeys);

    // 4 × 116 + 2 × 31 + 4 = 530 keys.
    EXPECT_EQ (total, 4 * (11 + 10 + 85 + 3 + 7) + 2 * (11 + 20) + 4);
}
} // namespace unitrecordkeystest
