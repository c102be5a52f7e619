/*
 * An opaque panel with no children that fills itself with a theme colour and draws a one-pixel
 * darker frame around its bounds.
 */
#include "gui/delaymodes/Tarnix_BypassPanel.h"

Tarnix_BypassPanel::Tarnix_BypassPanel()
{
    setOpaque (true);
}

void Tarnix_BypassPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
}

void Tarnix_BypassPanel::resized()
{
    resize_guiBounds();
}

void Tarnix_BypassPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
    g.fillAll (colorTheme->getColour (0));
    g.setColour (colorTheme->getColour (0).darker (0.8f));
    g.drawRect (guiBoundsF, 1.0f);
}
