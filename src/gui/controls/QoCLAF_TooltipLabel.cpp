/*
 * Draws the tooltip line with the label's background, a partly transparent text colour, and a font
 * sized from the label's height rather than the label's own font.
 */
#include "gui/controls/QoCLAF_TooltipLabel.h"

#include "gui/controls/QoLabelDrawing.h"

juce::Font QoCLAF_TooltipLabel::tooltipFont (int labelHeight)
{
    // A label 17 px high gives 0.8 × 17 = 13.6, rounded to 14 points.
    return juce::Font ("Medium", 1.0f, juce::Font::bold)
        .withPointHeight ((float) juce::roundToInt (0.8f * (float) labelHeight));
}

void QoCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qo::gui::label::fillBackground (g, label);
    g.setFont (tooltipFont (label.getHeight()));
    g.setColour (label.findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0xcc));
    const juce::Rectangle<int> area (1, 1, juce::jmax (0, label.getWidth() - 2), juce::jmax (0, label.getHeight() - 2));
    // Long hints may squeeze to a tenth of their width before being shortened.
    g.drawFittedText (label.getText(), area, label.getJustificationType(), 1, 0.1f);
}

// drawLabel does not use this and sets tooltipFont itself.
juce::Font QoCLAF_TooltipLabel::getLabelFont (juce::Label& label) { return label.getFont(); }
