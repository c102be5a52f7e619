#include "platform/QoWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qo::windows
{
void repaintAll()
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            peer->getComponent().repaint();
}
} // namespace qo::windows
