/*
 * Declares the Dual page as a GUI base subclass with all of its controls, layout areas and shared
 * looks as public members. The knob and toggle arrays are sized and indexed by the two enums.
 */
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
#include "gui/controls/TimeRangeButton.h"
#include "gui/delaymodes/DualDelayTimeDispPanel.h"

#include <array>

// Page of the Dual delay mode: two lines, each with its time, range and sync, a balance between
// them. Built by the delay host and never shown or bound; no engine exists for the mode. Only its
// readout update and its clear button act outside it.
class Tarnix_DualDelayPanel : public Tarnix_GuiBase
{
public:
    Tarnix_DualDelayPanel();
    ~Tarnix_DualDelayPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // Each enumerator indexes knobs or toggles, and the trailing count sizes the array, so a new
    // entry must go before numKnobs or numToggles to get a slot.
    enum Knob { delay1, delay2, fb1, fb2, hp, lp, mix1, mix2, numKnobs };
    enum Toggle { sync1, sync2, inv, numToggles };

    // Each SharedResourcePointer shares one instance of its look with every other holder of the
    // same type. The instance is created on first use and deleted when the last holder goes away.
    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<QoCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<QoCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<QoCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<QoCLAF_HoriSlider> horiSliderLook;
    juce::SharedResourcePointer<QoCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<QoCLAF_FbInvButton> fbInvLook;

    // Knob, toggle, label and backdrop areas are RectangleLists that can hold any number of
    // rectangles. The other areas are fixed single rectangles or pairs.
    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> readoutArea;
    std::array<juce::Rectangle<int>, 2> rangeAreas;
    juce::RectangleList<int> toggleAreas, labelAreas, backdropAreas;
    juce::Rectangle<int> clearArea, balanceArea, balanceLabelArea;
    std::array<juce::Rectangle<int>, 2> slotAreas;
    juce::Path divider;

    // Sized by numKnobs, so knobs[delay1] through knobs[mix2] each name one control.
    std::array<QoModulatableKnob, numKnobs> knobs;
    // rangeButtons, rangeAreas and rangeValues each hold exactly two entries.
    std::array<TimeRangeButton, 2> rangeButtons;
    juce::Label tapeLabel;
    std::array<juce::TextButton, numToggles> toggles;
    std::array<juce::Label, 2> sectionLabels;
    DualDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    juce::Slider balanceSlider;
    juce::Label balanceLabel;
    FxModKnob balanceSlot1, balanceSlot2;
    // Two juce::Value objects. The page overrides valueChanged, so it can take Value callbacks.
    std::array<juce::Value, 2> rangeValues;

private:
    void syncClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_DualDelayPanel)
};
