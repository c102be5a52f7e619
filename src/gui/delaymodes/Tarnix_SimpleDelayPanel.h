#pragma once

#include "gui/controls/QoCLAF_DelayBufClearButton.h"
#include "gui/controls/QoCLAF_DelayModeSecLabel.h"
#include "gui/controls/QoCLAF_FbInvButton.h"
#include "gui/controls/QoCLAF_IconLabel.h"
#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoCLAF_SvgButton.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/controls/TimeRangeButton.h"
#include "gui/delaymodes/SimpleDelayTimeDispPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The Simple delay's page, the delay area the user sees: time knobs with their range selector,
// sync, ping-pong, unlink and feedback-invert toggles, feedback and filter knobs, the buffer
// clear button and the LEFT/RIGHT time readout. Unlinking shows TimeR and Sync R in place of
// Offset and PingPong; the range selector is disabled while every active time is synced.
// Message thread only.
class Tarnix_SimpleDelayPanel : public Tarnix_GuiBase
{
public:
    Tarnix_SimpleDelayPanel();
    ~Tarnix_SimpleDelayPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // Selector first, then the seven knobs, then the five toggles; the readout is refreshed and
    // the selector's enablement set from the attached states.
    void setAttachments (juce::AudioProcessorValueTreeState& apvts);
    void updatePanelDisp();
    void updateTimeRngVisible();

    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<QoCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<QoCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<QoCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<QoCLAF_FbInvButton> fbInvLook;

    // TimeL, Offset, FB, XFB, HP, LP.
    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> readoutArea, selectorArea;
    // Sync L, PingPong, Sync R, Unlink, Inv.
    juce::RectangleList<int> toggleAreas;
    juce::RectangleList<int> labelAreas;
    juce::RectangleList<int> bandAreas;
    juce::Rectangle<int> clearButtonArea;
    juce::Path divider;

    QoModulatableKnob timeLKnob, offsetKnob, fbKnob, xfbKnob, hpKnob, lpKnob, timeRKnob;
    TimeRangeButton timeRangeSelector;
    juce::Label tapeLabel;
    juce::TextButton syncLToggle, pingPongToggle, syncRToggle, unlinkToggle, invToggle;
    juce::Label delayTimeLabel, feedbackLabel;
    SimpleDelayTimeDispPanel timeDisp;
    juce::TextButton clearButton;
    juce::Value timeRangeValue;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_SimpleDelayPanel)
};
