#include "units/QoLimiter.h"

#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
// a > b ? a : b, which maxss computes without a branch.
inline float maxOf (float a, float b) noexcept { return a > b ? a : b; }
} // namespace

void QoLimiter::FastEnvelope::setCoef()
{
    const float c = std::pow (0.01f, 1.0f / (timeConstant * sampleRate));
    coef = std::isfinite (c) ? c : 0.009f;
}

QoLimiter::QoLimiter()
{
    attackEnvelope.setTc (0.001f);
    releaseEnvelope.setTc (0.01f);
    attackEnvelope.setSampleRate (1000.0f);
    releaseEnvelope.setSampleRate (1000.0f);
    holdLength = (int) (attackEnvelope.getSampleRate() * 0.001f);
    reset();
}

void QoLimiter::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    attackEnvelope.setSampleRate ((float) spec.sampleRate);
    releaseEnvelope.setSampleRate ((float) spec.sampleRate);

    const size_t length = juce::jmax ((size_t) 1024, (size_t) spec.maximumBlockSize);
    peakBlock = juce::dsp::AudioBlock<float> (peakStorage, 1, length);
    gainBlock = juce::dsp::AudioBlock<float> (gainStorage, 1, length);
    ring = juce::dsp::AudioBlock<float> (ringStorage, spec.numChannels, length);

    reset();
}

void QoLimiter::applyOutputSettings()
{
    setHoldLength ((int) (attackEnvelope.getSampleRate() * 0.001f));
    attackEnvelope.setTc (0.001f);
    releaseEnvelope.setTc (0.01f);
    setThreshold (-0.1f, 0.98855311f);
}

void QoLimiter::setHoldLength (int samples) noexcept { holdLength = juce::jlimit (0, (int) ringMask, samples); }

void QoLimiter::setThreshold (float db, float linear) noexcept
{
    thresholdDb = db;
    thresholdGain = linear;
}

void QoLimiter::reset()
{
    for (auto* b : { &peakBlock, &gainBlock, &ring })
        b->clear();
    holdCounter = 0;
    heldPeak = thresholdGain;
    envelope = thresholdGain;
    writeIndex = 0;
}

void QoLimiter::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto block = context.getOutputBlock();
    // At most two channels, and never more than the delay ring was prepared for.
    const auto channels = juce::jmin (block.getNumChannels(), ring.getNumChannels(), (size_t) 2);
    if (channels == 0)
        return;
    block = block.getSubsetChannelBlock (0, channels);

    // A block longer than the work blocks is limited in pieces.
    const size_t chunk = gainBlock.getNumSamples();
    for (size_t pos = 0; pos < block.getNumSamples(); pos += chunk)
        processChunk (block.getSubBlock (pos, juce::jmin (chunk, block.getNumSamples() - pos)), context.isBypassed);
}

void QoLimiter::processChunk (juce::dsp::AudioBlock<float> block, bool bypassed) noexcept
{
    const int n = (int) block.getNumSamples();
    const int k = (int) block.getNumChannels();

    // The loop reads each input sample before it writes the output sample in its place,
    // so it works on the block itself.
    const float* in0 = block.getChannelPointer (0);
    const float* in1 = k == 2 ? block.getChannelPointer (1) : nullptr;
    float* peak = peakBlock.getChannelPointer (0);
    if (k == 2)
        for (int i = 0; i < n; ++i)
            peak[i] = juce::jmax (std::abs (in0[i]), std::abs (in1[i]));
    else
        qo::vec::abs (peak, in0, n);

    float* gain = gainBlock.getChannelPointer (0);
    processLoop (block, in0, in1, peak, gain, n, k);

    if (! bypassed)
        for (int ch = 0; ch < k; ++ch)
            qo::vec::multiply (block.getChannelPointer ((size_t) ch), block.getChannelPointer ((size_t) ch), gain, n);
}

void QoLimiter::processLoop (juce::dsp::AudioBlock<float> output, const float* in0, const float* in1, const float* peak,
                             float* gain, int numSamples, int numChannels) noexcept
{
    const float t = thresholdGain;
    const float attack = attackEnvelope.getCoef();
    const float release = releaseEnvelope.getCoef();
    float* ring0 = ring.getChannelPointer (0);
    float* ring1 = numChannels == 2 ? ring.getChannelPointer (1) : nullptr;
    float* out0 = output.getChannelPointer (0);
    float* out1 = numChannels == 2 ? output.getChannelPointer (1) : nullptr;

    // The state lives in locals for the loop: the float stores below could otherwise
    // alias the members, and the compiler would reload them every sample.
    const int hold = holdLength;
    int counter = holdCounter;
    float held = heldPeak;
    float env = envelope;
    juce::uint32 w = writeIndex;

    for (int i = 0; i < numSamples; ++i)
    {
        // NaN magnitudes fall to the threshold here.
        const float x = juce::jmax (t, peak[i]);

        // The held peak takes x when the hold runs out or x is higher; "x is higher" is a
        // select, not a branch, which a noisy signal would mispredict half the time.
        // (x is never NaN: NaN magnitudes fell to the threshold above.)
        const bool holdOver = ++counter >= hold;
#if JUCE_USE_SSE_INTRINSICS
        const __m128 xs = _mm_set_ss (x), heldS = _mm_set_ss (held);
        const int higher = _mm_movemask_ps (_mm_cmpgt_ss (xs, heldS)) & 1;
        counter &= higher - 1; // 0 when higher
        held = holdOver ? x : _mm_cvtss_f32 (_mm_max_ss (xs, heldS));
#else
        if (x > held)
            counter = 0;
        held = holdOver ? x : maxOf (x, held);
#endif
        if (holdOver)
            counter = 0;

        const float c = env < held ? attack : release;
        env = (env - held) * c + held;

        // An infinite sample would leave both non-finite and silence the output for good.
        if (! std::isfinite (held) || ! std::isfinite (env))
        {
            held = t;
            env = t;
            counter = 0;
        }

        gain[i] = env;

        // Written before the read, so that a hold of 0 means no delay rather than a full ring.
        ring0[w] = in0[i];
        if (ring1 != nullptr)
            ring1[w] = in1[i];
        const juce::uint32 r = (w - (juce::uint32) hold) & ringMask;
        out0[i] = ring0[r];
        if (out1 != nullptr)
            out1[i] = ring1[r];
        w = (w + 1) & ringMask;
    }

    holdCounter = counter;
    heldPeak = held;
    envelope = env;
    writeIndex = w;

    // Gain from the envelope, outside the recursion, four lanes at a time.
    int i = 0;
#if JUCE_USE_SSE_INTRINSICS
    const __m128 tLanes = _mm_set1_ps (t), one = _mm_set1_ps (1.0f);
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 e = _mm_loadu_ps (gain + i);
        const __m128 resting = _mm_cmpeq_ps (e, tLanes);
        const __m128 g = _mm_div_ps (tLanes, _mm_max_ps (e, tLanes));
        _mm_storeu_ps (gain + i, _mm_or_ps (_mm_and_ps (resting, one), _mm_andnot_ps (resting, g)));
    }
#endif
    for (; i < numSamples; ++i)
        gain[i] = gain[i] == t ? 1.0f : t / maxOf (gain[i], t);
}
