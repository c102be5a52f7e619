/*
 * Paints the dice button: a flat fill with an on-colour outline while highlighted. In the text
 * pass it draws the dice icon instead of text, tinted by whether the button is pressed.
 */
#include "gui/controls/QoCLAF_RCButton.h"

#include "gui/controls/QoButtonDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_RCButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace qo::gui::button;
    g.fillAll (colour (button, juce::TextButton::buttonColourId));
    if (shouldDrawButtonAsHighlighted)
        outline (g, button, 1.0f, colour (button, juce::TextButton::buttonOnColourId));
}

void QoCLAF_RCButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    using namespace qo::gui::button;
    // The tint follows the pressed state, not the toggle state.
    g.setColour (textColour (button, button.getState() == juce::Button::buttonDown));
    // Five per cent of the width on every side, vertically too.
    qo::gui::fillFittedData (g, diceSvgData, sizeof (diceSvgData),
                             area (button).reduced (0.05f * (float) button.getWidth()));
}
