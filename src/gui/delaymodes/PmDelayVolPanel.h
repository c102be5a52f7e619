#pragma once

#include "gui/controls/FxModKnob.h"
#include "gui/controls/QoCLAF_VerSlider.h"
#include "gui/controls/Tarnix_GuiBase.h"

// A Pm tap's volume: caption, vertical slider, two modulation slots under it. Bound to nothing.
class PmDelayVolPanel : public Tarnix_GuiBase
{
public:
    PmDelayVolPanel();
    ~PmDelayVolPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::SharedResourcePointer<QoCLAF_VerSlider> verSliderLook;
    juce::Rectangle<int> captionArea, sliderArea;
    juce::RectangleList<int> slotAreas;
    juce::String caption { "Vol A" };
    juce::Slider slider;
    FxModKnob slot1, slot2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PmDelayVolPanel)
};
