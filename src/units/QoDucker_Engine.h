#pragma once

#include "params/DuckData.h"
#include "units/QoProcBase.h"

#include <juce_dsp/juce_dsp.h>

// Lowers the wet signal while the key (the dry input or the side-chain input) is
// loud. The block path calls applyDucking once per block; process does nothing.
class QoDucker_Engine : public QoProcBase
{
public:
    explicit QoDucker_Engine (DuckData& data);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    void setModSignalBlock (const juce::dsp::AudioBlock<float>& block) { modSignalBlock = block; }

    // When the ducker is on, ducks channels 0 and 1 of `wet` by the key chosen by the
    // side-chain switch: `sideChainKey` or `dryKey`. A key without channels counts as
    // silence. Blocks of fewer than two channels are left untouched.
    void applyDucking (juce::dsp::AudioBlock<float>& wet, const juce::dsp::AudioBlock<float>& dryKey,
                       const juce::dsp::AudioBlock<float>& sideChainKey) noexcept;

    // Laws of the ducker knobs (0..1).
    static float keyGainFor (float sensitivity) noexcept;
    static float attackMsFor (float attack) noexcept;
    static float releaseMsFor (float release) noexcept;
    static float coefficientFor (float milliseconds, float sampleRate) noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 0, 0 };
    float sampleRate = 44100.0f;
    float ratioFactor = 0.0f;
    float thresholdDb = -40.0f;
    float keyGain = 1.0f;
    float lastAttackValue = -1.0f;
    float lastReleaseValue = -1.0f;
    float coefSampleRate = 44100.0f;
    float envelopeDb = 0.0f;
    float attackCoef = 0.0f;
    float releaseCoef = 0.0f;
    float attackMs = 100.0f;
    float releaseMs = 500.0f;
    juce::dsp::AudioBlock<float> workBlock;
    juce::dsp::AudioBlock<float> modSignalBlock; // not read by the ducker

private:
    void duckChunk (float* left, float* right, const juce::dsp::AudioBlock<float>& key, int keyOffset, int n) noexcept;

    DuckData& duckData;
    juce::HeapBlock<char> workStorage;
    juce::dsp::LookupTableTransform<float> expLawTable; // built with the unit; the block path evaluates the law directly

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoDucker_Engine)
};
