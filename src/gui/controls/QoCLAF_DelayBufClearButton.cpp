/*
 * Paints the clear button as a solid fill in its button colour, with a darker outline while
 * hovered. The eraser icon stands in place of any text, drawn in the on-text colour only while the
 * button is held down.
 */
#include "gui/controls/QoCLAF_DelayBufClearButton.h"

#include "gui/controls/QoButtonDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_DelayBufClearButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace qo::gui::button;
    const auto fill = colour (button, juce::TextButton::buttonColourId);
    g.fillAll (fill);
    if (shouldDrawButtonAsHighlighted)
        outline (g, button, 1.0f, fill.darker (0.7f));
}

void QoCLAF_DelayBufClearButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    using namespace qo::gui::button;
    g.setColour (textColour (button, button.getState() == juce::Button::buttonDown));
    // The icon is inset by a tenth of the width on every side, so a 30-wide button leaves 3 all
    // round.
    qo::gui::fillFittedData (g, eraserSvgData, sizeof (eraserSvgData),
                             area (button).reduced (0.1f * (float) button.getWidth()));
}
