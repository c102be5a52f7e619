#pragma once

#include "gui/controls/QoCLAF_Base.h"

// A vertical linear slider: a thick rounded track, a translucent value bar from the bottom and a
// round thumb. A slider named "balance" gets a bar from the middle, end labels and a centre marker.
class QoCLAF_VerSlider : public QoCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    // (x, y, width, height) is the framework's slider area; a hovered thumb is lighter.
    void drawSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, juce::Slider&,
                     bool hovered);

private:
    // Geometry of the last drawing; only meaningful within one call.
    float trackThickness = 0.0f;
    juce::Rectangle<int> sliderBounds;
    juce::Point<float> trackStart, trackEnd;
};
