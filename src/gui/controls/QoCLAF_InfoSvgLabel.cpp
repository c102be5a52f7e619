/*
 * Fills the label background, then fills the info icon, fitted to the label's icon area, in the
 * text colour at alpha 0xcc, whatever the text says.
 */
#include "gui/controls/QoCLAF_InfoSvgLabel.h"

#include "gui/controls/QoIconData.h"
#include "gui/controls/QoLabelDrawing.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);
    g.setColour (label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0xcc));
    qo::gui::fillFittedData (g, infoSvgData, sizeof (infoSvgData), qo::gui::label::iconArea (label));
}
