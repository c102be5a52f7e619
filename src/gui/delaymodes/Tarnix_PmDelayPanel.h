/*
 * Declares the Pm delay page: its knobs indexed by Knob, the tap A/B volume and pan panels, the
 * buttons, and the rectangle lists that resize_guiBounds fills for resized and paint.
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
#include "gui/controls/QoCLAF_TimeRngButton.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/delaymodes/PmDelayPanPanel.h"
#include "gui/delaymodes/PmDelayTimeDispPanel.h"
#include "gui/delaymodes/PmDelayVolPanel.h"
#include "gui/delaymodes/PmModeButton.h"
#include "gui/delaymodes/TimeMulButtonPanel.h"

#include <array>

// Page of the Pm delay mode (two taps A and B). Built by the delay host and never shown or bound;
// no engine exists for the mode. Only its readout update and its clear button act outside it.
class Tarnix_PmDelayPanel : public Tarnix_GuiBase
{
public:
    Tarnix_PmDelayPanel();
    ~Tarnix_PmDelayPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void sliderValueChanged (juce::Slider*) override;
    void valueChanged (juce::Value&) override;

    // The order sets the index into knobs, the constructor's name and tooltip arrays, and
    // knobAreas. Values below fbA count as time knobs.
    enum Knob { timeA, adj, timeB, fbA, fbB, hp, lp, numKnobs };

    // Each look is a shared instance held only while some page refers to it.
    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    juce::SharedResourcePointer<QoCLAF_IconLabel> iconLabelLook;
    juce::SharedResourcePointer<QoCLAF_SvgButton> svgButtonLook;
    juce::SharedResourcePointer<QoCLAF_DelayModeSecLabel> secLabelLook;
    juce::SharedResourcePointer<QoCLAF_DelayBufClearButton> clearButtonLook;
    juce::SharedResourcePointer<QoCLAF_HoriSlider> horiSliderLook;
    juce::SharedResourcePointer<QoCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<QoCLAF_TimeRngButton> timeRngLook;
    juce::SharedResourcePointer<QoCLAF_FbInvButton> fbInvLook;

    // Time A, ADJ and Time B first, then FB A, FB B, HP and LP, in Knob order. Empty rectangles
    // are dropped, which shifts the later entries.
    juce::RectangleList<int> knobAreas;
    juce::Rectangle<int> readoutArea;
    // Four unused squares, then Inv's rectangle as entry 5.
    juce::RectangleList<int> toggleAreas;
    // labelAreas holds the DELAY TIME title, then the FEEDBACK title; backdropAreas holds the
    // feedback band, then the filter band.
    juce::RectangleList<int> labelAreas, backdropAreas;
    juce::Rectangle<int> clearArea, timeMulArea;
    // Each list holds the A (or Hold) entry first and the B (or Rev) entry second.
    juce::RectangleList<int> volAreas, panAreas, holdRevAreas;
    juce::Rectangle<int> modeArea, invArea;
    // A vertical line at the column boundary, rebuilt on every resize.
    juce::Path divider;

    // Indexed by the Knob enum.
    std::array<QoModulatableKnob, numKnobs> knobs;
    juce::Label tapeLabel;
    juce::TextButton invButton;
    std::array<juce::Label, 2> sectionLabels;
    PmDelayTimeDispPanel readout;
    juce::TextButton clearButton;
    juce::Slider accentSlider;
    juce::Label accentLabel;
    FxModKnob accentSlot1, accentSlot2;
    TimeMulButtonPanel timeMulButton;
    PmDelayVolPanel volA, volB;
    PmDelayPanPanel panA, panB;
    juce::TextButton holdButton, revButton;
    PmModeButton modeButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_PmDelayPanel)
};
