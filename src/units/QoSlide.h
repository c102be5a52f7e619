#pragma once

#include <juce_dsp/juce_dsp.h>

namespace qo::qodsp
{
// Two-channel one-pole slew smoother with separate rise and fall coefficients.
// The owner stores both coefficients before each call.
template <typename T>
class QoSlide
{
public:
    void processBlock (juce::dsp::AudioBlock<T>& block, int numSamples) noexcept
    {
        const int n = juce::jmin (numSamples, (int) block.getNumSamples());
        const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            T* x = block.getChannelPointer (ch);
            T y = lastOutput[ch];
            for (int i = 0; i < n; ++i)
            {
                const T coef = x[i] > y ? riseCoef : fallCoef;
                y = y + (x[i] - y) * coef;
                x[i] = y;
            }
            lastOutput[ch] = y;
        }

        // Flush tiny (and NaN) states so they neither go denormal nor stick.
        for (auto& y : lastOutput)
            if (! (y < T (-1e-8) || y > T (1e-8)))
                y = T (0);
    }

    T sampleRate = T (1000);
    T lastOutput[2] = { T (0), T (0) };
    T riseCoef = T (0.001);
    T fallCoef = T (0.001);
};
} // namespace qo::qodsp
