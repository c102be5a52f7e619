#pragma once

#include "units/Scurve.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <vector>

// Values of the delay section, waiting between the parameter dispatch and the
// audio thread. Every value field is atomic: writers are the message thread
// and the host's automation thread, the reader is the audio thread.
class Tarnix_DelayData
{
public:
    static constexpr int numKeys = 132;
    static constexpr int numTargets = 24;
    static constexpr int numSlots = 2 * numTargets;
    static constexpr int numSimplSlots = 14;

    Tarnix_DelayData();
    ~Tarnix_DelayData() = default;

    // Builds paramKeys (132 keys) and clears the modulation state.
    void createParamMap();

    // Stores one value; the caller has checked that key is one of paramKeys.
    // A non-finite value is dropped: the field keeps what it holds.
    void setParamVal (const juce::String& key, float value);

    // The same store by the key's index in paramKeys; unknown indices change nothing.
    void setValueAt (int index, float value) noexcept;

    // Recomputes modActive[target] from its two slots; ignores targets outside 0..23.
    void updateModActiveStates (int target);

    std::atomic<int> delayMode { 0 };
    std::atomic<float> timeL { 0.5f };
    std::atomic<float> timeR { 0.5f };
    std::atomic<float> offset { 0.5f };
    std::atomic<float> feedback { 0.5f };
    std::atomic<float> dualFeedback { 0.5f };
    std::atomic<float> feedbackInvert { 0.0f }; // 1.0 or 0.0
    std::atomic<float> crossFeedback { 0.0f };
    std::atomic<float> highPass { 0.0f };
    std::atomic<float> lowPass { 1.0f };
    std::atomic<int> timeRange { 0 };
    std::atomic<float> grooveBeat { 0.5f };
    std::atomic<float> grooveShuffle { 0.5f };
    std::atomic<float> grooveAccent { 0.0f };
    std::atomic<float> dualBalance { 0.5f };
    std::atomic<float> grainLength { 0.5f };
    std::atomic<float> grainTune { 0.0f };
    std::atomic<float> grainFine { 0.0f };
    std::atomic<float> grainPitchRnd { 0.0f };
    std::atomic<float> grainPanRnd { 0.0f };
    std::atomic<int> pmTimeMul { 0 };
    std::atomic<int> pmTimeA { 29 };
    std::atomic<int> pmTimeB { 29 };
    std::atomic<float> pmAdjust { 1.0f };
    std::atomic<float> pmVolA { 1.0f };
    std::atomic<float> pmVolB { 1.0f };
    std::atomic<float> pmPanA { 0.5f };
    std::atomic<float> pmPanB { 0.5f };
    std::atomic<bool> pmHold { false };
    std::atomic<bool> pmReverse { false };
    std::atomic<int> pmMode { 0 };
    std::atomic<bool> timeLSync { false };
    std::atomic<bool> timeRSync { false };
    std::atomic<bool> pingPong { false };
    std::atomic<bool> unlink { false };
    // The Dual mode's range has its own field so that it can never move the Simple delay's range.
    std::atomic<int> dualTimeRange { 0 };

    // Slot 1 of target t is entry 2t, slot 2 is entry 2t + 1.
    std::array<std::atomic<float>, numSlots> modDepth;
    std::array<std::atomic<int>, numSlots> modSource;
    std::array<std::atomic<bool>, numTargets> modActive;

    // Set by the GUI or the processor; the running delay engine clears its lines and resets it.
    std::atomic<bool> clearRequest { false };

    juce::SharedResourcePointer<Scurve> scurve;
    juce::StringArray paramKeys;
    std::array<juce::String, 28> simplModKeys;
    static constexpr int slotTarget[numSimplSlots] = { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6 };

    // Scurve table that bends the depths of each target.
    static constexpr int depthCurveOfTarget[numTargets] = { 2, 2, 1, 0, 0, 0, 0, 2, 1, 0, 0, 0,
                                                            0, 0, 2, 0, 1, 2, 2, 0, 0, 0, 0, 0 };

private:
    enum class Rule
    {
        floatValue,  // stored unchanged
        intValue,    // truncated toward zero
        boolSwitch,  // true above 0.5
        floatSwitch, // 1.0 above 0.5, else 0.0
        intSwitch,   // 1 above 0.5, else 0
        modSource,
        modDepth
    };

    struct KeyRule
    {
        Rule rule;
        std::atomic<float>* floatField = nullptr;
        std::atomic<int>* intField = nullptr;
        std::atomic<bool>* boolField = nullptr;
        int slot = -1;
        int target = -1;
    };

    void addKey (const juce::String& key, KeyRule rule);
    void addValueWithModKeys (const juce::String& key, std::atomic<float>& field, int target);
    void addValueWithModKeys (const juce::String& key, std::atomic<int>& field, int target);
    void addModKeys (const juce::String& key, int target);
    void clearModulationState();

    std::vector<KeyRule> keyRules; // parallel to paramKeys

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_DelayData)
};
