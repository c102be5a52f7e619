#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace qo::qodsp
{
// Phase accumulator: writes a rising 0..1 ramp at a rate in Hz, with a phase
// offset, a linear 10 ms glide of the rate, host-tempo sync and an optional
// offset for a second channel. Allocates only in prepare.
template <typename T>
class QoPhasor
{
public:
    QoPhasor()
    {
        rate.setCurrentAndTargetValue (T (0.1));
    }

    void prepare (double newSampleRate, int maximumBlockSize)
    {
        sampleRate = juce::jmax (T (newSampleRate), T (1000));
        inverseSampleRate = T (1) / sampleRate;
        rate.reset ((int) std::floor (sampleRate * T (0.01)));
        // Sized to the whole prepared block so a gliding block never outruns it.
        workBuffer.resize (juce::jmax (maximumBlockSize, 16));
        samplesPerBeat = sampleRate * T (60) / tempo;
        phase = T (0);
    }

    void setRateNow (T hz) noexcept { rate.setCurrentAndTargetValue (hz); }

    // Glides to the new rate over the glide length; a new target mid-glide restarts it.
    void setRateTarget (T hz) noexcept { rate.setTargetValue (hz); }

    void setTempo (T bpm) noexcept
    {
        tempo = bpm > T (10) ? bpm : T (10); // NaN counts as the floor too
        samplesPerBeat = sampleRate * T (60) / tempo;
    }

    void syncToHost (float ppqPosition) noexcept
    {
        if (! syncFlag)
            return;

        const T cycles = rate.getTargetValue() * inverseSampleRate * samplesPerBeat * T (ppqPosition);
        if (std::isfinite (cycles))
            phase = cycles - std::floor (cycles);
    }

    // Writes numSamples phases into channel 0 (and 1, for a two-channel block).
    void process (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
    {
        const int n = juce::jmin (numSamples, (int) block.getNumSamples());
        if (n < 1 || block.getNumChannels() < 1)
            return;

        if (! rate.isSmoothing())
        {
            processSteady (block, n);
            return;
        }

        // A glide writes through the work buffer; longer blocks than it holds go in pieces.
        const int chunk = workBuffer.size();
        for (int start = 0; start < n; start += chunk)
            processGliding (block, start, juce::jmin (chunk, n - start));
    }

    T getRate() const noexcept { return rate.getCurrentValue(); }
    T getTargetRate() const noexcept { return rate.getTargetValue(); }
    bool isGliding() const noexcept { return rate.isSmoothing(); }
    T getSampleRate() const noexcept { return sampleRate; }
    T getTempo() const noexcept { return tempo; }
    T getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    int getWorkBufferSize() const noexcept { return workBuffer.size(); }

    bool syncFlag = false;
    T phase = T (0);
    T phaseOffset = T (0);
    T secondChannelOffset = T (0);

private:
    static T wrap (T x) noexcept
    {
        x = std::fmod (x, T (1));
        return x < T (0) ? x + T (1) : x;
    }

    T outputFor (T p) const noexcept { return phaseOffset != T (0) ? wrap (phaseOffset + p) : p; }

    void processSteady (juce::dsp::AudioBlock<T>& block, int n) noexcept
    {
        const T increment = rate.getCurrentValue() * inverseSampleRate;
        const T startPhase = phase;
        T* out0 = block.getChannelPointer (0);

        T p = phase;
        for (int i = 0; i < n; ++i)
        {
            out0[i] = outputFor (p);
            p = wrap (p + increment);
        }
        phase = wrap (startPhase + increment * T (n));

        if (block.getNumChannels() > 1)
        {
            T* out1 = block.getChannelPointer (1);
            for (int i = 0; i < n; ++i)
                out1[i] = secondChannelOffset != T (0) ? wrap (out0[i] + secondChannelOffset) : out0[i];
        }
    }

    void processGliding (juce::dsp::AudioBlock<T>& block, int start, int n) noexcept
    {
        T* buffer = workBuffer.getRawDataPointer();
        for (int i = 0; i < n; ++i)
        {
            buffer[i] = outputFor (phase);
            const T current = rate.getNextValue();
            phase = wrap (phase + current * inverseSampleRate);
        }

        const auto numChannels = block.getNumChannels();
        if (numChannels == 2 && secondChannelOffset > T (0))
        {
            T* out0 = block.getChannelPointer (0) + start;
            T* out1 = block.getChannelPointer (1) + start;
            for (int i = 0; i < n; ++i)
            {
                out0[i] = buffer[i];
                out1[i] = wrap (buffer[i] + secondChannelOffset);
            }
            return;
        }

        for (size_t ch = 0; ch < numChannels; ++ch)
            std::copy (buffer, buffer + n, block.getChannelPointer (ch) + start);
    }

    juce::Array<T> workBuffer;
    juce::SmoothedValue<T, juce::ValueSmoothingTypes::Linear> rate;
    T sampleRate = T (48000);
    T inverseSampleRate = T (1) / T (48000);
    T samplesPerBeat = T (24000);
    T tempo = T (120);
};
} // namespace qo::qodsp
