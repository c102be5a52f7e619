#include "gui/controls/QoCLAF_TimeRngButton.h"

void QoCLAF_TimeRngButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool shouldDrawButtonAsHighlighted, bool)
{
    const auto offColour = button.findColour (juce::TextButton::buttonColourId);
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);
    const int w = button.getWidth(), h = button.getHeight();

    g.fillAll (offColour);

    if (hasNoBox (button))
        return;

    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    juce::Path box;
    box.addRoundedRectangle (0.5f, 0.5f, (float) (w - 1), (float) (h - 1), 4.0f, 4.0f,
                             ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    // isEnabled() is false as well when a parent is disabled.
    if (! button.isEnabled())
    {
        g.setColour (onColour.darker (0.7f));
        g.strokePath (box, juce::PathStrokeType (1.0f));
        return;
    }

    const bool on = button.getToggleState();
    g.setColour (on ? onColour : offColour.darker (1.2f));
    g.fillPath (box);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (on ? onColour.darker (0.2f) : offColour.darker (0.55f));
        g.fillPath (box);
    }
}

void QoCLAF_TimeRngButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A segment too small for its box shows only its background: a caption would still be squeezed in.
    if (hasNoBox (button))
        return;

    juce::Colour colour;
    if (button.isEnabled() && button.getToggleState())
        colour = button.findColour (juce::TextButton::textColourOnId);
    else
    {
        colour = button.findColour (juce::TextButton::textColourOffId);
        // isOver() also holds while the button is held down under the pointer.
        if (button.isOver())
            colour = colour.brighter (0.3f);
    }

    g.setColour (colour);
    g.setFont (segmentFont (button.getButtonText(), button.getHeight()));
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(),
                      juce::Justification::centred, 1, 0.3f);
}

bool QoCLAF_TimeRngButton::hasNoBox (const juce::Component& segment)
{
    return segment.getWidth() - 1 <= 0 || segment.getHeight() - 1 <= 0;
}

juce::Font QoCLAF_TimeRngButton::segmentFont (const juce::String& text, int segmentHeight)
{
    juce::Font font ("SemiBold", 0.6f * (float) segmentHeight, juce::Font::bold);
    // The Pm page's two mode captions are longer words in the same segment height.
    if (text == "Vintage" || text == "Modern")
        font = font.withPointHeight (0.43f * (float) segmentHeight);
    return font;
}
