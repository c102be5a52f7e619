#pragma once

#include "params/StepLfoData.h"
#include "units/QoMod2_EngineBase.h"
#include "units/QoPhasor.h"

#include <array>

// Sixteen-step sequencer of a modulation unit: a pattern phase that follows the
// host picks the current step inside the play range (start step, size + 1 steps),
// swing warps the pattern phase inside every pair of steps, and each step plays
// one of 13 shapes at its own rate, times its level, into channel 0.
class QoMod_StepLfoEngine : public QoMod2_EngineBase
{
public:
    static constexpr int numShapes = 13;
    static constexpr int tableSize = 128;
    static constexpr int numSpeeds = 25;
    static constexpr int numStepRates = 25; // mode-1 indices 1..25; 0 means none
    static constexpr int swingPoints = 512;

    // Note value n (4 is a quarter note, 0.25 four whole notes) and the factor on its
    // rate (1.5 triplet, 0.67 dotted): the rate is factor * n * tempo / 240 Hz.
    struct NoteRate
    {
        double noteValue;
        double factor;
    };

    // Builds the keys "mod<unit+1>_slfo_spd" .. "_slfo_swg", initialises the
    // tables and takes the rates from the record's speed.
    QoMod_StepLfoEngine (StepLfoData& record, int unitIndex);

    using QoMod2_EngineBase::processBlock;

    void initialize() override;
    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    void parameterChanged (const juce::String&, float) override {}
    void syncToHost (float ppqPosition) override;
    void setBpm (float newBpm) override;

    // Renders only while the host plays; triggerPosition -1 means no trigger.
    void processBlock (juce::dsp::AudioBlock<float>& output,
                       juce::dsp::AudioBlock<float>& input,
                       juce::dsp::AudioBlock<float>& sideChain,
                       float ppqPosition,
                       bool isPlaying,
                       int triggerPosition,
                       bool hold,
                       int numSamples) override;

    static const std::array<NoteRate, numSpeeds>& speedTable() noexcept;
    static const std::array<NoteRate, numStepRates>& stepRateTable() noexcept;

    double getGlobalStepRate() const noexcept { return globalStepRate; }
    int getCurrentStep() const noexcept { return currentStep; }
    const qo::qodsp::QoPhasor<double>& getPatternPhasor() const noexcept { return patternPhasor; }
    const qo::qodsp::QoPhasor<double>& getStepPhasor() const noexcept { return stepPhasor; }

    // The swing warp of a pattern phase, as the rendering reads it.
    double readSwing (double phase) const noexcept;

private:
    void setRatesFromSpeed() noexcept;
    void setModeOneRates() noexcept;
    double stepRate (int step) const noexcept;
    void buildSwingTable (double amount) noexcept;
    int playedStep (long long patternStep) const noexcept;
    void renderChunk (float* out, float ppqPosition, bool syncNow, int triggerPosition, bool hold, int n);
    void renderStep (float* out, int step, int from, int to, const double* stepPhase) const noexcept;

    std::array<juce::dsp::LookupTableTransform<float>, numShapes> shapeTables;
    int patternCycleCount = 0;
    qo::qodsp::QoPhasor<double> patternPhasor;
    juce::HeapBlock<double> patternBlockStorage;
    juce::HeapBlock<double> stepBlockStorage;
    int previousStep = -1;
    int currentStep = 0;
    float previousPatternPhase = -1.0f;
    qo::qodsp::QoPhasor<double> stepPhasor;
    double globalStepRate = 0.1;
    std::array<int, 64> stepOrder {};

    // Fixed storage: the table is rebuilt in place on the audio thread when the swing moves.
    double swingAmount = 1.0;
    double swingBuiltFor = 0.0;
    std::array<double, swingPoints + 1> swingTable {};

    StepLfoData& data;
    int maxBlockSize = 0;
};
