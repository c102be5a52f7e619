#pragma once

#include "gui/controls/QoCLAF_DelayMixSlider.h"
#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoCLAF_TabbedComp.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/delaymodes/DelayModeButton.h"
#include "gui/delaymodes/Tarnix_BypassPanel.h"
#include "gui/delaymodes/Tarnix_DualDelayPanel.h"
#include "gui/delaymodes/Tarnix_GrainDelayPanel.h"
#include "gui/delaymodes/Tarnix_GrooveDelayPanel.h"
#include "gui/delaymodes/Tarnix_PmDelayPanel.h"
#include "gui/delaymodes/Tarnix_SimpleDelayPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

// The editor's delay area. One page per delay mode; its tabbed component holds only the Simple
// page, so `delaymode` 0 shows it and 1 to 5 select tabs that do not exist and leave the area
// empty (the Simple delay keeps sounding and its page keeps its attachments). The mode strip,
// the "Mix" label and the mix slider are children that never get a size; the other pages are
// built and never added. Message thread only.
class Tarnix_DelayModeMainPanel : public Tarnix_GuiBase
{
public:
    Tarnix_DelayModeMainPanel();
    ~Tarnix_DelayModeMainPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // Mode strip, then the Simple page, then the host's own `delaymode` slider; selects the tab.
    void setAttachments (juce::AudioProcessorValueTreeState& apvts);

    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_TabbedComp> tabbedLook;
    juce::SharedResourcePointer<QoCLAF_DelayMixSlider> mixSliderLook;
    juce::Rectangle<int> tabArea;
    DelayModeButton delayModeButton;
    juce::Label mixLabel;
    juce::Slider mixSlider;
    Tarnix_SimpleDelayPanel simpleDelayPanel;

    // Built and never added to a parent: no bounds, no tab, no attachment.
    Tarnix_GrooveDelayPanel grooveDelayPanel;
    Tarnix_DualDelayPanel dualDelayPanel;
    Tarnix_GrainDelayPanel grainDelayPanel;
    Tarnix_PmDelayPanel pmDelayPanel;

    Tarnix_BypassPanel bypassPanel;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtBottom };
    juce::Slider delayModeSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> delayModeAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_DelayModeMainPanel)
};
