#include "gui/controls/QoCLAF_RndUnitLabel.h"

#include "gui/controls/QoLabelDrawing.h"

// Fills the label's background, then centres its text in SemiBold at 1.1 of the height.
void QoCLAF_RndUnitLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);
    qo::gui::label::drawText (g, label, "SemiBold", 1.1f, juce::Justification::centred);
}
