/*
 * Checks two things about the editor's bottom strip. A TooltipComponent gives the tip of a tooltip
 * client, unless a modal component that is not one of that client's ancestors is active. The strip
 * places its info label and tooltip line from its height and paints its background colour, and it
 * is written out as PNG snapshots at 1x and 2x.
 */
#include "gui/editor/Tarnix_BottomPanel.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

TEST (Tarnix_BottomPanel, TipComesOnlyFromTheComponentUnderTheMouse)
{
    TooltipComponent line;
    juce::Slider withTip;
    withTip.setTooltip ("Feedback: Sets the feedback level");
    juce::Component noClient;
    juce::Component parent;
    parent.addAndMakeVisible (withTip);

    // No component under the mouse gives an empty tip instead of failing.
    EXPECT_EQ (line.getTipFor (nullptr), "");
    EXPECT_EQ (line.getTipFor (&noClient), "") << "not a tooltip client";
    EXPECT_EQ (line.getTipFor (&withTip), "Feedback: Sets the feedback level");

    // A modal component elsewhere blocks the tip; one that is the component's ancestor does not.
    juce::Component modal;
    // A parentless modal component that is not an ancestor of the slider stands for a dialog
    // elsewhere, so the slider's tip must be withheld.
    modal.enterModalState (false);
    EXPECT_EQ (line.getTipFor (&withTip), "");
    modal.exitModalState (0);
    parent.enterModalState (false);
    EXPECT_EQ (line.getTipFor (&withTip), "Feedback: Sets the feedback level");
    parent.exitModalState (0);
    // Lets messages queued by entering and leaving the modal states run while the components still
    // exist.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

TEST (Tarnix_BottomPanel, StripLayoutAndColours)
{
    Tarnix_BottomPanel strip;
    strip.setSize (948, 26);
    // m = int(0.18 × 26) = 4, s = 18; the line starts s + int(0.7 s) right of the margin.
    EXPECT_EQ (strip.infoLabel.getBounds(), juce::Rectangle<int> (4, 4, 18, 18));
    // The line starts at 4 + 18 + int(0.7 × 18) = 4 + 18 + 12 = 34.
    EXPECT_EQ (strip.tooltipLine.getBounds(), juce::Rectangle<int> (34, 4, 644, 18));
    EXPECT_EQ (strip.tooltipLine.getName(), "tooltip");
    EXPECT_TRUE (strip.tooltipLine.getText().isEmpty());

    strip.tooltipLine.setText ("Feedback: Sets the feedback level", juce::dontSendNotification);
    const auto image = guitest::render (strip);
    EXPECT_TRUE (guitest::pixelIs (image, 1, 1, juce::Colour (0xff202020)));
    // x = 900 lies right of the tooltip line, which ends at 34 + 644 = 678, so it shows the bare
    // strip fill.
    EXPECT_TRUE (guitest::pixelIs (image, 900, 13, juce::Colour (0xff202020)));
    guitest::writePng (image, "bottom-strip-948x26");
    guitest::writePng (guitest::render (strip, 2.0f), "bottom-strip-948x26-x2");
}
