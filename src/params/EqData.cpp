#include "params/EqData.h"

#include <cmath>

namespace
{
const char* const valueKeys[] = { "eq_onoff", "eq_low_freq", "eq_low_gain", "eq_mid_freq",
                                  "eq_mid_gain", "eq_high_freq", "eq_high_gain" };
// Modulatable values in their modulation order.
const char* const modulatedKeys[] = { "eq_low_gain", "eq_mid_gain", "eq_high_gain",
                                      "eq_low_freq", "eq_mid_freq", "eq_high_freq" };
constexpr int firstCompanion = 7;
} // namespace

EqData::EqData()
{
    juce::StringArray companions;
    for (auto* key : modulatedKeys)
        qo::modslots::appendCompanionKeys (companions, key);

    for (int i = 0; i < (int) modKeyTexts.size(); ++i)
        modKeyTexts[(size_t) i] = companions[i];
}

void EqData::createParamMap()
{
    paramKeys.clear();
    for (auto* key : valueKeys)
        paramKeys.add (key);
    for (const auto& key : modKeyTexts)
        paramKeys.add (key);

    qo::modslots::clearAll (modFields());
}

bool EqData::setValueAt (int index, float value) noexcept
{
    if (index < 0 || index >= numKeys)
        return false;
    if (! std::isfinite (value))
        return true;

    switch (index)
    {
        case 0: isOn.store (value > 0.0f); break;
        case 1: lowFreq.store (value); break;
        case 2: lowGain.store (value); break;
        case 3: midFreq.store (value); break;
        case 4: midGain.store (value); break;
        case 5: highFreq.store (value); break;
        case 6: highGain.store (value); break;
        default: qo::modslots::storeCompanion (modFields(), index - firstCompanion, value, *scurve, true); break;
    }
    return true;
}

bool EqData::setParam (const juce::String& key, float value)
{
    const int index = indexOfKey (key);
    return index >= 0 && setValueAt (index, value);
}
