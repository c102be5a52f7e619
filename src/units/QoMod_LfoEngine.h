#pragma once

#include "params/LfoData.h"
#include "units/QoMod2_EngineBase.h"
#include "units/QoPhasor.h"
#include "units/QoSlide.h"

#include <array>

// Low-frequency oscillator of a modulation unit: one of eight tabled shapes at
// a free or tempo-synced rate, with invert, square, saturate, jitter, slide,
// width and offset, rendered into channel 0 as a control signal 0..1.
class QoMod_LfoEngine : public QoMod2_EngineBase
{
public:
    static constexpr int numWaves = 8;
    static constexpr int tableSize = 128;

    // Builds the engine's own nine keys "mod<unit+1>_lfo_wave" .. "_lfo_sat";
    // the owner must not add them again.
    QoMod_LfoEngine (LfoData& record, int unitIndex);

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

    // 0.01 * 2000^v Hz free; the synced division at the phasor's tempo x 1.0001 when synced.
    float rateFromRecord() const noexcept;

    const qo::qodsp::QoPhasor<float>& getPhasor() const noexcept { return mainPhasor; }
    float getJitterGain() const noexcept { return jitterGain; }
    float getJitterRateTarget() const noexcept { return jitterPhasor.getTargetRate(); }

private:
    void renderChunk (juce::dsp::AudioBlock<float>& output, float ppqPosition, bool isPlaying, int n);
    void applyJitter (float* out, int n);
    void setJitterRate (float jitter) noexcept;
    void updatePhaseOffset (float phaseSetting) noexcept;

    std::array<juce::dsp::LookupTableTransform<float>, numWaves> waveTables;
    qo::qodsp::QoPhasor<float> mainPhasor;
    juce::HeapBlock<char> phaseStorage;
    juce::dsp::AudioBlock<float> phaseBlock;
    juce::HeapBlock<char> jitterStorage;
    juce::dsp::AudioBlock<float> jitterBuffer;
    qo::qodsp::QoPhasor<float> jitterPhasor;
    juce::HeapBlock<char> jitterPhaseStorage;
    juce::dsp::AudioBlock<float> jitterPhaseBlock;
    float previousJitterPhase = 0.0f;
    float jitterStartValue = 0.0f;
    float jitterTargetValue = 0.0f;
    float jitterGain = 0.0f;
    qo::qodsp::QoSlide<float> slide;
    float (*saturation) (float) = nullptr;
    LfoData& data;
    int maxBlockSize = 0;
};
