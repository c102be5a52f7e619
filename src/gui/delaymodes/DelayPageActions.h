#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Behaviour the hidden delay pages share with the delay area. Private forms until the delay
// area's own versions can be used.
namespace delaypage
{
// Asks the delay engine to empty its lines: through the editor above `from`, if there is one.
void requestDelayBufferClear (juce::Component& from);

// Delay time of a knob value v (0..1) on a logarithmic range lo..hi seconds, in milliseconds
// truncated to a tenth, as text ("316.2", "1000"); single precision throughout.
float delayMilliseconds (float v, float lo, float hi);
juce::String delayMillisecondsText (float v, float lo, float hi);
} // namespace delaypage
