/*
 * A polling tooltip line, and the bottom strip that holds it next to an info label. On each tick
 * the line's timer asks which component the main mouse is over and shows that component's tooltip,
 * or nothing. The strip lays out a square info icon and the line from its own height and width.
 */
#include "gui/editor/Tarnix_BottomPanel.h"

TooltipComponent::TooltipComponent() : juce::Label ("tooltip", {})
{
    // A touch-only main input source has no hover: the line then stays empty.
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (pollMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    if (component == nullptr)
        return {};
    auto* client = dynamic_cast<juce::TooltipClient*> (component);
    // Components that are not tooltip clients, or that a modal component blocks, give an empty
    // tip, which clears the line.
    if (client == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};
    return client->getTooltip();
}

void TooltipComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A touch or pen source yields no component, so the text is cleared.
    auto* under = source.isMouse() ? source.getComponentUnderMouse() : nullptr;
    setText (getTipFor (under), juce::dontSendNotification);
}

Tarnix_BottomPanel::Tarnix_BottomPanel()
{
    addAndMakeVisible (infoLabel);
    infoLabel.setLookAndFeel (&infoLook.get());
    infoLabel.setColour (juce::Label::backgroundColourId, colorTheme->getColour (5));
    infoLabel.setColour (juce::Label::textColourId, colorTheme->getColour (3));
    infoLabel.setEditable (false);
    infoLabel.setOpaque (true);

    addAndMakeVisible (tooltipLine);
    tooltipLine.setLookAndFeel (&tooltipLook.get());
    tooltipLine.setJustificationType (juce::Justification::centredLeft);
    tooltipLine.setColour (juce::Label::backgroundColourId, colorTheme->getColour (5));
    tooltipLine.setColour (juce::Label::textColourId, colorTheme->getColour (3).darker (0.05f));
    tooltipLine.setOpaque (true);

    setOpaque (true);
}

void Tarnix_BottomPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int h = getHeight();
    // For h = 40 and w = 600: m = 7 and s = 26, the info icon is a 26-pixel square at (7, 7), and
    // the tip line starts at 7 + 26 + 18 = 51 with a width of 408.
    const int m = static_cast<int> (static_cast<float> (h) * 0.18f);
    const int s = juce::jmax (h - 2 * m, 0);
    infoArea = { m, m, s, s };
    tipArea = { m + s + static_cast<int> (static_cast<float> (s) * 0.7f), m,
                juce::jmax (static_cast<int> (static_cast<float> (getWidth()) * 0.68f), 0), s };
}

void Tarnix_BottomPanel::resized()
{
    resize_guiBounds();
    infoLabel.setBounds (infoArea);
    tooltipLine.setBounds (tipArea);
}

void Tarnix_BottomPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (5));
}
