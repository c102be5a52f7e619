#pragma once

#include "engine/Tarnix_DelayProcBase.h"
#include "units/QoProcBase.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// The delay section of the effect chain: owns the delay engine and forwards
// prepare, process and reset to it. It always runs the Simple delay engine.
class Tarnix_DelayModeEngineMain : public QoProcBase, public juce::MultiTimer
{
public:
    explicit Tarnix_DelayModeEngineMain (Tarnix_DelayData& data);
    ~Tarnix_DelayModeEngineMain() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void timerCallback (int timerID) override;

    // The audio path's tempo hand-over: the holder's tempo and its engine's.
    void setBpm (float newBpm) noexcept;

    Tarnix_DelayProcBase& getDelayEngine() noexcept { return *engines[0]; }

    float bpm = 100.0f;

    // Set by the main engine's preparation before it prepares the chain; handed to the engine in prepare.
    void setModSignalBlock (const juce::dsp::AudioBlock<float>& block) { modSignalBlock = block; }
    juce::dsp::AudioBlock<float> modSignalBlock;

private:
    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    Tarnix_DelayData& data;
    std::atomic<bool> ready { false };
    juce::SmoothedValue<float> smoother { 1.0f };
    std::unique_ptr<Tarnix_DelayProcBase> engines[2];
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_DelayModeEngineMain)
};
