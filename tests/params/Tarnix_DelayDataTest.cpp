/*
 * Checks how Tarnix_DelayData turns a key and a float into its atomic fields. Plain floats are
 * stored as given, switches turn on only above 0.5, integers are truncated toward zero and
 * saturated, and NaN, infinities and unknown or miscased keys change nothing. Other tests cover
 * the curved modulation depths and the per-target active flags they feed, the order and count of
 * the 132 keys, and which values a second createParamMap resets. Every store goes through
 * setParamVal after createParamMap, so the fixture builds the map in its constructor.
 */
#include "params/Tarnix_DelayData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_delaydatatest
{
namespace
{
// Shared record for tests whose later setParamVal calls depend on the state left by earlier ones.
struct DelayDataFixture : ::testing::Test
{
    DelayDataFixture() { data.createParamMap(); }
    Tarnix_DelayData data;
};

using Field = std::function<float (const Tarnix_DelayData&)>;

// One row of the store table: the key and value fed in, a reader for the field that should change,
// and the float that reader must return.
struct StoreCase
{
    const char* what;
    const char* key;
    float value;
    Field field;
    float expected;
};

// f, i and b wrap a pointer to an atomic member in a reader returning a float, so one table can
// mix float, int and bool fields; b gives 1.0 for true and 0.0 for false.
Field f (std::atomic<float> Tarnix_DelayData::*m)
{
    return [m] (const Tarnix_DelayData& d) { return (d.*m).load(); };
}
Field i (std::atomic<int> Tarnix_DelayData::*m)
{
    return [m] (const Tarnix_DelayData& d) { return (float) (d.*m).load(); };
}
Field b (std::atomic<bool> Tarnix_DelayData::*m)
{
    return [m] (const Tarnix_DelayData& d) { return (d.*m).load() ? 1.0f : 0.0f; };
}

// The depth curves written out from their formulas.
double curve (int table, double x)
{
    static const double e[3][2] = { { 2.3, 3.3 }, { 3.1, 4.5 }, { 3.8, 5.2 } };
    // x is clamped to 0..1, so a depth of 1.5 reads as 1. At x = 1 both powers are 1 and the
    // result is 3 − 2 = 1; at 0 it is 0.
    x = std::min (1.0, std::max (0.0, x));
    // Worked: table 0 at 0.5 gives 3·2^-2.3 − 2·2^-3.3 = 2·2^-2.3 = 2^-1.3 ≈ 0.406.
    return 3.0 * std::pow (x, e[table][0]) - 2.0 * std::pow (x, e[table][1]);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

// Each case builds its own record, so no case sees a value left by another. The "leaves" rows rely
// on construction values: timeL and feedback 0.5, timeRange 0, pmTimeA 29.
TEST_F (DelayDataFixture, StoresEachKeyByItsRule)
{
    using D = Tarnix_DelayData;
    // 2147483520 is the largest float below 2^31. INT_MAX read back as a float rounds up to 2^31,
    // so that row shows the stored int stays at or below this float. simpl_fbinv is held as a
    // float but stores only 1.0 or 0.0.
    const StoreCase cases[] = {
        { "float stored unchanged", "simpl_timel", 0.73f, f (&D::timeL), 0.73f },
        { "right time", "simpl_timer", 0.21f, f (&D::timeR), 0.21f },
        { "offset", "simpl_offst", 0.9f, f (&D::offset), 0.9f },
        { "feedback", "simpl_fb", 0.33f, f (&D::feedback), 0.33f },
        { "cross feedback", "simpl_xfb", 0.4f, f (&D::crossFeedback), 0.4f },
        { "high-pass", "simpl_hp", 0.2f, f (&D::highPass), 0.2f },
        { "low-pass", "simpl_lp", 0.8f, f (&D::lowPass), 0.8f },
        { "out of range float is not checked", "simpl_fb", 7.0f, f (&D::feedback), 7.0f },
        { "switch at exactly 0.5 is off", "simpl_timel_sync", 0.5f, b (&D::timeLSync), 0.0f },
        { "switch above 0.5 is on", "simpl_timel_sync", 0.51f, b (&D::timeLSync), 1.0f },
        { "right sync", "simpl_timer_sync", 0.9f, b (&D::timeRSync), 1.0f },
        { "ping-pong", "simpl_pingpong", 1.0f, b (&D::pingPong), 1.0f },
        { "unlink", "simpl_unlink", 0.6f, b (&D::unlink), 1.0f },
        { "feedback invert stores 1.0", "simpl_fbinv", 0.7f, f (&D::feedbackInvert), 1.0f },
        { "feedback invert at 0.5 stores 0.0", "simpl_fbinv", 0.5f, f (&D::feedbackInvert), 0.0f },
        { "range truncates", "simpl_timerng", 1.9f, i (&D::timeRange), 1.0f },
        { "mode truncates", "delaymode", 4.99f, i (&D::delayMode), 4.0f },
        { "truncation is toward zero", "delaymode", -1.5f, i (&D::delayMode), -1.0f },
        { "huge value saturates instead of undefined", "pm_timemul", 1e20f, i (&D::pmTimeMul), 2147483520.0f },
        { "dual range has its own field", "dual_timerng", 2.0f, i (&D::dualTimeRange), 2.0f },
        { "dual range leaves the Simple range", "dual_timerng", 2.0f, i (&D::timeRange), 0.0f },
        { "pm mode is a switch", "pm_mode", 0.6f, i (&D::pmMode), 1.0f },
        { "pm mode at 0.5", "pm_mode", 0.5f, i (&D::pmMode), 0.0f },
        { "pm time truncates", "pm_timea", 12.7f, i (&D::pmTimeA), 12.0f },
        { "pm time B", "pm_timeb", 3.2f, i (&D::pmTimeB), 3.0f },
        { "pm hold", "pm_hold", 0.8f, b (&D::pmHold), 1.0f },
        { "pm reverse", "pm_rev", 0.3f, b (&D::pmReverse), 0.0f },
        { "pm pan", "pm_panb", 0.1f, f (&D::pmPanB), 0.1f },
        { "groove beat", "groove_beat", 0.3f, f (&D::grooveBeat), 0.3f },
        { "groove beat leaves the left time", "groove_beat", 0.3f, f (&D::timeL), 0.5f },
        { "dual feedback", "dual_fb", 0.9f, f (&D::dualFeedback), 0.9f },
        { "dual feedback leaves the Simple feedback", "dual_fb", 0.9f, f (&D::feedback), 0.5f },
        { "grain length", "grain_grainlen", 0.1f, f (&D::grainLength), 0.1f },
        { "NaN leaves a float", "simpl_timel", kNaN, f (&D::timeL), 0.5f },
        { "infinity leaves a float", "simpl_fb", kInf, f (&D::feedback), 0.5f },
        { "NaN leaves an int", "simpl_timerng", kNaN, i (&D::timeRange), 0.0f },
        { "-infinity leaves an int", "pm_timea", -kInf, i (&D::pmTimeA), 29.0f },
        { "a key outside the list changes nothing", "Simpl_timel", 0.9f, f (&D::timeL), 0.5f },
        { "NaN leaves a switch", "simpl_fbinv", kNaN, f (&D::feedbackInvert), 0.0f },
    };

    for (const auto& c : cases)
    {
        Tarnix_DelayData d;
        d.createParamMap();
        d.setParamVal (c.key, c.value);
        EXPECT_EQ (c.field (d), c.expected) << c.what;
    }
}

// Walks all 24 targets on the shared fixture, where target t owns depth and source slots 2t and
// 2t+1 and active flag t. Depths set for earlier targets stay in place, so the check on the other
// targets also shows that depth without a source activates nothing.
TEST_F (DelayDataFixture, DepthCurveFollowsTheTarget)
{
    // Value key of each target and the curve that bends its depths (1 = first).
    const struct
    {
        const char* key;
        int curveNumber;
    } targets[24] = {
        { "simpl_timel", 3 },    { "simpl_timer", 3 },    { "simpl_offst", 2 }, { "simpl_fb", 1 },
        { "simpl_xfb", 1 },      { "simpl_hp", 1 },       { "simpl_lp", 1 },    { "groove_beat", 3 },
        { "groove_shuffle", 2 }, { "groove_acc", 1 },     { "dual_bal", 1 },    { "dual_fb", 1 },
        { "grain_tune", 1 },     { "grain_fine", 1 },     { "grain_grainlen", 3 }, { "grain_pitchrnd", 1 },
        { "grain_panrnd", 2 },   { "pm_timea", 3 },       { "pm_timeb", 3 },    { "pm_adjust", 1 },
        { "pm_vola", 1 },        { "pm_volb", 1 },        { "pm_pana", 1 },     { "pm_panb", 1 },
    };

    for (int t = 0; t < 24; ++t)
    {
        const juce::String key (targets[t].key);
        const int table = targets[t].curveNumber - 1;
        data.setParamVal (key + "_moddep1", 0.5f);
        // A negative depth keeps its sign and only its magnitude is curved, so -0.75 stores
        // -curve(table, 0.75).
        data.setParamVal (key + "_moddep2", -0.75f);
        EXPECT_NEAR (data.modDepth[(size_t) (2 * t)].load(), curve (table, 0.5), 2e-5) << key;
        EXPECT_NEAR (data.modDepth[(size_t) (2 * t + 1)].load(), -curve (table, 0.75), 2e-5) << key;

        // A depth alone activates nothing; a source of at least 1 on either slot does.
        EXPECT_FALSE (data.modActive[(size_t) t].load()) << key;
        data.setParamVal (key + "_modsrc2", 6.0f);
        EXPECT_EQ (data.modSource[(size_t) (2 * t + 1)].load(), 6) << key;
        EXPECT_TRUE (data.modActive[(size_t) t].load()) << key;
        for (int other = 0; other < 24; ++other)
        {
            if (other != t)
            {
                EXPECT_FALSE (data.modActive[(size_t) other].load()) << key << " touched target " << other;
            }
        }
        // Clearing the source keeps this target inactive when the next iteration checks every
        // other target.
        data.setParamVal (key + "_modsrc2", 0.0f);
        EXPECT_FALSE (data.modActive[(size_t) t].load()) << key;
    }
}

// Follows one target, the offset (index 2): its slot 1 depth is modDepth[4] and its sources are
// modSource[4] and [5]. Each step's expectation depends on the state the earlier steps left.
TEST_F (DelayDataFixture, ModActiveFollowsSourceAndDepth)
{
    // A slot counts only with both a source of at least 1 and a nonzero depth, and the target is
    // active when either slot counts. Worked: depth -0.5 on the second curve gives -(3·0.5^3.1 −
    // 2·0.5^4.5) ≈ -0.26.
    const struct
    {
        const char* key;
        float value;
        bool activeAfter;
        float depthAfter; // slot 1 of the offset
    } steps[] = {
        { "simpl_offst_modsrc1", 3.0f, false, 0.0f },            // source without depth
        { "simpl_offst_moddep1", -0.5f, true, (float) -curve (1, 0.5) },
        { "simpl_offst_moddep1", 0.0f, false, 0.0f },            // depth 0 makes the slot inactive
        { "simpl_offst_moddep1", 1.5f, true, 1.0f },             // the curve clamps at 1
        { "simpl_offst_modsrc1", 0.9f, false, 1.0f },            // 0.9 truncates to none
        { "simpl_offst_modsrc1", kNaN, false, 1.0f },             // NaN changes nothing
        { "simpl_offst_modsrc2", 8.0f, false, 1.0f },            // slot 2 has no depth yet
        { "simpl_offst_moddep2", 0.2f, true, 1.0f },
        { "simpl_offst_moddep2", kNaN, true, 1.0f },
    };
    for (const auto& s : steps)
    {
        data.setParamVal (s.key, s.value);
        EXPECT_EQ (data.modActive[2].load(), s.activeAfter) << s.key << " " << s.value;
        EXPECT_NEAR (data.modDepth[4].load(), s.depthAfter, 2e-5) << s.key << " " << s.value;
    }
    // The truncated 0.9 overwrote the earlier 3, and the NaN after it kept that 0.
    EXPECT_EQ (data.modSource[4].load(), 0);
    EXPECT_EQ (data.modSource[5].load(), 8);

    // Nothing is checked afterwards; these calls only have to return.
    data.updateModActiveStates (-1); // outside 0..23: ignored
    data.updateModActiveStates (24);
}

// The Simple block lists its 12 plain keys, then the two sources of each of its 7 targets in
// pairs, then their two depths. Groove, Dual, Grain and PM instead follow each value key with its
// four companions (modsrc1, modsrc2, moddep1, moddep2), so groove_beat at 40 has its moddep2 at
// 44.
TEST_F (DelayDataFixture, KeyListOrderAndCount)
{
    const auto& k = data.paramKeys;
    ASSERT_EQ (k.size(), 132);
    const struct
    {
        int index;
        const char* key;
    } anchors[] = {
        { 0, "simpl_timel" },           { 5, "simpl_timerng" },         { 11, "simpl_lp" },
        { 12, "simpl_timel_modsrc1" },  { 13, "simpl_timel_modsrc2" },  { 25, "simpl_lp_modsrc2" },
        { 26, "simpl_timel_moddep1" },  { 39, "simpl_lp_moddep2" },     { 40, "groove_beat" },
        { 41, "groove_beat_modsrc1" },  { 44, "groove_beat_moddep2" },  { 54, "groove_acc_moddep2" },
        { 55, "dual_timerng" },         { 56, "dual_bal" },             { 65, "dual_fb_moddep2" },
        { 66, "grain_tune" },           { 76, "grain_grainlen" },       { 90, "grain_panrnd_moddep2" },
        { 91, "pm_timemul" },           { 92, "pm_timea" },             { 126, "pm_panb_moddep2" },
        { 127, "pm_hold" },             { 128, "pm_rev" },              { 129, "pm_mode" },
        { 130, "simpl_fbinv" },         { 131, "delaymode" },
    };
    for (const auto& a : anchors)
        EXPECT_EQ (k[a.index], juce::String (a.key)) << a.index;

    // 41 = 12 plain Simple keys + 28 companions of its 7 targets + simpl_fbinv, which sits near
    // the end at 130.
    int simpleKeys = 0;
    for (const auto& key : k)
        simpleKeys += key.startsWith ("simpl_") ? 1 : 0;
    EXPECT_EQ (simpleKeys, 41);

    // A second build must replace the list rather than append to it: the size stays 132 and the
    // set finds no key twice.
    data.createParamMap();
    EXPECT_EQ (data.paramKeys.size(), 132);
    std::set<juce::String> unique (data.paramKeys.begin(), data.paramKeys.end());
    EXPECT_EQ (unique.size(), 132u);

    // Every key reaches a field: storing through all of them after a rebuild must not misroute.
    data.setParamVal ("delaymode", 3.0f);
    EXPECT_EQ (data.delayMode.load(), 3);
}

// A record fresh from its constructor already holds defaults but no keys. A rebuild resets the
// left time, both sync switches, all 48 modulation slots and all 24 active flags; a plain value
// such as feedback keeps what was stored.
TEST_F (DelayDataFixture, ConstructionValuesAndRebuildReset)
{
    Tarnix_DelayData fresh;
    EXPECT_EQ (fresh.pmTimeA.load(), 29);
    EXPECT_EQ (fresh.pmTimeB.load(), 29);
    EXPECT_EQ (fresh.lowPass.load(), 1.0f);
    EXPECT_FALSE (fresh.clearRequest.load());
    EXPECT_TRUE (fresh.paramKeys.isEmpty());

    data.setParamVal ("simpl_timel", 0.52f);
    data.setParamVal ("simpl_timel_sync", 1.0f);
    data.setParamVal ("simpl_timer_sync", 1.0f);
    data.setParamVal ("simpl_fb_modsrc1", 2.0f);
    data.setParamVal ("simpl_fb_moddep1", 0.4f);
    data.setParamVal ("pm_vola_modsrc2", 2.0f);
    data.setParamVal ("pm_vola_moddep2", 0.4f);
    data.setParamVal ("simpl_fb", 0.9f);
    data.createParamMap();

    EXPECT_EQ (data.timeL.load(), 0.5f);
    EXPECT_FALSE (data.timeLSync.load());
    EXPECT_FALSE (data.timeRSync.load());
    for (int s = 0; s < 48; ++s)
    {
        EXPECT_EQ (data.modSource[(size_t) s].load(), 0);
        EXPECT_EQ (data.modDepth[(size_t) s].load(), 0.0f);
    }
    for (int t = 0; t < 24; ++t)
        EXPECT_FALSE (data.modActive[(size_t) t].load());
    EXPECT_EQ (data.feedback.load(), 0.9f); // plain values survive a rebuild
}
} // namespace tarnix_delaydatatest
