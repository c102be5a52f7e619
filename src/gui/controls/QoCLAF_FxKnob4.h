#pragma once

#include "gui/controls/KnobPathHelper.h"
#include "gui/controls/QoCLAF_Base.h"
#include "units/FxUnitShared.h"

// The main knob of every modulatable knob: track ring, dark body with a shaded cap, pointer,
// hover brackets and a caption; what the caption says and whether a centre mark and side labels
// appear follow the knob's component name. A knob still named "----" is drawn inactive.
// One shared instance through juce::SharedResourcePointer. Message thread only.
class QoCLAF_FxKnob4 : public QoCLAF_Base
{
public:
    QoCLAF_FxKnob4();
    ~QoCLAF_FxKnob4() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // What a knob named `name` shows under itself ("Type" shows its filter blend of value v).
    static juce::String captionFor (const juce::String& name, double value);

private:
    juce::SharedResourcePointer<FxUnitShared> fxUnitShared;
    float trackStartFactor = 1.2f, trackEndFactor = 2.8f;
    KnobPathHelper knobPaths;

    // Geometry of the knob being drawn; rewritten at the start of every call.
    juce::Rectangle<float> knobBox, captionBox, bracketBox, sideLabelBox;
    float knobSize = 0.0f, radius = 0.0f, centreX = 0.0f, centreY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_FxKnob4)
};
