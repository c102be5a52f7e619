/*
 * Paints the delay-panel toggles, ignoring highlight and down flags. The background pass draws a
 * rounded box in the on colour when toggled, with a darker edge. The text pass picks an icon by
 * exact text, tinted by toggle state; "Inv" is drawn as text, and any other text draws nothing.
 */
#include "gui/controls/QoCLAF_SvgButton.h"

#include "gui/controls/QoButtonDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_SvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                             bool)
{
    using namespace qo::gui::button;
    g.fillAll (colour (button, juce::TextButton::buttonColourId));
    // An untoggled box has the same colour as the fill behind it, so only its darker edge shows.
    const auto box = colour (button, button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                               : juce::TextButton::buttonColourId);
    g.setColour (box);
    g.fillRoundedRectangle (area (button), 4.0f);
    g.setColour (box.darker (0.8f));
    g.drawRoundedRectangle (area (button), 4.0f, 1.0f);
}

void QoCLAF_SvgButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    using namespace qo::gui::button;
    g.setColour (textColour (button, button.getToggleState()));
    // The inset is 15% of the width on every side, so the icon area shrinks with width, not
    // height.
    const auto r = area (button).reduced (0.15f * (float) button.getWidth());

    const auto text = button.getButtonText();
    if (text == "Sync")
        qo::gui::fillFittedData (g, svgMetronome, sizeof (svgMetronome), r);
    else if (text == "PingPong")
        qo::gui::fillFittedData (g, svgPingPong, sizeof (svgPingPong), r);
    else if (text == "Unlink")
        qo::gui::fillFittedData (g, svgUnlink, sizeof (svgUnlink), r);
    else if (text == "Inv")
    {
        // Bold at 0.9 of the icon area's height; fittedText may squeeze it to half width.
        g.setFont (juce::Font ("Bold", 0.9f * r.getHeight(), juce::Font::bold));
        fittedText (g, text, r.toNearestInt(), 0.5f);
    }
}
