#pragma once

#include "gui/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Sliders set up the way the panels set them up for the leaf look-and-feels, and the five
// states every sheet shows.
namespace guitest
{
inline std::unique_ptr<juce::Slider> makeSlider (juce::LookAndFeel& laf, juce::Slider::SliderStyle style,
                                                 const juce::String& name, int w, int h, double value,
                                                 double minValue = 0.0, double maxValue = 1.0)
{
    auto s = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
    s->setName (name);
    s->setLookAndFeel (&laf);
    s->setRange (minValue, maxValue, 0.0);
    s->setValue (value, juce::dontSendNotification);
    s->setBounds (0, 0, w, h);
    return s;
}

// A linear slider drawn with the arguments the framework's own paint passes (its layout's slider
// area and the position of its current value), with the hover flag given: hover cannot be faked
// on a headless component.
template <typename Laf>
juce::Image drawLinear (Laf& laf, juce::Slider& s, bool hovered, int imageW = 0, int imageH = 0)
{
    const auto area = laf.getSliderLayout (s).sliderBounds;
    const auto pos = (float) s.getPositionOfValue (s.getValue());
    return renderWith (imageW > 0 ? imageW : s.getWidth(), imageH > 0 ? imageH : s.getHeight(), [&] (juce::Graphics& g) {
        laf.drawSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), pos, s, hovered);
    });
}

// Off, on, held, hovered and disabled. A held slider is being dragged, which the drawings treat
// like the mouse being over it.
struct ControlState
{
    const char* caption;
    double value;
    bool hovered;
    bool enabled;
};

inline constexpr ControlState controlStates[] = {
    { "off", 0.0, false, true },
    { "on", 1.0, false, true },
    { "held", 0.62, true, true },
    { "hovered", 0.31, true, true },
    { "disabled", 0.47, false, false },
};

// Window scales every sheet is drawn at.
inline constexpr float sheetScales[] = { 0.4f, 1.0f, 2.0f };

inline int scaled (int size, float scale) { return juce::jmax (1, (int) ((float) size * scale)); }

inline juce::String scaleCaption (float scale) { return juce::String (juce::roundToInt (scale * 100.0f)) + "%"; }
} // namespace guitest
