/*
 * One Pm tap's volume strip: a caption, a vertical linear slider below it, and two square
 * modulation slots stacked at the bottom. The layout works upward from the slots. Each slot is the
 * panel's width less two pixels, with a gap of 10% of that side before and between them. The
 * slider takes whatever height is left, starting right under the caption with no separate gap. The
 * slider's shared look is detached in the destructor.
 */
#include "gui/delaymodes/PmDelayVolPanel.h"

#include "gui/delaymodes/DelayPageParts.h"

using delaypage::part;

PmDelayVolPanel::PmDelayVolPanel()
{
    const auto& theme = *colorTheme;
    addAndMakeVisible (slider);
    slider.setName ("Mix/Lev");
    slider.setTooltip ("Volume A/B  :  set the volume level delay A/B");
    slider.setLookAndFeel (&verSliderLook.get());
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // A 0 … 1 level in steps of 0.001, drawn without a text box.
    slider.setRange (0.0, 1.0, 0.001);
    slider.setColour (juce::Slider::backgroundColourId, theme.getColour (3));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff080808));
    slider.setColour (juce::Slider::trackColourId, theme.getColour (0));
    slider.setColour (juce::Slider::thumbColourId, theme.getColour (0));
    delaypage::styleSlot (*this, slot1, theme.getColour (3), theme.getColour (24));
    delaypage::styleSlot (*this, slot2, theme.getColour (3), theme.getColour (24));
    setOpaque (true);
}

PmDelayVolPanel::~PmDelayVolPanel()
{
    slider.setLookAndFeel (nullptr);
}

void PmDelayVolPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();
    slotAreas.clear();

    // The caption takes 10% of the height, never more than the whole height.
    const int c = juce::jmin (H, part (H, 0.1f));
    captionArea = { 0, 0, W, c };
    const int s = juce::jmax (0, W - 2);
    const int g = part (s, 0.1f);
    // With H = 150, c = 15, s = 28 and g = 3: sh = 135 − 59 − 1 = 75. When H − c cannot hold both
    // slots and their gap, the slider height is 0.
    const int sh = H - c <= 2 * s + g ? 0 : H - c - (2 * s + g) - 1;
    sliderArea = { 0, c, W, sh };
    // The first slot starts g below the slider and the second g below the first; x = 1 centres
    // them.
    const juce::Rectangle<int> first (1, c + sh + g, s, s);
    slotAreas.addWithoutMerging (first);
    slotAreas.addWithoutMerging (first.withY (first.getBottom() + g));
}

void PmDelayVolPanel::resized()
{
    resize_guiBounds();
    slider.setBounds (sliderArea);
    slot1.setBounds (delaypage::at (slotAreas, 0));
    slot2.setBounds (delaypage::at (slotAreas, 1));
}

void PmDelayVolPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
    g.setColour (colorTheme->getColour (3).darker (1.1f));
    // The caption type is 88% of the caption height, with fitted text squeezing to at most 0.3
    // horizontal scale.
    g.setFont (juce::Font ("SemiBold", 0.88f * (float) captionArea.getHeight(), juce::Font::bold));
    g.drawFittedText (caption, captionArea, juce::Justification::centred, 1, 0.3f);
}
