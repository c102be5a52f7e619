/*
 * Paints the side-chain switch entirely in the background pass: a fill, its icon tinted by toggle
 * state, and an outline while highlighted. The text pass is empty.
 */
#include "gui/controls/QoCLAF_ScButton.h"

#include "gui/controls/QoButtonDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_ScButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace qo::gui::button;
    const auto fill = colour (button, juce::TextButton::buttonColourId);
    g.fillAll (fill);
    g.setColour (textColour (button, button.getToggleState()));
    qo::gui::fillFittedData (g, svgSc, sizeof (svgSc), switchIconArea (button));
    if (shouldDrawButtonAsHighlighted)
        outline (g, button, 1.0f, fill.darker (0.5f));
}

void QoCLAF_ScButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
