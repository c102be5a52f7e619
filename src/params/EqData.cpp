/*
 * Registers the EQ switch and six band values, then fills modKeyTexts with the four companion keys
 * of each modulatable value, kept in modulation order.
 */
#include "params/EqData.h"

namespace
{
// Modulatable values in their modulation order.
const char* const eqModulatedKeys[] = { "eq_low_gain", "eq_mid_gain", "eq_high_gain",
                                      "eq_low_freq", "eq_mid_freq", "eq_high_freq" };
} // namespace

EqData::EqData()
{
    // Unlike the ducker's switches, eq_onoff counts as on for any value above zero.
    defineKeys ({ { "eq_onoff", Rule::onAboveZero, nullptr, &isOn },
                  { "eq_low_freq", Rule::plain, &lowFreq },
                  { "eq_low_gain", Rule::plain, &lowGain },
                  { "eq_mid_freq", Rule::plain, &midFreq },
                  { "eq_mid_gain", Rule::plain, &midGain },
                  { "eq_high_freq", Rule::plain, &highFreq },
                  { "eq_high_gain", Rule::plain, &highGain } },
                { eqModulatedKeys[0], eqModulatedKeys[1], eqModulatedKeys[2], eqModulatedKeys[3], eqModulatedKeys[4],
                  eqModulatedKeys[5] });

    // For eq_low_gain this adds eq_low_gain_modsrc1, _modsrc2, _moddep1 and _moddep2 as companions
    // 0..3, giving 24 keys for the six values.
    juce::StringArray companions;
    for (auto* key : eqModulatedKeys)
        qo::modslots::appendCompanionKeys (companions, key);
    for (int i = 0; i < (int) modKeyTexts.size(); ++i)
        modKeyTexts[(size_t) i] = companions[i];
}
