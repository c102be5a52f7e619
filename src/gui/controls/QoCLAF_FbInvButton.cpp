/*
 * Paints the feedback-invert toggle. It draws a base fill, then a 1 px rounded outline inset by 1
 * px, coloured by the toggle state. When the toggle is on, a faint tint of the on-text colour
 * fills the outline. The text is drawn in the toggle state's text colour.
 */
#include "gui/controls/QoCLAF_FbInvButton.h"

#include "gui/controls/QoButtonDrawing.h"

void QoCLAF_FbInvButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                               bool)
{
    using namespace qo::gui::button;
    const bool on = button.getToggleState();
    g.fillAll (colour (button, juce::TextButton::buttonColourId));
    // The size is clamped at zero, so a button 2 px wide or less gets an empty rectangle.
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2),
                                    (float) juce::jmax (0, button.getHeight() - 2));
    g.setColour (colour (button, on ? juce::TextButton::buttonOnColourId : juce::TextButton::textColourOffId));
    g.drawRoundedRectangle (r, 2.0f, 1.0f);
    if (on)
    {
        // The tint is drawn over the outline only when on; off shows the outline alone.
        g.setColour (colour (button, juce::TextButton::textColourOnId).withAlpha ((juce::uint8) 0x1a));
        g.fillRoundedRectangle (r, 2.0f);
    }
}

void QoCLAF_FbInvButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    using namespace qo::gui::button;
    g.setColour (textColour (button, button.getToggleState()));
    g.setFont (juce::Font ("SemiBold", 0.75f * (float) button.getHeight(), juce::Font::bold));
    // The word is fixed: the panel's text only names the button.
    fittedText (g, "Inv", button.getLocalBounds(), 0.5f);
}
