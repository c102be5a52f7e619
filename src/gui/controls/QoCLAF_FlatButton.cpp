/*
 * Paints the flat confirmation buttons from the framework's down and highlight flags, not from the
 * toggle state. Down picks the on colour and highlight darkens whichever colour was picked. The
 * text colour also follows down, and the text sits in a rectangle inset on every side by a tenth
 * of the height.
 */
#include "gui/controls/QoCLAF_FlatButton.h"

#include "gui/controls/QoButtonDrawing.h"

void QoCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    using namespace qo::gui::button;
    auto c = colour (button, shouldDrawButtonAsDown ? juce::TextButton::buttonOnColourId
                                                    : juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsHighlighted)
        c = c.darker (0.3f);
    g.fillAll (c);
}

void QoCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    using namespace qo::gui::button;
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    // For a 40 px high button, i = 4: the text rectangle is 32 px high and the font is 22.4 pt.
    const auto i = (int) (0.1f * (float) h);
    const juce::Rectangle<int> r (i, i, juce::jmax (0, w - 2 * i), juce::jmax (0, h - 2 * i));
    // A button too small to keep any rectangle after the inset draws no text.
    if (r.isEmpty())
        return;
    g.setColour (textColour (button, shouldDrawButtonAsDown));
    g.setFont (fontAtPoints ("SemiBold", 0.7f * (float) r.getHeight()));
    fittedText (g, button.getButtonText(), r, 0.3f);
}
