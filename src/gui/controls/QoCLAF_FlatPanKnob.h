#pragma once

#include "gui/controls/KnobPathHelper.h"
#include "gui/controls/QoCLAF_Base.h"
#include "units/FxUnitShared.h"

// A rotary slider drawn as a flat knob: a fixed arc track, a value arc growing from the top
// centre towards the pointer, and corner brackets while the mouse is over it.
class QoCLAF_FlatPanKnob : public QoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // `width` is the framework's slider-area width, which sets the line thickness.
    void drawKnob (juce::Graphics&, int width, float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                   juce::Slider&, bool hovered);

private:
    // Geometry of the knob being painted; rewritten at the start of every call, so with one shared
    // instance it only ever describes the current slider.
    juce::Rectangle<float> knobBox;
    float radius = 0.0f, centreX = 0.0f, centreY = 0.0f;
    float pointerLength = 0.0f, pointerWidth = 0.0f;
    juce::Path trackPath; // cleared, not recreated, so its storage is reused between paints

    KnobPathHelper knobPaths;
    juce::SharedResourcePointer<FxUnitShared> fxUnitShared; // held for the knob family; not read here
};
