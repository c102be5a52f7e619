/*
 * Paints the power switch entirely in the background pass: a fill, the on/off icon tinted by
 * toggle state, and a fixed grey outline while highlighted.
 */
#include "gui/controls/QoCLAF_PowerButton2.h"

#include "gui/controls/QoButtonDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_PowerButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace qo::gui::button;
    g.fillAll (colour (button, juce::TextButton::buttonColourId));
    g.setColour (textColour (button, button.getToggleState()));
    qo::gui::fillFittedData (g, onoffSvgData, sizeof (onoffSvgData), switchIconArea (button));
    if (shouldDrawButtonAsHighlighted)
        outline (g, button, 1.0f, juce::Colour (0xffaaaaaa));
}

// Left empty so the button's own text never draws over the icon.
void QoCLAF_PowerButton2::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
