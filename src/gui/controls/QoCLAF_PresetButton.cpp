/*
 * Paints preset-bar buttons. The background pass fills with the on colour while the button is
 * pressed and outlines it in that colour when highlighted. The text pass maps five exact texts to
 * icons, each fitted in a full-width band, and draws any other text as fitted text.
 */
#include "gui/controls/QoCLAF_PresetButton.h"

#include "gui/controls/QoButtonDrawing.h"
#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"

void QoCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    using namespace qo::gui::button;
    // The pressed look comes from the button's own state, not from the down flag passed in.
    const bool down = button.getState() == juce::Button::buttonDown;
    g.fillAll (colour (button, down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    if (shouldDrawButtonAsHighlighted)
        outline (g, button, 1.0f, colour (button, juce::TextButton::buttonOnColourId));
}

void QoCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    using namespace qo::gui::button;
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // Only the plain-text fallback uses this font; the icon paths ignore it.
    g.setFont (fontAtPoints ("SemiBold", 0.75f * (float) h));
    g.setColour (textColour (button, button.getState() == juce::Button::buttonDown));

    // Icons sit in a band across the whole width, inset from the top and bottom.
    auto iconBand = [w, h] (float inset) {
        // The inset is a fraction of the height, truncated to pixels. For h = 20 and 0.25, i = 5,
        // so the band is 0, 5, w, 10.
        const auto i = (int) (inset * (float) h);
        return juce::Rectangle<int> (0, i, w, juce::jmax (0, h - 2 * i)).toFloat();
    };

    const auto text = button.getButtonText();
    if (text == "<")
        qo::gui::fillFittedData (g, arrowLeftSvgData, sizeof (arrowLeftSvgData), iconBand (0.25f));
    else if (text == ">")
        qo::gui::fillFittedData (g, arrowRightSvgData, sizeof (arrowRightSvgData), iconBand (0.25f));
    else if (text == "Menu")
        qo::gui::fillFittedData (g, menuSvgData, sizeof (menuSvgData), iconBand (0.25f));
    else if (text == "Undo")
        qo::gui::fillFittedData (g, undoSvgData, sizeof (undoSvgData), iconBand (0.15f));
    else if (text == "Redo")
        qo::gui::fillFittedData (g, redoSvgData, sizeof (redoSvgData), iconBand (0.15f));
    else
        fittedText (g, text, button.getLocalBounds(), 0.3f);
}
