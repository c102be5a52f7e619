/*
 * Fills the label background. Only for the exact text "Tape", it also fills the tape icon, fitted
 * to the label's icon area, in the text colour.
 */
#include "gui/controls/QoCLAF_IconLabel.h"

#include "gui/controls/QoIconData.h"
#include "gui/controls/QoLabelDrawing.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_IconLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);
    if (label.getText() != "Tape")
        return;
    g.setColour (label.findColour (juce::Label::textColourId));
    qo::gui::fillFittedData (g, svgTape, sizeof (svgTape), qo::gui::label::iconArea (label));
}
