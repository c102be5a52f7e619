/*
 * Turns the macro values held in MacroData into smoothed control channels. Each block reads the
 * atomics and retargets any smoother whose value changed. It then fills every channel with 1 and
 * multiplies channel k by smoother k. prepare must run first, because it sets the 10 ms ramp
 * length that every smoother uses.
 */
#include "units/QoMod2_MacroEngine.h"

#include "platform/QoVecOps.h"

QoMod2_MacroEngine::QoMod2_MacroEngine (MacroData& macroData) : data (macroData)
{
    initialize();
}

void QoMod2_MacroEngine::initialize()
{
    for (auto& s : smoothers)
        s.setCurrentAndTargetValue (0.0f);
}

void QoMod2_MacroEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // 10 ms as a single-precision constant: 440 samples at 44.1 kHz, 479 at 48 kHz.
    rampLength = (int) std::floor ((double) 0.01f * spec.sampleRate);
    for (auto& s : smoothers)
        s.reset (rampLength);
    reset();
}

void QoMod2_MacroEngine::processBlock (juce::dsp::AudioBlock<float>& block)
{
    const int n = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    for (size_t k = 0; k < smoothers.size(); ++k)
    {
        const float value = data.macroValues[k].load();
        if (value != smoothers[k].getTargetValue())
            smoothers[k].setTargetValue (value);
    }

    // Starting from 1 lets the in-place multiply below leave exactly the smoothed value. Channels
    // past the last smoother stay at 1.
    for (size_t ch = 0; ch < numChannels; ++ch)
        qo::vec::fill (block.getChannelPointer (ch), 1.0f, n);

    for (size_t k = 0; k < smoothers.size(); ++k)
    {
        auto& s = smoothers[k];
        if (k >= numChannels)
        {
            s.skip (n); // keep time moving for a narrower block
            continue;
        }

        float* out = block.getChannelPointer (k);
        // With no ramp in progress, a single vector scale replaces the per-sample getNextValue
        // calls.
        if (! s.isSmoothing())
            qo::vec::scale (out, out, s.getTargetValue(), n);
        else
            for (int i = 0; i < n; ++i)
                out[i] *= s.getNextValue();
    }
}
