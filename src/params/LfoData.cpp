/*
 * Builds the eleven LFO keys of one modulation unit and routes each store, by key or by index,
 * into its field, turning wave into an integer, switches into bools and offset into a signed
 * range.
 */
#include "params/LfoData.h"

#include "params/RecordStore.h"

namespace
{
// The order must match the Index enum, because setValueAt takes position i as field i.
const char* const lfoSuffixes[LfoData::numKeys] = {
    "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_ph",  "_lfo_inv", "_lfo_offst",
    "_lfo_jit",  "_lfo_squ",  "_lfo_sat",  "_lfo_wid", "_lfo_smth",
};
} // namespace

void LfoData::createParamMap (int unit)
{
    paramKeys.clear();
    for (auto* suffix : lfoSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unit, suffix));

    updateValue = 0.0;
}

bool LfoData::isContain (const juce::String& key, float value)
{
    const int index = paramKeys.indexOf (key);
    if (index < 0)
        return false;
    setValueAt (index, value);
    return true;
}

void LfoData::setValueAt (int index, float value) noexcept
{
    // Until createParamMap has filled paramKeys, it is empty and every index is refused.
    if (index < 0 || index >= paramKeys.size() || ! qo::record::isUsable (value))
        return;

    switch (index)
    {
        case waveIndex:     wave = qo::record::toInt (value); break;
        case rateIndex:     rate = value; rateChanged = true; break;
        case syncIndex:     sync = value > 0.0f; rateChanged = true; break;
        case phaseIndex:    phase = value; break;
        case invertIndex:   invert = value > 0.0f; break;
        // An offset of 0.75 stores (0.75 - 0.5) * 2 = 0.5; 0 gives -1 and 1 gives 1.
        case offsetIndex:   offset = (value - 0.5f) * 2.0f; break;
        case jitterIndex:   jitter = value; break;
        case squareIndex:   square = value > 0.0f; break;
        case saturateIndex: saturate = value > 0.0f; break;
        case widthIndex:    width = value; break;
        case smoothIndex:   smooth = value; break;
        default: break;
    }
}
