/*
 * Keeps the processing-order strip and the stored order text in step. writeOrder records a new
 * order in ProcOrderData and in the "uistate" tree as its own undoable transaction. Any later
 * change to that property, from an undo, a restore or elsewhere, comes back through the tree
 * listener; the strip then follows the stored text, at once on the message thread or afterwards
 * through an async update. The destructor removes the listener and cancels any pending update.
 */
#include "gui/editor/Tarnix_SecOrderPanel.h"

#include "gui/editor/PanelLayout.h"

using panellayout::part;

namespace
{
const juce::Identifier procorderId ("procorder");
}

Tarnix_SecOrderPanel::Tarnix_SecOrderPanel (ProcOrderData& procOrderData, juce::ValueTree& uiStateTree,
                                            juce::UndoManager& undoManagerToUse)
    : orderBar (*this, procOrderData.orderText),
      procOrder (procOrderData),
      uiState (uiStateTree),
      undoManager (undoManagerToUse)
{
    addAndMakeVisible (orderBar);
    uiState.addListener (this);
    setOpaque (true);
}

Tarnix_SecOrderPanel::~Tarnix_SecOrderPanel()
{
    uiState.removeListener (this);
    cancelPendingUpdate();
}

void Tarnix_SecOrderPanel::writeOrder (const juce::String& text)
{
    // Writing the same text again would open an empty undo step, so identical text returns early.
    if (uiState.getProperty (procorderId).toString() == text)
        return; // nothing was moved

    procOrder.setNewOrderStr (text);
    // Each move starts a fresh transaction, so undoing it takes back only that move. Passing the
    // undo manager to getPropertyAsValue records the write in it.
    undoManager.beginNewTransaction();
    // The write also reaches valueTreePropertyChanged on this panel, which makes the strip follow
    // the text it already shows.
    uiState.getPropertyAsValue (procorderId, &undoManager) = text;
}

void Tarnix_SecOrderPanel::resetToolbarOrder()
{
    // The strip shows the default order, and any timed write it still has pending is stopped.
    orderBar.restoreOrder (ProcOrderData::defaultOrderText);
    orderBar.stopTimer();
}

void Tarnix_SecOrderPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != procorderId)
        return;

    // A restore on a host thread holds the message thread's lock and may follow at once; a
    // change from anywhere else is picked up on the message thread afterwards.
    if (! juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        // Changes made off the message thread collapse into one callback, which reads the property
        // as it stands then rather than as it was at the time of each change.
        triggerAsyncUpdate();
        return;
    }
    followStoredOrder (tree.getProperty (property).toString());
}

void Tarnix_SecOrderPanel::handleAsyncUpdate()
{
    followStoredOrder (uiState.getProperty (procorderId).toString());
}

void Tarnix_SecOrderPanel::followStoredOrder (const juce::String& text)
{
    // Text without the "TB:" prefix is ignored, so the strip and ProcOrderData stay as they were.
    if (! text.startsWith ("TB:"))
        return;
    procOrder.setNewOrderStr (text);
    orderBar.restoreOrder (text);
    orderBar.stopTimer(); // a write still pending is dropped
}

void Tarnix_SecOrderPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int w = getWidth();
    const int h = getHeight();
    // Each margin is at least one pixel, so the strip never touches the panel's edge.
    const int mx = juce::jmax (1, part (w, 0.003f));
    const int my = juce::jmax (1, part (h, 0.07f));
    stripArea = { mx, my, juce::jmax (0, w - 2 * mx), juce::jmax (0, h - 2 * my) };
}

void Tarnix_SecOrderPanel::resized()
{
    resize_guiBounds();
    orderBar.setBounds (stripArea);
}

void Tarnix_SecOrderPanel::paint (juce::Graphics& g)
{
    // Colour 12 from the theme fills everything around the strip.
    g.fillAll (colorTheme->getColour (12));
}
