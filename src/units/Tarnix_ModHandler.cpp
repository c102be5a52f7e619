/*
 * Owns four modulation unit engines and a macro engine and forwards setup to them. Construction
 * builds one engine per unit from that unit's record of each kind. prepare hands the processing
 * setup to every unit, then prepares and resets the macro engine. setBpm reaches the units only.
 */
#include "units/Tarnix_ModHandler.h"

Tarnix_ModHandler::Tarnix_ModHandler (Four<LfoData> lfo, Four<EnvData> env, Four<StepLfoData> stepLfo,
                                      Four<MpeData> mpe, Four<SahData> sah, MacroData& macroData,
                                      ModSigState& sigState)
    : macroEngine (macroData), modSigState (sigState)
{
    random.setSeedRandomly();
    for (int unit = 0; unit < 4; ++unit)
        units.add (new Tarnix_ModUnitEngine (unit, *lfo[(size_t) unit], *env[(size_t) unit], *stepLfo[(size_t) unit],
                                             *mpe[(size_t) unit], *sah[(size_t) unit]));
    // Keys are numbered from 1: "mod_unit1_type" to "mod_unit4_type".
    for (int unit = 1; unit <= 4; ++unit)
        unitTypeKeys.add ("mod_unit" + juce::String (unit) + "_type");
}

Tarnix_ModHandler::~Tarnix_ModHandler()
{
    unitTypeKeys.clear();
    while (! units.isEmpty())
        units.removeLast();
}

void Tarnix_ModHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* unit : units)
        unit->prepare (spec);
    macroEngine.prepare (spec);
    macroEngine.reset();
    // Forty milliseconds in samples: 1920 at 48 kHz.
    fortyMsSamples = (int) (spec.sampleRate * 0.04);
}

void Tarnix_ModHandler::setBpm (float bpm)
{
    for (auto* unit : units)
        unit->setBpm (bpm);
}
