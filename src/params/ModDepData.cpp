/*
 * Rebuilds one effect unit's 20 modulation slot keys and zeroes every slot.
 */
#include "params/ModDepData.h"

void ModDepData::createParamMap (int unit)
{
    const juce::String stem = "fx_unit" + juce::String (unit + 1);

    paramKeys.clear();
    // All ten _moddep keys come first (fx_unit1_knob1_moddep1, _moddep2, knob2 and so on),
    // followed by the ten _modsrc keys.
    for (auto* kind : { "_moddep", "_modsrc" })
        for (int knob = 1; knob <= 5; ++knob)
            for (int slot = 1; slot <= 2; ++slot)
                paramKeys.add (stem + "_knob" + juce::String (knob) + kind + juce::String (slot));

    for (int i = 0; i < numSlots; ++i)
    {
        sources[(size_t) i].store (0);
        depths[(size_t) i].store (0.0f);
        slotFlags[(size_t) i].store (false);
    }
}
