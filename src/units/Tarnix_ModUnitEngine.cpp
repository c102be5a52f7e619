/*
 * Builds one modulation unit as an owned list of five engines, all given the same unit index, and
 * passes prepare and tempo calls on to each of them in list order. The order of the add calls
 * fixes the index that getEngine uses for each engine.
 */
#include "units/Tarnix_ModUnitEngine.h"

#include "units/QoMod2_EnvEngine.h"
#include "units/QoMod_LfoEngine.h"
#include "units/QoMod_MpeEngine.h"
#include "units/QoMod_SahEngine.h"
#include "units/QoMod_StepLfoEngine.h"

Tarnix_ModUnitEngine::Tarnix_ModUnitEngine (int index, LfoData& lfo, EnvData& env, StepLfoData& stepLfo, MpeData& mpe,
                                            SahData& sah)
    : unitIndex (index)
{
    // Each engine is appended once initialised; the step LFO initialises itself.
    auto add = [this] (std::unique_ptr<QoMod2_EngineBase> engine, bool initialise) {
        if (initialise)
            engine->initialize();
        // release hands the engine to the OwnedArray, which deletes it from then on; initialise
        // runs before this, so the list never holds an engine that is only half set up.
        engines.add (engine.release());
    };

    add (std::make_unique<QoMod_LfoEngine> (lfo, index), true);
    add (std::make_unique<QoMod2_EnvEngine> (env, index), true);
    add (std::make_unique<QoMod_StepLfoEngine> (stepLfo, index), false);
    add (std::make_unique<QoMod_MpeEngine> (mpe, index), true);
    add (std::make_unique<QoMod_SahEngine> (sah, index), true);
}

Tarnix_ModUnitEngine::~Tarnix_ModUnitEngine()
{
    // Removing from the back deletes the engines in reverse order of creation: sample-and-hold
    // first, LFO last.
    while (! engines.isEmpty())
        engines.removeLast();
}

void Tarnix_ModUnitEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* engine : engines)
        engine->prepare (spec);
}

void Tarnix_ModUnitEngine::setBpm (float bpm)
{
    for (auto* engine : engines)
        engine->setBpm (bpm);
}
