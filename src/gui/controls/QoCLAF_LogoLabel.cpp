/*
 * Fills the label's background, then draws its text in the "Logo" face, keeping the label's own
 * justification.
 */
#include "gui/controls/QoCLAF_LogoLabel.h"

#include "gui/controls/QoLabelDrawing.h"

void QoCLAF_LogoLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);
    qo::gui::label::drawText (g, label, "Logo", 0.85f, label.getJustificationType());
}
