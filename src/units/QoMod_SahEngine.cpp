/*
 * Sample-and-hold modulator. A source phasor drives one of four wavetables, or random values when
 * the wave is randomSource, into sourceBlock, while a separate clock phasor decides when a new
 * value is held. Each chunk syncs both phasors when playing, refreshes any rates whose change
 * flags are set, renders the source, and fills the output with the held value. When the clock has
 * wrapped, the output from the wrap position on takes the source sample found there. Optional
 * slide smoothing follows, and two output samples are posted for the display.
 */
#include "units/QoMod_SahEngine.h"

#include "params/RecordStore.h"
#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
// Shapes of source waves 0..3, by the factory's numbers; wave 4 is random.
constexpr int sourceShapes[QoMod_SahEngine::numTables] = { 1, 3, 7, 10 };

// The order must match KeyIndex below, since parameterChanged switches on those values.
const char* const sahEngineSuffixes[] = { "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph",
                                       "_sah_dstrate", "_sah_dstsync", "_sah_smth" };

enum KeyIndex { srcWaveKey, srcRateKey, srcSyncKey, srcPhaseKey, dstRateKey, dstSyncKey, smoothKey };

// Free rates come as 0..1; a corrupt state must not reach exp() with anything larger.
float rateSetting (const std::atomic<float>& field) noexcept
{
    return juce::jlimit (0.0f, 1.0f, field.load());
}
} // namespace

QoMod_SahEngine::QoMod_SahEngine (SahData& record, int unit) : data (record)
{
    setUnitIndex (unit);
    paramKeys.clear();
    for (auto* suffix : sahEngineSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unit, suffix));
}

void QoMod_SahEngine::initialize()
{
    for (size_t k = 0; k < sourceTables.size(); ++k)
        sourceTables[k].initialise (wavetableHandler->getWavetableFunc (sourceShapes[k]), 0.0f, 1.0f, (size_t) tableSize);
}

void QoMod_SahEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Forced to one channel: only channel 0 is rendered.
    spec.numChannels = 1;
    maxBlockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    const auto len = (size_t) maxBlockSize;

    sourcePhaseBlock = juce::dsp::AudioBlock<float> (sourcePhaseStorage, 1, len);
    sourceBlock = juce::dsp::AudioBlock<float> (sourceStorage, 1, len);
    clockBlock = juce::dsp::AudioBlock<float> (clockStorage, 1, len);
    sourcePhaseBlock.clear();
    sourceBlock.clear();
    clockBlock.clear();

    sourcePhasor.prepare (spec.sampleRate, maxBlockSize);
    clockPhasor.prepare (spec.sampleRate, maxBlockSize);
    slide.sampleRate = (float) spec.sampleRate;
    reset();
}

void QoMod_SahEngine::reset()
{
    sourcePhasor.phase = 0.0f;
    clockPhasor.phase = 0.0f;
    // Starting above any phase makes the first random-source chunk draw values at once.
    previousSourcePhase = 1.0f;
}

float QoMod_SahEngine::sourceRate (float tempo, float syncedFactor) const noexcept
{
    if (! data.srcSync.load())
        return std::exp (7.6009026f * rateSetting (data.srcRate) - 4.6051702f);
    return std::abs (getSyncedLfoRate (data.srcRate.load(), tempo) * syncedFactor);
}

float QoMod_SahEngine::clockRate (float tempo) const noexcept
{
    if (! data.dstSync.load())
        return std::exp (10.308952f * rateSetting (data.dstRate) - 4.6051702f);
    return std::abs (getSyncedLfoRate (data.dstRate.load(), tempo) * 1.0001f);
}

void QoMod_SahEngine::updateDstPhasorRate() noexcept
{
    sourcePhasor.syncFlag = data.srcSync.load();
    clockPhasor.syncFlag = data.dstSync.load();
    // Both rates use the clock's tempo; setBpm gives both phasors the same tempo.
    const float tempo = clockPhasor.getTempo();
    // Here both rates jump at once, and the source takes the 1.0001 factor. The source cases in
    // parameterChanged ramp to the rate with a factor of 1.
    sourcePhasor.setRateNow (sourceRate (tempo, 1.0001f));
    clockPhasor.setRateNow (clockRate (tempo));
}

void QoMod_SahEngine::updateSourcePhaseOffset (float phaseSetting) noexcept
{
    if (phaseSetting != sourcePhasor.phaseOffset)
        sourcePhasor.phaseOffset = juce::jlimit (0.0f, 0.9999f, phaseSetting);
}

void QoMod_SahEngine::parameterChanged (const juce::String& key, float value)
{
    if (! std::isfinite (value))
        return;

    switch (paramKeys.indexOf (key))
    {
        case srcSyncKey:
            // Any value above 0.5 counts as synced.
            sourcePhasor.syncFlag = value > 0.5f;
            sourcePhasor.setRateTarget (sourceRate (sourcePhasor.getTempo(), 1.0f));
            break;
        case srcRateKey: sourcePhasor.setRateTarget (sourceRate (sourcePhasor.getTempo(), 1.0f)); break;
        case srcPhaseKey: updateSourcePhaseOffset (value); break;
        case dstSyncKey:
            clockPhasor.syncFlag = value > 0.5f;
            updateDstPhasorRate();
            break;
        case dstRateKey: updateDstPhasorRate(); break;
        default: break; // the wave and the smoothing are read at every block
    }
}

void QoMod_SahEngine::syncToHost (float ppqPosition)
{
    sourcePhasor.syncToHost (ppqPosition);
    clockPhasor.syncToHost (ppqPosition);
}

void QoMod_SahEngine::setBpm (float newBpm)
{
    QoMod2_EngineBase::setBpm (newBpm);
    sourcePhasor.setTempo (newBpm);
    clockPhasor.setTempo (newBpm);
}

void QoMod_SahEngine::processBlock (juce::dsp::AudioBlock<float>& output, juce::dsp::AudioBlock<float>&,
                                    juce::dsp::AudioBlock<float>&, float ppqPosition, bool isPlaying, int, bool,
                                    int numSamples)
{
    // An empty block renders nothing: the display position is taken modulo the count.
    forEachPreparedPiece (output, numSamples, maxBlockSize, [&] (int start, int len) {
        auto part = output.getSubBlock ((size_t) start, (size_t) len);
        // Only the first piece may sync, because ppqPosition belongs to the host block's start.
        renderChunk (part.getChannelPointer (0), part, ppqPosition, isPlaying && start == 0, len);
    });
}

void QoMod_SahEngine::renderSource (int n) noexcept
{
    // A negative wave index is a corrupt state: read it as the first table.
    const int wave = juce::jmax (0, data.srcWave.load());
    float* source = sourceBlock.getChannelPointer (0);

    if (wave < numTables)
    {
        updateSourcePhaseOffset (data.srcPhase.load());
        sourcePhasor.process (sourcePhaseBlock, n);
        const float* phase = sourcePhaseBlock.getChannelPointer (0);
        for (int i = 0; i < n; ++i)
            source[i] = sourceTables[(size_t) wave].processSample (phase[i]);
    }
    else if (wave == randomSource)
    {
        sourcePhasor.phaseOffset = 0.0f;
        sourcePhasor.process (sourcePhaseBlock, n);
        // The random values are refilled only at a source wrap; otherwise sourceBlock keeps its
        // previous values.
        if (previousSourcePhase > sourcePhasor.phase)
        {
            // New random values once per source cycle; between wraps every tick reads the same ones.
            random.setSeedRandomly();
            for (int i = 0; i < n; ++i)
                source[i] = random.nextFloat();
        }
        previousSourcePhase = sourcePhasor.phase;
    }
    // Above the random source the source stands still and keeps its values.
}

void QoMod_SahEngine::renderChunk (float* out, juce::dsp::AudioBlock<float>& output, float ppqPosition, bool isPlaying,
                                   int n)
{
    if (isPlaying)
        syncToHost (ppqPosition);

    // exchange clears the flag as it reads it, so each change is applied once.
    if (data.srcRateChanged.exchange (false))
    {
        // The flag is raised by the sync switch too, so the phasor's sync follows the record.
        sourcePhasor.syncFlag = data.srcSync.load();
        sourcePhasor.setRateTarget (sourceRate (sourcePhasor.getTempo(), 1.0f));
    }
    if (data.dstRateChanged.exchange (false))
        updateDstPhasorRate();

    renderSource (n);
    clockPhasor.process (clockBlock, n);

    // Until the clock wraps, the chunk repeats the last held value, floored at 0.
    qo::vec::fill (out, juce::jmax (heldValue, 0.0f), n);

    const float c = clockPhasor.phase;
    // Only one clock wrap per chunk is seen.
    if (previousClockPhase > c)
    {
        // Samples the clock has run since its wrap, counted from the block's start as the
        // original does; a stopped clock (rate 0) gives NaN or infinity, caught here.
        const double increment = (double) clockPhasor.getTargetRate() / (double) clockPhasor.getSampleRate();
        const double k = std::trunc ((double) std::fmod (c, 1.0f) / increment);
        // Worked example: at 2 Hz and 48 kHz the increment is about 4.17e-5. A phase of 0.01 gives
        // k = 240, so the new value starts at sample 240, clamped to n - 1.
        const int position = k >= 0.0 ? (int) juce::jmin (k, (double) (n - 1)) : 0;
        // The new value is stored unfloored. The floor at the fill above applies when it is
        // repeated in the next chunk.
        heldValue = sourceBlock.getChannelPointer (0)[position];
        qo::vec::fill (out + position, heldValue, n - position);
    }
    previousClockPhase = c;

    const float smooth = data.smooth.load();
    if (smooth > 0.0f)
    {
        // Clamping to 1 caps the slide time at 0.6 s.
        const float s = juce::jmin (smooth, 1.0f);
        const float time = juce::jmax ((s * s * s * 0.597f + 0.003f) * slide.sampleRate, 10.0f);
        slide.riseCoef = slide.fallCoef = 1.0f / time;
        slide.processBlock (output, n);
    }

    // The modulo brings the carried position back inside this chunk.
    displayPosition %= n;
    data.outputSample1.store (out[displayPosition]);
    // The second post is one displayStep further on, again wrapped to the chunk.
    displayPosition = (displayPosition + displayStep) % n;
    data.outputSample2.store (out[displayPosition]);
    displayPosition += displayStep;
}
