/*
 * Fills the shared bipolar-knob name list once at construction; names must match component names
 * exactly, including trailing spaces.
 */
#include "units/FxUnitShared.h"

FxUnitShared::FxUnitShared()
{
    for (const char* name : { "L-R Offst", "Offset", "L-Shift", "R-Shift", "Attack ", "Sustain ", "low", "mid",
                              "high", "Spread", "F-Shift", "Pan", "AmpVol", "Gain_bi", "Freq_bi", "In", "Mix",
                              "Out", "Shuffle", "Tune", "Fine", "Tone", "CTone" })
        bipolarNames.add (name);
}
