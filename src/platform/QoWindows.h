#pragma once

// What the plug-in does to its own windows beyond what JUCE does.
namespace qo::windows
{
// Repaints every window of this process. Called once a top-level dialog of ours (a chooser or an
// alert) has closed: on X11, JUCE's round trips while the keyboard focus comes back read the
// server's expose events for the area the dialog uncovered into Xlib's queue, and JUCE reads
// that queue only when more input arrives on the connection, so the dialog's picture would stay
// on the window below until the mouse moved. Message thread only.
void repaintAll();
} // namespace qo::windows
