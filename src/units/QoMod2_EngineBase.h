#pragma once

#include "units/qoWavetableHandler.h"

#include <juce_dsp/juce_dsp.h>

// Base of every modulation engine: the interface through which the modulation
// units drive them, the state they share and the tempo-synced rate table.
class QoMod2_EngineBase : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numSyncedRates = 27;

    QoMod2_EngineBase();
    ~QoMod2_EngineBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    virtual void initialize() {}
    virtual void parameterChanged (const juce::String& key, float value);
    virtual void syncToHost (float ppqPosition);
    virtual void setBpm (float newBpm) { bpm = newBpm; }

    // One-block form (the macro engine).
    virtual void processBlock (juce::dsp::AudioBlock<float>& block);

    // The source engines' form: output, input, side chain, host position, playing
    // flag, trigger position, hold flag and the sample count.
    virtual void processBlock (juce::dsp::AudioBlock<float>& output,
                               juce::dsp::AudioBlock<float>& input,
                               juce::dsp::AudioBlock<float>& sideChain,
                               float ppqPosition,
                               bool isPlaying,
                               int triggerPosition,
                               bool hold,
                               int numSamples);

    // Rate in Hz of the note division that `value` (0..1) selects at `tempoBpm`:
    // 27 rows from "16/1" to "1/64"; a value outside the table gives 0.
    float getSyncedLfoRate (float value, float tempoBpm) const noexcept;

    float getBpm() const noexcept { return bpm; }
    int getUnitIndex() const noexcept { return unitIndex; }
    void setUnitIndex (int index) noexcept { unitIndex = index; }

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    juce::StringArray paramKeys;

protected:
    // Calls render (start, length) for prepared-size pieces of the first numSamples of
    // `output`: a block longer than prepared is rendered in pieces. An empty block, one
    // without channels or an unprepared engine renders nothing.
    template <typename Render>
    static void forEachPreparedPiece (const juce::dsp::AudioBlock<float>& output, int numSamples, int maxBlockSize,
                                      Render&& render)
    {
        const int n = juce::jmin (numSamples, (int) output.getNumSamples());
        if (n < 1 || output.getNumChannels() < 1 || maxBlockSize < 1)
            return;
        for (int start = 0; start < n; start += maxBlockSize)
            render (start, juce::jmin (maxBlockSize, n - start));
    }

    float bpm = 120.0f;
    int unitIndex = 0;
    juce::Random random;
    juce::SharedResourcePointer<qoWavetableHandler> wavetableHandler;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoMod2_EngineBase)
};
