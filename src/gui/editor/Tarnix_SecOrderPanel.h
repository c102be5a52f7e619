#pragma once

#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/editor/FxOrderToolBar.h"
#include "params/ProcOrderData.h"

#include <juce_data_structures/juce_data_structures.h>

// The process-order strip: the six units as draggable boxes. A new order is written to the
// record and, as one undo step, to "procorder" in the "uistate" tree; the strip follows every
// change of that property. Built and laid out by the main panel but never shown.
class Tarnix_SecOrderPanel : public Tarnix_GuiBase,
                             public juce::ValueTree::Listener
{
public:
    Tarnix_SecOrderPanel (ProcOrderData& procOrderData, juce::ValueTree& uiStateTree, juce::UndoManager& undoManager);
    ~Tarnix_SecOrderPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void updateCompColor() override {}

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}
    void handleAsyncUpdate() override;

    // Writes an order read from the toolbar; an unchanged order writes nothing.
    void writeOrder (const juce::String& text);

    // Back to the default order on the toolbar, dropping a write still pending. The caller
    // resets the record and the stored property ("Initialize All Param Values").
    void resetToolbarOrder();

    juce::Rectangle<int> stripArea;
    FxOrderToolBar orderBar;
    ProcOrderData& procOrder;
    juce::ValueTree& uiState;
    juce::UndoManager& undoManager;

private:
    void followStoredOrder (const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_SecOrderPanel)
};
