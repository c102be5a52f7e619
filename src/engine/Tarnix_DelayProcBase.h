#pragma once

#include "params/Tarnix_DelayData.h"
#include "units/QoProcBase.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <memory>

// Base of the delay engines: the machinery every engine shares (two delay lines,
// loop filters, the per-sample delay-time buffer and its smoother). Its own
// operations do nothing except clearing the lines.
class Tarnix_DelayProcBase : public QoProcBase
{
public:
    // One-pole TPT filter; the low-pass output is y, the high-pass output x - y.
    struct LoopFilter
    {
        LoopFilter (float sampleRate, float cutoffHz);
        void setCutoff (float cutoffHz) noexcept;
        void clearStates() noexcept { s[0] = s[1] = 0.0f; }

        float processLowPass (float x, int channel) noexcept { return lowPass (x, s[channel], G); }

        // One step of the one-pole on a state held by the caller.
        static float lowPass (float x, float& state, float coefficient) noexcept
        {
            const float v = (x - state) * coefficient;
            const float y = state + v;
            state = y + v;
            return y;
        }

        float fs = 1000.0f, invFs = 0.001f;
        float s[2] {};
        float G = 0.0f;
        float cutoff = 10.0f;
    };

    // Two-stage adaptive smoother of the per-sample delay times: it glides faster
    // the further its stages are apart.
    struct DelayTimeSmoother
    {
        void prepare (double sampleRate) noexcept;
        void setStages (int channel, float value) noexcept { s1[channel] = s2[channel] = value; }

        float processSample (float x, int channel) noexcept
        {
            const float g = std::min (g0 + sensitivity * std::abs (s1[channel] - s2[channel]), 1.0f);
            s1[channel] = s1[channel] + g * (x - s1[channel]);
            s2[channel] = s2[channel] + g * (s1[channel] - s2[channel]);
            return s2[channel];
        }

        // Smooths n samples of the constant input x into dest; returns the index
        // from which every output equals the last one.
        int processConstant (float* dest, float x, int n, int channel) noexcept;

        double sampleRate = 44100.0;
        float wc = 1.0f / 44100.0f;
        float sensitivity = 1.4f;
        float g0 = 0.0f;
        float s1[2] {}, s2[2] {};
    };

    explicit Tarnix_DelayProcBase (Tarnix_DelayData& data);
    ~Tarnix_DelayProcBase() override;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    virtual void parameterChanged (int index, float value);
    virtual void setCurParamState (std::array<float, 5> a, std::array<float, 4> b);

    // Sets every sample of both delay lines to 0 at once (5.1 s of two lines: too long
    // for one block at high rates; the audio thread uses silenceLines).
    void clearDelayLineBuf() noexcept;

    // From the next read on, both lines read as silence. The samples written before are
    // zeroed only when a read is about to reach them, a block's reach at a time, and the
    // writes overwrite the rest within one line length, so no block pays for the lines.
    void silenceLines() noexcept;

    // A line sample as the next read would see it: 0 when it was written before the
    // last silenceLines.
    float sampleAsRead (int channel, int index) const noexcept;

    int getLineLength() const noexcept { return lineLength; }
    const juce::dsp::AudioBlock<float>& getDelayLines() const noexcept { return delayLines; }

    // Written by the audio path whenever the host tempo changes.
    float bpm = 120.0f;

    // The main engine's modulation signals (eight channels), handed over by the holder.
    juce::dsp::AudioBlock<float> modSignalBlock;

protected:
    // Allocates both lines of `length` floats (length - 1 of them used) and clears them.
    void allocateDelayLines (int length);
    void allocateWorkBuffer (int maxBlockSize);

    // Before line c runs n samples from write index `write` with read distances between
    // minWhole and maxWhole whole samples: zeroes the samples written before the last
    // silenceLines that those reads reach. Afterwards counts the n new samples.
    void zeroStaleReach (int c, int write, int minWhole, int maxWhole, int n) noexcept;
    void countWritten (int c, int n) noexcept { freshSamples[c] = std::min (lineLength, freshSamples[c] + n); }
    bool hasStaleSamples (int c) const noexcept { return freshSamples[c] < lineLength; }

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    bool firstBlock = true;
    bool rightOwnTime = false;

    std::unique_ptr<LoopFilter> lowPassFilter, highPassFilter;
    float lowPassRange[2] { 200.0f, 16000.0f };
    float highPassRange[2] { 20.0f, 1500.0f };

    int lineLength = 0; // N: usable samples per line
    juce::HeapBlock<char> lineMemory;
    juce::dsp::AudioBlock<float> delayLines;
    float* lineStart[2] { nullptr, nullptr };
    float* lineEnd[2] { nullptr, nullptr };
    float* writePos[2] { nullptr, nullptr };
    // Samples written into each line since its last silenceLines, up to lineLength;
    // anything older reads as silence.
    int freshSamples[2] {};

    juce::HeapBlock<char> workMemory;
    juce::dsp::AudioBlock<float> workBuffer;

    DelayTimeSmoother timeSmoother;

    Tarnix_DelayData& data;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_DelayProcBase)
};
