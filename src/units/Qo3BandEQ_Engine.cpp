#include "units/Qo3BandEQ_Engine.h"

#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
constexpr float bandRampSeconds = 0.0004f;
constexpr float switchRampSeconds = 0.05f;
constexpr int fadeChunk = 256;

int rampSamples (float seconds, double sampleRate) { return (int) std::floor ((double) seconds * sampleRate); }

// A band's coefficients start as a unity biquad: all zeros would silence it.
constexpr std::array<float, 5> unityBiquad { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };

// The three bands of up to two channels in one pass, so the channels' and bands'
// recursions overlap instead of running one after another. Each band does what
// juce::dsp::IIR::Filter does for order 2, operation for operation: the same results.
// `follow`: every band takes the segment's input and leaves it unchanged (bypassed
// bands keep their state following the signal); otherwise the bands run in series.
template <size_t numChannels, bool follow, typename ChannelState>
void runBands (float* const* io, ChannelState* state, const std::array<std::array<float, 5>, 3>& k, int n) noexcept
{
    float v1[numChannels][3], v2[numChannels][3];
    for (size_t c = 0; c < numChannels; ++c)
        for (size_t b = 0; b < 3; ++b)
        {
            v1[c][b] = state[c][b].s1;
            v2[c][b] = state[c][b].s2;
        }

    for (int i = 0; i < n; ++i)
    {
        for (size_t c = 0; c < numChannels; ++c)
        {
            float x = io[c][i];
            for (size_t b = 0; b < 3; ++b)
            {
                const auto& q = k[b];
                const float output = (x * q[0]) + v1[c][b];
                v1[c][b] = (x * q[1]) - (output * q[3]) + v2[c][b];
                v2[c][b] = (x * q[2]) - (output * q[4]);
                if (! follow)
                    x = output;
            }
            if (! follow)
                io[c][i] = x;
        }
    }

    // As the JUCE filter does at the end of every block.
    for (size_t c = 0; c < numChannels; ++c)
        for (size_t b = 0; b < 3; ++b)
        {
            juce::dsp::util::snapToZero (v1[c][b]);
            juce::dsp::util::snapToZero (v2[c][b]);
            state[c][b].s1 = v1[c][b];
            state[c][b].s2 = v2[c][b];
        }
}

#if JUCE_USE_SIMD
// The follow case with the three bands of a channel side by side in one register:
// every band sees the same input, so they run lane by lane with the same operations,
// and the results are those of runBands.
template <size_t numChannels, typename ChannelState>
void followBandsSimd (float* const* io, ChannelState* state, const std::array<std::array<float, 5>, 3>& k, int n) noexcept
{
    using V = juce::dsp::SIMDRegister<float>;
    static_assert (V::size() >= 3);

    // Unused lanes get zero coefficients and state.
    auto lanes = [] (auto valueOfBand) {
        alignas (V::SIMDRegisterSize) float raw[V::size()] {};
        for (size_t b = 0; b < 3; ++b)
            raw[b] = valueOfBand (b);
        return V::fromRawArray (raw);
    };
    const V b0 = lanes ([&] (size_t b) { return k[b][0]; }), b1 = lanes ([&] (size_t b) { return k[b][1]; }),
            b2 = lanes ([&] (size_t b) { return k[b][2]; }), a1 = lanes ([&] (size_t b) { return k[b][3]; }),
            a2 = lanes ([&] (size_t b) { return k[b][4]; });

    V v1[numChannels], v2[numChannels];
    for (size_t c = 0; c < numChannels; ++c)
    {
        v1[c] = lanes ([&] (size_t b) { return state[c][b].s1; });
        v2[c] = lanes ([&] (size_t b) { return state[c][b].s2; });
    }

    for (int i = 0; i < n; ++i)
        for (size_t c = 0; c < numChannels; ++c)
        {
            const V x = V::expand (io[c][i]);
            const V output = (x * b0) + v1[c];
            v1[c] = (x * b1) - (output * a1) + v2[c];
            v2[c] = (x * b2) - (output * a2);
        }

    for (size_t c = 0; c < numChannels; ++c)
    {
        alignas (V::SIMDRegisterSize) float r1[V::size()], r2[V::size()];
        v1[c].copyToRawArray (r1);
        v2[c].copyToRawArray (r2);
        for (size_t b = 0; b < 3; ++b)
        {
            juce::dsp::util::snapToZero (r1[b]);
            juce::dsp::util::snapToZero (r2[b]);
            state[c][b].s1 = r1[b];
            state[c][b].s2 = r2[b];
        }
    }
}
#endif

#if JUCE_USE_SSE_INTRINSICS
// The bands in series on a stereo pair, the two channels side by side in one register
// (lane 0 left, lane 1 right), each lane doing runBands' operations in its order.
template <typename ChannelState>
void stereoSeriesSse (float* const* io, ChannelState* state, const std::array<std::array<float, 5>, 3>& k, int n) noexcept
{
    __m128 q[3][5], v1[3], v2[3];
    for (size_t b = 0; b < 3; ++b)
    {
        for (size_t c = 0; c < 5; ++c)
            q[b][c] = _mm_set1_ps (k[b][c]);
        v1[b] = _mm_setr_ps (state[0][b].s1, state[1][b].s1, 0.0f, 0.0f);
        v2[b] = _mm_setr_ps (state[0][b].s2, state[1][b].s2, 0.0f, 0.0f);
    }

    float* left = io[0];
    float* right = io[1];
    for (int i = 0; i < n; ++i)
    {
        __m128 x = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
        for (size_t b = 0; b < 3; ++b)
        {
            const __m128 output = _mm_add_ps (_mm_mul_ps (x, q[b][0]), v1[b]);
            v1[b] = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (x, q[b][1]), _mm_mul_ps (output, q[b][3])), v2[b]);
            v2[b] = _mm_sub_ps (_mm_mul_ps (x, q[b][2]), _mm_mul_ps (output, q[b][4]));
            x = output;
        }
        _mm_store_ss (left + i, x);
        _mm_store_ss (right + i, _mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    for (size_t b = 0; b < 3; ++b)
    {
        alignas (16) float r1[4], r2[4];
        _mm_store_ps (r1, v1[b]);
        _mm_store_ps (r2, v2[b]);
        for (size_t c = 0; c < 2; ++c)
        {
            juce::dsp::util::snapToZero (r1[c]);
            juce::dsp::util::snapToZero (r2[c]);
            state[c][b].s1 = r1[c];
            state[c][b].s2 = r2[c];
        }
    }
}
#endif

template <size_t numChannels, typename ChannelState>
void runBands (bool follow, float* const* io, ChannelState* state, const std::array<std::array<float, 5>, 3>& k,
               int n) noexcept
{
    if (follow)
    {
#if JUCE_USE_SIMD
        followBandsSimd<numChannels> (io, state, k, n);
#else
        runBands<numChannels, true> (io, state, k, n);
#endif
    }
    else
    {
#if JUCE_USE_SSE_INTRINSICS
        if constexpr (numChannels == 2)
        {
            stereoSeriesSse (io, state, k, n);
            return;
        }
#endif
        runBands<numChannels, false> (io, state, k, n);
    }
}
} // namespace

Qo3BandEQ::Qo3BandEQ (EqData& data) : eqData (data)
{
    coefficients.fill (unityBiquad);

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

    states.resize (spec.numChannels);
}

void Qo3BandEQ::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    ranges[high].maxHz = juce::jmin (0.499f * (float) spec.sampleRate, 20000.0f);

    states.resize (spec.numChannels);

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
    for (auto& channel : states)
        channel = {};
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

    // Normalised by a0 as juce::dsp::IIR::Coefficients stores them.
    const float a0Inv = c[3] != 0.0f ? 1.0f / c[3] : 0.0f;
    coefficients[(size_t) band] = { c[0] * a0Inv, c[1] * a0Inv, c[2] * a0Inv, c[4] * a0Inv, c[5] * a0Inv };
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
    // A bypassed band outputs its input while its state keeps following it.
    const bool follow = bypassed || contextBypassed;
    const int n = (int) segment.getNumSamples();
    const size_t channels = juce::jmin (segment.getNumChannels(), states.size());
    size_t ch = 0;
    for (; ch + 1 < channels; ch += 2)
    {
        float* io[2] = { segment.getChannelPointer (ch), segment.getChannelPointer (ch + 1) };
        runBands<2> (follow, io, states.data() + ch, coefficients, n);
    }
    if (ch < channels)
    {
        float* io[1] = { segment.getChannelPointer (ch) };
        runBands<1> (follow, io, states.data() + ch, coefficients, n);
    }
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
