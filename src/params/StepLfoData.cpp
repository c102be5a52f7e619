/*
 * Maps the 85 parameter keys of one step-LFO unit onto atomic fields. createParamMap must run
 * first. It builds paramKeys, and setValueAt turns a key's position in that list back into a
 * field, so the order of both suffix tables decides which field each key reaches.
 */
#include "params/StepLfoData.h"

#include "params/RecordStore.h"

namespace
{
// The order must match SingleIndex: entry i is the key of index i.
const char* const singleSuffixes[StepLfoData::numSingleKeys] = {
    "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg",
};
// The order must match StepGroup, and each suffix gets sixteen keys numbered 1..16.
const char* const stepSuffixes[5] = { "_slfo_w", "_slfo_vl", "_slfo_m1_r", "_slfo_m2_r", "_slfo_on" };
} // namespace

StepLfoData::StepLfoData()
{
    for (int k = 0; k < numSteps; ++k)
    {
        stepShape[(size_t) k] = 0;
        stepValue[(size_t) k] = 0.0f;
        stepRate1[(size_t) k] = 0;
        // 1.0 is what secondRateFromValue gives for 0.5.
        stepRate2[(size_t) k] = 1.0f;
        stepOn[(size_t) k] = 1.0f;
        stepRateFactors[(size_t) k] = 0.0f;
    }
}

void StepLfoData::createParamMap (int unitIndex)
{
    unit = unitIndex;

    // The list is cleared first so that a second call rebuilds it rather than appending to it.
    paramKeys.clear();
    for (auto* suffix : singleSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unitIndex, suffix));

    for (auto* suffix : stepSuffixes)
        for (int k = 1; k <= numSteps; ++k)
            paramKeys.add (qo::record::makeKey ("mod", unitIndex, suffix) + juce::String (k));

    updateValue = 0;
}

float StepLfoData::secondRateFromValue (float v) noexcept
{
    // Two linear halves that meet at 1: v = 0.25 gives 0.55, v = 0.75 gives 10.5, and v = 1 gives
    // 20.
    if (v < 0.5f)
        return 0.1f + 1.8f * v;
    if (v > 0.5f)
        return 1.0f + 19.0f * (2.0f * v - 1.0f);
    return 1.0f;
}

bool StepLfoData::isContain (const juce::String& key, float value)
{
    const int index = paramKeys.indexOf (key);
    if (index < 0)
        return false;
    setValueAt (index, value);
    return true;
}

void StepLfoData::setValueAt (int index, float value) noexcept
{
    if (index < 0 || index >= paramKeys.size() || ! qo::record::isUsable (value))
        return;

    if (index < numSingleKeys)
    {
        switch (index)
        {
            case speedIndex:        speed = qo::record::toInt (value); speedChanged = true; break;
            case startIndex:        startStep = qo::record::toInt (value); break;
            case sizeIndex:         size = qo::record::toInt (value); break;
            case stepRateModeIndex: stepRateMode = qo::record::toInt (value); break;
            case swingIndex:        swing = value; break;
            default: break;
        }
        return;
    }

    // Example: index 40 gives (40 - 5) / 16 = group 2 (rate1Group) and 35 % 16 = step 3, which is
    // the key numbered 4.
    const int group = (index - numSingleKeys) / numSteps;
    const auto step = (size_t) ((index - numSingleKeys) % numSteps);

    switch (group)
    {
        case shapeGroup: stepShape[step] = qo::record::toInt (value); break;
        case valueGroup: stepValue[step] = value; break;
        // Only mode-1 rates raise the flag, because the engine derives stepRateFactors from them;
        // mode-2 rates are stored already converted.
        case rate1Group: stepRate1[step] = qo::record::toInt (value); stepRatesChanged = true; break;
        case rate2Group: stepRate2[step] = secondRateFromValue (value); break;
        case onGroup:    stepOn[step] = value; break;
        default: break;
    }
}
