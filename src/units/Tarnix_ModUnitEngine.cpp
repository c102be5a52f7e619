#include "units/Tarnix_ModUnitEngine.h"

#include "units/QoMod_LfoEngine.h"

Tarnix_ModUnitEngine::Tarnix_ModUnitEngine (int index, LfoData& lfo, EnvData&, StepLfoData&, MpeData&, SahData&)
    : unitIndex (index)
{
    auto* lfoEngine = new QoMod_LfoEngine (lfo, index);
    lfoEngine->initialize();
    engines.add (lfoEngine);
}

Tarnix_ModUnitEngine::~Tarnix_ModUnitEngine()
{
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
