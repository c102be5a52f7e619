#pragma once

#include "engine/PluginProcessor.h"
#include "gui/controls/QoCLAF_Base.h"
#include "gui/controls/Tarnix_ColorTheme.h"
#include "gui/editor/Tarnix_MainPanel.h"

#include <memory>

// The plug-in's window. Owns the main panel; panels find it by walking up their parents.
// Sizes itself from the stored scale, offers the corner resizer, and keeps three timers:
// 0 releases the preset-pick guard, 1 releases the randomiser's work list, 2 stores the
// window size after a resize. Message thread only.
class TarnixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::MultiTimer,
                                   public juce::Value::Listener
{
public:
    TarnixAudioProcessorEditor (TarnixAudioProcessor& processor, WsData& wsData, QoMeter& meterLeft,
                                QoMeter& meterRight, juce::Value inputLevel, std::array<LfoData, 4>& lfoData,
                                std::array<EnvData, 4>& envData, std::array<StepLfoData, 4>& stepLfoData,
                                std::array<MpeData, 4>& mpeData, std::array<SahData, 4>& sahData,
                                ProcOrderData& procOrderData, ModSigState& modSigState,
                                const juce::Value& loadingValueRef, const juce::Value& guiRefreshValueRef);
    ~TarnixAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;
    void valueChanged (juce::Value&) override;

    // Forwards a dice press to the parameter base; whole-plug-in sections also release
    // the randomiser's work list 20 ms later.
    void trigRandomizer (juce::String section, int mode);

    // Sets the master-lock button from the tree without notification; runs once, 1.8 s
    // after opening.
    void refreshMasterLock();
    static constexpr int masterLockRefreshMs = 1800;

    // Corner resizer on: host-resizable within 40 %..800 % at the fixed aspect ratio; off:
    // fixed size, no corner.
    void applyCornerResizer (bool on);
    // The window at scale s of the base size, each side truncated.
    void setSizeFromScale (float scale);

    enum TimerIds
    {
        timerPresetPickGuard = 0,
        timerRandomiserRelease = 1,
        timerStoreWindowSize = 2,
        // One-shot: shows the stored master lock 1.8 s after opening.
        timerMasterLockRefresh = 3
    };

    juce::SharedResourcePointer<QoCLAF_Base> baseLook;
    juce::SharedResourcePointer<Tarnix_ColorTheme> colourTheme;
    std::unique_ptr<Tarnix_MainPanel> mainPanel;
    juce::Rectangle<int> localBounds;
    juce::Rectangle<float> localBoundsF;
    juce::Rectangle<int> panelArea;
    const int baseWidth = 950;
    const int baseHeight = 390;
    const float aspectRatio = 950.0f / 390.0f;
    TarnixAudioProcessor* pluginProcessor = nullptr;
    bool presetPickGuard = false;
    juce::Value loadingValue;
    juce::Value guiRefreshValue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnixAudioProcessorEditor)
};
