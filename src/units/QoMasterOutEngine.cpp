/*
 * Applies the master stage's gains to audio blocks through linear SmoothedValue ramps.
 * updateTargets reads the record's knobs into ramp targets, and applyRamp multiplies a block by a
 * ramp, one step per sample index. prepare must run first, since it sets every ramp's length from
 * the sample rate and prepares the ducker. mix scales wet and dry by equal-power gains and sums
 * dry into wet.
 */
#include "units/QoMasterOutEngine.h"

#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
// At 48 kHz, prepare turns this into floor(0.005 * 48000) = 240 ramp steps.
constexpr float masterRampSeconds = 0.005f;

// Multiplies the first `numSamples` samples of every channel by the ramp. The ramp
// steps once per sample index even where the block is shorter, so time stays the block's.
void applyRamp (QoMasterOutEngine::Ramp& ramp, juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    const int channels = (int) block.getNumChannels();
    const int have = juce::jmin (numSamples, (int) block.getNumSamples());

    // A settled ramp is a constant gain, so each channel gets one vector scale, and the scale is
    // skipped at unity.
    if (! ramp.isSmoothing())
    {
        const float g = ramp.getTargetValue();
        if (g != 1.0f)
            for (int ch = 0; ch < channels; ++ch)
                qo::vec::scale (block.getChannelPointer ((size_t) ch), block.getChannelPointer ((size_t) ch), g, have);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = ramp.getNextValue();
        if (i < have)
            for (int ch = 0; ch < channels; ++ch)
                block.getChannelPointer ((size_t) ch)[i] *= g;
    }
}
} // namespace

QoMasterOutEngine::QoMasterOutEngine (MasterOutData& masterData, DuckData& duck)
    : masterOutData (masterData), ducker (duck), duckData (duck)
{
}

void QoMasterOutEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    rampLength = (int) std::floor ((double) masterRampSeconds * spec.sampleRate);
    for (auto* r : { &inGainRamp, &dryGainRamp, &wetGainRamp, &outGainRamp })
        r->reset (rampLength);
    ducker.prepare (spec);
}

// v = 0.5 gives 0 dB (gain 1), v = 0 gives -16 dB (about 0.16), and v = 1 gives +16 dB (about
// 6.3).
float QoMasterOutEngine::gainFor (float v) noexcept { return juce::Decibels::decibelsToGain (32.0f * v - 16.0f); }

void QoMasterOutEngine::updateTargets() noexcept
{
    // Clamped so neither square root sees a negative value; at 0.5 both gains are about 0.707 and
    // their squares sum to 1.
    const float mixValue = juce::jlimit (0.0f, 1.0f, masterOutData.mix.load());
    inGainRamp.setTargetValue (gainFor (masterOutData.inGain.load()));
    // Equal-power mix.
    dryGainRamp.setTargetValue (std::sqrt (1.0f - mixValue));
    wetGainRamp.setTargetValue (std::sqrt (mixValue));
    outGainRamp.setTargetValue (gainFor (masterOutData.outGain.load()));
}

void QoMasterOutEngine::applyInputGain (juce::dsp::AudioBlock<float>& block) noexcept
{
    applyRamp (inGainRamp, block, (int) block.getNumSamples());
}

void QoMasterOutEngine::mix (juce::dsp::AudioBlock<float>& wet, juce::dsp::AudioBlock<float>& dry) noexcept
{
    const int n = (int) wet.getNumSamples();
    // Both ramps step by the wet length, so the dry ramp stays in time with the wet one even when
    // the dry block is shorter.
    applyRamp (wetGainRamp, wet, n);
    applyRamp (dryGainRamp, dry, n);

    const int channels = (int) juce::jmin (wet.getNumChannels(), dry.getNumChannels());
    const int have = juce::jmin (n, (int) dry.getNumSamples());
    for (int ch = 0; ch < channels; ++ch)
        qo::vec::add (wet.getChannelPointer ((size_t) ch), wet.getChannelPointer ((size_t) ch),
                      dry.getChannelPointer ((size_t) ch), have);
}

void QoMasterOutEngine::applyOutputGain (juce::dsp::AudioBlock<float>& block) noexcept
{
    applyRamp (outGainRamp, block, (int) block.getNumSamples());
}
