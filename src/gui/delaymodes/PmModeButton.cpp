/*
 * Builds a two-button radio strip, Vintage over Modern, that shares the time-range look. The
 * constructor sets the colours, the joined edges and the tooltips. Layout gives each button half
 * the height, stacked and centred, and paint fills the background with theme colour 3.
 */
#include "gui/delaymodes/PmModeButton.h"

#include "gui/controls/QoCLAF_TimeRngButton.h"
#include "gui/delaymodes/DelayPageParts.h"

PmModeButton::PmModeButton() : QoRadioStrip (sharedLook<QoCLAF_TimeRngButton>(), { "Vintage", "Modern" })
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };
    // The argument order is on, off, text off, text on: a lit button is a slightly brighter theme
    // colour 0, and an unlit one is theme colour 3.
    setButtonColours (theme (0).brighter (0.05f), theme (3), theme (3).darker (0.1f), theme (0).darker (1.2f));
    using B = juce::Button;
    // Replaces the side-by-side edges the base strip set, because these buttons are stacked: the
    // top button joins the one below it and the bottom one joins the one above.
    getButton (0).setConnectedEdges (B::ConnectedOnRight | B::ConnectedOnBottom);
    getButton (1).setConnectedEdges (B::ConnectedOnRight | B::ConnectedOnTop);
    // The tooltip spellings are the product's own.
    getButton (0).setTooltip ("Vintage Mode  :  in this mode, when delay is expanded by mutiply button, high frequency "
                              "content of delayed signal will be lost, thus sound becomes darker");
    getButton (1).setTooltip ("Modern Mode  :  in this mode, high frequency content will not be lost when delay time "
                              "is multiplied");
    hiddenSlider.setName ("Time Range");
}

void PmModeButton::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
}

void PmModeButton::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    wholeArea = guiBounds;
    const int W = getWidth(), H = getHeight();
    // hh is half the height, floored at zero. m is half of whatever height the two buttons leave
    // over, which centres the pair vertically.
    const int hh = juce::jmax (0, delaypage::part (H, 0.5f));
    const int m = delaypage::part (H - 2 * hh, 0.5f);
    buttonAreas.set (0, { 0, m, W, hh });
    buttonAreas.set (1, { 0, m + hh, W, hh });
}

void PmModeButton::resized()
{
    resize_guiBounds();
    // buttonAreas holds one entry per button from the base constructor, so each index here has a
    // rectangle.
    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setBounds (buttonAreas[i]);
}
