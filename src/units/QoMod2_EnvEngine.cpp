/*
 * Turns the input or side-chain signal into a modulation control written to the output block.
 * processBlock cuts the block into prepared-size pieces. For each piece, renderChunk re-reads
 * every knob from the shared record, mixes the source to mono, band-limits it with one-pole high-
 * and low-pass filters, and rectifies and delays it. It then follows the signal with attack and
 * release coefficients, smooths it again, applies gain, clip and amount, optionally inverts it and
 * publishes a peak for display. prepare must run before processing, since it sizes the work block
 * and delay ring and sets the filters' rate; reset clears their states.
 */
#include "units/QoMod2_EnvEngine.h"

#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265f;

// Fourth-order Pade form of 20^x (e^(2.9957323 x)).
float padeTwentyPow (float x) noexcept
{
    // Exactly 1 at x = 0 and close to 20 at x = 1, so the time laws below span their full ranges.
    const float y = 2.9957323f * x;
    return ((((y + 20.0f) * y + 180.0f) * y + 840.0f) * y + 1680.0f)
           / ((((y - 20.0f) * y + 180.0f) * y - 840.0f) * y + 1680.0f);
}

// Settings live in 0..1; anything else would give a negative time or an unstable pole.
float setting (const std::atomic<float>& field) noexcept
{
    return juce::jlimit (0.0f, 1.0f, field.load());
}

void flushTiny (float& state) noexcept
{
    if (! (state < -1e-8f || state > 1e-8f))
        state = 0.0f;
}
} // namespace

void QoMod2_EnvEngine::OnePole::setCutoff (float hz) noexcept
{
    // Kept below Nyquist so tan() stays finite at very low sample rates.
    cutoff = hz;
    // g = t / (1 + t) is the one-pole's gain; 1 kHz at 48 kHz gives t of about 0.0655 and g of
    // about 0.061.
    const float t = std::tan (pi * juce::jmin (hz, 0.49f * sampleRate) * inverseSampleRate);
    g = t / (1.0f + t);
}

QoMod2_EnvEngine::QoMod2_EnvEngine (EnvData& record, int unit) : data (record)
{
    setUnitIndex (unit);
}

float QoMod2_EnvEngine::attackSeconds (float a) noexcept
{
    // a = 0 gives 0.01 s and a = 1 gives about 0.25 s.
    return ((padeTwentyPow (a) - 1.0f) / 19.0f) * 0.24f + 0.01f;
}

float QoMod2_EnvEngine::releaseSeconds (float r) noexcept
{
    // r = 0 gives 0.015 s and r = 1 gives about 0.8 s.
    return ((padeTwentyPow (r) - 1.0f) / 19.0f) * 0.785f + 0.015f;
}

void QoMod2_EnvEngine::initialize()
{
    // Half a millisecond of ramp steps, which is 24 at 48 kHz.
    const int steps = (int) std::floor (spec.sampleRate * 0.0005);
    for (auto* s : { &gain, &amount, &highCut, &lowCut, &delaySmoother })
        s->reset (steps);

    gain.setCurrentAndTargetValue (1.0f);
    amount.setCurrentAndTargetValue (1.0f);
    highCut.setCurrentAndTargetValue (0.0f);
    lowCut.setCurrentAndTargetValue (1.0f);
    delaySmoother.setCurrentAndTargetValue (0.0f);
}

// At 48 kHz, 0.409 * 48000 = 19632 Hz, so the 15 kHz cap applies; at 32 kHz the maximum is about
// 13.1 kHz.
float QoMod2_EnvEngine::lowCutMaximum() const noexcept
{
    // From the filters' own rate (at least 1000 Hz): a zero rate must not give log(0).
    return juce::jmin (0.409f * lowPass.sampleRate, 15000.0f);
}

void QoMod2_EnvEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // At least 1, so the piece loop in processBlock always advances.
    maxBlockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    workBlock = juce::dsp::AudioBlock<float> (workStorage, 2, (size_t) maxBlockSize);
    workBlock.clear();

    follower.setSampleRate ((float) spec.sampleRate);
    follower.setAtkSec (0.0015f);
    follower.setRelSec (0.0055f);

    delaySampleRate = juce::jmax ((float) spec.sampleRate, 1000.0f);
    // Half a second of slots, 24000 at 48 kHz; the ring gets one spare slot, which is where
    // writing starts.
    ringSize = (int) (0.5f * delaySampleRate);
    delayLine.calloc ((size_t) ringSize + 1);
    writePosition = ringSize;

    const int steps = (int) std::floor (spec.sampleRate * 0.0005);
    for (auto* s : { &gain, &amount, &highCut, &lowCut })
        s->reset (steps);
    delaySmoother.reset (4);

    for (auto* filter : { &highPass, &lowPass })
    {
        filter->sampleRate = delaySampleRate;
        filter->inverseSampleRate = 1.0f / filter->sampleRate;
    }
    // ln 20 plus ln 50 times the value, giving 20 Hz at 0 and 1 kHz at 1.
    highPass.setCutoff (std::exp (3.912023f * highCut.getCurrentValue() + 2.9957323f));
    const float top = lowCutMaximum();
    // Log-spaced from 200 Hz (ln 200) at 0 up to lowCutMaximum at 1; the initial value of 1 opens
    // the filter fully.
    lowPass.setCutoff (std::exp ((std::log (top) - 5.2983174f) * lowCut.getCurrentValue() + 5.2983174f));

    reset();
}

void QoMod2_EnvEngine::reset()
{
    workBlock.clear();
    envelope = 0.0f;
    highPass.state = 0.0f;
    lowPass.state = 0.0f;
}

void QoMod2_EnvEngine::processBlock (juce::dsp::AudioBlock<float>& output, juce::dsp::AudioBlock<float>& input,
                                     juce::dsp::AudioBlock<float>& sideChain, float, bool, int, bool, int numSamples)
{
    const int n = juce::jmin (numSamples, (int) output.getNumSamples());
    if (n < 1 || output.getNumChannels() < 1 || maxBlockSize < 1)
        return;

    // The chosen block is scaled by 0.9 in place, so the caller sees it changed.
    auto& source = data.sidechain.load() ? sideChain : input;
    for (size_t ch = 0; ch < source.getNumChannels(); ++ch)
        qo::vec::scale (source.getChannelPointer (ch), source.getChannelPointer (ch), 0.9f, (int) source.getNumSamples());

    // A block longer than prepared is rendered in prepared-size pieces.
    for (int start = 0; start < n; start += maxBlockSize)
    {
        const int len = juce::jmin (maxBlockSize, n - start);
        auto part = output.getSubBlock ((size_t) start, (size_t) len);
        renderChunk (part.getChannelPointer (0), part, source, (size_t) start, len);
    }
}

void QoMod2_EnvEngine::updateSettings()
{
    // The flag is cleared but not tested, so each piece recomputes every setting.
    data.changed.exchange (false);

    highCut.setTargetValue (setting (data.hp));
    lowCut.setTargetValue (setting (data.lp));

    const float d = setting (data.delay);
    // The curve spends most of the knob on short delays: 0.5 gives 0.3536 * 0.499, about 0.176 s.
    delaySmoother.setTargetValue (std::pow (d, 1.5f) * 0.499f);
    // The smoother takes one step per piece, so a new delay arrives after four pieces. The offset
    // is one less than the delay in samples: 0.176 s at 48 kHz reads 8447 samples behind, and a
    // zero delay reads the sample just written.
    delayTime = delaySmoother.getNextValue();
    // The ring holds half a second; the longest delay (0.499 s) stays inside it.
    delayOffset = juce::jlimit (0, juce::jmax (ringSize - 1, 0),
                                juce::jmax ((int) (delayTime * delaySampleRate), 1) - 1);

    follower.setAtkSec (attackSeconds (setting (data.attack)));
    follower.setRelSec (releaseSeconds (setting (data.release)));

    // The range is 0..16 dB, so full gain is 10^0.8, about 6.3.
    const float dB = 16.0f * setting (data.gain);
    gain.setTargetValue (dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f);
    amount.setTargetValue (setting (data.amount));

    const float s = setting (data.smooth);
    // s = 0 turns the smoother off (K = 0, so output equals input); any s above 0 gives K of at
    // least 0.98, up to about 0.99991 at s = 1.
    smoothK = s != 0.0f ? std::pow (s, 0.1f) * 0.019909978f + 0.98f : 0.0f;
    smoothOneMinusK = s != 0.0f ? 1.0f - smoothK : 1.0f;

    // Filter cutoffs move one smoother step per piece, and only while their smoother is moving.
    if (highCut.isSmoothing())
        highPass.setCutoff (std::exp (3.912023f * highCut.getNextValue() + 2.9957323f));

    // After prepare the low cut maps from 100 Hz rather than 200 Hz; kept for compatibility.
    if (lowCut.isSmoothing())
    {
        const float value = lowCut.getNextValue();
        lowPass.setCutoff (std::exp ((std::log (lowCutMaximum()) - 4.6051702f) * value + 4.6051702f));
    }
}

void QoMod2_EnvEngine::readSource (const juce::dsp::AudioBlock<float>& source, size_t sourceStart, int n) noexcept
{
    float* mono = workBlock.getChannelPointer (1);
    const auto channels = source.getNumChannels();
    // A start past the source's end, or a source without channels, leaves nothing to read; the
    // rest of mono is zero-filled.
    const auto available = source.getNumSamples() > sourceStart ? source.getNumSamples() - sourceStart : (size_t) 0;
    const int m = channels > 0 ? (int) juce::jmin ((size_t) n, available) : 0;

    if (channels >= 2)
    {
        const float* l = source.getChannelPointer (0) + sourceStart;
        const float* r = source.getChannelPointer (1) + sourceStart;
        for (int i = 0; i < m; ++i)
            mono[i] = (l[i] + r[i]) * 0.707f;
    }
    else if (channels == 1)
    {
        qo::vec::copy (mono, source.getChannelPointer (0) + sourceStart, m);
    }
    qo::vec::clear (mono + m, n - m);

    // One NaN would stick in the smoothing states for good.
    for (int i = 0; i < m; ++i)
        if (! std::isfinite (mono[i]))
            mono[i] = 0.0f;
}

void QoMod2_EnvEngine::applyDelay (int n) noexcept
{
    float* x = workBlock.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        delayLine[writePosition] = x[i];
        int readPosition = writePosition - delayOffset;
        if (readPosition < 0)
            readPosition += ringSize;
        x[i] = delayLine[readPosition];

        // The first write lands on the extra slot at the end, so the wrap must be >=.
        if (++writePosition >= ringSize)
            writePosition = 0;
    }
}

void QoMod2_EnvEngine::follow (float* out, int n) noexcept
{
    const float* x = workBlock.getChannelPointer (0);
    const float a = preSmootherCoef;
    const float attackCoef = follower.getAttackCoef();
    const float releaseCoef = follower.getReleaseCoef();

    for (int i = 0; i < n; ++i)
    {
        // A one-pole pre-smoother, scaled by 2.25, feeds the follower; the attack coefficient
        // applies while this target is above the envelope.
        preSmootherState = (1.0f - a) * preSmootherState + a * x[i];
        const float t = preSmootherState * 2.25f;
        const float coef = t > envelope ? attackCoef : releaseCoef;
        envelope = (envelope - t) * coef + t;
        out[i] = envelope;
    }
    // Values within 1e-8 of zero become exactly zero.
    flushTiny (envelope);
}

void QoMod2_EnvEngine::applyGain (Smoother& smoother, juce::dsp::AudioBlock<float>& output, int n) noexcept
{
    // While ramping, the gain steps per sample on channel 0 only; once settled, one constant scale
    // covers every channel.
    if (smoother.isSmoothing())
    {
        float* out = output.getChannelPointer (0);
        for (int i = 0; i < n; ++i)
            out[i] *= smoother.getNextValue();
        return;
    }

    const float value = smoother.getTargetValue();
    for (size_t ch = 0; ch < output.getNumChannels(); ++ch)
        qo::vec::scale (output.getChannelPointer (ch), output.getChannelPointer (ch), value, n);
}

void QoMod2_EnvEngine::renderChunk (float* out, juce::dsp::AudioBlock<float>& output,
                                    const juce::dsp::AudioBlock<float>& source, size_t sourceStart, int n)
{
    updateSettings();
    readSource (source, sourceStart, n);

    float* mono = workBlock.getChannelPointer (1);
    for (int i = 0; i < n; ++i)
    {
        // Trapezoidal one-pole: `low` is the low-pass response, so subtracting it from the input
        // leaves the high-pass part.
        const float v = (mono[i] - highPass.state) * highPass.g;
        const float low = highPass.state + v;
        highPass.state = low + v;
        mono[i] -= low;
    }
    flushTiny (highPass.state);

    for (int i = 0; i < n; ++i)
    {
        const float v = (mono[i] - lowPass.state) * lowPass.g;
        const float y = lowPass.state + v;
        lowPass.state = y + v;
        mono[i] = y;
    }
    flushTiny (lowPass.state);

    // Rectified into work channel 0, which applyDelay and follow then read in place.
    qo::vec::abs (workBlock.getChannelPointer (0), mono, n);
    applyDelay (n);
    follow (out, n);

    for (int i = 0; i < n; ++i)
    {
        smoothState = smoothState * smoothK + out[i] * smoothOneMinusK;
        out[i] = smoothState;
    }

    applyGain (gain, output, n);
    // Clipped after gain and before amount, so the result stays within 0..0.99999 times amount.
    qo::vec::clip (out, out, 0.0f, 0.99999f, n);
    applyGain (amount, output, n);

    const auto numChannels = output.getNumChannels();
    if (data.invert.load())
    {
        qo::vec::fill (workBlock.getChannelPointer (0), 1.0f, n);
        // Each output channel pairs with the work channel of its index.
        for (size_t ch = 0; ch < juce::jmin (numChannels, (size_t) 2); ++ch)
            qo::vec::subtract (output.getChannelPointer (ch), workBlock.getChannelPointer (ch),
                               output.getChannelPointer (ch), n);
    }

    float peak = 0.0f;
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        // The peak is the highest of the per-channel maxima.
        const float m = qo::vec::max (output.getChannelPointer (ch), n);
        peak = ch == 0 ? m : juce::jmax (peak, m);
    }
    // A juce::Value must not be written here; the message thread copies this.
    data.displayLevel.store ((double) peak + 1e-6 * (double) random.nextFloat());
}
