#pragma once

#include "engine/Tarnix_DelayProcBase.h"

// Synced delay time in seconds for a time value 0..1 at `bpm`: one of 28 note
// values from "4/1" down to "1/128". The note index is held inside the table.
template <typename FloatType>
FloatType getSynceDelayTime (FloatType value, FloatType bpm);

// The stereo delay of the Simple mode: two lines with linked or unlinked
// times, three ranges, note-value sync, ping-pong, saturated feedback with
// polarity invert, cross-feedback and high-/low-pass filters inside the loop.
// Replaces the block by its wet signal.
class Tarnix_SimpleDelayEngine : public Tarnix_DelayProcBase
{
public:
    explicit Tarnix_SimpleDelayEngine (Tarnix_DelayData& data);
    ~Tarnix_SimpleDelayEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void setCurParamState (std::array<float, 5> a, std::array<float, 4> b) override;

    // Times and loop gain of the last block, for the editor's readout and for tests.
    float getLastLeftTime() const noexcept { return lastTimeL; }
    float getLastRightTime() const noexcept { return lastTimeR; }
    float getOffsetRatio() const noexcept { return offsetRatio; }
    float getBlockLoopGain() const noexcept { return blockLoopGain; }

private:
    struct Range
    {
        float min, max;
    };

    float timeFromValue (float value, bool sync, const Range& range) const noexcept;
    float keptInLine (float seconds) const noexcept;
    float offsetModulation (int numSamples) const noexcept;
    float nextLoopGain() noexcept;
    void setCutoffFromValue (LoopFilter& filter, float value, const float* range) noexcept;

    // One delay line with its read cache and loop-filter states, held in locals
    // for the length of a block so that the per-sample loop stays in registers.
    struct LineKernel;
    LineKernel loadLine (int channel) const noexcept;
    void storeLine (int channel, const LineKernel& line) noexcept;

    template <int numLines, typename SampleStage>
    void runLines (const SampleStage& stage, int n, int steadyFrom) noexcept;

    float sampleRateF = 10000.0f;
    bool unlinked = false;
    float offsetRatio = 1.0f;
    bool pingPongState = false;

    struct ReadCache
    {
        int whole = 0;     // whole samples, already held inside the line
        float fraction = 0.0f;
        float seconds = 0.0f;
    };
    ReadCache readCache[2];

    float lastTimeL = 0.0f, lastTimeR = 0.0f;
    float blockLoopGain = 1.0f;

    juce::SmoothedValue<float> gainSmoother { 1.0f };
    juce::SmoothedValue<float> feedbackSmoother { 0.5f };
    juce::SmoothedValue<float> crossFeedbackSmoother { 0.0f };
    juce::SmoothedValue<float> polaritySmoother { 2.0f };
    juce::SmoothedValue<float> highPassSmoother { 0.0f };
    juce::SmoothedValue<float> lowPassSmoother { 1.0f };

    Range timeRanges[3] { { 0.03f, 0.3f }, { 0.1f, 1.0f }, { 0.8f, 3.2f } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_SimpleDelayEngine)
};
