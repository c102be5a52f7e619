#pragma once

#include "gui/controls/KnobPathHelper.h"
#include "gui/controls/QoCLAF_Base.h"

// The depth knob of every modulation slot: with a source, a disc, the depth segment and the source number;
// without one (or disabled), the modulation-target icon.
// One shared instance through juce::SharedResourcePointer. Message thread only.
class QoCLAF_ModKnob3 : public QoCLAF_Base
{
public:
    QoCLAF_ModKnob3();
    ~QoCLAF_ModKnob3() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    float ringRatio = 0.78f;
    // Geometry of the knob being drawn; rewritten at the start of every call.
    float lineThickness = 0.0f;
    float radius = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    juce::Rectangle<float> knobBox;
    juce::Path trackRing;
    KnobPathHelper knobPaths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_ModKnob3)
};
