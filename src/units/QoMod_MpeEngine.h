#pragma once

#include "params/MpeData.h"
#include "units/QoMod2_EngineBase.h"
#include "units/QoPhasor.h"

#include <array>

// Multi-point envelope of a modulation unit: loops the drawn 1024-point curve
// of its record at a free rate (0.01..10 Hz) or a tempo-synced division and
// writes the curve into channel 0.
class QoMod_MpeEngine : public QoMod2_EngineBase
{
public:
    static constexpr int curvePoints = MpeData::tableSize;
    static constexpr int displayInterval = 1000;

    QoMod_MpeEngine (MpeData& record, int unitIndex);

    using QoMod2_EngineBase::processBlock;

    void initialize() override;
    void prepare (const juce::dsp::ProcessSpec&) override;
    void parameterChanged (const juce::String&, float) override {}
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

    // 0.01 * 1000^v Hz free; synced, division 26 - r of the record's division number r.
    float currentRate() const noexcept;

    const qo::qodsp::QoPhasor<float>& getPhasor() const noexcept { return phasor; }

private:
    void renderChunk (float* out, float ppqPosition, bool isPlaying, int n);
    void takeSettings() noexcept;

    qo::qodsp::QoPhasor<float> phasor;
    float freeRateValue = 0.5f;
    float syncedRateValue = 0.5f;

    // Fixed storage, so a new curve is taken on the audio thread without allocating;
    // the point after the last repeats the first to close the loop.
    std::array<float, curvePoints + 1> curve {};
    std::array<float, curvePoints> staging {};

    juce::HeapBlock<char> phaseStorage;
    juce::dsp::AudioBlock<float> phaseBlock;
    MpeData& data;
    int displayCountdown = 0;
    int maxBlockSize = 0;
};
