/*
 * Fills the background, then draws the text through the shared label helpers.
 */
#include "gui/controls/QoCLAF_DelayModeSecLabel.h"

#include "gui/controls/QoLabelDrawing.h"

void QoCLAF_DelayModeSecLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);
    qo::gui::label::drawText (g, label, "Bold", 0.95f, label.getJustificationType());
}
