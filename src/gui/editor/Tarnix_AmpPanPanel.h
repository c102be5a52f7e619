/*
 * Declares the AMP panel, whose layout results (title area, knob cells, edge path) are members
 * that resize_guiBounds fills and resized and paint read; setAttachments must be called once the
 * value tree state exists.
 */
#pragma once

#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// "AMP": volume above pan, both centre-detent knobs.
class Tarnix_AmpPanPanel : public Tarnix_GuiBase
{
public:
    Tarnix_AmpPanPanel();

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    void setAttachments (juce::AudioProcessorValueTreeState& apvts);

    juce::SharedResourcePointer<QoCLAF_PanelLabel> panelLabelLook;
    // Volume's cell first, then pan's.
    juce::RectangleList<int> knobCells;
    juce::Rectangle<int> titleArea;
    juce::Path edgeLines;
    juce::Label titleLabel;
    QoModulatableKnob volKnob;
    QoModulatableKnob panKnob;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_AmpPanPanel)
};
