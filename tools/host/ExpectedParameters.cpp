/*
 * Builds, once, the table of parameters the host expects to find, in host order, each with id,
 * display name, range, default and whether it takes whole numbers only. hostOrder holds value rows
 * and companion markers. buildTable expands each marker into four modulation rows.
 * expectedParameters caches the result, and findExpectedParameter looks an id up in it.
 * applyAssignment uses that lookup to range-check values before setting them.
 */
#include "ExpectedParameters.h"

namespace
{
// A shared value range. Rows point at one of the four constants below rather than repeating the
// bounds.
struct Range
{
    float minimum, maximum;
    bool wholeNumbers;
};

// mode spans 0 to 5 and triple 0 to 2, both whole numbers. toggle is 0 or 1. unit is any value
// from 0 to 1.
constexpr Range mode { 0.0f, 5.0f, true }, unit { 0.0f, 1.0f, false }, toggle { 0.0f, 1.0f, true },
                triple { 0.0f, 2.0f, true };

// One line of the host order: a value row, or (range == nullptr) the four modulation
// companions of the value `id`, named after `name`.
struct Entry
{
    const char* id;
    const char* name;
    // A null range marks a companions entry. The row then holds no value range and has no default
    // of its own.
    const Range* range;
    float defaultValue;
};

// The default value of 0 is never read, because buildTable gives every companion row its own
// default.
constexpr Entry companions (const char* valueId, const char* stem) { return { valueId, stem, nullptr, 0.0f }; }

// The table keeps this order. A companions entry names its rows after its stem, which can differ
// from the value row's name: "simpl_timel" with stem "Delay TimeL" yields "Delay TimeL ModS1"
// beside the value row "Delay Time1".
const Entry hostOrder[] = {
    { "delaymode", "Delay Mode", &mode, 0.0f },
    { "delaymix", "Dummy01", &unit, 0.5f },
    { "simpl_timel", "Delay Time1", &unit, 0.52f },
    { "simpl_timel_sync", "Delay Time1 Sync", &toggle, 1.0f },
    companions ("simpl_timel", "Delay TimeL"),
    { "simpl_timer", "Delay Time2", &unit, 0.5f },
    { "simpl_timer_sync", "Delay Time2 Sync", &toggle, 0.0f },
    companions ("simpl_timer", "Delay TimeR"),
    { "simpl_offst", "Delay Offset", &unit, 0.5f },
    companions ("simpl_offst", "Delay Offset"),
    { "simpl_timerng", "Delay Time Range", &triple, 1.0f },
    { "simpl_pingpong", "Delay PingPong", &toggle, 0.0f },
    { "simpl_unlink", "Delay Unlink", &toggle, 0.0f },
    { "simpl_fb", "Delay FB", &unit, 0.5f },
    { "simpl_fbinv", "Delay FB Inv", &toggle, 0.0f },
    companions ("simpl_fb", "Delay FB"),
    { "simpl_xfb", "Delay XFB", &unit, 0.0f },
    companions ("simpl_xfb", "Delay XFB"),
    { "simpl_hp", "Delay HP", &unit, 0.0f },
    companions ("simpl_hp", "Delay HP"),
    { "simpl_lp", "Delay LP", &unit, 1.0f },
    companions ("simpl_lp", "Delay LP"),
    { "amp_vol", "Amp Vol", &unit, 0.5f },
    companions ("amp_vol", "Amp Vol"),
    { "amp_pan", "Amp Pan", &unit, 0.5f },
    companions ("amp_pan", "Amp Pan"),
    { "eq_onoff", "EQ On/Off", &toggle, 0.0f },
    { "eq_low_freq", "EQ Low Freq", &unit, 0.5f },
    { "eq_low_gain", "EQ Low Gain", &unit, 0.5f },
    { "eq_mid_freq", "EQ Mid Freq", &unit, 0.5f },
    { "eq_mid_gain", "EQ Mid Gain", &unit, 0.5f },
    { "eq_high_freq", "EQ High Freq", &unit, 0.5f },
    { "eq_high_gain", "EQ High Gain", &unit, 0.5f },
    companions ("eq_low_freq", "EQ Low Freq"),
    companions ("eq_low_gain", "EQ Low Gain"),
    companions ("eq_mid_freq", "EQ Mid Freq"),
    companions ("eq_mid_gain", "EQ Mid Gain"),
    companions ("eq_high_freq", "EQ High Freq"),
    companions ("eq_high_gain", "EQ High Gain"),
    { "ducker_onoff", "Ducker On/Off", &toggle, 0.0f },
    { "ducker_sc", "Ducker Side-Chain", &toggle, 0.0f },
    { "ducker_sens", "Ducker Sens", &unit, 0.5f },
    companions ("ducker_sens", "Ducker Sens"),
    { "ducker_atk", "Ducker Atk", &unit, 0.5f },
    companions ("ducker_atk", "Ducker Atk"),
    { "ducker_rel", "Ducker Rel", &unit, 0.5f },
    companions ("ducker_rel", "Ducker Rel"),
    { "master_in", "Master Input", &unit, 0.5f },
    companions ("master_in", "Master In"),
    { "master_mix", "Master Mix", &unit, 0.5f },
    companions ("master_mix", "Master Mix"),
    { "master_out", "Master Output", &unit, 0.5f },
    companions ("master_out", "Master Out"),
    { "master_lim", "Master Limit", &toggle, 0.0f },
    { "master_byp", "Master Bypass", &toggle, 0.0f },
    { "rnd_range_all", "Rnd Range All", &unit, 1.0f },
    { "rnd_range_dl", "Rnd Range Delay", &unit, 1.0f },
    { "rnd_range_amp", "Rnd Range Amp", &unit, 1.0f },
    { "rnd_range_eq", "Rnd Range EQ", &unit, 1.0f },
};

std::vector<ExpectedParameter> buildTable()
{
    std::vector<ExpectedParameter> rows;
    for (const auto& entry : hostOrder)
    {
        if (entry.range != nullptr)
        {
            rows.push_back ({ entry.id, entry.name, entry.range->minimum, entry.range->maximum, entry.defaultValue,
                              entry.range->wholeNumbers });
            continue;
        }
        const juce::String id (entry.id), stem (entry.name);
        // Each marker gives four rows in this order: source 1, source 2, depth 1, depth 2. For
        // "simpl_fb" these are simpl_fb_modsrc1 and simpl_fb_modsrc2 (whole numbers 0 to 8,
        // default 0), then simpl_fb_moddep1 and simpl_fb_moddep2 (-1 to 1, default 0).
        for (int slot = 1; slot <= 2; ++slot)
            rows.push_back ({ id + "_modsrc" + juce::String (slot), stem + " ModS" + juce::String (slot), 0.0f, 8.0f, 0.0f, true });
        for (int slot = 1; slot <= 2; ++slot)
            rows.push_back ({ id + "_moddep" + juce::String (slot), stem + " ModD" + juce::String (slot), -1.0f, 1.0f, 0.0f, false });
    }
    return rows;
}
} // namespace

const std::vector<ExpectedParameter>& expectedParameters()
{
    // The function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe. It is never changed afterwards, so pointers returned by findExpectedParameter
    // stay valid for the rest of the run.
    static const auto table = buildTable();
    return table;
}

const ExpectedParameter* findExpectedParameter (const juce::String& id)
{
    // A linear scan that returns the first row with an equal id. An unknown id gives nullptr,
    // which sends applyAssignment to the plug-in's own text conversion.
    for (const auto& row : expectedParameters())
        if (row.id == id)
            return &row;
    return nullptr;
}
