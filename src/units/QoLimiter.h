#pragma once

#include "units/QoProcBase.h"

#include <juce_dsp/juce_dsp.h>

// One-pole envelope time base for the limiter: a time constant and a sample rate
// give the coefficient.
class EnvDetectorForLimiter
{
public:
    virtual ~EnvDetectorForLimiter() = default;

    void setTc (float seconds) { timeConstant = seconds; setCoef(); }
    float getTc() const { return timeConstant; }
    void setSampleRate (float hz) { sampleRate = hz; setCoef(); }
    float getSampleRate() const { return sampleRate; }
    float getCoef() const { return coef; }

    virtual void setCoef() = 0;

protected:
    float sampleRate = 44100.0f;
    float timeConstant = 0.001f;
    float coef = 0.97757941f;
};

// Look-ahead peak limiter: the output is the input delayed by the hold length,
// scaled by a gain from the held, smoothed peak of the undelayed input.
class QoLimiter : public QoProcBase
{
public:
    class FastEnvelope : public EnvDetectorForLimiter
    {
    public:
        // 0.01^(1 / (tc * rate)); 0.009 when that is not finite.
        void setCoef() override;
    };

    QoLimiter();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // The settings the owner applies after every prepare: 1 ms hold at the attack
    // envelope's rate, 1 ms attack, 10 ms release, threshold -0.1 dB.
    void applyOutputSettings();

    // Hold length (look-ahead delay) in samples, kept within the 1024-sample ring.
    void setHoldLength (int samples) noexcept;
    int getHoldLength() const noexcept { return holdLength; }

    void setThreshold (float db, float linear) noexcept;
    float getThresholdDb() const noexcept { return thresholdDb; }
    float getThresholdGain() const noexcept { return thresholdGain; }

    FastEnvelope attackEnvelope, releaseEnvelope;

    // The per-sample core of process.
    void processLoop (juce::dsp::AudioBlock<float> output, const float* in0, const float* in1, const float* peak,
                      float* gain, int numSamples, int numChannels) noexcept;

    static constexpr juce::uint32 ringMask = 1023;

private:
    void processChunk (juce::dsp::AudioBlock<float> block, bool bypassed) noexcept;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
    float thresholdDb = 0.0f;
    float thresholdGain = 1.0f;
    int holdLength = 1;
    int holdCounter = 0;
    float heldPeak = 1.0f;
    float envelope = 1.0f;
    juce::uint32 writeIndex = 0;

    juce::HeapBlock<char> peakStorage, gainStorage, ringStorage;
    juce::dsp::AudioBlock<float> peakBlock, gainBlock, ring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoLimiter)
};
