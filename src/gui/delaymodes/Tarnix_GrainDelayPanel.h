#pragma once

#include "gui/controls/QoCLAF_DelayBufClearButton.h"
#include "gui/controls/QoCLAF_DelayModeSecLabel.h"
#include "gui/controls/QoCLAF_FbInvButton.h"
#include "gui/controls/QoCLAF_HoriSlider.h"
#include "gui/controls/QoCLAF_IconLabel.h"
#include "gui/controls/QoCLAF_ModKnob.h"
#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoCLAF_SvgButton.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/QoModulatableNumbBox.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/delaymodes/GrainDelayTimeDispPanel.h"

#include <array>

// Page of the Grain delay mode. Built by the delay host and never shown or bound: its controls
// keep their construction values and reach neither a parameter nor the delay record. Only its
// readout update and its clear button do anything outside the page.
class Tarnix_GrainDelayPanel : public Tarnix_GuiBase
{
public:
    Tarnix_GrainDelayPanel();
    ~Tarnix_GrainDelayPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    enum Knob { dlt, offset, tune, fine, fb, xfb, hp, lp, numKnobs };
    enum Toggle { syncL, pingPong, syncR, unlink, inv, numToggles };
    enum NumbBox { grainLen, pitchRnd, diffuse, numNumbBoxes };

    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<QoCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<QoCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<QoCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<QoCLAF_HoriSlider> horiSliderLook;
    juce::SharedResourcePointer<QoCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<QoCLAF_FbInvButton> fbInvLook;

    juce::RectangleList<int> knobAreas, toggleAreas, labelAreas, backdropAreas, numbBoxAreas;
    juce::Rectangle<int> readoutArea, clearArea, invArea;
    juce::Path divider;

    std::array<QoModulatableKnob, numKnobs> knobs;
    juce::Label tapeLabel;
    std::array<juce::TextButton, numToggles> toggles;
    std::array<juce::Label, 2> sectionLabels;
    GrainDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    juce::OwnedArray<QoModulatableNumbBox> numbBoxes;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_GrainDelayPanel)
};
