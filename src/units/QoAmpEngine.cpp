/*
 * Applies the amp unit's volume and left/right balance in place on the wet block. prepare sets one
 * ramp length for the three gain ramps; each process call reads volume and pan, turns them into
 * gain targets through the static laws and ramps toward them. Volume scales every channel, then
 * balance scales the first channel and, only in an exactly two-channel block, the second.
 */
#include "units/QoAmpEngine.h"

#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
constexpr float ampRampSeconds = 0.003f;

// One ramp step per sample index, the same value on every channel.
void applyRamp (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp, float* const* channels,
                int numChannels, int numSamples) noexcept
{
    // Called with one channel at a time, so the left and right ramps step independently over the
    // same samples.
    for (int i = 0; i < numSamples; ++i)
    {
        const float g = ramp.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] *= g;
    }
}
} // namespace

QoAmpEngine::QoAmpEngine (AmpData& data) : ampData (data)
{
    // With zero steps the ramps jump straight to any target until prepare gives them a length.
    volumeGain.reset (0);
    leftGain.reset (0);
    rightGain.reset (0);
}

void QoAmpEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Ramp times are single-precision constants widened to double, then truncated.
    rampLength = (int) std::floor ((double) ampRampSeconds * spec.sampleRate);
    // At 48 kHz this gives 144 steps; reset also snaps each ramp's current value to its target.
    volumeGain.reset (rampLength);
    leftGain.reset (rampLength);
    rightGain.reset (rampLength);
}

float QoAmpEngine::volumeGainFor (float v) noexcept
{
    // Below the centre dB = 32(2v)^0.4 - 32, so v = 0.25 gives about -7.8 dB and v = 0 gives -32
    // dB; above it, 0 dB at 0.5 rises linearly to +16 dB at 1.
    const float db = v < 0.5f ? 32.0f * std::pow (2.0f * v, 0.4f) - 32.0f : 32.0f * v - 16.0f;
    return juce::Decibels::decibelsToGain (db);
}

// Linear balance: the far side falls to 0 while the near side stays at 1.
float QoAmpEngine::leftGainFor (float p) noexcept { return p > 0.5f ? 2.0f * (1.0f - p) : 1.0f; }
// Pan 0.25 gives a right gain of 0.5 while the left stays 1.
float QoAmpEngine::rightGainFor (float p) noexcept { return p < 0.5f ? 2.0f * p : 1.0f; }

void QoAmpEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const int numChannels = (int) block.getNumChannels();
    const int n = (int) block.getNumSamples();

    const float volume = ampData.volume.load();
    const float pan = ampData.pan.load();
    // A non-finite value keeps the previous target.
    if (std::isfinite (volume))
        volumeGain.setTargetValue (volumeGainFor (volume));
    if (std::isfinite (pan))
    {
        leftGain.setTargetValue (leftGainFor (pan));
        rightGain.setTargetValue (rightGainFor (pan));
    }

    if (numChannels == 0)
        return;

    // channels[1] stays null on mono; the stereo test below keeps it unread.
    float* channels[2] = {};
    const int balanced = juce::jmin (numChannels, 2);
    for (int ch = 0; ch < balanced; ++ch)
        channels[ch] = block.getChannelPointer ((size_t) ch);

    if (volumeGain.isSmoothing())
    {
        for (int i = 0; i < n; ++i)
        {
            const float g = volumeGain.getNextValue();
            for (int ch = 0; ch < numChannels; ++ch)
                block.getChannelPointer ((size_t) ch)[i] *= g;
        }
    }
    else if (volumeGain.getTargetValue() != 1.0f) // a gain of exactly 1 changes no sample
    {
        for (int ch = 0; ch < numChannels; ++ch)
            qo::vec::scale (block.getChannelPointer ((size_t) ch), block.getChannelPointer ((size_t) ch),
                            volumeGain.getTargetValue(), n);
    }

    // The right gain applies only to an exactly stereo block; otherwise it neither applies nor steps.
    const bool stereo = numChannels == 2;
    if (! leftGain.isSmoothing() && ! rightGain.isSmoothing())
    {
        if (leftGain.getTargetValue() != 1.0f)
            qo::vec::scale (channels[0], channels[0], leftGain.getTargetValue(), n);
        if (stereo && rightGain.getTargetValue() != 1.0f)
            qo::vec::scale (channels[1], channels[1], rightGain.getTargetValue(), n);
    }
    else
    {
        // Either side ramping sends both through applyRamp; a settled ramp returns its target each
        // step.
        applyRamp (leftGain, channels, 1, n);
        if (stereo)
            applyRamp (rightGain, channels + 1, 1, n);
    }
}
