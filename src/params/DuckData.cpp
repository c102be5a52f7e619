#include "params/DuckData.h"

#include <cmath>

namespace
{
const char* const modulatedKeys[] = { "ducker_sens", "ducker_atk", "ducker_rel" };
constexpr int firstCompanion = 5;
} // namespace

void DuckData::createParamMap()
{
    paramKeys.clear();
    paramKeys.add ("ducker_onoff");
    paramKeys.add ("ducker_sc");
    for (auto* key : modulatedKeys)
        paramKeys.add (key);
    for (auto* key : modulatedKeys)
        qo::modslots::appendCompanionKeys (paramKeys, key);

    qo::modslots::clearAll (modFields());
}

bool DuckData::setValueAt (int index, float value) noexcept
{
    if (index < 0 || index >= numKeys)
        return false;
    if (! std::isfinite (value))
        return true;

    switch (index)
    {
        // The ducker switches count as on only above 0.5.
        case 0: isOn.store (value > 0.5f); break;
        case 1: sideChain.store (value > 0.5f); break;
        case 2: sensitivity.store (value); break;
        case 3: attack.store (value); break;
        case 4: release.store (value); break;
        default: qo::modslots::storeCompanion (modFields(), index - firstCompanion, value, *scurve, true); break;
    }
    return true;
}

bool DuckData::setParam (const juce::String& key, float value)
{
    const int index = indexOfKey (key);
    return index >= 0 && setValueAt (index, value);
}
