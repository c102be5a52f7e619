#pragma once

#include "gui/controls/FxKnob.h"
#include "gui/controls/FxModKnob.h"
#include "gui/controls/QoCLAF_FxKnob4.h"
#include "gui/controls/QoCLAF_ModKnob2.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A modulatable parameter as the panels place it: the main knob and its two modulation slots,
// bound to id and its four companions id + "_modsrc1/2" and id + "_moddep1/2".
// The slot squares are computed but the slots are left zero-sized: on screen only the knob shows.
// Message thread only.
class QoModulatableKnob : public Tarnix_GuiBase
{
public:
    QoModulatableKnob();
    ~QoModulatableKnob() override;

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // An id the tree does not hold leaves the knob (or that slot) unattached.
    void setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String parameterId);

    void setKnobColour (juce::Colour);
    void setSlotOutlineColour (juce::Colour);

    const juce::Rectangle<int>& getKnobArea() const noexcept { return knobArea; }
    const juce::RectangleList<int>& getModKnobAreas() const noexcept { return modKnobAreas; }

    juce::SharedResourcePointer<QoCLAF_FxKnob4> fxKnobLook;
    juce::SharedResourcePointer<QoCLAF_ModKnob2> modKnobLook2;
    // 0: slots under the knob; any other value: slots to its right.
    int layoutType = 0;

private:
    juce::Rectangle<int> knobArea;
    juce::RectangleList<int> modKnobAreas;

public:
    FxKnob knob;
    FxModKnob modKnob1, modKnob2;
    juce::Colour bgColour { 0xff202020 };

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoModulatableKnob)
};
