/*
 * Watches this process's window peers by their ids and repaints all of them when one disappears,
 * checking on every focus change and every 100 ms tick.
 */
#include "platform/QoWindows.h"

namespace qo::windows
{
namespace
{
bool windowExists (juce::uint32 id)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i); peer != nullptr && peer->getUniqueID() == id)
            return true;
    return false;
}
} // namespace

void repaintAll()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->getComponent().repaint();
}

RepaintWhenAWindowCloses::RepaintWhenAWindowCloses()
{
    // Records the windows already open first, so the first later check does not take them for
    // gone.
    check();
    juce::Desktop::getInstance().addFocusChangeListener (this);
    // A menu stays open at least a quarter of a second before a click picks an item.
    startTimer (100);
}

RepaintWhenAWindowCloses::~RepaintWhenAWindowCloses()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void RepaintWhenAWindowCloses::globalFocusChanged (juce::Component*) { check(); }

void RepaintWhenAWindowCloses::timerCallback() { check(); }

void RepaintWhenAWindowCloses::check()
{
    bool oneWent = false;
    for (const auto id : windows)
        oneWent = oneWent || ! windowExists (id);

    // Rebuilt after the comparison, so the next check compares against the windows open now; a
    // window opened in between never triggers a repaint by itself.
    windows.clearQuick();
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            windows.add (peer->getUniqueID());

    if (oneWent)
        repaintAll();
}
} // namespace qo::windows
