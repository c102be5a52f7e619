/*
 * Maps the seven sample-and-hold keys of one modulation unit onto SahData's atomic fields.
 * createParamMap builds the keys in Index order, so a key's position in paramKeys is also its
 * field index. isContain looks a key up and passes that position to setValueAt, which stores the
 * value and raises a change flag for rate and sync stores. Until createParamMap has run, no key
 * matches.
 */
#include "params/SahData.h"

#include "params/RecordStore.h"

namespace
{
const char* const sahSuffixes[SahData::numKeys] = {
    "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph",
    "_sah_dstrate", "_sah_dstsync", "_sah_smth",
};
} // namespace

void SahData::createParamMap (int unit)
{
    paramKeys.clear();
    for (auto* suffix : sahSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unit, suffix));
}

bool SahData::isContain (const juce::String& key, float value)
{
    const int index = paramKeys.indexOf (key);
    if (index < 0)
        return false;
    setValueAt (index, value);
    return true;
}

void SahData::setValueAt (int index, float value) noexcept
{
    if (index < 0 || index >= paramKeys.size() || ! qo::record::isUsable (value))
        return;

    switch (index)
    {
        case srcWaveIndex:  srcWave = qo::record::toInt (value); break;
        case srcRateIndex:  srcRate = value; srcRateChanged = true; break;
        // Sync is kept as a flag: only values above 0.5 turn it on, so 0.5 itself reads as off.
        case srcSyncIndex:  srcSync = value > 0.5f; srcRateChanged = true; break;
        case srcPhaseIndex: srcPhase = value; break;
        case dstRateIndex:  dstRate = value; dstRateChanged = true; break;
        case dstSyncIndex:  dstSync = value > 0.5f; dstRateChanged = true; break;
        case smoothIndex:   smooth = value; break;
        default: break;
    }
}
