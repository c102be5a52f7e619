#pragma once

#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_ColorTheme.h"
#include "gui/editor/PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// Control set-up shared by the Dual, Groove, Grain and Pm pages: the same looks and colour roles
// recur on every page, so they are stated once here.
namespace delaypage
{
struct KnobLook
{
    juce::Colour valueText, base, outline, slotRing;
};

inline void styleKnob (QoModulatableKnob& knob, const char* name, const KnobLook& look)
{
    knob.knob.setColour (juce::Slider::textBoxTextColourId, look.valueText);
    knob.setKnobColour (look.base);
    knob.knob.setColour (juce::Slider::rotarySliderOutlineColourId, look.outline);
    knob.setSlotOutlineColour (look.slotRing);
    knob.knob.setName (name);
    knob.layoutType = 0;
}

inline void setButtonColours (juce::Button& b, juce::Colour on, juce::Colour off, juce::Colour textOff,
                              juce::Colour textOn)
{
    b.setColour (juce::TextButton::buttonOnColourId, on);
    b.setColour (juce::TextButton::buttonColourId, off);
    b.setColour (juce::TextButton::textColourOffId, textOff);
    b.setColour (juce::TextButton::textColourOnId, textOn);
}

// A toggle that clicking flips, drawn by the given look.
inline void makeToggle (juce::Component& page, juce::TextButton& b, const juce::String& text, juce::LookAndFeel& look)
{
    page.addAndMakeVisible (b);
    b.setLookAndFeel (&look);
    b.setButtonText (text);
    b.setClickingTogglesState (true);
    b.setOpaque (true);
}

inline void makeLabel (juce::Component& page, juce::Label& label, const juce::String& text, juce::LookAndFeel& look,
                       juce::Colour background, juce::Colour textColour, bool opaque)
{
    page.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&look);
    label.setEditable (false);
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (opaque);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::textColourId, textColour);
}

// The accent/balance slider of the Dual and Groove pages (the Pm page keeps a spare one).
inline void makeHoriSlider (juce::Component& page, juce::Slider& s, juce::LookAndFeel& look, const Tarnix_ColorTheme& theme)
{
    page.addAndMakeVisible (s);
    s.setLookAndFeel (&look);
    s.setRange (0.0, 1.0, 0.01);
    s.setValue (0.0, juce::sendNotificationAsync);
    s.setSliderStyle (juce::Slider::LinearHorizontal);
    s.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    s.setRotaryParameters (juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f, true);
    s.setColour (juce::Slider::backgroundColourId, theme.getColour (3));
    s.setColour (juce::Slider::rotarySliderOutlineColourId, theme.getColour (9).brighter (0.15f));
    s.setColour (juce::Slider::trackColourId, theme.getColour (0));
    s.setColour (juce::Slider::thumbColourId, theme.getColour (0));
    s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
}

inline void styleSlot (juce::Component& page, FxModKnob& slot, juce::Colour base, juce::Colour ring)
{
    page.addAndMakeVisible (slot);
    slot.setKnobColour (base);
    slot.setSlotOutlineColour (ring);
}

// The panels' layout fraction: one function, so that files naming either see the same one.
using panellayout::part;

inline juce::Rectangle<int> at (const juce::RectangleList<int>& list, int i)
{
    return i >= 0 && i < list.getNumRectangles() ? list.getRectangle (i) : juce::Rectangle<int>();
}

// Width or height that would be negative is 0.
inline juce::Rectangle<int> rect (int x, int y, int w, int h)
{
    return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
}

// The sixteen note lengths "1/1" .. "1/32" of a normalised value (Groove beat, Grain sync):
// index 15 − floor(x · 15.9999), decided on the float so that a value outside 0..1 (or NaN)
// gives "" instead of reaching the int cast.
inline juce::String beatNoteText (float x)
{
    static const char* const texts[16] = { "1/1", "1/2D", "1/1T", "1/2",  "1/4D", "1/2T",  "1/4",  "1/8D",
                                           "1/4T", "1/8", "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32" };
    const float index = 15.0f - std::floor (x * 15.9999f);
    if (! (index >= 0.0f && index <= 15.0f))
        return {};
    return texts[(int) index];
}

inline void resetLooks (std::initializer_list<juce::Component*> components)
{
    for (auto* c : components)
        c->setLookAndFeel (nullptr);
}
} // namespace delaypage
