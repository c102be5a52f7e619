#pragma once

#include "gui/controls/FxModKnob.h"
#include "gui/controls/QoCLAF_DelayBufClearButton.h"
#include "gui/controls/QoCLAF_DelayModeSecLabel.h"
#include "gui/controls/QoCLAF_FbInvButton.h"
#include "gui/controls/QoCLAF_HoriSlider.h"
#include "gui/controls/QoCLAF_IconLabel.h"
#include "gui/controls/QoCLAF_ModKnob.h"
#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoCLAF_SvgButton.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/delaymodes/GrooveDelayTimeDispPanel.h"

#include <array>

// Page of the Groove delay mode: a note-length delay, a shuffled second delay and an accent on the
// first. Built by the delay host and never shown or bound; no engine exists for the mode. Only its
// readout update and its clear button act outside it.
class Tarnix_GrooveDelayPanel : public Tarnix_GuiBase
{
public:
    Tarnix_GrooveDelayPanel();
    ~Tarnix_GrooveDelayPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    enum Knob { time, shuffle, offset, fb, xfb, hp, lp, numKnobs };
    enum Toggle { syncL, pingPong, syncR, unlink, inv, numToggles };

    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<QoCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<QoCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<QoCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<QoCLAF_HoriSlider> horiSliderLook;
    juce::SharedResourcePointer<QoCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<QoCLAF_FbInvButton> fbInvLook;

    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> readoutArea, pingPongArea, invArea;
    juce::RectangleList<int> labelAreas, backdropAreas;
    juce::Rectangle<int> clearArea, accentArea, accentLabelArea;
    std::array<juce::Rectangle<int>, 2> slotAreas;
    juce::Path divider;

    std::array<QoModulatableKnob, numKnobs> knobs;
    juce::Label tapeLabel;
    std::array<juce::TextButton, numToggles> toggles;
    std::array<juce::Label, 2> sectionLabels;
    GrooveDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    juce::Slider accentSlider;
    juce::Label accentLabel;
    FxModKnob accentSlot1, accentSlot2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_GrooveDelayPanel)
};
