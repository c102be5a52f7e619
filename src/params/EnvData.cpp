/*
 * Builds the ten envelope keys of one modulation unit and routes each value, found by key in
 * isContain or given by index, into its atomic field, raising changed for the envelope engine.
 */
#include "params/EnvData.h"

#include "params/RecordStore.h"

namespace
{
// The order must match the Index enum, because setValueAt takes position i as the field of index
// i.
const char* const envSuffixes[EnvData::numKeys] = {
    "_env_hp", "_env_lp",  "_env_atk",   "_env_rel", "_env_gain",
    "_env_smth", "_env_amp", "_env_delay", "_env_inv", "_env_sc",
};
} // namespace

void EnvData::createParamMap (int unit)
{
    paramKeys.clear();
    for (auto* suffix : envSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unit, suffix));

    updateValue = 0.0;
}

bool EnvData::isContain (const juce::String& key, float value)
{
    const int index = paramKeys.indexOf (key);
    if (index < 0)
        return false;
    setValueAt (index, value);
    return true;
}

void EnvData::setValueAt (int index, float value) noexcept
{
    // Until createParamMap has filled paramKeys, its size is 0 and every store is refused.
    if (index < 0 || index >= paramKeys.size() || ! qo::record::isUsable (value))
        return;

    switch (index)
    {
        case hpIndex:        hp = value; break;
        case lpIndex:        lp = value; break;
        case attackIndex:    attack = value; break;
        case releaseIndex:   release = value; break;
        case gainIndex:      gain = value; break;
        case smoothIndex:    smooth = value; break;
        case amountIndex:    amount = value; break;
        case delayIndex:     delay = value; break;
        // A switch counts as on for any value above zero, so 0.5 is on.
        case invertIndex:    invert = value > 0.0f; break;
        case sidechainIndex: sidechain = value > 0.0f; break;
        default: break;
    }
    changed = true;
}
