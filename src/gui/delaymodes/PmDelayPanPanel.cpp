/*
 * One Pm tap's pan strip: a caption across the top, a flat rotary pan knob below it, and two
 * square modulation slots stacked at the bottom. The layout works upward from the slots. Each slot
 * is the panel's width less two pixels, with a gap of one share of that side before and between
 * the slots. The knob gets whatever height remains, or none when the panel is too short. The
 * knob's shared look is detached in the destructor.
 */
#include "gui/delaymodes/PmDelayPanPanel.h"

#include "gui/delaymodes/DelayPageParts.h"

using delaypage::part;

PmDelayPanPanel::PmDelayPanPanel()
{
    const auto& theme = *colorTheme;
    addAndMakeVisible (knob);
    // Not a centre-detent name: the pan knob has no snap.
    knob.setName ("Mix/Lev");
    knob.setTooltip ("Pan A/B  :  controls the pan position of delay A/B");
    knob.setLookAndFeel (&panKnobLook.get());
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // A 1.6π sweep from 1.2π to 2.8π, symmetric about the top (2π), stopping at both ends.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    knob.setRange (0.0, 1.0, 0.001);
    knob.setColour (juce::Slider::backgroundColourId, theme.getColour (3));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, theme.getColour (3));
    knob.setColour (juce::Slider::trackColourId, theme.getColour (3).darker (1.5f));
    knob.setColour (juce::Slider::thumbColourId, theme.getColour (3).darker (1.5f));
    knob.setColour (juce::Slider::textBoxTextColourId, theme.getColour (1));
    delaypage::styleSlot (*this, slot1, theme.getColour (3), theme.getColour (24));
    delaypage::styleSlot (*this, slot2, theme.getColour (3), theme.getColour (24));
    setOpaque (true);
}

PmDelayPanPanel::~PmDelayPanPanel()
{
    knob.setLookAndFeel (nullptr);
}

void PmDelayPanPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();
    slotAreas.clear();

    // The caption takes 13% of the height, never more than the whole height.
    const int c = juce::jmin (H, part (H, 0.13f));
    captionArea = { 0, 0, W, c };
    // Gap under the caption: 40% of the caption height, limited so that caption and gap fit in H.
    const int e = juce::jmin (H - c, part (c, 0.4f));
    const int s = juce::jmax (0, W - 2);
    const int g = part (s, 0.05f);
    // With H = 200, c = 26, e = 10, s = 38 and g = 2: kh = 164 − 78 − 1 = 85. When the slots and
    // their gap need all the room left, kh is 0.
    const int kh = H - c - e <= 2 * s + g ? 0 : (H - c - e) - (2 * s + g) - 1;
    knobArea = { 0, c + e, W, kh };
    // x = 1 with side W − 2 centres each slot horizontally; the first starts g below the knob, the
    // second g below the first.
    const juce::Rectangle<int> first (1, c + e + kh + g, s, s);
    slotAreas.addWithoutMerging (first);
    slotAreas.addWithoutMerging (first.withY (first.getBottom() + g));
}

void PmDelayPanPanel::resized()
{
    resize_guiBounds();
    knob.setBounds (knobArea);
    slot1.setBounds (delaypage::at (slotAreas, 0));
    slot2.setBounds (delaypage::at (slotAreas, 1));
}

void PmDelayPanPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
    g.setColour (colorTheme->getColour (3).darker (1.1f));
    // The caption type is 99% of the caption height, with fitted text squeezing to at most 0.3
    // horizontal scale.
    g.setFont (juce::Font ("SemiBold", 0.99f * (float) captionArea.getHeight(), juce::Font::bold));
    g.drawFittedText (caption, captionArea, juce::Justification::centred, 1, 0.3f);
}
