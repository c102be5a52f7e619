#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the plug-in does to its own windows beyond what JUCE does.
namespace qo::windows
{
// Repaints every window of this process. Needed once a top-level window over ours has closed:
// on X11, JUCE's round trips while the keyboard focus comes back read the server's expose events
// for the area the closed window uncovered into Xlib's queue, and JUCE reads that queue only when
// more input arrives on the connection, so the closed window's picture would stay on the window
// below until the mouse moved. Message thread only.
void repaintAll();

// Calls repaintAll whenever a window of this process has gone: a menu or sub-menu, a call-out
// box, an alert, JUCE's own file chooser, whatever opened it, so a popup added later is covered
// too. JUCE tells the desktop's focus listeners after each window it deletes; the timer also sees
// windows that open and close with no focus change in between (a menu never takes the focus).
// Held by each open editor through a SharedResourcePointer: one per process. Message thread only.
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
