#include "units/Qo3BandEQ_Engine.h"

#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
constexpr float bandRampSeconds = 0.0004f;
constexpr float switchRampSeconds = 0.05f;
constexpr int fadeChunk = 256;

int rampSamples (float seconds, double sampleRate) { return (int) std::floor ((double) seconds * sampleRate); }

// A default IIR coefficient set is all zeros and would silence the band.
const std::array<float, 6> unityBiquad { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
} // namespace

Qo3BandEQ::Qo3BandEQ (EqData& data) : eqData (data)
{
    for (auto& f : filters)
        *f.state = unityBiquad;

    const int n = rampSamples (bandRampSeconds, spec.sampleRate);
    for (auto& r : gainRamps)
    {
        r.setCurrentAndTargetValue (1.0f);
        r.reset (n);
    }
    for (auto& r : freqRamps)
    {
        r.setCurrentAndTargetValue (0.5f);
        r.reset (n);
    }
    bandRampLength = n;
    onOffLevel.reset (0);

    for (auto& f : filters)
        f.prepare (spec);
}

void Qo3BandEQ::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    ranges[high].maxHz = juce::jmin (0.499f * (float) spec.sampleRate, 20000.0f);

    for (auto& f : filters)
        f.prepare (spec);

    bandRampLength = rampSamples (bandRampSeconds, spec.sampleRate);
    for (auto& r : gainRamps)
        r.reset (bandRampLength);
    for (auto& r : freqRamps)
        r.reset (bandRampLength);

    switchRampLength = rampSamples (switchRampSeconds, spec.sampleRate);
    onOffLevel.reset (switchRampLength);

    // Idle bands would otherwise keep coefficients made for another rate, or the flat
    // construction set while their ramps already stand at other values.
    for (int b = low; b <= high; ++b)
        computeBand (b, gainRamps[(size_t) b].getCurrentValue(), freqRamps[(size_t) b].getCurrentValue());

    reset();
}

void Qo3BandEQ::reset()
{
    for (auto& f : filters)
        f.reset();
}

float Qo3BandEQ::frequencyFor (int band, float x) const noexcept
{
    const auto r = ranges[(size_t) band];
    const float lnMin = std::log (r.minHz);
    const float f = std::exp ((std::log (r.maxHz) - lnMin) * x + lnMin);
    return juce::jmax (f, 20.0f);
}

float Qo3BandEQ::gainFor (float y) noexcept { return juce::Decibels::decibelsToGain (32.0f * y - 16.0f); }

void Qo3BandEQ::updateBands() noexcept
{
    const float gains[] = { eqData.lowGain.load(), eqData.midGain.load(), eqData.highGain.load() };
    const float freqs[] = { eqData.lowFreq.load(), eqData.midFreq.load(), eqData.highFreq.load() };

    for (int b = low; b <= high; ++b)
    {
        auto& g = gainRamps[(size_t) b];
        auto& f = freqRamps[(size_t) b];
        g.setTargetValue (gains[b]);
        f.setTargetValue (freqs[b]);

        if (! g.isSmoothing() && ! f.isSmoothing())
            continue;

        // One ramp step per block, not per sample.
        computeBand (b, g.getNextValue(), f.getNextValue());
    }
}

void Qo3BandEQ::computeBand (int band, float gainValue, float freqValue) noexcept
{
    const double rate = spec.sampleRate;
    const float gain = gainFor (gainValue);
    const float freq = frequencyFor (band, freqValue);

    std::array<float, 6> c;
    if (band == low)
        c = juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (rate, freq, lowQ, gain);
    else if (band == mid)
        c = juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (rate, freq, midQ, gain);
    else
        c = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (rate, freq, highQ, gain);

    // Assigned in place: the coefficient storage already holds six values, so nothing allocates.
    *filters[(size_t) band].state = c;
}

void Qo3BandEQ::switchBands (bool on) noexcept
{
    if (! on && resetPending)
    {
        reset();
        resetPending = false;
    }
    bypassed = ! on;
}

void Qo3BandEQ::filterSegment (juce::dsp::AudioBlock<float> segment, bool contextBypassed) noexcept
{
    juce::dsp::ProcessContextReplacing<float> ctx (segment);
    // A bypassed band outputs its input while its state keeps following it.
    ctx.isBypassed = bypassed || contextBypassed;
    for (auto& f : filters)
        f.process (ctx);
}

void Qo3BandEQ::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // One filter exists per prepared channel: never run more.
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) spec.numChannels);
    block = block.getSubsetChannelBlock (0, numChannels);
    const int n = (int) block.getNumSamples();

    updateBands();

    const bool wantOn = eqData.isOn.load();
    int pos = 0;

    while (pos < n)
    {
        // Fade out in the old state; once silent, switch, then fade back in.
        if (! onOffLevel.isSmoothing() && onOffLevel.getTargetValue() == 0.0f && bypassed == wantOn)
            switchBands (wantOn);
        onOffLevel.setTargetValue (bypassed == wantOn ? 0.0f : 1.0f);
        if (! onOffLevel.isSmoothing() && onOffLevel.getTargetValue() == 0.0f && bypassed == wantOn)
            continue; // no fade length: switch at once

        if (! onOffLevel.isSmoothing())
        {
            filterSegment (block.getSubBlock ((size_t) pos, (size_t) (n - pos)), context.isBypassed);
            break;
        }

        // The fade scales the filters' output, so the switch itself happens at exact silence.
        float levels[fadeChunk];
        int len = 0;
        while (len < fadeChunk && pos + len < n && onOffLevel.isSmoothing())
            levels[len++] = onOffLevel.getNextValue();

        auto segment = block.getSubBlock ((size_t) pos, (size_t) len);
        filterSegment (segment, context.isBypassed);
        for (size_t ch = 0; ch < numChannels; ++ch)
            qo::vec::multiply (segment.getChannelPointer (ch), segment.getChannelPointer (ch), levels, len);
        pos += len;
    }

    // A switch that lands exactly on the block end happens now, not one block late.
    if (! onOffLevel.isSmoothing() && onOffLevel.getTargetValue() == 0.0f && bypassed == wantOn)
    {
        switchBands (wantOn);
        onOffLevel.setTargetValue (1.0f);
    }

    if (! bypassed)
        resetPending = true;
}
