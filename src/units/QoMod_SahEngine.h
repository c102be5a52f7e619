#pragma once

#include "params/SahData.h"
#include "units/QoMod2_EngineBase.h"
#include "units/QoPhasor.h"
#include "units/QoSlide.h"

#include <array>

// Sample-and-hold of a modulation unit: a source (one of four tabled shapes on
// its own phase, or a block of random values) is sampled whenever the clock
// phase wraps and held until the next tick, optionally softened by a slide.
class QoMod_SahEngine : public QoMod2_EngineBase
{
public:
    static constexpr int numTables = 4;
    static constexpr int randomSource = numTables;
    static constexpr int tableSize = 128;
    static constexpr int displayStep = 256;

    // Builds the keys "mod<unit+1>_sah_srcwave" .. "_sah_smth".
    QoMod_SahEngine (SahData& record, int unitIndex);

    using QoMod2_EngineBase::processBlock;

    void initialize() override;
    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    void parameterChanged (const juce::String& key, float value) override;
    void syncToHost (float ppqPosition) override;
    void setBpm (float newBpm) override;

    void processBlock (juce::dsp::AudioBlock<float>& output,
                       juce::dsp::AudioBlock<float>& input,
                       juce::dsp::AudioBlock<float>& sideChain,
                       float ppqPosition,
                       bool isPlaying,
                       int triggerPosition,
                       bool hold,
                       int numSamples) override;

    // Sets both sync flags from the record and both rates now, the source's synced
    // rate with the factor 1.0001.
    void updateDstPhasorRate() noexcept;

    // Free 0.01 * 2000^v Hz, or the synced division at `tempo`.
    float sourceRate (float tempo, float syncedFactor) const noexcept;
    // Free 0.01 * 30000^v Hz, or the synced division at `tempo` x 1.0001.
    float clockRate (float tempo) const noexcept;

    const qo::qodsp::QoPhasor<float>& getSourcePhasor() const noexcept { return sourcePhasor; }
    const qo::qodsp::QoPhasor<float>& getClockPhasor() const noexcept { return clockPhasor; }
    float getHeldValue() const noexcept { return heldValue; }

private:
    void renderChunk (float* out, juce::dsp::AudioBlock<float>& output, float ppqPosition, bool isPlaying, int n);
    void renderSource (int n) noexcept;
    void updateSourcePhaseOffset (float phaseSetting) noexcept;

    std::array<juce::dsp::LookupTableTransform<float>, numTables> sourceTables;
    float previousSourcePhase = 1.0f;
    qo::qodsp::QoPhasor<float> sourcePhasor;
    juce::HeapBlock<char> sourcePhaseStorage;
    juce::dsp::AudioBlock<float> sourcePhaseBlock;
    juce::HeapBlock<char> sourceStorage;
    juce::dsp::AudioBlock<float> sourceBlock;
    qo::qodsp::QoPhasor<float> clockPhasor;
    juce::HeapBlock<char> clockStorage;
    juce::dsp::AudioBlock<float> clockBlock;
    float heldValue = 0.0f;
    float previousClockPhase = 1.0f;
    qo::qodsp::QoSlide<float> slide;
    int displayPosition = 0;
    SahData& data;
    int maxBlockSize = 0;
};
