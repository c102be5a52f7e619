#pragma once

#include "gui/controls/QoCLAF_EqLabel.h"
#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoCLAF_PowerButton2.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// "EQ": a power button, three band captions and a gain knob above a frequency knob per band.
// The knobs are disabled while the power is off; the attachment's click notification keeps
// that in step with automation, presets and undo.
class Qo3BandEQ_Panel : public Tarnix_GuiBase
{
public:
    Qo3BandEQ_Panel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // Enables the six knobs exactly while the power button is on.
    void handleOnOffPanel();

    void setAttachments (juce::AudioProcessorValueTreeState& apvts);

    enum Band
    {
        low = 0,
        mid = 1,
        high = 2
    };

    juce::SharedResourcePointer<QoCLAF_PowerButton2> powerLook;
    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_EqLabel> eqLabelLook;
    juce::Label titleLabel;
    std::array<QoModulatableKnob, 3> freqKnobs;
    std::array<QoModulatableKnob, 3> gainKnobs;
    std::array<juce::Label, 3> bandLabels;
    juce::TextButton powerButton;
    juce::Rectangle<int> titleArea, labelRowArea, powerArea;
    std::array<juce::Rectangle<int>, 3> gainKnobAreas, freqKnobAreas;
    std::array<juce::Rectangle<float>, 3> bandLabelAreas;
    juce::RectangleList<int> columnBacks;
    std::array<juce::String, 3> bandNames { "low", "mid", "high" };
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Qo3BandEQ_Panel)
};
