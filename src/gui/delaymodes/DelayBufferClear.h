#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The clear buttons of every delay page: asks the delay engine to empty both delay lines at its
// next block, through the editor above `from`. Returns false, changing nothing, when `from`
// has no editor among its ancestors (a page that is built but never shown).
bool requestDelayBufferClear (juce::Component& from);
