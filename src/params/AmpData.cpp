#include "params/AmpData.h"

#include <cmath>

namespace
{
constexpr int firstCompanion = 2;
constexpr int panValue = 1;
} // namespace

void AmpData::createParamMap()
{
    paramKeys.clear();
    paramKeys.add ("amp_vol");
    paramKeys.add ("amp_pan");
    qo::modslots::appendCompanionKeys (paramKeys, "amp_vol");
    qo::modslots::appendCompanionKeys (paramKeys, "amp_pan");

    qo::modslots::clearAll (modFields());
}

bool AmpData::setValueAt (int index, float value) noexcept
{
    if (index < 0 || index >= numKeys)
        return false;
    if (! std::isfinite (value))
        return true;

    switch (index)
    {
        case 0: volume.store (value); break;
        case 1: pan.store (value); break;
        default:
        {
            const int row = index - firstCompanion;
            // Pan depths are stored as they arrive; every other depth is bent.
            const bool bend = row / qo::modslots::companionsPerValue != panValue;
            qo::modslots::storeCompanion (modFields(), row, value, *scurve, bend);
            break;
        }
    }
    return true;
}

bool AmpData::setParam (const juce::String& key, float value)
{
    const int index = indexOfKey (key);
    return index >= 0 && setValueAt (index, value);
}
