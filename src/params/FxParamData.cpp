/*
 * Rebuilds one effect unit's eleven key names and clears its knobs and buttons.
 */
#include "params/FxParamData.h"

void FxParamData::createParamMap (int unit)
{
    const juce::String stem = "fx_unit" + juce::String (unit + 1);

    paramKeys.clear();
    for (int i = 1; i <= numKnobs; ++i)
        paramKeys.add (stem + "_knob" + juce::String (i));
    for (int i = 1; i <= numButtons; ++i)
        paramKeys.add (stem + "_button" + juce::String (i));
    paramKeys.add (stem + "_slider");
    paramKeys.add (stem + "_onoff");
    paramKeys.add (stem + "_fxtype");

    // Knobs and buttons both hold four entries, so one loop clears both; slider, onOff and fxType
    // keep their values.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].store (0.0f);
        buttons[i].store (false);
    }
}
