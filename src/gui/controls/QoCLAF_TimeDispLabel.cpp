#include "gui/controls/QoCLAF_TimeDispLabel.h"

#include "gui/controls/QoLabelDrawing.h"

void QoCLAF_TimeDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // No background fill, whatever colour the label holds.
    qo::gui::label::drawText (g, label, "SemiBold", 0.95f, label.getJustificationType());
}
