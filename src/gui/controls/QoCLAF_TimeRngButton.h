#pragma once

#include "gui/controls/QoCLAF_Base.h"

// Segments of the time-range selector (and any other strip of radio text buttons that wants the
// same look): a rounded box per segment, corners square where a segment joins its neighbour.
// One shared instance through juce::SharedResourcePointer. Message thread only.
class QoCLAF_TimeRngButton : public QoCLAF_Base
{
public:
    QoCLAF_TimeRngButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    // The face a segment of the given height draws its text in.
    static juce::Font segmentFont (const juce::String& text, int segmentHeight);

private:
    // One pixel wide or high: no room for the box inside the background fill.
    static bool hasNoBox (const juce::Component& segment);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_TimeRngButton)
};
