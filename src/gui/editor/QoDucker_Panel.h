#pragma once

#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoCLAF_PowerButton2.h"
#include "gui/controls/QoCLAF_ScButton.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// "DUCKER": power and side-chain switches and three knobs in a zigzag. The knobs are
// disabled while the power is off; the side-chain switch stays usable.
class QoDucker_Panel : public Tarnix_GuiBase
{
public:
    QoDucker_Panel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    void setAttachments (juce::AudioProcessorValueTreeState& apvts);
    // Enables Sens, Atk and Rel exactly while the power button is on.
    void updateKnobEnablement();

    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_PowerButton2> powerLook;
    juce::SharedResourcePointer<QoCLAF_ScButton> scLook;
    juce::RectangleList<int> knobCells;
    juce::Rectangle<int> titleArea, powerArea, scArea;
    juce::Path leftLine;
    juce::Label titleLabel;
    QoModulatableKnob sensKnob, atkKnob, relKnob;
    juce::TextButton powerButton;
    juce::TextButton scButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoDucker_Panel)
};
