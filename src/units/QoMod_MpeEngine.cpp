/*
 * Loops the drawn curve of an MpeData record. Each chunk first takes a new table from the record
 * if one is waiting, then re-reads sync and rate and syncs to the host when playing. It then
 * advances the phasor and reads the curve by linear interpolation into channel 0. Every
 * displayInterval samples it posts the phasor's phase for the display.
 */
#include "units/QoMod_MpeEngine.h"

#include <cmath>

QoMod_MpeEngine::QoMod_MpeEngine (MpeData& record, int unit) : data (record)
{
    setUnitIndex (unit);
}

void QoMod_MpeEngine::initialize()
{
    curve.fill (0.0f);
    staging.fill (0.0f);
    phasor.setRateNow (currentRate());
}

void QoMod_MpeEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    maxBlockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    phasor.prepare (spec.sampleRate, maxBlockSize);
    phaseBlock = juce::dsp::AudioBlock<float> (phaseStorage, 2, (size_t) maxBlockSize);
    phaseBlock.clear();
    phasor.setRateNow (currentRate());
}

float QoMod_MpeEngine::currentRate() const noexcept
{
    if (! phasor.syncFlag)
        return std::exp (6.9077554f * freeRateValue - 4.6051702f);
    return std::abs (getSyncedLfoRate (1.0f - syncedRateValue, phasor.getTempo()));
}

void QoMod_MpeEngine::syncToHost (float ppqPosition)
{
    phasor.syncToHost (ppqPosition);
}

void QoMod_MpeEngine::setBpm (float newBpm)
{
    QoMod2_EngineBase::setBpm (newBpm);
    phasor.setTempo (newBpm > 0.0f ? newBpm : 120.0f); // NaN and non-positive count as 120
    // Only the synced rate depends on tempo.
    if (phasor.syncFlag)
        phasor.setRateNow (currentRate());
}

void QoMod_MpeEngine::takeSettings() noexcept
{
    // Division numbers 0..26 and free rates 0..1: anything else is a corrupt state.
    phasor.syncFlag = data.sync.load();
    if (phasor.syncFlag)
        syncedRateValue = juce::jlimit (0.0f, (float) (numSyncedRates - 1), data.syncedRate.load()) / 27.0f;
    else
        freeRateValue = juce::jlimit (0.0f, 1.0f, data.freeRate.load());
    phasor.setRateNow (currentRate());
}

void QoMod_MpeEngine::processBlock (juce::dsp::AudioBlock<float>& output, juce::dsp::AudioBlock<float>&,
                                    juce::dsp::AudioBlock<float>&, float ppqPosition, bool isPlaying, int, bool,
                                    int numSamples)
{
    forEachPreparedPiece (output, numSamples, maxBlockSize, [&] (int start, int len) {
        // The piece is written at its offset within channel 0.
        renderChunk (output.getChannelPointer (0) + start, ppqPosition, isPlaying && start == 0, len);
    });
}

void QoMod_MpeEngine::renderChunk (float* out, float ppqPosition, bool isPlaying, int n)
{
    // The record hands over a complete table or nothing; this never waits.
    if (data.takeNewEnvTable (staging.data()))
    {
        std::copy (staging.begin(), staging.end(), curve.begin());
        // The closing point lets the last interval interpolate back to the first point.
        curve[curvePoints] = staging[0];
    }

    takeSettings();
    if (isPlaying)
        syncToHost (ppqPosition);

    phasor.process (phaseBlock, n);

    const float* phase = phaseBlock.getChannelPointer (0);
    for (int i = 0; i < n; ++i)
    {
        const float x = phase[i] * (float) (curvePoints - 1);
        const int index = juce::jlimit (0, curvePoints - 1, (int) x);
        // Worked example: with 1024 points and phase 0.5, x = 511.5, so the output lies halfway
        // between curve[511] and curve[512]. The clamp keeps index + 1 at most curvePoints.
        out[i] = curve[(size_t) index] + (curve[(size_t) index + 1] - curve[(size_t) index]) * (x - (float) index);
    }

    // The countdown starts at 0, so the first chunk posts at once.
    displayCountdown -= n;
    if (displayCountdown <= 0)
    {
        // A juce::Value must not be written here; the message thread copies this.
        // The tiny random offset keeps consecutive posts apart.
        data.displayPhase.store ((double) phasor.phase + 1e-5 * (double) random.nextFloat());
        displayCountdown = displayInterval;
    }
}
