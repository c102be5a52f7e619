#pragma once

#include "gui/controls/QoMeter.h"
#include "gui/controls/Tarnix_GuiBase.h"
#include "gui/delaymodes/Tarnix_DelayModeMainPanel.h"
#include "gui/editor/Qo3BandEQ_Panel.h"
#include "gui/editor/QoDucker_Panel.h"
#include "gui/editor/Tarnix_AmpPanPanel.h"
#include "gui/editor/Tarnix_BottomPanel.h"
#include "gui/editor/Tarnix_InOutRndPanel.h"
#include "gui/editor/Tarnix_MenuPanel.h"
#include "gui/editor/Tarnix_SecOrderPanel.h"
#include "params/ProcOrderData.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Fills the editor window: builds every panel, lays them out by fixed fractions of its own
// size and makes all parameter attachments once, in one fixed order. Message thread only.
class Tarnix_MainPanel : public Tarnix_GuiBase,
                         public juce::DragAndDropContainer
{
public:
    Tarnix_MainPanel (juce::AudioProcessorValueTreeState& apvts, juce::UndoManager& undoManager,
                      juce::ValueTree& uiStateTree, QoMeter& meterL, QoMeter& meterR, juce::Value inputLevel,
                      ProcOrderData& procOrderData, const juce::Value& presetNameRef, bool masterLockState,
                      bool rndOptFxType, bool rndOptMod);
    ~Tarnix_MainPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;

    // Where each panel goes; recomputed on every layout.
    juce::Rectangle<int> orderPanelBounds;
    juce::Rectangle<int> inOutPanelBounds;
    juce::Rectangle<int> delayPanelBounds;
    juce::Rectangle<int> ampPanPanelBounds;
    juce::Rectangle<int> eqPanelBounds;
    juce::Rectangle<int> menuPanelBounds;
    juce::Rectangle<int> bottomPanelBounds;
    juce::Rectangle<int> duckerPanelBounds;

    Tarnix_DelayModeMainPanel delayModeMainPanel;
    Tarnix_MenuPanel menuPanel;
    Tarnix_SecOrderPanel secOrderPanel;
    Tarnix_InOutRndPanel inOutRndPanel;
    Tarnix_BottomPanel bottomPanel;
    Tarnix_AmpPanPanel ampPanPanel;
    Qo3BandEQ_Panel eqPanel;
    QoDucker_Panel duckerPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnix_MainPanel)
};
