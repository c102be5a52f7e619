#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the plug-in does to its own windows beyond what JUCE does.
namespace qo::windows
{
// Repaints every window of this process. On X11 the expose events for the area a closed window
// uncovers can wait in Xlib's queue until more input arrives: without this, its picture stays on
// ours until the mouse moves. Message thread only.
void repaintAll();

// Calls repaintAll whenever any window of this process goes, whoever opened it. Focus changes
// show most; a timer catches menus, which never take the focus. One per process, held by the
// open editors.
class RepaintWhenAWindowCloses : private juce::FocusChangeListener,
                                 private juce::Timer
{
public:
    RepaintWhenAWindowCloses();
    ~RepaintWhenAWindowCloses() override;

private:
    void globalFocusChanged (juce::Component*) override;
    void timerCallback() override;
    void check();

    // The peers' own ids, not their addresses: a new window may take a deleted one's address.
    juce::Array<juce::uint32> windows;

    JUCE_DECLARE_NON_COPYABLE (RepaintWhenAWindowCloses)
};
} // namespace qo::windows
