#pragma once

#include "units/QoMod2_MacroEngine.h"
#include "units/QoProcBase.h"
#include "units/Tarnix_ModUnitEngine.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

struct ModSigState;

// The modulation sources: four modulation units and the macro engine. Built,
// prepared and told the host tempo; its own process does nothing.
class Tarnix_ModHandler : public QoProcBase
{
public:
    template <typename T>
    using Four = std::array<T*, 4>;

    Tarnix_ModHandler (Four<LfoData> lfo, Four<EnvData> env, Four<StepLfoData> stepLfo, Four<MpeData> mpe,
                       Four<SahData> sah, MacroData& macroData, ModSigState& modSigState);
    ~Tarnix_ModHandler() override;

    // Prepares the units, the macro engine (10 ms ramps, reset) and the 40 ms count.
    void prepare (const juce::dsp::ProcessSpec& spec) override;

    // Every engine of every unit; the macro engine is not told.
    void setBpm (float bpm);

    juce::OwnedArray<Tarnix_ModUnitEngine> units;
    QoMod2_MacroEngine macroEngine;
    juce::StringArray unitTypeKeys;
    ModSigState& modSigState;
    int fortyMsSamples = 10000;
    juce::Random random;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_ModHandler)
};
