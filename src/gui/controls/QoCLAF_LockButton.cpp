/*
 * Paints the lock toggle entirely in drawButtonBackground. It draws a base fill, then the closed
 * or open padlock, fitted to the helper's area, in the toggle state's text colour. While
 * highlighted, a 1 px light outline follows. drawButtonText draws nothing, so the button's text
 * never shows.
 */
#include "gui/controls/QoCLAF_LockButton.h"

#include "gui/controls/QoButtonDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_LockButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace qo::gui::button;
    const bool on = button.getToggleState();
    g.fillAll (colour (button, juce::TextButton::buttonColourId));
    g.setColour (textColour (button, on));
    if (on)
        qo::gui::fillFittedData (g, lockCloseSvg, sizeof (lockCloseSvg), area (button));
    else
        qo::gui::fillFittedData (g, lockOpenSvg, sizeof (lockOpenSvg), area (button));
    if (shouldDrawButtonAsHighlighted)
        outline (g, button, 1.0f, juce::Colour (0xffcccccc));
}

void QoCLAF_LockButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
