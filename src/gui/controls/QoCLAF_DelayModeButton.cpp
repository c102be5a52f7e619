/*
 * Draws the delay-mode buttons. The background is filled with the button's on or off colour,
 * chosen by its toggle state. The text is drawn by drawModeText, which drawButtonText calls with
 * the button's own mouse-over state rather than the framework's highlight flag, so the text can
 * also be drawn with a chosen hover state.
 */
#include "gui/controls/QoCLAF_DelayModeButton.h"

#include "gui/controls/QoButtonDrawing.h"

void QoCLAF_DelayModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                   bool)
{
    using namespace qo::gui::button;
    g.fillAll (colour (button, button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                         : juce::TextButton::buttonColourId));
}

void QoCLAF_DelayModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawModeText (g, button, button.isMouseOver());
}

void QoCLAF_DelayModeButton::drawModeText (juce::Graphics& g, juce::TextButton& button, bool mouseOver)
{
    using namespace qo::gui::button;
    const bool on = button.getToggleState();
    auto c = textColour (button, on);
    if (! on && mouseOver)
        c = c.brighter (0.3f);
    g.setColour (c);
    // A font height here, not a point height.
    g.setFont (juce::Font ("SemiBold", 0.525f * (float) button.getHeight(), juce::Font::bold));
    fittedText (g, button.getButtonText(), button.getLocalBounds(), 0.3f);
}
