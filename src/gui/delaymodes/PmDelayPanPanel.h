#pragma once

#include "gui/controls/FxModKnob.h"
#include "gui/controls/QoCLAF_FlatPanKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"

// A Pm tap's pan: caption, flat pan knob, two modulation slots under it. Bound to nothing.
class PmDelayPanPanel : public Tarnix_GuiBase
{
public:
    PmDelayPanPanel();
    ~PmDelayPanPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::SharedResourcePointer<QoCLAF_FlatPanKnob> panKnobLook;
    juce::Rectangle<int> captionArea, knobArea;
    juce::RectangleList<int> slotAreas;
    juce::String caption { "Pan A" };
    juce::Slider knob;
    FxModKnob slot1, slot2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelayPanPanel)
};
