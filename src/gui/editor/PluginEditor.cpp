#include "gui/editor/PluginEditor.h"

TarnixAudioProcessorEditor::TarnixAudioProcessorEditor (
    TarnixAudioProcessor& processor, WsData& wsData, QoMeter& meterLeft, QoMeter& meterRight, juce::Value inputLevel,
    std::array<LfoData, 4>& lfoData, std::array<EnvData, 4>& envData, std::array<StepLfoData, 4>& stepLfoData,
    std::array<MpeData, 4>& mpeData, std::array<SahData, 4>& sahData, ProcOrderData& procOrderData,
    ModSigState& modSigState, const juce::Value& loadingValueRef, const juce::Value& guiRefreshValueRef)
    : juce::AudioProcessorEditor (processor),
      pluginProcessor (&processor)
{
    // Handed on to panels as they need them; the editor itself reads none of them.
    juce::ignoreUnused (wsData, lfoData, envData, stepLfoData, mpeData, sahData, modSigState);

    // Every framework widget without a look of its own (menus, alerts, bubbles, call-outs)
    // draws with this one. The default stays with the shared base until its last holder goes.
    juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    const auto theme = [this] (int n) { return colourTheme->getColour (n); };
    baseLook->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    baseLook->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    baseLook->setColour (juce::TextButton::textColourOnId, theme (47));
    baseLook->setColour (juce::TextButton::textColourOffId, theme (47));
    baseLook->setColour (juce::PopupMenu::backgroundColourId, theme (16));
    baseLook->setColour (juce::PopupMenu::textColourId, theme (3));
    baseLook->setColour (juce::PopupMenu::highlightedTextColourId, theme (16));
    baseLook->setColour (juce::PopupMenu::highlightedBackgroundColourId, theme (3));
    baseLook->setColour (juce::AlertWindow::textColourId, theme (47));
    baseLook->setColour (juce::AlertWindow::backgroundColourId, theme (46));
    baseLook->setColour (juce::BubbleComponent::backgroundColourId, theme (46));
    baseLook->setColour (juce::BubbleComponent::outlineColourId, theme (47));

    loadingValue.referTo (loadingValueRef);
    guiRefreshValue.referTo (guiRefreshValueRef);
    guiRefreshValue.addListener (this);

    const bool masterLock = processor.getMasterLockState();
    const bool rndOptFxType = processor.getRndOptState (0);
    const bool rndOptMod = processor.getRndOptState (1);

    mainPanel = std::make_unique<Tarnix_MainPanel> (processor.getValueTreeState(), processor.undoManager,
                                                    processor.uistateTree, meterLeft, meterRight, inputLevel,
                                                    procOrderData, processor.presetNameValue, masterLock,
                                                    rndOptFxType, rndOptMod);
    addAndMakeVisible (*mainPanel);

    startTimer (timerPresetPickGuard, 1000);

    // The lock follows the tree once more after the first restore has settled. A timer of
    // the editor's own, not a free-standing delayed call: closing the editor (or unloading the
    // plug-in) within 1.8 s then leaves nothing behind.
    startTimer (timerMasterLockRefresh, masterLockRefreshMs);

    applyCornerResizer (processor.resize_rightcorner);
    setSizeFromScale (processor.window_scalefactor);
}

TarnixAudioProcessorEditor::~TarnixAudioProcessorEditor()
{
    guiRefreshValue.removeListener (this);
    stopTimer (timerPresetPickGuard);
    stopTimer (timerRandomiserRelease);
    stopTimer (timerStoreWindowSize);
    stopTimer (timerMasterLockRefresh);
    mainPanel.reset();
}

void TarnixAudioProcessorEditor::refreshMasterLock()
{
    if (mainPanel != nullptr)
        mainPanel->inOutRndPanel.lockButton.setToggleState (pluginProcessor->getMasterLockState(),
                                                            juce::dontSendNotification);
}

void TarnixAudioProcessorEditor::applyCornerResizer (bool on)
{
    if (on)
    {
        setResizable (true, true);
        setResizeLimits (static_cast<int> (static_cast<float> (baseWidth) * 0.4f),
                         static_cast<int> (static_cast<float> (baseHeight) * 0.4f), baseWidth * 8, baseHeight * 8);
        if (auto* constrainer = getConstrainer())
            constrainer->setFixedAspectRatio (aspectRatio);
    }
    else
    {
        setResizable (false, false);
    }
}

void TarnixAudioProcessorEditor::setSizeFromScale (float scale)
{
    setSize (static_cast<int> (static_cast<float> (baseWidth) * scale),
             static_cast<int> (static_cast<float> (baseHeight) * scale));
}

void TarnixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (colourTheme->getColour (5));
}

void TarnixAudioProcessorEditor::resized()
{
    localBounds = getLocalBounds();
    localBoundsF = localBounds.toFloat();
    panelArea = { 1, 0, juce::jmax (getWidth() - 2, 0), getHeight() };
    if (mainPanel != nullptr)
        mainPanel->setBounds (panelArea);
    startTimer (timerStoreWindowSize, 300);
}

void TarnixAudioProcessorEditor::trigRandomizer (juce::String section, int mode)
{
    pluginProcessor->trigRandomizer (section, mode);
    if (section == "ALL" || section == "FX1" || section == "FX2")
        startTimer (timerRandomiserRelease, 20);
}

void TarnixAudioProcessorEditor::timerCallback (int timerID)
{
    stopTimer (timerID);
    switch (timerID)
    {
        case timerPresetPickGuard:
            if (pluginProcessor->presetLoadBusy.load())
                startTimer (timerPresetPickGuard, 60);
            else
                presetPickGuard = false;
            break;

        case timerRandomiserRelease:
            std::vector<int>().swap (pluginProcessor->rndWorkList);
            break;

        case timerStoreWindowSize:
        {
            auto& settings = *pluginProcessor;
            if (! settings.resize_rightcorner)
                break;
            if (getWidth() != settings.window_width)
            {
                settings.window_width = getWidth();
                settings.window_height = getHeight();
            }
            const float scale = static_cast<float> (getHeight()) / static_cast<float> (baseHeight);
            if (scale != settings.window_scalefactor)
            {
                settings.window_scalefactor = scale;
                settings.updateAndSaveSettingFile();
            }
            settings.updateAndSaveSettingFile();
            break;
        }

        case timerMasterLockRefresh:
            refreshMasterLock();
            break;

        default:
            break;
    }
}

void TarnixAudioProcessorEditor::valueChanged (juce::Value&) {}
