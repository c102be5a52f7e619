#include "units/QoDucker_Engine.h"

#include "platform/QoVecOps.h"

#include <cmath>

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

    // Three passes over the chunk, each doing per sample what the single loop did, so
    // the results are the same: the library calls stay out of the envelope's recursion,
    // and the state sits in locals the stores into the audio cannot alias.
    const float gainOfKey = keyGain, threshold = thresholdDb, attack = attackCoef, release = releaseCoef;
    const float slope = ratioFactor - 1.0f;

    for (int i = 0; i < n; ++i)
    {
        const float v = work[i] * gainOfKey;
        // A non-finite key sample counts as silence, so one bad sample cannot poison the envelope.
        const float level = (v > 0.0f && std::isfinite (v)) ? juce::jmax (20.0f * std::log10 (v), levelFloorDb)
                                                            : levelFloorDb;
        work[i] = juce::jmax (level - threshold, 0.0f);
    }

    float envelope = envelopeDb;
    for (int i = 0; i < n; ++i)
    {
        const float over = work[i];
        const float coef = over > envelope ? attack : release;
        envelope = (envelope - over) * coef + over;
        if (! (envelope < -1.0e-8f || envelope > 1.0e-8f)) // NaN-safe flush
            envelope = 0.0f;
        work[i] = envelope;
    }
    envelopeDb = envelope;

    for (int i = 0; i < n; ++i)
    {
        // 0 dB of ducking is a gain of exactly 1.
        const float e = work[i];
        if (e == 0.0f)
            continue;
        const float gain = juce::Decibels::decibelsToGain (slope * e);
        left[i] *= gain;
        right[i] *= gain;
    }
}
