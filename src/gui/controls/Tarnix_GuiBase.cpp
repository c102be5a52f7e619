/*
 * Supplies no-op defaults for the listener, timer and async callbacks, fixed name tables and a
 * standard rotary-knob setup. Derived controls override only what they use. setBaseColor stores
 * the colour and then calls the virtual updateCompColor, so a derived override can react to it.
 */
#include "gui/controls/Tarnix_GuiBase.h"

Tarnix_GuiBase::Tarnix_GuiBase()
    : noteDivisionNames { "16/1", "8/1",   "4/1",  "2/1D",  "4/1T",  "2/1",  "1/1D",  "2/1T", "1/1",
                          "1/2D", "1/1T",  "1/2",  "1/4D",  "1/2T",  "1/4",  "1/8D",  "1/4T", "1/8",
                          "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64" },
      bandPrefixes { "low_", "mid_", "high_" },
      unitPrefixes { "unit1_", "unit2_", "unit3_", "unit4_", "unit5_", "unit6_", "unit7_", "unit8_" }
{
}

Tarnix_GuiBase::~Tarnix_GuiBase() = default;

void Tarnix_GuiBase::timerCallback (int) {}
void Tarnix_GuiBase::sliderValueChanged (juce::Slider*) {}
void Tarnix_GuiBase::buttonClicked (juce::Button*) {}
void Tarnix_GuiBase::comboBoxChanged (juce::ComboBox*) {}
void Tarnix_GuiBase::valueChanged (juce::Value&) {}

void Tarnix_GuiBase::setBaseColor (juce::Colour& colour)
{
    baseColor = colour;
    // The colour is stored before the virtual call, so an override already sees the new baseColor.
    updateCompColor();
}

void Tarnix_GuiBase::tryToGetDispSrcValue() {}
void Tarnix_GuiBase::updateCompColor() {}
void Tarnix_GuiBase::resize_guiBounds() {}
void Tarnix_GuiBase::handleAsyncUpdate() {}

void Tarnix_GuiBase::makePanelKnob (juce::Slider& knob, juce::LookAndFeel_V4& knobLookAndFeel, juce::String name,
                                    juce::String tooltip, bool, juce::Component*)
{
    // The knob is made visible before being added; addChildComponent keeps that visibility. Index
    // −1 appends it in front of the existing children.
    knob.setVisible (true);
    addChildComponent (knob, -1);
    knob.setName (name);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (&knobLookAndFeel);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The rotary arc runs from 1.2π to 2.8π with stop-at-end on. The 0–1 range with interval 0
    // makes the value continuous.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    knob.setRange (0.0, 1.0, 0.0);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::black);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
}
