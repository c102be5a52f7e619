#pragma once

#include "gui/controls/QoCLAF_LimBypButton.h"
#include "gui/controls/QoCLAF_LockButton.h"
#include "gui/controls/QoLevelMeterUnit.h"
#include "gui/controls/QoMeter.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/editor/LevelIndicator.h"
#include "gui/editor/Tarnix_RndPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The master strip: randomiser, input lamp, In/Mix/Out, Limit and Bypass, the master lock and
// the output meters, shown turned a quarter so the left meter lies above the right one.
class Tarnix_InOutRndPanel : public Tarnix_GuiBase
{
public:
    Tarnix_InOutRndPanel (QoMeter& meterL, QoMeter& meterR, juce::Value inputLevel, bool masterLockState,
                          bool rndOptFxType, bool rndOptMod);

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // Binds In, Mix, Out, Limit, Bypass and then the randomiser ranges.
    void setAttachments (juce::AudioProcessorValueTreeState& apvts);

    // The lock's truth is "masterlock" in the "uistate" tree, written outside the undo history.
    void writeMasterLock();

    juce::SharedResourcePointer<QoCLAF_LimBypButton> limBypLook;
    juce::SharedResourcePointer<QoCLAF_LockButton> lockLook;
    juce::Path topLine;
    juce::Rectangle<int> rndArea;
    juce::RectangleList<int> knobCells;
    juce::RectangleList<int> buttonCells;
    juce::Rectangle<int> meterArea, indicatorArea, lockArea;
    Tarnix_RndPanel rndPanel;
    std::array<QoModulatableKnob, 3> masterKnobs;
    std::array<juce::TextButton, 2> masterButtons;
    LevelIndicator levelIndicator;
    juce::TextButton lockButton;
    QoLevelMeterUnit meterUnit;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_InOutRndPanel)
};
