#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>

// Shared read-only catalogue of the 23 effect types: knob captions, extra
// captions, defaults, flags and the value-to-text formatter of each knob.
// Held through juce::SharedResourcePointer<FxUnitHandler2>. Formatters build
// strings, so they are for display only, never for the audio thread.
class FxUnitHandler2
{
public:
    static constexpr int numTypes = 23;
    static constexpr int numKnobs = 4;
    static constexpr int numExtras = 4;
    static constexpr int numDefaults = 5;

    using Formatter = std::function<juce::String (float)>;

    FxUnitHandler2();

    std::array<std::array<juce::String, numKnobs>, numTypes> knobLabels;
    std::array<std::array<juce::String, numExtras>, numTypes> extraLabels;
    std::array<std::array<float, numDefaults>, numTypes> defaultValues {};
    std::array<std::array<bool, numDefaults>, numTypes> flags {};
    std::array<std::array<Formatter, numKnobs>, numTypes> formatters;
    Formatter delayTimeFormatter;
    Formatter noteDivisionFormatter;

    // (20^x - 1) / 19 through the fourth-order Pade form of e^t, in single precision.
    static float expLaw (float x) noexcept;

    static juce::String fmtNone (float);
    static juce::String fmtNumber (float x);
    static juce::String fmtPercent (float x);
    static juce::String fmtBipolar100 (float x);
    static juce::String fmtBipolar30 (float x);
    static juce::String fmtSemitones (float x);
    static juce::String fmtFreqShift (float x);
    static juce::String fmtGainDb (float x);
    static juce::String fmtThresholdDb (float x);
    static juce::String fmtBits (float x);
    static juce::String fmtShortDelayMs (float x);
    static juce::String fmtChorusDelayMs (float x);
    static juce::String fmtPreDelayMs (float x);
    static juce::String fmtAttackMs100 (float x);
    static juce::String fmtAttackMs500 (float x);
    static juce::String fmtReleaseMs1000 (float x);
    static juce::String fmtReleaseMs1500 (float x);
    static juce::String fmtDelayTimeMs (float x);
    static juce::String fmtRateHz2 (float x);
    static juce::String fmtRateHz10a (float x);
    static juce::String fmtRateHz10b (float x);
    static juce::String fmtRateHz20 (float x);
    static juce::String fmtVowel (float x);
    static juce::String fmtVoice (float x);
    static juce::String fmtNoteDivision (float x);

private:
    JUCE_DECLARE_NON_COPYABLE (FxUnitHandler2)
};
