#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Process-order strip: each item is a framed tab with the unit's name and two small triangles
// pointing outwards near its ends. Every shade comes from the item's Toolbar::backgroundColourId.
class QoCLAF_ToolbarButton : public QoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void paintToolbarBackground (juce::Graphics&, int width, int height, juce::Toolbar&) override;
    void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                                  juce::ToolbarItemComponent&) override;

    // The label as drawn with the mouse over (or dragging) the item or not; the override asks the item.
    void paintItemLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                         juce::ToolbarItemComponent&, bool over);

private:
    // Holds the two triangles of the label painted last; cleared per label so its storage is reused.
    juce::Path triangles;
};
