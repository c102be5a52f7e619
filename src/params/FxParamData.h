#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// Settings of one effect unit. Built with its keys and defaults; nothing stores
// into it in this build.
class FxParamData
{
public:
    static constexpr int numKnobs = 4;
    static constexpr int numButtons = 4;
    static constexpr int numKeys = 11;

    FxParamData() = default;

    // Rebuilds the keys for effect unit `unit` (0 or 1) and zeroes knobs and buttons.
    void createParamMap (int unit);

    int indexOfKey (const juce::String& key) const { return paramKeys.indexOf (key); }

    std::array<std::atomic<float>, numKnobs> knobs {};
    std::array<std::atomic<bool>, numButtons> buttons {};
    std::atomic<float> slider { 0.5f };
    std::atomic<bool> onOff { true };
    std::atomic<int> fxType { 0 };

    std::atomic<bool> fxFlag { false }; // raised after a preset load; nothing reads it
    juce::StringArray paramKeys;

private:
    JUCE_DECLARE_NON_COPYABLE (FxParamData)
};
