#pragma once

#include "gui/controls/FxModKnob.h"
#include "gui/controls/QoCLAF_ModKnob2.h"
#include "gui/controls/QoCLAF_NumbBoxSlider.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The number-box form of a modulatable control: a titled number box with its two modulation
// slots beside it (a column at the right) or under it (a row). Unlike the knob, it places its
// slots. Message thread only.
class QoModulatableNumbBox : public Tarnix_GuiBase
{
public:
    explicit QoModulatableNumbBox (juce::String name);
    ~QoModulatableNumbBox() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    void setKnobColour (juce::Colour);
    void setSlotOutlineColour (juce::Colour);

    const juce::Rectangle<int>& getNumbBoxArea() const noexcept { return numbBoxArea; }
    const juce::RectangleList<int>& getModKnobAreas() const noexcept { return modKnobAreas; }

    juce::SharedResourcePointer<QoCLAF_NumbBoxSlider> numbBoxLook;
    juce::SharedResourcePointer<QoCLAF_ModKnob2> modKnobLook2;

private:
    juce::Rectangle<int> numbBoxArea;
    juce::RectangleList<int> modKnobAreas;

public:
    juce::Slider numbBox;
    FxModKnob modKnob1, modKnob2;
    // false: slots in a column at the right; true: in a row under the box.
    bool layoutType = false;
    juce::String paramName;
    juce::Colour bgColour { 0xff202020 };

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> numbBoxAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoModulatableNumbBox)
};
