/*
 * Renders the LFO of a modulation unit. prepare sizes the scratch blocks to the host's maximum
 * block size. processBlock passes each (start, len) piece from forEachPreparedPiece to
 * renderChunk. A chunk advances the main phasor and looks its phase up in one of the eight
 * wavetables built by initialize. It then applies invert, square, saturate, jitter, slide, width,
 * offset and a final clip to 0..1, in that order. Most settings are read from the LfoData atomics
 * on every chunk; parameterChanged reacts only to the rate, sync, phase and jitter keys.
 */
#include "units/QoMod_LfoEngine.h"

#include "params/RecordStore.h"
#include "platform/QoVecOps.h"

namespace
{
// Shapes of waves 0..7, by the factory's numbers.
constexpr int lfoShapes[QoMod_LfoEngine::numWaves] = { 1, 3, 7, 8, 13, 15, 18, 19 };

// The order matters: the case numbers in parameterChanged are positions in this array (1 rate, 2
// sync, 3 phase, 6 jitter). Reordering it sends keys to the wrong cases.
const char* const lfoEngineSuffixes[] = { "_lfo_wave", "_lfo_rate", "_lfo_sync", "_lfo_ph", "_lfo_inv",
                                       "_lfo_offst", "_lfo_jit", "_lfo_squ", "_lfo_sat" };

// Wraps the JUCE template approximation in a plain function, so it can be stored in the saturation
// function pointer.
float fastTanh (float x) { return juce::dsp::FastMathApproximations::tanh (x); }
} // namespace

QoMod_LfoEngine::QoMod_LfoEngine (LfoData& record, int unit) : data (record)
{
    setUnitIndex (unit);
    // Cleared so the list holds only these nine keys, with positions starting at 0 as the switch
    // expects.
    paramKeys.clear();
    for (auto* suffix : lfoEngineSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unit, suffix));
}

void QoMod_LfoEngine::initialize()
{
    // Each table samples its shape over phase 0..1 at tableSize points. wavetableHandler must be
    // set before initialize runs.
    for (size_t k = 0; k < waveTables.size(); ++k)
        waveTables[k].initialise (wavetableHandler->getWavetableFunc (lfoShapes[k]), 0.0f, 1.0f, (size_t) tableSize);
    saturation = fastTanh;
}

void QoMod_LfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // The floor of 1 keeps the scratch blocks usable when the host reports a maximum block size of
    // 0.
    maxBlockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    const auto len = (size_t) maxBlockSize;

    // This AudioBlock constructor allocates into the HeapBlock. The storage therefore belongs to
    // phaseStorage and is sized anew on each prepare.
    phaseBlock = juce::dsp::AudioBlock<float> (phaseStorage, 2, len);
    jitterBuffer = juce::dsp::AudioBlock<float> (jitterStorage, 1, len);
    jitterPhaseBlock = juce::dsp::AudioBlock<float> (jitterPhaseStorage, 1, len);
    phaseBlock.clear();
    jitterPhaseBlock.clear();

    jitterPhasor.prepare (spec.sampleRate, maxBlockSize);
    mainPhasor.prepare (spec.sampleRate, maxBlockSize);
    random.setSeedRandomly();
    slide.sampleRate = (float) spec.sampleRate;

    // Sync and rate are set before reset, so the first block already runs at the record's rate.
    mainPhasor.syncFlag = data.sync.load();
    mainPhasor.setRateNow (rateFromRecord());
    reset();
}

void QoMod_LfoEngine::reset()
{
    mainPhasor.phase = 0.0f;
    // applyJitter accumulates into this buffer, so clearing it drops any jitter carried over.
    jitterBuffer.clear();
}

float QoMod_LfoEngine::rateFromRecord() const noexcept
{
    const float v = data.rate.load();
    if (! data.sync.load())
        return std::exp (7.6009026f * v - 4.6051702f);
    return std::abs (getSyncedLfoRate (v, mainPhasor.getTempo()) * 1.0001f);
}

void QoMod_LfoEngine::updatePhaseOffset (float phaseSetting) noexcept
{
    // The stored value is clamped to 0..0.9999. A setting of 1.0 therefore never equals it and is
    // clamped again on each call, to the same result.
    if (phaseSetting != mainPhasor.phaseOffset)
        mainPhasor.phaseOffset = juce::jlimit (0.0f, 0.9999f, phaseSetting);
}

void QoMod_LfoEngine::setJitterRate (float jitter) noexcept
{
    // Worked example: jitter 1 gives 100 Hz with gain 0.667, and jitter 0.5 gives about 17.7 Hz
    // with gain about 0.118. Jitter 0 hits the 0.0001 Hz floor.
    const float r = juce::jmax (100.0f * std::pow (jitter, 2.5f), 0.0001f);
    jitterPhasor.setRateTarget (r);
    jitterGain = r * 0.0066666f;
}

void QoMod_LfoEngine::parameterChanged (const juce::String& key, float value)
{
    // Non-finite values are dropped before any key lookup.
    if (! std::isfinite (value))
        return;

    // indexOf returns -1 for keys that belong to other engines, which falls through to the default
    // case.
    switch (paramKeys.indexOf (key))
    {
        case 1:
        case 2:
            // Rate and sync both re-read the record instead of using value, so each case sees both
            // settings together.
            mainPhasor.syncFlag = data.sync.load();
            mainPhasor.setRateNow (rateFromRecord());
            break;
        case 3: updatePhaseOffset (value); break;
        case 6: setJitterRate (value); break;
        default: break;
    }
}

void QoMod_LfoEngine::syncToHost (float ppqPosition)
{
    mainPhasor.syncToHost (ppqPosition);
}

void QoMod_LfoEngine::setBpm (float newBpm)
{
    mainPhasor.setTempo (newBpm);
}

void QoMod_LfoEngine::processBlock (juce::dsp::AudioBlock<float>& output, juce::dsp::AudioBlock<float>&,
                                    juce::dsp::AudioBlock<float>&, float ppqPosition, bool isPlaying, int, bool,
                                    int numSamples)
{
    forEachPreparedPiece (output, numSamples, maxBlockSize, [&] (int start, int len) {
        auto part = output.getSubBlock ((size_t) start, (size_t) len);
        // Only the piece at start 0 may sync to the host, because ppqPosition is the host block's
        // start position.
        renderChunk (part, ppqPosition, isPlaying && start == 0, len);
    });
}

void QoMod_LfoEngine::renderChunk (juce::dsp::AudioBlock<float>& output, float ppqPosition, bool isPlaying, int n)
{
    const auto numChannels = output.getNumChannels();
    float* out = output.getChannelPointer (0);

    // The host sync has to happen before the phasor advances for this chunk.
    if (data.sync.load() && isPlaying)
        syncToHost (ppqPosition);

    updatePhaseOffset (data.phase.load());
    mainPhasor.process (phaseBlock, n);

    // The new rate takes effect from the next block.
    mainPhasor.syncFlag = data.sync.load();
    mainPhasor.setRateNow (rateFromRecord());
    // The flag is consumed because the rate was just re-read anyway.
    data.rateChanged.exchange (false);

    // Clamping keeps a corrupt wave index inside waveTables.
    const auto wave = (size_t) juce::jlimit (0, numWaves - 1, data.wave.load());
    const float* phase = phaseBlock.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
        out[i] = waveTables[wave].processSample (phase[i]);

    if (data.invert.load())
    {
        // The phases were already consumed by the table lookup, so their buffer is reused as a row
        // of ones. The result is out = 1 - out.
        float* ones = phaseBlock.getChannelPointer (0);
        qo::vec::fill (ones, 1.0f, n);
        qo::vec::subtract (out, ones, out, n);
    }

    if (data.square.load())
        for (size_t ch = 0; ch < numChannels; ++ch)
            qo::vec::multiply (output.getChannelPointer (ch), output.getChannelPointer (ch), output.getChannelPointer (ch), n);

    if (data.saturate.load())
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            float* x = output.getChannelPointer (ch);
            // Doubling before tanh gives 0.5 -> about 0.76 and 1 -> about 0.96.
            qo::vec::scale (x, x, 2.0f, n);
            for (int i = 0; i < n; ++i)
                x[i] = saturation (x[i]);
        }

    const float jitter = data.jitter.load();
    if (jitter > 0.0f)
        applyJitter (out, n);

    const float smooth = data.smooth.load();
    if (smooth > 0.0f)
    {
        // Worked example: smooth 1 at 48 kHz gives 0.6 s, which is 28800 samples and a coefficient
        // of 1/28800. The floor is 10 samples.
        const float time = juce::jmax ((smooth * smooth * smooth * 0.597f + 0.003f) * slide.sampleRate, 10.0f);
        slide.riseCoef = slide.fallCoef = 1.0f / time;
        slide.processBlock (output, n);
    }

    const float width = data.width.load();
    if (width != 1.0f)
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            float* x = output.getChannelPointer (ch);
            qo::vec::scale (x, x, width, n);
            // Scales around 0.5. With width 0.5, 0 maps to 0.25 and 1 maps to 0.75.
            qo::vec::addScalar (x, x, (1.0f - width) * 0.5f, n);
        }

    const float offset = data.offset.load();
    if (offset != 0.0f)
        for (size_t ch = 0; ch < numChannels; ++ch)
            qo::vec::addScalar (output.getChannelPointer (ch), output.getChannelPointer (ch), offset, n);

    // Only channel 0 is clipped.
    qo::vec::clip (out, out, 0.0f, 1.0f, n);

    // A juce::Value must not be written here; the message thread picks this up.
    data.displayPhase.store ((double) mainPhasor.phase);
}

void QoMod_LfoEngine::applyJitter (float* out, int n)
{
    setJitterRate (data.jitter.load());
    jitterPhasor.process (jitterPhaseBlock, n);

    const float p = jitterPhasor.phase;
    // A phase lower than the previous chunk's means the jitter phasor wrapped. Only one wrap per
    // chunk is seen.
    if (previousJitterPhase > p)
    {
        // The segment wrapped: the old target becomes the new start.
        jitterStartValue = jitterTargetValue;
        // The new target lies in -1..1.
        jitterTargetValue = 2.0f * random.nextFloat() - 1.0f;
    }

    float* buffer = jitterBuffer.getChannelPointer (0);
    const float* segmentPhase = jitterPhaseBlock.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        // Interpolates linearly from the start value to the target value by the segment phase; a
        // NaN result counts as 0.
        float v = jitterStartValue + (jitterTargetValue - jitterStartValue) * segmentPhase[i];
        if (std::isnan (v))
            v = 0.0f;
        buffer[i] += v;
    }
    qo::vec::scale (buffer, buffer, jitterGain, n);
    previousJitterPhase = p;

    qo::vec::add (out, out, buffer, n);
}
