#include "params/MasterOutData.h"

#include <cmath>

namespace
{
const char* const valueKeys[] = { "master_in", "master_mix", "master_out" };
constexpr int firstCompanion = 3;
} // namespace

void MasterOutData::createParamMap()
{
    paramKeys.clear();
    for (auto* key : valueKeys)
        paramKeys.add (key);
    for (auto* key : valueKeys)
        qo::modslots::appendCompanionKeys (paramKeys, key);

    qo::modslots::clearAll (modFields());
}

bool MasterOutData::setValueAt (int index, float value) noexcept
{
    if (index < 0 || index >= numKeys)
        return false;
    if (! std::isfinite (value))
        return true;

    switch (index)
    {
        case 0: inGain.store (value); break;
        case 1: mix.store (value); break;
        case 2: outGain.store (value); break;
        default: qo::modslots::storeCompanion (modFields(), index - firstCompanion, value, *scurve, true); break;
    }
    return true;
}

bool MasterOutData::setParam (const juce::String& key, float value)
{
    const int index = indexOfKey (key);
    return index >= 0 && setValueAt (index, value);
}
