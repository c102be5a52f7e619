#pragma once

#include <juce_core/juce_core.h>

// Texts the delay readouts show: note lengths for synced sides, milliseconds otherwise.
// Everything runs in single precision with the exact constants below; several shown values sit
// on float rounding ties, so double or fused arithmetic would move them by a tenth.

// Note length of a normalised sync value: "4/1" at 1 down to "1/128" at 0 (28 entries, each
// straight length with its dotted and triplet neighbours, longest first). Outside the table
// (below 0, above about 1.0000036, not finite) the text is empty.
juce::String getSynceDelayTimeString (float x);

// Milliseconds, truncated to a tenth, of knob value v on the logarithmic range lo … hi seconds.
// exp is the [4/4] Padé approximant, so the ends are not exactly lo and hi (0.0299 s shows 30).
float delayTimeMsOf (float v, float lo, float hi);

// The Simple and Dual readouts' ranges by selector index (0 Short, 1 Med, 2 Long); an index
// outside 0..2 takes the nearest range.
struct DelayTimeRange
{
    float lo, hi;
};
DelayTimeRange readoutTimeRange (int rangeIndex);

// A millisecond value as the readouts print it: shortest form, at most six significant digits.
juce::String delayMsText (float ms);
