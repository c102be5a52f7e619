#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing steps shared by the button look-and-feels. Every colour comes from the button drawn,
// every length from its current size.
namespace qo::gui::button
{
inline juce::Rectangle<float> area (const juce::Component& c)
{
    return { 0.0f, 0.0f, (float) c.getWidth(), (float) c.getHeight() };
}

inline juce::Colour colour (const juce::Component& c, int id) { return c.findColour (id); }

inline juce::Colour textColour (const juce::Component& c, bool useOn)
{
    return c.findColour (useOn ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
}

// The switch icons' box: a margin of 8 % of the height (at least a pixel), then 1 % of what is left.
inline juce::Rectangle<float> switchIconArea (const juce::Component& c)
{
    const auto outer = area (c).reduced (juce::jmax (1.0f, 0.08f * (float) c.getHeight()));
    return outer.reduced (0.01f * outer.getHeight());
}

inline void outline (juce::Graphics& g, const juce::Component& c, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRect (area (c), thickness);
}

// The typeface by name, sized as a point height.
inline juce::Font fontAtPoints (const juce::String& typeface, float pointHeight)
{
    return juce::Font (typeface, 1.0f, juce::Font::bold).withPointHeight (pointHeight);
}

inline void fittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> r, float minScale)
{
    g.drawFittedText (text, r, juce::Justification::centred, 1, minScale);
}
} // namespace qo::gui::button
