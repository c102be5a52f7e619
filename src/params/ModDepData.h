#pragma once

#include "params/Scurve.h"

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The two modulation slots of knobs 1 to 5 of one effect unit. Built with its
// keys; nothing stores into it in this build.
class ModDepData
{
public:
    static constexpr int numSlots = 10;
    static constexpr int numKeys = 20;

    ModDepData() = default;

    // Rebuilds the 20 keys for effect unit `unit` (0 or 1) and zeroes every slot.
    void createParamMap (int unit);

    int indexOfKey (const juce::String& key) const { return paramKeys.indexOf (key); }

    std::array<std::atomic<float>, numSlots> depths {};
    std::array<std::atomic<int>, numSlots> sources {};
    std::array<std::atomic<bool>, numSlots> slotFlags {};
    juce::StringArray paramKeys;
    juce::SharedResourcePointer<Scurve> scurve;

private:
    JUCE_DECLARE_NON_COPYABLE (ModDepData)
};
