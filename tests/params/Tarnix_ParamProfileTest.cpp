/*
 * Checks Tarnix_ParamProfile's host parameter table of 122 rows against a copy written separately.
 * The copy gives each value row's id, display name, range and default; for 21 of them it also
 * gives four companion rows whose id, name, range and default derive from the value row. Other
 * tests count rows per range kind and check id prefixes by block, uniqueness, character set, legal
 * defaults, collisions under the host id hash, and that refilling changes nothing. The profile
 * fills itself on construction, so each test starts from a new one.
 */
#include <gtest/gtest.h>

#include "params/Tarnix_ParamProfile.h"

#include <map>
#include <set>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_paramprofiletest
{
namespace
{
// Compared field by field with a JUCE NormalisableRange; interval 0 leaves values continuous, and
// 1 snaps them to whole steps.
struct Range
{
    float min, max, interval;
};

constexpr Range modeR { 0, 5, 1 }, contR { 0, 1, 0 }, switchR { 0, 1, 1 }, tripleR { 0, 2, 1 },
                sourceR { 0, 8, 1 }, depthR { -1, 1, 0 };

// The value rows as the host parameter table lists them, transcribed separately from
// the product's table so that a typo in either shows up.
struct ExpectedValueRow
{
    int row;
    const char* id;
    const char* name;
    Range range;
    float def;
    // firstCompanion is the row of the _modsrc1 companion, or -1 when the value has none; stem
    // starts the companion names and may differ from the display name ("Delay TimeL" for "Delay
    // Time1").
    int firstCompanion;
    const char* stem;
};

// The EQ values sit together, so eq_low_freq's companions start at 60 rather than right after it.
const ExpectedValueRow expectedRows[] = {
    { 0, "delaymode", "Delay Mode", modeR, 0.0f, -1, "" },
    { 1, "delaymix", "Dummy01", contR, 0.5f, -1, "" },
    { 2, "simpl_timel", "Delay Time1", contR, 0.52f, 4, "Delay TimeL" },
    { 3, "simpl_timel_sync", "Delay Time1 Sync", switchR, 1.0f, -1, "" },
    { 8, "simpl_timer", "Delay Time2", contR, 0.5f, 10, "Delay TimeR" },
    { 9, "simpl_timer_sync", "Delay Time2 Sync", switchR, 0.0f, -1, "" },
    { 14, "simpl_offst", "Delay Offset", contR, 0.5f, 15, "Delay Offset" },
    { 19, "simpl_timerng", "Delay Time Range", tripleR, 1.0f, -1, "" },
    { 20, "simpl_pingpong", "Delay PingPong", switchR, 0.0f, -1, "" },
    { 21, "simpl_unlink", "Delay Unlink", switchR, 0.0f, -1, "" },
    { 22, "simpl_fb", "Delay FB", contR, 0.5f, 24, "Delay FB" },
    { 23, "simpl_fbinv", "Delay FB Inv", switchR, 0.0f, -1, "" },
    { 28, "simpl_xfb", "Delay XFB", contR, 0.0f, 29, "Delay XFB" },
    { 33, "simpl_hp", "Delay HP", contR, 0.0f, 34, "Delay HP" },
    { 38, "simpl_lp", "Delay LP", contR, 1.0f, 39, "Delay LP" },
    { 43, "amp_vol", "Amp Vol", contR, 0.5f, 44, "Amp Vol" },
    { 48, "amp_pan", "Amp Pan", contR, 0.5f, 49, "Amp Pan" },
    { 53, "eq_onoff", "EQ On/Off", switchR, 0.0f, -1, "" },
    { 54, "eq_low_freq", "EQ Low Freq", contR, 0.5f, 60, "EQ Low Freq" },
    { 55, "eq_low_gain", "EQ Low Gain", contR, 0.5f, 64, "EQ Low Gain" },
    { 56, "eq_mid_freq", "EQ Mid Freq", contR, 0.5f, 68, "EQ Mid Freq" },
    { 57, "eq_mid_gain", "EQ Mid Gain", contR, 0.5f, 72, "EQ Mid Gain" },
    { 58, "eq_high_freq", "EQ High Freq", contR, 0.5f, 76, "EQ High Freq" },
    { 59, "eq_high_gain", "EQ High Gain", contR, 0.5f, 80, "EQ High Gain" },
    { 84, "ducker_onoff", "Ducker On/Off", switchR, 0.0f, -1, "" },
    { 85, "ducker_sc", "Ducker Side-Chain", switchR, 0.0f, -1, "" },
    { 86, "ducker_sens", "Ducker Sens", contR, 0.5f, 87, "Ducker Sens" },
    { 91, "ducker_atk", "Ducker Atk", contR, 0.5f, 92, "Ducker Atk" },
    { 96, "ducker_rel", "Ducker Rel", contR, 0.5f, 97, "Ducker Rel" },
    { 101, "master_in", "Master Input", contR, 0.5f, 102, "Master In" },
    { 106, "master_mix", "Master Mix", contR, 0.5f, 107, "Master Mix" },
    { 111, "master_out", "Master Output", contR, 0.5f, 112, "Master Out" },
    { 116, "master_lim", "Master Limit", switchR, 0.0f, -1, "" },
    { 117, "master_byp", "Master Bypass", switchR, 0.0f, -1, "" },
    { 118, "rnd_range_all", "Rnd Range All", contR, 1.0f, -1, "" },
    { 119, "rnd_range_dl", "Rnd Range Delay", contR, 1.0f, -1, "" },
    { 120, "rnd_range_amp", "Rnd Range Amp", contR, 1.0f, -1, "" },
    { 121, "rnd_range_eq", "Rnd Range EQ", contR, 1.0f, -1, "" },
};

// Also requires every range to have skew 1 and no symmetric skew, which the table rows do not
// list.
void expectRow (const Tarnix_ParamProfile& p, int row, const juce::String& id, const juce::String& name,
                Range range, float def)
{
    // Labels each failure with its row number, so a companion mismatch can be told apart from one
    // in its value row.
    SCOPED_TRACE ("row " + std::to_string (row));
    EXPECT_EQ (p.paramIds[row], id);
    EXPECT_EQ (p.paramNames[row], name);
    const auto& r = p.paramRanges.getReference (row);
    EXPECT_EQ (r.start, range.min);
    EXPECT_EQ (r.end, range.max);
    EXPECT_EQ (r.interval, range.interval);
    EXPECT_EQ (r.skew, 1.0f);
    EXPECT_FALSE (r.symmetricSkew);
    EXPECT_EQ (p.paramDefaults[row], def);
}
} // namespace

TEST (ParamProfile, HoldsExactly122RowsAndNoNonAutomatable)
{
    Tarnix_ParamProfile p;
    EXPECT_EQ (p.paramIds.size(), 122);
    EXPECT_EQ (p.paramNames.size(), 122);
    EXPECT_EQ (p.paramRanges.size(), 122);
    EXPECT_EQ (p.paramDefaults.size(), 122);
    EXPECT_TRUE (p.nonAutomatableIndices.isEmpty());
}

TEST (ParamProfile, EveryRowMatchesTheTableIncludingCompanions)
{
    Tarnix_ParamProfile p;
    std::set<int> covered;
    // The three arrays share an index: companion k takes id suffix k, name suffix k and range k,
    // and every companion defaults to 0.
    const char* suffixes[] = { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" };
    const char* nameSuffixes[] = { " ModS1", " ModS2", " ModD1", " ModD2" };
    const Range companionRanges[] = { sourceR, sourceR, depthR, depthR };

    for (const auto& e : expectedRows)
    {
        expectRow (p, e.row, e.id, e.name, e.range, e.def);
        covered.insert (e.row);

        if (e.firstCompanion < 0)
            continue;
        for (int k = 0; k < 4; ++k)
        {
            expectRow (p, e.firstCompanion + k, juce::String (e.id) + suffixes[k],
                       juce::String (e.stem) + nameSuffixes[k], companionRanges[k], 0.0f);
            covered.insert (e.firstCompanion + k);
        }
    }

    // 38 value rows and 84 companions cover every row exactly once.
    EXPECT_EQ (std::size (expectedRows), 38u);
    // 84 = 21 value rows with companions × 4, and the set's ends 0 and 121 show the numbers run
    // without gaps.
    EXPECT_EQ (covered.size(), 122u);
    EXPECT_EQ (*covered.begin(), 0);
    EXPECT_EQ (*covered.rbegin(), 121);
}

// The rows that break the pattern, spelled out on their own.
TEST (ParamProfile, IrregularRowsStandWhereTheTablePutsThem)
{
    Tarnix_ParamProfile p;
    // Switches between a value and its companions.
    EXPECT_EQ (p.paramIds[3], "simpl_timel_sync");
    EXPECT_EQ (p.paramIds[4], "simpl_timel_modsrc1");
    EXPECT_EQ (p.paramIds[9], "simpl_timer_sync");
    EXPECT_EQ (p.paramIds[10], "simpl_timer_modsrc1");
    EXPECT_EQ (p.paramIds[23], "simpl_fbinv");
    EXPECT_EQ (p.paramIds[24], "simpl_fb_modsrc1");
    // Range, ping-pong and unlink after the offset's companions.
    EXPECT_EQ (p.paramIds[18], "simpl_offst_moddep2");
    EXPECT_EQ (p.paramIds[19], "simpl_timerng");
    EXPECT_EQ (p.paramIds[21], "simpl_unlink");
    // EQ values together, then their companions in the same order of values.
    EXPECT_EQ (p.paramIds[59], "eq_high_gain");
    EXPECT_EQ (p.paramIds[60], "eq_low_freq_modsrc1");
    EXPECT_EQ (p.paramIds[64], "eq_low_gain_modsrc1");
    EXPECT_EQ (p.paramIds[83], "eq_high_gain_moddep2");
    // The ducker's switches open its block.
    EXPECT_EQ (p.paramIds[84], "ducker_onoff");
    EXPECT_EQ (p.paramIds[85], "ducker_sc");
    EXPECT_EQ (p.paramIds[86], "ducker_sens");
    // Name stems that differ from the value's display name.
    EXPECT_EQ (p.paramNames[2], "Delay Time1");
    EXPECT_EQ (p.paramNames[4], "Delay TimeL ModS1");
    EXPECT_EQ (p.paramNames[8], "Delay Time2");
    EXPECT_EQ (p.paramNames[13], "Delay TimeR ModD2");
    EXPECT_EQ (p.paramNames[101], "Master Input");
    EXPECT_EQ (p.paramNames[102], "Master In ModS1");
    EXPECT_EQ (p.paramNames[111], "Master Output");
    EXPECT_EQ (p.paramNames[115], "Master Out ModD2");
    // Defaults that differ from their kind's usual one.
    EXPECT_EQ (p.paramDefaults[2], 0.52f);
    EXPECT_EQ (p.paramDefaults[3], 1.0f);
    EXPECT_EQ (p.paramDefaults[9], 0.0f);
    EXPECT_EQ (p.paramDefaults[19], 1.0f);
    EXPECT_EQ (p.paramDefaults[28], 0.0f);
    EXPECT_EQ (p.paramDefaults[33], 0.0f);
    EXPECT_EQ (p.paramDefaults[38], 1.0f);
}

TEST (ParamProfile, KindCountsAndBlocks)
{
    Tarnix_ParamProfile p;
    // Rows are counted by (start, end, interval). The 26 continuous rows are delaymix, 7 Simple, 2
    // Amp, 6 EQ, 3 Ducker, 3 Master and 4 Rnd values; there are 10 switches, one 0..5 mode and one
    // 0..2 range. Sources and depths number 42 each, one of each kind per companion pair.
    std::map<std::tuple<float, float, float>, int> kinds;
    for (int i = 0; i < 122; ++i)
    {
        const auto& r = p.paramRanges.getReference (i);
        ++kinds[{ r.start, r.end, r.interval }];

        const auto& id = p.paramIds[i];
        if (id.endsWith ("_modsrc1") || id.endsWith ("_modsrc2"))
        {
            EXPECT_EQ (r.end, 8.0f) << id;
        }
        if (id.endsWith ("_moddep1") || id.endsWith ("_moddep2"))
        {
            EXPECT_EQ (r.start, -1.0f) << id;
        }
    }
    EXPECT_EQ ((kinds[{ 0.0f, 5.0f, 1.0f }]), 1);
    EXPECT_EQ ((kinds[{ 0.0f, 1.0f, 0.0f }]), 26);
    EXPECT_EQ ((kinds[{ 0.0f, 1.0f, 1.0f }]), 10);
    EXPECT_EQ ((kinds[{ 0.0f, 2.0f, 1.0f }]), 1);
    EXPECT_EQ ((kinds[{ 0.0f, 8.0f, 1.0f }]), 42);
    EXPECT_EQ ((kinds[{ -1.0f, 1.0f, 0.0f }]), 42);

    struct Block { int first, last; const char* prefix; };
    // Bounds are inclusive; rows 0 and 1 carry no block prefix and are left out.
    const Block blocks[] = { { 2, 42, "simpl_" }, { 43, 52, "amp_" }, { 53, 83, "eq_" },
                             { 84, 100, "ducker_" }, { 101, 117, "master_" }, { 118, 121, "rnd_range_" } };
    for (const auto& b : blocks)
        for (int i = b.first; i <= b.last; ++i)
            EXPECT_TRUE (p.paramIds[i].startsWith (b.prefix)) << i << " " << p.paramIds[i];
}

TEST (ParamProfile, IdsAreUniqueLowerCaseAndDefaultsInRange)
{
    Tarnix_ParamProfile p;
    std::set<juce::String> ids;
    for (int i = 0; i < 122; ++i)
    {
        const auto& id = p.paramIds[i];
        EXPECT_TRUE (ids.insert (id).second) << "duplicate " << id;
        // Ids may use only lower-case ASCII letters, digits and underscores.
        EXPECT_TRUE (id.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_")) << id;
        const auto& r = p.paramRanges.getReference (i);
        EXPECT_GE (p.paramDefaults[i], r.start) << id;
        EXPECT_LE (p.paramDefaults[i], r.end) << id;
        // Snapping a default must leave it unchanged, which holds only for in-range values and, on
        // stepped ranges, whole numbers.
        EXPECT_EQ (r.snapToLegalValue (p.paramDefaults[i]), p.paramDefaults[i]) << id;
    }
}

// The VST3 wrapper derives each host id from the string id; two ids hashing alike
// would make the host confuse two parameters.
TEST (ParamProfile, HostIdHashesDoNotCollide)
{
    Tarnix_ParamProfile p;
    std::map<std::uint32_t, juce::String> hostIds;
    for (const auto& id : p.paramIds)
    {
        // Starting from 0, each byte of the id's UTF-8 form is added after multiplying by 31,
        // wrapping in 32 bits, and the top bit is then cleared. emplace fails on a repeat value,
        // and it->second names the earlier id.
        std::uint32_t h = 0;
        for (auto c : id.toStdString())
            h = h * 31u + (std::uint32_t) (unsigned char) c;
        h &= 0x7fffffffu;
        const auto [it, inserted] = hostIds.emplace (h, id);
        EXPECT_TRUE (inserted) << id << " collides with " << it->second;
    }
    EXPECT_EQ (hostIds.size(), 122u);
}

TEST (ParamProfile, FillingAgainLeavesTheSameRows)
{
    Tarnix_ParamProfile p;
    // Copies are taken before the refill; ranges are only counted afterwards.
    const auto ids = p.paramIds;
    const auto names = p.paramNames;
    const auto defaults = p.paramDefaults;
    // Refilling must replace the rows rather than append them, so every size stays at 122.
    p.makeMyParamProfiles();
    EXPECT_EQ (p.paramIds, ids);
    EXPECT_EQ (p.paramNames, names);
    EXPECT_EQ (p.paramDefaults, defaults);
    EXPECT_EQ (p.paramRanges.size(), 122);
}
} // namespace tarnix_paramprofiletest
