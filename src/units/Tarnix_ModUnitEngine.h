#pragma once

#include "units/QoMod2_EngineBase.h"
#include "units/QoProcBase.h"

#include <juce_dsp/juce_dsp.h>

class LfoData;
class EnvData;
class StepLfoData;
class MpeData;
class SahData;

// One modulation unit: its engines in the order LFO, envelope follower, step LFO,
// multi-point envelope, sample-and-hold. Prepared and told the tempo; nothing
// renders it, so no modulation signal reaches the sound.
class Tarnix_ModUnitEngine : public QoProcBase
{
public:
    Tarnix_ModUnitEngine (int unitIndex, LfoData& lfo, EnvData& env, StepLfoData& stepLfo, MpeData& mpe, SahData& sah);
    ~Tarnix_ModUnitEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    void setBpm (float bpm);

    int getUnitIndex() const noexcept { return unitIndex; }
    int getNumEngines() const noexcept { return engines.size(); }
    QoMod2_EngineBase* getEngine (int index) const noexcept { return engines[index]; }

private:
    const int unitIndex;
    juce::OwnedArray<QoMod2_EngineBase> engines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_ModUnitEngine)
};
