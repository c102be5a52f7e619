/*
 * Checks two per-unit parameter records: after createParamMap each holds a key list named with the
 * one-based unit number for a zero-based index, and the build resets its value slots. Both tests
 * call createParamMap twice to show that a rebuild replaces the list rather than appending to it.
 * The keys are checked by position as well as by content.
 */
#include "params/FxParamData.h"
#include "params/ModDepData.h"

#include <gtest/gtest.h>

#include <set>

TEST (FxParamData, KeysPerUnitAndDefaults)
{
    FxParamData fx;
    EXPECT_FLOAT_EQ (fx.slider, 0.5f);
    EXPECT_TRUE (fx.onOff);
    EXPECT_EQ (fx.fxType.load(), 0);
    EXPECT_FALSE (fx.fxFlag);

    fx.knobs[2] = 0.7f;
    fx.buttons[3] = true;
    fx.slider = 0.9f;
    // Index 1 names unit2. The knob and button set just above must read zero afterwards, while the
    // slider keeps 0.9.
    fx.createParamMap (1);
    fx.createParamMap (1);

    const juce::StringArray expected { "fx_unit2_knob1",   "fx_unit2_knob2",   "fx_unit2_knob3",  "fx_unit2_knob4",
                                       "fx_unit2_button1", "fx_unit2_button2", "fx_unit2_button3", "fx_unit2_button4",
                                       "fx_unit2_slider",  "fx_unit2_onoff",   "fx_unit2_fxtype" };
    EXPECT_EQ (fx.paramKeys, expected);
    EXPECT_EQ (fx.knobs[2].load(), 0.0f) << "the key builder zeroes knobs";
    EXPECT_FALSE (fx.buttons[3]) << "and buttons";
    EXPECT_FLOAT_EQ (fx.slider, 0.9f) << "and nothing else";

    FxParamData first;
    first.createParamMap (0);
    EXPECT_EQ (first.paramKeys[0], "fx_unit1_knob1");
    EXPECT_EQ (first.paramKeys[10], "fx_unit1_fxtype");
}

TEST (ModDepData, KeysPerUnitAndZeroedSlots)
{
    ModDepData m;
    m.depths[4] = 0.3f;
    m.sources[9] = 5;
    m.slotFlags[0] = true;
    // Values are set first so the test can show that the build clears depths, sources and flags.
    m.createParamMap (0);
    m.createParamMap (0);

    ASSERT_EQ (m.paramKeys.size(), 20);
    EXPECT_EQ (m.paramKeys[0], "fx_unit1_knob1_moddep1");
    EXPECT_EQ (m.paramKeys[1], "fx_unit1_knob1_moddep2");
    EXPECT_EQ (m.paramKeys[2], "fx_unit1_knob2_moddep1");
    // Depth keys pair up per knob, so knob k slot s sits at 2*(k-1)+(s-1): knob5 slot2 gives 9.
    // Source keys repeat the same pattern starting at 10.
    EXPECT_EQ (m.paramKeys[9], "fx_unit1_knob5_moddep2");
    EXPECT_EQ (m.paramKeys[10], "fx_unit1_knob1_modsrc1");
    EXPECT_EQ (m.paramKeys[19], "fx_unit1_knob5_modsrc2");
    EXPECT_EQ ((int) std::set<juce::String> (m.paramKeys.begin(), m.paramKeys.end()).size(), 20);

    for (int i = 0; i < ModDepData::numSlots; ++i)
    {
        EXPECT_EQ (m.depths[(size_t) i].load(), 0.0f);
        EXPECT_EQ (m.sources[(size_t) i].load(), 0);
        EXPECT_FALSE (m.slotFlags[(size_t) i].load());
    }

    ModDepData second;
    second.createParamMap (1);
    EXPECT_EQ (second.paramKeys[0], "fx_unit2_knob1_moddep1");
}
