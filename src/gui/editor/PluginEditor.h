#pragma once

#include "engine/PluginProcessor.h"
#include "gui/controls/QoCLAF_Base.h"
#include "gui/controls/QoMessageWindow.h"
#include "gui/controls/Tarnix_ColorTheme.h"
#include "gui/editor/PresetFiles.h"
#include "gui/editor/QoMainMenuHandler.h"
#include "gui/editor/Tarnix_MainPanel.h"
#include "platform/QoChooserSlot.h"
#include "platform/QoWindows.h"

#include <functional>
#include <memory>

// The plug-in's window. Owns the main panel; panels find it by walking up their parents.
// Sizes itself from the stored scale, offers the corner resizer, and keeps three timers:
// 0 releases the preset-pick guard, 1 releases the randomiser's work list, 2 stores the
// window size after a resize. Message thread only.
class TarnixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::MultiTimer,
                                   public QoMainMenuHandler,
                                   public juce::FileDragAndDropTarget,
                                   public juce::Value::Listener
{
public:
    TarnixAudioProcessorEditor (TarnixAudioProcessor& owner, WsData& wsData, QoMeter& meterLeft,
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

    // Runs a command of the menus, the preset bar or the arrows: ids 1..n pick a preset file of
    // the last scan, the command ids are those of QoMainMenuHandler.
    void menuItemSelected (int id) override;

    // Mode 0 saves over the current preset file (as a new file when there is none, or when the
    // state came from a drop or paste since the last pick or save); any other mode saves as.
    void savePreset (int mode);
    // Reads an archive and hands its state to the processor; a refused file changes nothing.
    void loadPresetWithFile (juce::File file);
    void presetArrow (int direction);
    bool isInterestedInFileDrag (const juce::StringArray&) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // What the save-as chooser's callback does with its result (an empty file: cancelled).
    void saveAsChosen (const juce::File& chosen);
    // The state as clipboard text, and a pasted text handed over as a preset when it parses.
    juce::String copyPresetText();
    void pastePresetText (const juce::String& text);

    // Asks whether an existing archive may be replaced and answers through the callback, later
    // or at once. Tests put a scripted answer in; the default shows an alert window.
    std::function<void (const juce::String& question, std::function<void (bool replace)> answer)> askToReplace;
    // Where archive bytes go; tests put in failing streams.
    presetfiles::StreamOpener openArchiveStream { presetfiles::openFileStream };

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
    std::unique_ptr<QoMessageWindow> messageWindow;
    bool presetPickGuard = false;
    juce::Value loadingValue;
    juce::Value guiRefreshValue;
    QoChooserSlot saveChooser;
    // Menus, alerts and call-outs leave no picture behind on the editor when they close.
    juce::SharedResourcePointer<qo::windows::RepaintWhenAWindowCloses> repaintWhenAWindowCloses;

private:
    // Hands an element to the processor; true when it carries the state's root tag.
    bool handOver (std::unique_ptr<juce::XmlElement> element);
    void pickPreset (int id);
    void initializeAllParams();
    // The process-order strip's toolbar follows the reset order; wired once the strip exists.
    void resetOrderStripToolbar();
    void showAbout();
    void setScaleFromMenu (int id);
    bool writePresetArchive (const juce::File& archive, const juce::String& entryName, const juce::String& presetName);
    void finishSaveAs (const presetfiles::SaveAsTarget& target);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnixAudioProcessorEditor)
};
