#include "units/QoDucker_Engine.h"

#include "platform/QoVecOps.h"

#include <cmath>
#include <limits>

#if TARNIX_HAVE_SLEEF && JUCE_USE_SSE_INTRINSICS
 #include <sleef.h>
 #define TARNIX_DUCKER_LANES 1
#else
 #define TARNIX_DUCKER_LANES 0
#endif

namespace
{
constexpr float ln20 = 2.9957323f;
constexpr float ln001 = -4.6051702f; // the envelope covers 99 % of a step in the given time
constexpr float levelFloorDb = -100.0f;

// (20^x - 1) / 19
float expLaw (float x) noexcept { return (std::exp (ln20 * x) - 1.0f) / 19.0f; }

// [4/4] Pade approximant of e^x, which the key gain has always used instead of exp.
float padeExp (float x) noexcept
{
    const float x2 = x * x, x3 = x2 * x, x4 = x3 * x;
    return (x4 + 20.0f * x3 + 180.0f * x2 + 840.0f * x + 1680.0f)
           / (x4 - 20.0f * x3 + 180.0f * x2 - 840.0f * x + 1680.0f);
}

// The level law: dB of the key sample times the key gain, floored at -100 dB, then the
// amount over the threshold. A non-finite key sample counts as silence, so one bad
// sample cannot poison the envelope.
float overThresholdOf (float keySample, float gainOfKey, float threshold) noexcept
{
    const float v = keySample * gainOfKey;
    const float level = (v > 0.0f && std::isfinite (v)) ? juce::jmax (20.0f * std::log10 (v), levelFloorDb)
                                                        : levelFloorDb;
    return juce::jmax (level - threshold, 0.0f);
}

// The gain law of an envelope value e: 0 dB of ducking is a gain of exactly 1.
float gainOf (float e, float slope) noexcept
{
    return e == 0.0f ? 1.0f : juce::Decibels::decibelsToGain (slope * e);
}

#if TARNIX_DUCKER_LANES
// Both laws on four lanes with SLEEF's log10 and exp2 (each within 1 ulp), each lane
// doing the scalar law's operations; the selects take the scalar law's branches.
__m128 overThresholdLanes (__m128 key, __m128 gainOfKey, __m128 threshold) noexcept
{
    const __m128 floorDb = _mm_set1_ps (levelFloorDb);
    const __m128 v = _mm_mul_ps (key, gainOfKey);
    const __m128 usable = _mm_and_ps (_mm_cmpgt_ps (v, _mm_setzero_ps()),
                                      _mm_cmple_ps (v, _mm_set1_ps (std::numeric_limits<float>::max())));
    if (_mm_movemask_ps (usable) == 0)
        return _mm_max_ps (_mm_sub_ps (floorDb, threshold), _mm_setzero_ps());
    const __m128 db = _mm_max_ps (_mm_mul_ps (_mm_set1_ps (20.0f), Sleef_log10f4_u10 (v)), floorDb);
    const __m128 level = _mm_or_ps (_mm_and_ps (usable, db), _mm_andnot_ps (usable, floorDb));
    return _mm_max_ps (_mm_sub_ps (level, threshold), _mm_setzero_ps());
}

// 10^y within two float steps of the exact value (pow: within one) at a third of pow's cost:
// 2^(y log2 10) with the product y log2 10 carried in two floats (Dekker's exact product),
// whose small part multiplies the result as 1 + r ln 2.
__m128 exp10Lanes (__m128 y) noexcept
{
    // log2 10 = hi + lo; hi = hiHigh + hiLow, halves of 12 significant bits.
    const __m128 hi = _mm_set1_ps (3.32192802429199f), lo = _mm_set1_ps (7.0595370e-08f);
    const __m128 hiHigh = _mm_set1_ps (3.322265625f), hiLow = _mm_set1_ps (-0.0003376007080078125f);
    const __m128 p = _mm_mul_ps (y, hi);
    const __m128 c = _mm_mul_ps (y, _mm_set1_ps (4097.0f));
    const __m128 yHigh = _mm_sub_ps (c, _mm_sub_ps (c, y));
    const __m128 yLow = _mm_sub_ps (y, yHigh);
    // y hi - p exactly, then the constant's own tail.
    __m128 r = _mm_sub_ps (_mm_mul_ps (yHigh, hiHigh), p);
    r = _mm_add_ps (r, _mm_mul_ps (yHigh, hiLow));
    r = _mm_add_ps (r, _mm_mul_ps (yLow, hiHigh));
    r = _mm_add_ps (r, _mm_mul_ps (yLow, hiLow));
    r = _mm_add_ps (r, _mm_mul_ps (y, lo));
    const __m128 ln2 = _mm_set1_ps (0.693147182f);
    return _mm_mul_ps (Sleef_exp2f4_u10 (p), _mm_add_ps (_mm_set1_ps (1.0f), _mm_mul_ps (r, ln2)));
}

__m128 gainLanes (__m128 e, __m128 slope) noexcept
{
    const __m128 resting = _mm_cmpeq_ps (e, _mm_setzero_ps());
    const __m128 one = _mm_set1_ps (1.0f);
    if (_mm_movemask_ps (resting) == 0xf)
        return one;
    const __m128 db = _mm_mul_ps (slope, e);
    // decibelsToGain: 0 at -100 dB and below, else 10^(dB x 0.05).
    const __m128 audible = _mm_cmpgt_ps (db, _mm_set1_ps (-100.0f));
    const __m128 y = _mm_mul_ps (db, _mm_set1_ps (0.05f));
    const __m128 g = _mm_and_ps (audible, exp10Lanes (y));
    return _mm_or_ps (_mm_and_ps (resting, one), _mm_andnot_ps (resting, g));
}
#endif

// work[i] = amount over the threshold of key sample work[i].
void overThreshold (float* work, int n, float gainOfKey, float threshold) noexcept
{
    int i = 0;
#if TARNIX_DUCKER_LANES
    const __m128 g = _mm_set1_ps (gainOfKey), t = _mm_set1_ps (threshold);
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (work + i, overThresholdLanes (_mm_loadu_ps (work + i), g, t));
#endif
    for (; i < n; ++i)
        work[i] = overThresholdOf (work[i], gainOfKey, threshold);
}

// Ducks both channels by the envelope in work.
void applyGain (float* left, float* right, const float* work, int n, float slope) noexcept
{
    int i = 0;
#if TARNIX_DUCKER_LANES
    const __m128 s = _mm_set1_ps (slope);
    for (; i + 4 <= n; i += 4)
    {
        const __m128 g = gainLanes (_mm_loadu_ps (work + i), s);
        _mm_storeu_ps (left + i, _mm_mul_ps (_mm_loadu_ps (left + i), g));
        _mm_storeu_ps (right + i, _mm_mul_ps (_mm_loadu_ps (right + i), g));
    }
#endif
    for (; i < n; ++i)
    {
        const float gain = gainOf (work[i], slope);
        left[i] *= gain;
        right[i] *= gain;
    }
}
} // namespace

QoDucker_Engine::QoDucker_Engine (DuckData& data) : duckData (data)
{
    expLawTable.initialise ([] (float x) { return expLaw (x); }, 0.0f, 1.0f, 128);
    ratioFactor = 0.02003467f;
}

void QoDucker_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    sampleRate = (float) spec.sampleRate;
    coefSampleRate = sampleRate;

    attackMs = 100.0f;
    releaseMs = 500.0f;
    attackCoef = coefficientFor (attackMs, coefSampleRate);
    releaseCoef = coefficientFor (releaseMs, coefSampleRate);
    // Forget the cached knob values so the knobs' own times replace the 100/500 ms at the next block.
    lastAttackValue = -1.0f;
    lastReleaseValue = -1.0f;

    workBlock = juce::dsp::AudioBlock<float> (workStorage, 2, spec.maximumBlockSize);
    workBlock.clear();
}

float QoDucker_Engine::keyGainFor (float s) noexcept { return (padeExp (ln20 * s) - 1.0f) / 19.0f * 1.95f; }
float QoDucker_Engine::attackMsFor (float a) noexcept { return expLaw (a) * 497.0f + 3.0f; }
float QoDucker_Engine::releaseMsFor (float r) noexcept { return expLaw (r) * 1970.0f + 30.0f; }

float QoDucker_Engine::coefficientFor (float ms, float rate) noexcept
{
    return std::exp (ln001 / (ms * rate * 0.001f));
}

void QoDucker_Engine::applyDucking (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dryKey,
                                    const juce::dsp::AudioBlock<float>& sideChainKey) noexcept
{
    if (! duckData.isOn.load())
        return;

    const auto& key = duckData.sideChain.load() ? sideChainKey : dryKey;

    keyGain = keyGainFor (duckData.sensitivity.load());

    const float attack = duckData.attack.load();
    if (attack != lastAttackValue)
    {
        lastAttackValue = attack;
        attackMs = attackMsFor (attack);
        attackCoef = coefficientFor (attackMs, coefSampleRate);
    }
    const float release = duckData.release.load();
    if (release != lastReleaseValue)
    {
        lastReleaseValue = release;
        releaseMs = releaseMsFor (release);
        releaseCoef = coefficientFor (releaseMs, coefSampleRate);
    }

    const int chunkSize = (int) workBlock.getNumSamples();
    if (chunkSize == 0)
        return; // not prepared

    const bool stereo = wet.getNumChannels() >= 2;
    const int n = (int) wet.getNumSamples();
    // A block longer than announced is worked through in chunks of the work block.
    for (int pos = 0; pos < n; pos += chunkSize)
    {
        const int len = juce::jmin (chunkSize, n - pos);
        float* left = stereo ? wet.getChannelPointer (0) + pos : nullptr;
        float* right = stereo ? wet.getChannelPointer (1) + pos : nullptr;
        duckChunk (left, right, key, pos, len);
    }
}

void QoDucker_Engine::duckChunk (float* left, float* right, const juce::dsp::AudioBlock<float>& key, int keyOffset,
                                 int n) noexcept
{
    float* work = workBlock.getChannelPointer (0);
    float* scratch = workBlock.getChannelPointer (1);

    // Rectified key; samples the key does not have count as silence.
    const int keyChannels = (int) key.getNumChannels();
    const int available = juce::jlimit (0, n, (int) key.getNumSamples() - keyOffset);
    qo::vec::clear (work, n);
    if (keyChannels > 0)
    {
        qo::vec::abs (work, key.getChannelPointer (0) + keyOffset, available);
        if (keyChannels == 2)
        {
            qo::vec::abs (scratch, key.getChannelPointer (1) + keyOffset, available);
            for (int i = 0; i < available; ++i)
                work[i] = juce::jmax (work[i], scratch[i]);
        }
    }

    if (left == nullptr)
        return;

    // Three passes (level, envelope, gain), each doing per sample what a single loop would,
    // so the results are the same: the library calls stay out of the envelope's recursion,
    // and the state sits in locals the stores into the audio cannot alias.
    const float gainOfKey = keyGain, threshold = thresholdDb, attack = attackCoef, release = releaseCoef;
    const float slope = ratioFactor - 1.0f;

    // In stretches of eight: the level and gain passes of one stretch have no recursion, so
    // the processor runs them while the envelope of the stretch before still waits on itself.
    constexpr int stretch = 8;
    float envelope = envelopeDb;
    for (int pos = 0; pos < n; pos += stretch)
    {
        const int len = juce::jmin (stretch, n - pos);
        float* w = work + pos;
        overThreshold (w, len, gainOfKey, threshold);
        for (int i = 0; i < len; ++i)
        {
            const float over = w[i];
            const float coef = over > envelope ? attack : release;
            envelope = (envelope - over) * coef + over;
            if (! (envelope < -1.0e-8f || envelope > 1.0e-8f)) // NaN-safe flush
                envelope = 0.0f;
            w[i] = envelope;
        }
        applyGain (left + pos, right + pos, w, len, slope);
    }
    envelopeDb = envelope;
}
