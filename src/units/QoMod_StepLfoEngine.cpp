/*
 * Turns a host-synced pattern phase into a stepped modulation signal. processBlock cuts the block
 * into pieces no longer than the prepared size and hands each to renderChunk. renderChunk applies
 * pending speed and step-rate changes, runs the pattern phasor, warps it by the swing table and
 * finds the step the phase has reached. playedStep then maps that step into the play range. A
 * second phasor runs at that step's rate and restarts at each step change, and renderStep reads
 * the step's shape table with it, scaled by the step level. previousStep, currentStep and
 * patternCycleCount carry the step across chunks, and prepare must run before processBlock because
 * it sizes the scratch phase storage.
 */
#include "units/QoMod_StepLfoEngine.h"

#include "params/RecordStore.h"
#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
// Shapes of step shape indices 0..12, by the factory's numbers.
constexpr int stepShapes[QoMod_StepLfoEngine::numShapes] = { 1, 2, 3, 4, 7, 10, 8, 11, 13, 14, 15, 16, 17 };

// The constructor appends one key per suffix, in this order.
const char* const stepLfoEngineSuffixes[] = { "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_stepratemode", "_slfo_swg" };

constexpr int lastStep = StepLfoData::numSteps - 1;

// The new step starts this many samples before the pattern phase reaches it.
constexpr int changeLead = 30;

// Keeps a step index inside 0..lastStep before it indexes the per-step arrays.
int clampedStep (int step) noexcept { return juce::jlimit (0, lastStep, step); }
} // namespace

// Rows are indexed by data.speed, and setRatesFromSpeed turns a row into factor * noteValue *
// tempo / 240 Hz: at 120 BPM row 15 ({1, 1}) gives 0.5 Hz per step and row 0 ({32, 1}) gives 16
// Hz.
const std::array<QoMod_StepLfoEngine::NoteRate, QoMod_StepLfoEngine::numSpeeds>& QoMod_StepLfoEngine::speedTable() noexcept
{
    // 1/32 up to 32/1: straight, triplet (x1.5) and dotted (x0.67) in turn.
    static const std::array<NoteRate, numSpeeds> table { {
        { 32, 1 }, { 16, 1.5 }, { 32, 0.67 }, { 16, 1 }, { 8, 1.5 }, { 16, 0.67 }, { 8, 1 }, { 4, 1.5 }, { 8, 0.67 },
        { 4, 1 }, { 2, 1.5 }, { 4, 0.67 }, { 2, 1 }, { 1, 1.5 }, { 2, 0.67 }, { 1, 1 }, { 0.5, 1.5 }, { 1, 0.67 },
        { 0.5, 1 }, { 0.25, 1.5 }, { 0.5, 0.67 }, { 0.25, 1 }, { 0.125, 1 }, { 0.0625, 1 }, { 0.03125, 1 },
    } };
    return table;
}

// Mode-1 rows, read at data.stepRate1 - 1; at 120 BPM row 0 ({64, 1}) gives 32 Hz.
const std::array<QoMod_StepLfoEngine::NoteRate, QoMod_StepLfoEngine::numStepRates>& QoMod_StepLfoEngine::stepRateTable() noexcept
{
    // 1/64 up to 4/1 in the same pattern.
    static const std::array<NoteRate, numStepRates> table { {
        { 64, 1 }, { 32, 1.5 }, { 64, 0.67 }, { 32, 1 }, { 16, 1.5 }, { 32, 0.67 }, { 16, 1 }, { 8, 1.5 }, { 16, 0.67 },
        { 8, 1 }, { 4, 1.5 }, { 8, 0.67 }, { 4, 1 }, { 2, 1.5 }, { 4, 0.67 }, { 2, 1 }, { 1, 1.5 }, { 2, 0.67 },
        { 1, 1 }, { 0.5, 1.5 }, { 1, 0.67 }, { 0.5, 1 }, { 0.25, 1.5 }, { 0.5, 0.67 }, { 0.25, 1 },
    } };
    return table;
}

// initialize and setRatesFromSpeed run before prepare, so the rates use the phasor's default tempo
// of 120 until setBpm arrives.
QoMod_StepLfoEngine::QoMod_StepLfoEngine (StepLfoData& record, int unit) : data (record)
{
    setUnitIndex (unit);
    paramKeys.clear();
    for (auto* suffix : stepLfoEngineSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unit, suffix));

    initialize();
    setRatesFromSpeed();
}

void QoMod_StepLfoEngine::initialize()
{
    // stepOrder repeats the step numbers, so playedStep can read start + offset past the last step
    // and wrap back: start 14 with four steps plays 14, 15, 0, 1.
    for (size_t k = 0; k < stepOrder.size(); ++k)
        stepOrder[k] = (int) k % StepLfoData::numSteps;

    // Shape index k reads the wavetable function numbered stepShapes[k] over phase 0..1 at
    // tableSize points.
    for (size_t k = 0; k < shapeTables.size(); ++k)
        shapeTables[k].initialise (wavetableHandler->getWavetableFunc (stepShapes[k]), 0.0f, 1.0f, (size_t) tableSize);

    // Built here for the current swing so the audio thread rarely has to.
    const float s = juce::jlimit (0.0f, 1.0f, data.swing.load());
    // Swing 0.5 maps to d = 1, no warp; otherwise d runs from 0.3 (swing 0) to 1.8 (swing 1).
    // renderChunk uses the same mapping and compares it with swingBuiltFor, so the two must stay
    // identical.
    buildSwingTable (s == 0.5f ? 1.0 : (double) s * 1.5 + 0.3);
}

void QoMod_StepLfoEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // At least one sample, so the scratch storage and the piece length in processBlock are never
    // zero.
    maxBlockSize = (int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);
    patternBlockStorage.allocate ((size_t) maxBlockSize, true);
    stepBlockStorage.allocate ((size_t) maxBlockSize, true);

    patternPhasor.prepare (spec.sampleRate, maxBlockSize);
    stepPhasor.prepare (spec.sampleRate, maxBlockSize);
    // Only the pattern phasor follows the host position; the step phasor restarts at each step
    // change instead.
    patternPhasor.syncFlag = true;
    stepPhasor.syncFlag = false;
    setRatesFromSpeed();
}

void QoMod_StepLfoEngine::reset()
{
    patternCycleCount = 0;
    // previousStep -1 matches no step, so the next unheld chunk takes a step change;
    // previousPatternPhase -1 keeps the first chunk from counting a wrap.
    previousStep = -1;
    previousPatternPhase = -1.0f;
    patternPhasor.phase = 0.0;
}

void QoMod_StepLfoEngine::syncToHost (float ppqPosition)
{
    patternPhasor.syncToHost (ppqPosition);
}

void QoMod_StepLfoEngine::setBpm (float newBpm)
{
    QoMod2_EngineBase::setBpm (newBpm);
    patternPhasor.setTempo (newBpm);
    stepPhasor.setTempo (newBpm);
    // Rates depend on tempo, so they are recomputed after both phasors take the new tempo.
    setRatesFromSpeed();
}

void QoMod_StepLfoEngine::setRatesFromSpeed() noexcept
{
    const auto& row = speedTable()[(size_t) juce::jlimit (0, numSpeeds - 1, data.speed.load())];
    const double tempo = patternPhasor.getTempo();
    // 240 / tempo is the length of a whole note in seconds, dividing by noteValue gives one note,
    // and factor scales its rate. Example: 120 BPM, row {4, 1.5}: 2 / 4 = 0.5 s, so 3 Hz.
    double r = row.factor / ((60.0 / tempo * 4.0) / row.noteValue);
    if (! std::isfinite (r))
        r = 1e-7;

    globalStepRate = std::abs (r);
    stepPhasor.setRateTarget (globalStepRate);
    // The pattern phase spans sixteen steps, so it runs at a sixteenth of the step rate.
    patternPhasor.setRateTarget (globalStepRate / 16.0);
}

void QoMod_StepLfoEngine::setModeOneRates() noexcept
{
    const float tempo = (float) stepPhasor.getTempo();
    for (size_t k = 0; k < (size_t) StepLfoData::numSteps; ++k)
    {
        // Index 0 leaves the rate at 0, which stepRate reads as the global step rate;
        // 1..numStepRates pick row index - 1.
        const int index = juce::jlimit (0, numStepRates, data.stepRate1[k].load());
        float rate = 0.0f;
        if (index > 0)
        {
            const auto& row = stepRateTable()[(size_t) index - 1];
            rate = (float) row.factor / ((60.0f / tempo * 4.0f) / (float) row.noteValue);
            if (! std::isfinite (rate))
                rate = 1.0f;
        }
        data.stepRateFactors[k].exchange (rate);
    }
}

double QoMod_StepLfoEngine::stepRate (int step) const noexcept
{
    const auto k = (size_t) clampedStep (step);
    // In mode non-zero, stepRate2 is a multiple of the global rate; in mode 0 the rate is the
    // stored Hz from setModeOneRates.
    const double rate = data.stepRateMode.load() != 0 ? (double) data.stepRate2[k].load() * globalStepRate
                                                      : (double) data.stepRateFactors[k].load();
    // A zero rate falls back to the global step rate.
    return rate == 0.0 ? globalStepRate : rate;
}

void QoMod_StepLfoEngine::buildSwingTable (double d) noexcept
{
    for (int i = 0; i < swingPoints; ++i)
    {
        // t counts pairs of steps over 0..8, the sixteen steps of the pattern, and w is the
        // position inside the current pair in steps, 0..2.
        const double t = 8.0 * i / (swingPoints - 1); // in pairs of steps
        const double inPair = std::fmod (t, 1.0);
        const double w = 2.0 * inPair;
        // The first step of a pair is stretched over w in [0, d) and the second squeezed into [d,
        // 2). With d = 1.8, at w = 1 y is 0.556, so the second step starts at 90 % of the pair; d
        // = 0.3 starts it at 15 %.
        const double y = w < d ? w / d : 1.0 + (w - d) / (2.0 - d);
        // 2 * pair + y is the warped step position, and dividing by 16 brings it back to a pattern
        // phase in 0..1.
        swingTable[(size_t) i] = (2.0 * (t - inPair) + y) / 16.0;
    }
    // The extra entry lets readSwing read i + 1 at the top index without leaving the array.
    swingTable[swingPoints] = swingTable[0];
    swingBuiltFor = d;
}

double QoMod_StepLfoEngine::readSwing (double phase) const noexcept
{
    const double x = phase > 0.0 ? juce::jmin (phase, 1.0) : 0.0; // NaN reads as 0 too
    const double position = x * (swingPoints - 1);
    const auto i = (size_t) position;
    // Linear interpolation between the two table points around x * (swingPoints - 1).
    return swingTable[i] + (swingTable[i + 1] - swingTable[i]) * (position - (double) i);
}

int QoMod_StepLfoEngine::playedStep (long long patternStep) const noexcept
{
    // rangeSize is at least 1, so the modulo never divides by zero; the double modulo maps
    // negative steps up, so -1 in a four-step range becomes 3.
    const long long rangeSize = juce::jlimit (0, lastStep, data.size.load()) + 1;
    const int start = juce::jlimit (0, lastStep, data.startStep.load());
    const long long inRange = ((patternStep % rangeSize) + rangeSize) % rangeSize;
    return stepOrder[(size_t) inRange + (size_t) start];
}

void QoMod_StepLfoEngine::processBlock (juce::dsp::AudioBlock<float>& output, juce::dsp::AudioBlock<float>&,
                                        juce::dsp::AudioBlock<float>&, float ppqPosition, bool isPlaying,
                                        int triggerPosition, bool hold, int numSamples)
{
    // Output is left untouched while the host is stopped.
    if (! isPlaying)
        return;

    const int n = juce::jmin (numSamples, (int) output.getNumSamples());
    if (n < 1 || output.getNumChannels() < 1 || maxBlockSize < 1)
        return;

    // A block longer than prepared is rendered in prepared-size pieces; the host
    // position and a trigger belong to the piece they fall in.
    float* out = output.getChannelPointer (0);
    for (int start = 0; start < n; start += maxBlockSize)
    {
        const int len = juce::jmin (maxBlockSize, n - start);
        const bool lastPiece = start + len >= n;
        int trigger = -1;
        // A trigger past the end of the block goes to the last piece, where renderChunk clamps its
        // change point to the last sample. Example: maxBlockSize 512 and n 1200 put trigger 700 in
        // the piece at 512, as 188.
        if (triggerPosition >= start && (triggerPosition < start + len || lastPiece))
            trigger = triggerPosition - start;
        // Only the first piece syncs to the host position; later pieces continue from the phasor's
        // own phase.
        renderChunk (out + start, ppqPosition, start == 0, trigger, hold, len);
    }
}

void QoMod_StepLfoEngine::renderStep (float* out, int step, int from, int to, const double* stepPhase) const noexcept
{
    const auto k = (size_t) clampedStep (step);
    // A step whose flag is off or NaN writes silence.
    if (! (data.stepOn[k].load() > 0.0f))
    {
        qo::vec::clear (out + from, to - from);
        return;
    }

    const auto& table = shapeTables[(size_t) juce::jlimit (0, numShapes - 1, data.stepShape[k].load())];
    const float level = data.stepValue[k].load();
    for (int i = from; i < to; ++i)
        out[i] = table.processSample ((float) stepPhase[i - from]) * level;
}

void QoMod_StepLfoEngine::renderChunk (float* out, float ppqPosition, bool syncNow, int triggerPosition, bool hold, int n)
{
    if (syncNow)
        syncToHost (ppqPosition);

    // exchange clears each flag as it is read, so each change is applied once.
    if (data.speedChanged.exchange (false))
        setRatesFromSpeed();
    if (data.stepRatesChanged.exchange (false))
        setModeOneRates();

    // The step sounding before any change in this chunk; currentStep may be replaced below.
    const int stepAtStart = currentStep;

    const float swing = juce::jlimit (0.0f, 1.0f, data.swing.load());
    const double d = swing == 0.5f ? 1.0 : (double) swing * 1.5 + 0.3;
    if (d != swingBuiltFor)
        buildSwingTable (d);

    double* pattern = patternBlockStorage.get();
    juce::dsp::AudioBlock<double> patternBlock (&pattern, 1, (size_t) n);
    patternPhasor.process (patternBlock, n);

    const auto storedPhase = (float) patternPhasor.phase;
    // Compares the end phases of successive chunks, so at most one wrap counts per chunk.
    if (previousPatternPhase > storedPhase)
        ++patternCycleCount;
    previousPatternPhase = storedPhase;

    if (swing != 0.5f)
        for (int i = 0; i < n; ++i)
            pattern[i] = readSwing (pattern[i]);

    // 15.9995 keeps a phase of 1.0 on the last step rather than 16.
    const int endStep = juce::jmin ((int) (pattern[n - 1] * 15.9995), lastStep);
    // While held, the candidate equals previousStep, so no step change follows without a trigger.
    const int candidate = hold ? previousStep : juce::jmax (endStep, 0);

    int changeAt = -1;
    if (triggerPosition >= 0)
    {
        // The trigger snaps to the step nearest the end-of-chunk phase, and w is the distance to a
        // step boundary. Example: phase 0.25 gives p 4.016, w 0.016, step 4.
        const float p = std::fmod (storedPhase + 0.001f, 1.0f) * 16.001f;
        const float q = std::fmod (p, 1.0f);
        const float w = q > 0.9f ? 1.0f - q : q;
        previousStep = (int) std::floor (p + 0.5f);
        patternCycleCount = 0;
        currentStep = playedStep (previousStep);
        // The new step is heard at the trigger only within 0.15 of a boundary; otherwise it starts
        // with the next chunk.
        if (w < 0.15f)
            changeAt = juce::jmin (triggerPosition, n - 1);
    }
    else if (candidate != previousStep)
    {
        int running = previousStep;
        for (int i = 0; i < n; ++i)
        {
            const int sampleStep = (int) std::floor (juce::jmax (pattern[i], 0.0) * 15.9995);
            if (sampleStep != running)
            {
                previousStep = candidate;
                running = candidate;
                // The change starts changeLead samples before the boundary, clamped to 0: a
                // boundary at sample 100 gives 70.
                changeAt = juce::jmax (i - changeLead, 0);
            }
        }
        // Adding the cycle count lets the play range keep counting across pattern cycles when its
        // size does not divide the step count.
        currentStep = playedStep ((long long) patternCycleCount * StepLfoData::numSteps + candidate);
    }

    double* stepPhase = stepBlockStorage.get();
    juce::dsp::AudioBlock<double> stepBlock (&stepPhase, 1, (size_t) n);
    stepPhasor.setRateTarget (std::abs (stepRate (currentStep)));
    stepPhasor.process (stepBlock, n);

    if (changeAt < 0)
    {
        renderStep (out, stepAtStart, 0, n, stepPhase);
    }
    else
    {
        renderStep (out, stepAtStart, 0, changeAt, stepPhase);

        // The new step starts its own phase at the change.
        stepPhasor.setRateTarget (std::abs (stepRate (currentStep)));
        // Each new step begins its shape at phase 0, and the rest of the chunk is rewritten from
        // stepPhase[0].
        stepPhasor.phase = 0.0;
        juce::dsp::AudioBlock<double> rest (&stepPhase, 1, (size_t) (n - changeAt));
        stepPhasor.process (rest, n - changeAt);
        renderStep (out, currentStep, changeAt, n, stepPhase);
    }

    // A juce::Value must not be written here; the message thread copies this.
    data.displayStep.store (currentStep);
}
