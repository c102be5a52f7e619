/*
 * Fills the label's background, then centres its text in SemiBold at 0.8 of the height.
 */
#include "gui/controls/QoCLAF_PanelLabel.h"

#include "gui/controls/QoLabelDrawing.h"

void QoCLAF_PanelLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);
    qo::gui::label::drawText (g, label, "SemiBold", 0.8f, juce::Justification::centred);
}
