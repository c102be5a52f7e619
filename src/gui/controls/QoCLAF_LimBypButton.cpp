/*
 * Paints option switches. It draws a base fill, then the helper's area filled with the on or off
 * colour according to the toggle state. While highlighted, a 2 px outline in a darker shade of
 * that colour follows. The text sits in a rectangle inset by 1 px, in a font 0.7 of that
 * rectangle's height.
 */
#include "gui/controls/QoCLAF_LimBypButton.h"

#include "gui/controls/QoButtonDrawing.h"

void QoCLAF_LimBypButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace qo::gui::button;
    g.fillAll (colour (button, juce::TextButton::buttonColourId));
    const auto c = colour (button, button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                             : juce::TextButton::buttonColourId);
    g.setColour (c);
    g.fillRect (area (button));
    if (shouldDrawButtonAsHighlighted)
        outline (g, button, 2.0f, c.darker (0.5f));
}

void QoCLAF_LimBypButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    using namespace qo::gui::button;
    // A 24 px high switch gives a 22 px rectangle and a 15.4 pt font.
    const juce::Rectangle<int> r (1, 1, juce::jmax (0, button.getWidth() - 2), juce::jmax (0, button.getHeight() - 2));
    if (r.isEmpty())
        return; // a switch 2 px high or less has no room for text
    g.setColour (textColour (button, button.getToggleState()));
    g.setFont (fontAtPoints ("SemiBold", 0.7f * (float) r.getHeight()));
    fittedText (g, button.getButtonText(), r, 0.5f);
}
