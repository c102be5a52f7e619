#pragma once

#include "units/FxUnitShared.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The main knob of a modulatable knob. A knob whose name marks it as a centred control snaps to
// the centre; it repaints when either slot's depth changes. Message thread only.
class FxKnob : public juce::Slider,
               public juce::Value::Listener
{
public:
    FxKnob();
    ~FxKnob() override;

    double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    using juce::Slider::valueChanged;
    void valueChanged (juce::Value&) override;

    juce::SharedResourcePointer<FxUnitShared> fxUnitShared;
    // Referred to the two slots' depth values by the owning control.
    juce::Value depthValue1, depthValue2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxKnob)
};
