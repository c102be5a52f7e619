#pragma once

#include "gui/controls/Tarnix_GuiBase.h"

// Opaque overlay that shows one text in a coloured box in its middle. The editor lays it over its
// whole area and keeps it; a click hides it and sends it back. Message thread only.
class QoMessageWindow : public Tarnix_GuiBase
{
public:
    // The last four colours are kept with the window and not drawn.
    QoMessageWindow (juce::String text, juce::Colour box, juce::Colour textColour, juce::Colour, juce::Colour,
                     juce::Colour, juce::Colour);
    ~QoMessageWindow() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::Rectangle<int> getBoxArea() const noexcept { return boxArea; }
    // The face the text is drawn in for the current text area.
    juce::Font getTextFont() const;

private:
    juce::Rectangle<int> textArea;
    juce::Rectangle<int> boxArea;
    juce::String text;
    juce::Colour boxColour, textColour, extraColour1, extraColour2, extraColour3, extraColour4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoMessageWindow)
};
