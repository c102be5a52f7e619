/*
 * Builds the host parameter table from two small tables. Each entry of valueRows fills its own
 * row. An entry with a first companion row also fills the four rows from there, in companionSlots
 * order, with ids made from the value's id and names from its companion stem. Rows are placed by
 * explicit number, so the order of the tables and the order of the rows can differ.
 */
#include "params/Tarnix_ParamProfile.h"

namespace
{
enum class RangeKind { mode, continuous, toggle, triple, source, depth };

// The arguments are start, end, interval and skew. Interval 1 makes a stepped choice, 0 a
// continuous one, and skew 1 keeps the mapping linear.
juce::NormalisableRange<float> makeRange (RangeKind kind)
{
    switch (kind)
    {
        // Six choices 0..5; source has nine (0..8), and depth runs from -1 to 1 with 0 in the
        // middle.
        case RangeKind::mode:       return { 0.0f, 5.0f, 1.0f, 1.0f, false };
        case RangeKind::continuous: return { 0.0f, 1.0f, 0.0f, 1.0f, false };
        case RangeKind::toggle:     return { 0.0f, 1.0f, 1.0f, 1.0f, false };
        case RangeKind::triple:     return { 0.0f, 2.0f, 1.0f, 1.0f, false };
        case RangeKind::source:     return { 0.0f, 8.0f, 1.0f, 1.0f, false };
        case RangeKind::depth:      return { -1.0f, 1.0f, 0.0f, 1.0f, false };
    }
    // Reached only for a value outside the enum, which falls back to the continuous range.
    return { 0.0f, 1.0f, 0.0f, 1.0f, false };
}

// One value row; a modulatable value names the first of its four companion rows
// and the stem of their display names (which differs from the value's own name
// for the delay times and master in/out).
struct ValueRow
{
    int row;
    const char* id;
    const char* name;
    RangeKind kind;
    float defaultValue;
    int firstCompanionRow; // -1: no companions
    // Read only when firstCompanionRow is not negative; it is nullptr otherwise.
    const char* companionStem;
};

// Short aliases that keep each table row on one line.
constexpr RangeKind M = RangeKind::mode, C = RangeKind::continuous, S = RangeKind::toggle, T = RangeKind::triple;

const ValueRow valueRows[] = {
    { 0,   "delaymode",        "Delay Mode",        M, 0.0f,  -1, nullptr },
    { 1,   "delaymix",         "Dummy01",           C, 0.5f,  -1, nullptr },
    { 2,   "simpl_timel",      "Delay Time1",       C, 0.52f,  4, "Delay TimeL" },
    { 3,   "simpl_timel_sync", "Delay Time1 Sync",  S, 1.0f,  -1, nullptr },
    { 8,   "simpl_timer",      "Delay Time2",       C, 0.5f,  10, "Delay TimeR" },
    { 9,   "simpl_timer_sync", "Delay Time2 Sync",  S, 0.0f,  -1, nullptr },
    { 14,  "simpl_offst",      "Delay Offset",      C, 0.5f,  15, "Delay Offset" },
    { 19,  "simpl_timerng",    "Delay Time Range",  T, 1.0f,  -1, nullptr },
    { 20,  "simpl_pingpong",   "Delay PingPong",    S, 0.0f,  -1, nullptr },
    { 21,  "simpl_unlink",     "Delay Unlink",      S, 0.0f,  -1, nullptr },
    { 22,  "simpl_fb",         "Delay FB",          C, 0.5f,  24, "Delay FB" },
    { 23,  "simpl_fbinv",      "Delay FB Inv",      S, 0.0f,  -1, nullptr },
    { 28,  "simpl_xfb",        "Delay XFB",         C, 0.0f,  29, "Delay XFB" },
    { 33,  "simpl_hp",         "Delay HP",          C, 0.0f,  34, "Delay HP" },
    { 38,  "simpl_lp",         "Delay LP",          C, 1.0f,  39, "Delay LP" },
    { 43,  "amp_vol",          "Amp Vol",           C, 0.5f,  44, "Amp Vol" },
    { 48,  "amp_pan",          "Amp Pan",           C, 0.5f,  49, "Amp Pan" },
    { 53,  "eq_onoff",         "EQ On/Off",         S, 0.0f,  -1, nullptr },
    { 54,  "eq_low_freq",      "EQ Low Freq",       C, 0.5f,  60, "EQ Low Freq" },
    { 55,  "eq_low_gain",      "EQ Low Gain",       C, 0.5f,  64, "EQ Low Gain" },
    { 56,  "eq_mid_freq",      "EQ Mid Freq",       C, 0.5f,  68, "EQ Mid Freq" },
    { 57,  "eq_mid_gain",      "EQ Mid Gain",       C, 0.5f,  72, "EQ Mid Gain" },
    { 58,  "eq_high_freq",     "EQ High Freq",      C, 0.5f,  76, "EQ High Freq" },
    { 59,  "eq_high_gain",     "EQ High Gain",      C, 0.5f,  80, "EQ High Gain" },
    { 84,  "ducker_onoff",     "Ducker On/Off",     S, 0.0f,  -1, nullptr },
    { 85,  "ducker_sc",        "Ducker Side-Chain", S, 0.0f,  -1, nullptr },
    { 86,  "ducker_sens",      "Ducker Sens",       C, 0.5f,  87, "Ducker Sens" },
    { 91,  "ducker_atk",       "Ducker Atk",        C, 0.5f,  92, "Ducker Atk" },
    { 96,  "ducker_rel",       "Ducker Rel",        C, 0.5f,  97, "Ducker Rel" },
    { 101, "master_in",        "Master Input",      C, 0.5f, 102, "Master In" },
    { 106, "master_mix",       "Master Mix",        C, 0.5f, 107, "Master Mix" },
    { 111, "master_out",       "Master Output",     C, 0.5f, 112, "Master Out" },
    { 116, "master_lim",       "Master Limit",      S, 0.0f,  -1, nullptr },
    { 117, "master_byp",       "Master Bypass",     S, 0.0f,  -1, nullptr },
    { 118, "rnd_range_all",    "Rnd Range All",     C, 1.0f,  -1, nullptr },
    { 119, "rnd_range_dl",     "Rnd Range Delay",   C, 1.0f,  -1, nullptr },
    { 120, "rnd_range_amp",    "Rnd Range Amp",     C, 1.0f,  -1, nullptr },
    { 121, "rnd_range_eq",     "Rnd Range EQ",      C, 1.0f,  -1, nullptr },
};

// The companions in their fixed order: two sources, then two depths.
struct CompanionSlot
{
    const char* idSuffix;
    const char* nameSuffix;
    RangeKind kind;
};

// Companion rows default to 0, which means no source and zero depth at the centre of -1..1.
const CompanionSlot companionSlots[] = {
    { "_modsrc1", " ModS1", RangeKind::source },
    { "_modsrc2", " ModS2", RangeKind::source },
    { "_moddep1", " ModD1", RangeKind::depth },
    { "_moddep2", " ModD2", RangeKind::depth },
};
} // namespace

Tarnix_ParamProfile::Tarnix_ParamProfile()
{
    makeMyParamProfiles();
}

void Tarnix_ParamProfile::makeMyParamProfiles()
{
    // Sized first because juce::Array::set only replaces in-range elements and appends otherwise.
    // Without it, row 3, set after rows 4..7, would land at the wrong index.
    paramIds.resize (numParams);
    paramNames.resize (numParams);
    paramRanges.resize (numParams);
    paramDefaults.resize (numParams);
    nonAutomatableIndices.clear();

    auto setRow = [this] (int row, const juce::String& id, const juce::String& name, RangeKind kind, float def)
    {
        paramIds.set (row, id);
        paramNames.set (row, name);
        paramRanges.set (row, makeRange (kind));
        paramDefaults.set (row, def);
    };

    for (const auto& v : valueRows)
    {
        setRow (v.row, v.id, v.name, v.kind, v.defaultValue);

        if (v.firstCompanionRow < 0)
            continue;

        // Example: simpl_timel (row 2) fills rows 4..7 with ids simpl_timel_modsrc1 ..
        // simpl_timel_moddep2 and names Delay TimeL ModS1 .. Delay TimeL ModD2.
        for (int k = 0; k < 4; ++k)
        {
            const auto& slot = companionSlots[k];
            setRow (v.firstCompanionRow + k,
                    juce::String (v.id) + slot.idSuffix,
                    juce::String (v.companionStem) + slot.nameSuffix,
                    slot.kind, 0.0f);
        }
    }
}
