/*
 * Builds one randomiser row from a name label, a dice button and a rotary range slider, all styled
 * from the shared colour theme. resized first recomputes the three areas in resize_guiBounds and
 * then places the children, so the areas must be current before any setBounds. A dice press goes
 * straight to the enclosing editor's trigRandomizer with the row's name. attachRange ties the
 * slider to a host parameter once the value tree exists.
 */
#include "gui/editor/RndUnitPanel.h"

#include "gui/editor/PanelLayout.h"
#include "gui/editor/PluginEditor.h"

using panellayout::part;

RndUnitPanel::RndUnitPanel (const juce::String& name)
    : unitName (name)
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (nameLabel);
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setLookAndFeel (&labelLook.get());
    nameLabel.setEditable (false);
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, theme (3).darker (0.2f));
    nameLabel.setColour (juce::Label::backgroundColourId, theme (13));
    nameLabel.setOpaque (true);

    addAndMakeVisible (diceButton);
    diceButton.setLookAndFeel (&diceLook.get());
    diceButton.setTooltip ("Dice: Left click = Randomize, Right click = Clear");
    // The dice reads its section from its own name.
    diceButton.setName (name);
    // 15 sets all four of JUCE's ConnectedOn flags (left 1, right 2, top 4, bottom 8).
    diceButton.setConnectedEdges (15);
    diceButton.setColour (juce::TextButton::buttonOnColourId, theme (3).brighter (0.2f));
    diceButton.setColour (juce::TextButton::textColourOnId, theme (6).darker (0.25f));
    diceButton.setColour (juce::TextButton::buttonColourId, theme (13));
    diceButton.setColour (juce::TextButton::textColourOffId, theme (3).darker (0.1f));
    diceButton.setOpaque (true);

    addAndMakeVisible (rangeSlider);
    rangeSlider.setLookAndFeel (&rangeLook.get());
    rangeSlider.setOpaque (true);
    rangeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 20, 20);
    // The arc runs from 1.3π to 2.7π, a sweep of 1.4π centred on the top of the knob, and the
    // final true stops a drag at either end instead of letting it wrap round.
    rangeSlider.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f,
                                     true);
    rangeSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    rangeSlider.setName ("Range");
    rangeSlider.setTooltip ("Rand Range: Sets the randomization range, 0 ~ 100%");
    rangeSlider.setColour (juce::Slider::backgroundColourId, theme (13));
    rangeSlider.setColour (juce::Slider::textBoxOutlineColourId, baseColor);
    rangeSlider.setColour (juce::Slider::textBoxTextColourId, theme (3).darker (0.3f));
    rangeSlider.setColour (juce::Slider::rotarySliderOutlineColourId, theme (3));

    setOpaque (true);
}

void RndUnitPanel::attachRange (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId)
{
    // The old attachment is destroyed first; make_unique alone would build the new one while the
    // old one still listened to the same slider.
    rangeAttachment.reset();
    rangeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, parameterId,
                                                                                              rangeSlider);
}

RndUnitPanel::QoRndRstButton::QoRndRstButton()
{
    // A button that takes the focus on a press re-reads the mouse and shows itself pressed; a
    // focused one would also click on the space or return key.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void RndUnitPanel::QoRndRstButton::mouseDown (const juce::MouseEvent&)
{
    // The mode comes from the modifiers held now rather than from the event, and a panel that is
    // not inside the editor ignores the press.
    const int mode = modeFor (juce::ModifierKeys::currentModifiers);
    if (auto* editor = findParentComponentOfClass<TarnixAudioProcessorEditor>())
        editor->trigRandomizer (getName(), mode);
}

void RndUnitPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // Inset by one pixel on each side; below three pixels the inner size collapses to zero.
    const int w = getWidth() < 3 ? 0 : getWidth() - 2;
    const int h = getHeight() < 3 ? 0 : getHeight() - 2;

    // Every jmin and jmax below keeps each height between zero and what is left: c ≤ h, f ≤ r and
    // k ≤ m, so no area can be negative. The label takes the top band c less a tenth of it.
    const int c = juce::jmin (h, part (h, 0.26f));
    labelArea = { 1, 1, w, c - part (c, 0.1f) };

    const int r = h - c;
    const int f = juce::jmin (r, part (r, 0.6f));
    const int g = part (f, 0.1f);
    const int e = part (w, 0.13f);
    const int m = juce::jmax (0, f - 2 * g);
    const int k = juce::jmin (m, juce::jmax (1, part (m, 0.1f)));
    diceArea = { e + 1, c + g + 1 + k, juce::jmax (0, w - 2 * e), m - k };

    // The slider starts at c + f + 1 with height r − f, so its bottom lands at h + 1, one pixel
    // above the panel's edge; with a 52-pixel panel h is 50 and the bottom is y = 51.
    sliderArea = { 1, c + f + 1, w, r - f };
}

void RndUnitPanel::resized()
{
    resize_guiBounds();
    nameLabel.setBounds (labelArea);
    diceButton.setBounds (diceArea);
    rangeSlider.setBounds (sliderArea);
}

void RndUnitPanel::paint (juce::Graphics& g)
{
    // The panel is opaque, so the whole area must be filled; this is the same theme colour the
    // label and dice use for their backgrounds.
    g.fillAll (colorTheme->getColour (13));
}
