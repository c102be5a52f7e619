/*
 * Builds the plug-in's editor around one main panel and routes menu, file-drop, clipboard and
 * window commands to the processor. Four one-shot timers, told apart by ID in timerCallback, guard
 * preset picks, empty the randomiser work list, store the window size once resizing pauses and
 * refresh the master lock once. Every preset load, whether picked, dropped or pasted, goes through
 * handOver, which passes the parsed XML to the processor and reports whether its root tag was the
 * processor's; saving goes through writePresetArchive. Window size and scale are written back into
 * the processor's settings.
 */
#include "gui/editor/PluginEditor.h"

#include "params/QoSafeXml.h"
#include "params/QoTextInt.h"
#include "platform/QoFolders.h"
#include "platform/QoUtf8.h"

TarnixAudioProcessorEditor::TarnixAudioProcessorEditor (
    TarnixAudioProcessor& owner, WsData& wsData, QoMeter& meterLeft, QoMeter& meterRight, juce::Value inputLevel,
    std::array<LfoData, 4>& lfoData, std::array<EnvData, 4>& envData, std::array<StepLfoData, 4>& stepLfoData,
    std::array<MpeData, 4>& mpeData, std::array<SahData, 4>& sahData, ProcOrderData& procOrderData,
    ModSigState& modSigState, const juce::Value& loadingValueRef, const juce::Value& guiRefreshValueRef)
    : juce::AudioProcessorEditor (owner),
      pluginProcessor (&owner)
{
    // Handed on to panels as they need them; the editor itself reads none of them.
    juce::ignoreUnused (wsData, lfoData, envData, stepLfoData, mpeData, sahData, modSigState);

    // Every framework widget without a look of its own (menus, alerts, bubbles, call-outs)
    // draws with this one. The default stays with the shared base until its last holder goes.
    juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    // Shorthand for a theme colour by index.
    const auto theme = [this] (int n) { return colourTheme->getColour (n); };
    // Fully transparent fills, so text buttons drawn with the base look show only their text.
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

    // referTo makes these share the caller's value sources, so a change made on either side is
    // seen by both.
    loadingValue.referTo (loadingValueRef);
    guiRefreshValue.referTo (guiRefreshValueRef);
    guiRefreshValue.addListener (this);

    // Asks asynchronously; result 1 is the first button, "Replace". The SafePointer keeps the
    // answer from reaching an editor closed while the box was open.
    askToReplace = [this] (const juce::String& question, std::function<void (bool)> answer) {
        juce::Component::SafePointer<TarnixAudioProcessorEditor> self (this);
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Save preset as...", question,
                                            "Replace", "Cancel", this,
                                            juce::ModalCallbackFunction::create ([self, answer] (int result) {
                                                if (self != nullptr)
                                                    answer (result == 1);
                                            }));
    };

    // Read once here and handed to the main panel as its starting states.
    const bool masterLock = owner.getMasterLockState();
    const bool rndOptFxType = owner.getRndOptState (0);
    const bool rndOptMod = owner.getRndOptState (1);

    mainPanel = std::make_unique<Tarnix_MainPanel> (owner.getValueTreeState(), owner.undoManager,
                                                    owner.uistateTree, meterLeft, meterRight, inputLevel,
                                                    procOrderData, owner.presetNameValue, masterLock,
                                                    rndOptFxType, rndOptMod);
    addAndMakeVisible (*mainPanel);

    // When it fires, the guard timer clears presetPickGuard, or retries every 60 ms while the
    // processor is still loading a preset.
    startTimer (timerPresetPickGuard, 1000);

    // The lock follows the tree once more after the first restore has settled. A timer of
    // the editor's own, not a free-standing delayed call: closing the editor (or unloading the
    // plug-in) within 1.8 s then leaves nothing behind.
    startTimer (timerMasterLockRefresh, masterLockRefreshMs);

    applyCornerResizer (owner.resize_rightcorner);
    // Size is the base size times the stored scale, each side truncated: 0.75 of a base 800 wide
    // gives 600.
    setSizeFromScale (owner.window_scalefactor);
}

TarnixAudioProcessorEditor::~TarnixAudioProcessorEditor()
{
    // The listener goes first and every timer is stopped so no callback reaches a half-destroyed
    // editor; the panel is released here, ahead of the editor's remaining members.
    guiRefreshValue.removeListener (this);
    stopTimer (timerPresetPickGuard);
    stopTimer (timerRandomiserRelease);
    stopTimer (timerStoreWindowSize);
    stopTimer (timerMasterLockRefresh);
    mainPanel.reset();
}

void TarnixAudioProcessorEditor::refreshMasterLock()
{
    // dontSendNotification changes the button's state without notifying its listeners.
    if (mainPanel != nullptr)
        mainPanel->inOutRndPanel.lockButton.setToggleState (pluginProcessor->getMasterLockState(),
                                                            juce::dontSendNotification);
}

void TarnixAudioProcessorEditor::applyCornerResizer (bool on)
{
    if (on)
    {
        setResizable (true, true);
        // The window may shrink to 40 percent of the base size and grow to eight times it; a base
        // 1000 wide allows 400 to 8000.
        setResizeLimits (static_cast<int> (static_cast<float> (baseWidth) * 0.4f),
                         static_cast<int> (static_cast<float> (baseHeight) * 0.4f), baseWidth * 8, baseHeight * 8);
        // The fixed ratio keeps width and height in step while the corner is dragged.
        if (auto* limits = getConstrainer())
            limits->setFixedAspectRatio (aspectRatio);
    }
    else
    {
        setResizable (false, false);
        // Left in place, the old aspect would move the window when the resizer comes back on.
        if (auto* limits = getConstrainer())
        {
            // One side at a time: setSizeLimits refuses the constrainer's own zero minimum.
            const juce::ComponentBoundsConstrainer unlimited;
            limits->setMinimumWidth (unlimited.getMinimumWidth());
            limits->setMinimumHeight (unlimited.getMinimumHeight());
            limits->setMaximumWidth (unlimited.getMaximumWidth());
            limits->setMaximumHeight (unlimited.getMaximumHeight());
            // A ratio of 0 turns the aspect constraint off.
            limits->setFixedAspectRatio (0.0);
        }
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
    // One pixel stays free on each side of the panel; jmax keeps the width from going negative in
    // a window narrower than 2 pixels.
    panelArea = { 1, 0, juce::jmax (getWidth() - 2, 0), getHeight() };
    if (mainPanel != nullptr)
        mainPanel->setBounds (panelArea);
    // Restarting the timer on every resize means the size is stored only after resizing has paused
    // for 300 ms.
    startTimer (timerStoreWindowSize, 300);
}

void TarnixAudioProcessorEditor::trigRandomizer (juce::String section, int mode)
{
    pluginProcessor->trigRandomizer (section, mode);
    // Only these sections schedule the work list to be emptied 20 ms later; any other section
    // leaves it as it is.
    if (section == "ALL" || section == "FX1" || section == "FX2")
        startTimer (timerRandomiserRelease, 20);
}

void TarnixAudioProcessorEditor::timerCallback (int timerID)
{
    // Each timer is one-shot: it is stopped on arrival and restarted only where a case asks for
    // it.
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
            // Swapping with an empty vector drops the list's storage as well as its contents,
            // which clear alone would keep.
            std::vector<int>().swap (pluginProcessor->rndWorkList);
            break;

        case timerStoreWindowSize:
        {
            auto& settings = *pluginProcessor;
            // Nothing is stored while the corner resizer is off.
            if (! settings.resize_rightcorner)
                break;
            if (getWidth() != settings.window_width)
            {
                settings.window_width = getWidth();
                settings.window_height = getHeight();
            }
            // The scale follows the height: a window 1.2 times the base height stores 1.2.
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

//==============================================================================
void TarnixAudioProcessorEditor::menuItemSelected (int id)
{
    // Ids from 1 up to cmdOverwrite - 1 are 1-based indices into presetFiles.
    if (id >= 1 && id < cmdOverwrite)
    {
        pickPreset (id);
        return;
    }

    auto& settings = *pluginProcessor;
    switch (id)
    {
        case cmdOverwrite:
            savePreset (0);
            break;
        case cmdSaveAs:
            savePreset (1);
            break;
        case cmdInitialize:
            initializeAllParams();
            break;
        case cmdSetPresetFolder:
            settings.selectPresetFolderLocation();
            break;
        case cmdOpenPresetFolder:
        {
            const auto folder = settings.presetLocation.toString();
            if (mainPanel != nullptr && juce::File::isAbsolutePath (folder))
                qo::folders::openFolderInFileBrowser (juce::File (folder));
            break;
        }
        case cmdVisitHome:
            // toString (false) leaves out any GET parameters of the URL.
            qo::folders::openLinkInBrowser (homeLink.getURL().toString (false));
            break;
        case cmdManualPage:
            qo::folders::openLinkInBrowser (manualLink.getURL().toString (false));
            break;
        case cmdBugReport:
            qo::folders::openLinkInBrowser (contactLink.getURL().toString (false));
            break;
        case cmdAbout:
            showAbout();
            break;
        case cmdResetWindowSize:
            // The scale factor stays as it is; with the corner resizer on, the size-store timer
            // started by resized records the new size.
            setSize (baseWidth, baseHeight);
            break;
        case cmdCopyPreset:
            juce::SystemClipboard::copyTextToClipboard (copyPresetText());
            break;
        case cmdPastePreset:
            pastePresetText (juce::SystemClipboard::getTextFromClipboard());
            break;
        case cmdCornerResizer:
            // Toggled, saved and applied, then resized runs so the panel is laid out again and the
            // size-store timer restarts.
            settings.resize_rightcorner = ! settings.resize_rightcorner;
            settings.updateAndSaveSettingFile();
            applyCornerResizer (settings.resize_rightcorner);
            resized();
            break;
        default:
            if (id >= cmdScaleFirst && id <= cmdScaleLast)
                setScaleFromMenu (id);
            break;
    }
}

void TarnixAudioProcessorEditor::pickPreset (int id)
{
    // A pick is refused while an earlier one is still guarded or the processor is loading, so
    // picks arriving in quick succession are dropped.
    if (presetPickGuard || pluginProcessor->presetLoadBusy.load())
        return;
    presetPickGuard = true;

    // Out-of-range ids and relative paths load nothing, but the guard is still set and then
    // released by the timer below.
    if (id >= 1 && id <= presetFiles.size() && juce::File::isAbsolutePath (presetFiles[id - 1]))
    {
        const juce::File file (presetFiles[id - 1]);
        if (file.existsAsFile())
        {
            const auto path = file.getFullPathName();
            // The picked file becomes the current preset only when it really held our state.
            if (handOver (presetfiles::readArchive (file)))
            {
                pluginProcessor->setCurrentPresetPath (path);
                pluginProcessor->setStateFromElsewhere (false);
            }
        }
    }
    // The guard clears 200 ms later at the earliest, and later still while the processor reports a
    // load in progress.
    startTimer (timerPresetPickGuard, 200);
}

bool TarnixAudioProcessorEditor::handOver (std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return false;
    // The tag is compared ignoring case; the element is handed to the processor either way, and
    // only the result tells the caller whether it held this plug-in's state.
    const bool ours = element->getTagName().equalsIgnoreCase (pluginProcessor->stateRootTag);
    pluginProcessor->handOverPreset (std::move (element));
    return ours;
}

void TarnixAudioProcessorEditor::loadPresetWithFile (juce::File file)
{
    // The result is not used here: the current path and the from-elsewhere flag stay as they were.
    handOver (presetfiles::readArchive (file));
}

// Every drag is accepted; filesDropped does the filtering.
bool TarnixAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray&) { return true; }

void TarnixAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // JUCE makes the dropped paths from the bytes the dragging program sent, unchecked.
    if (files.isEmpty() || ! qo::utf8::isValid (files[0]) || ! juce::File::isAbsolutePath (files[0]))
        return;
    const juce::File file (files[0]);
    // Only the first dropped path counts, and its extension must be exactly ".zip" because the
    // comparison is case-sensitive.
    if (file.getFileExtension() != ".zip")
        return;
    // The current file stays (the arrows step from it), but it no longer holds what is shown.
    if (handOver (presetfiles::readArchive (file)))
        pluginProcessor->setStateFromElsewhere (true);
}

void TarnixAudioProcessorEditor::presetArrow (int direction)
{
    auto currentPath = pluginProcessor->currentPresetPath;
    auto folder = pluginProcessor->presetLocation.toString();
    // The chosen id goes through menuItemSelected, so an arrow step meets the same pick guard as a
    // menu pick; ids outside presetFiles are ignored.
    const int id = presetSelectArrow (direction != 0, currentPath, folder);
    if (id >= 1 && id <= presetFiles.size())
        menuItemSelected (id);
}

void TarnixAudioProcessorEditor::savePreset (int mode)
{
    const auto path = pluginProcessor->currentPresetPath;
    // Overwrite writes straight over the current file only when its path is absolute and the shown
    // state came from it; otherwise, and for Save as, the chooser opens.
    if (mode == 0 && juce::File::isAbsolutePath (path) && ! pluginProcessor->isStateFromElsewhere())
    {
        const juce::File current (path);
        const auto entry = current.withFileExtension ("qopreset");
        // For a current path ending in Lead.zip this writes Lead.zip holding the entry
        // Lead.qopreset under the preset name Lead.
        writePresetArchive (current.withFileExtension ("zip"), entry.getFileName(), entry.getFileNameWithoutExtension());
        return;
    }

    auto start = pluginProcessor->lastSaveFolder;
    // The chooser starts in the last save folder, else in the preset folder; a path that is not
    // absolute passes an empty File instead.
    if (start.isEmpty())
        start = pluginProcessor->presetLocation.toString();

    juce::Component::SafePointer<TarnixAudioProcessorEditor> self (this);
    saveChooser.launch (std::make_unique<juce::FileChooser> ("Save preset as...",
                                                             juce::File::isAbsolutePath (start) ? juce::File (start)
                                                                                                : juce::File(),
                                                             "*.qopreset; *.zip", true, false, nullptr),
                        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                            | juce::FileBrowserComponent::warnAboutOverwriting,
                        [self] (const juce::FileChooser& chooser) {
                            if (self != nullptr)
                                self->saveAsChosen (chooser.getResult());
                        });
}

void TarnixAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    // A cancelled chooser returns an empty File, so nothing is saved.
    if (chosen == juce::File())
        return;

    const auto target = presetfiles::saveAsTarget (chosen);
    if (! target.valid)
        return;

    // The chooser warned only about the name typed; the archive derived from it is asked for here.
    if (target.archive.exists() && target.archive != chosen)
    {
        juce::Component::SafePointer<TarnixAudioProcessorEditor> self (this);
        askToReplace ("\"" + target.archive.getFileName() + "\" already exists. Replace it?",
                      [self, target] (bool replace) {
                          if (self != nullptr && replace)
                              self->finishSaveAs (target);
                      });
        return;
    }
    finishSaveAs (target);
}

void TarnixAudioProcessorEditor::finishSaveAs (const presetfiles::SaveAsTarget& target)
{
    const auto folder = target.entryFile.getParentDirectory();
    // createDirectory also succeeds when the folder already exists; if it fails, nothing is
    // written.
    if (! folder.createDirectory().wasOk())
        return;

    // The state is taken before the path moves, so it names the preset that was current.
    if (writePresetArchive (target.archive, target.entryFile.getFileName(), target.presetName))
    {
        // Only after a successful write do the last save folder, the current path and the
        // from-elsewhere flag change.
        pluginProcessor->lastSaveFolder = folder.getFullPathName();
        pluginProcessor->setCurrentPresetPath (target.archive.getFullPathName());
        pluginProcessor->setStateFromElsewhere (false);
    }
}

bool TarnixAudioProcessorEditor::writePresetArchive (const juce::File& archive, const juce::String& entryName,
                                                     const juce::String& presetName)
{
    auto& name = pluginProcessor->presetNameValue;
    const auto previousName = name.getValue();
    // The name is set before the state is captured so the archive carries the new preset name;
    // after a failed write the old name is put back, so the panel keeps showing the previous name.
    name = presetName;
    const auto state = pluginProcessor->getXmlStateForSaveingPreset();
    if (presetfiles::writeArchive (archive, entryName, presetfiles::stateText (state), openArchiveStream))
        return true;
    name = previousName;
    return false;
}

void TarnixAudioProcessorEditor::initializeAllParams()
{
    auto& p = *pluginProcessor;
    {
        const juce::ScopedLock sl (p.paramLock);
        const int lock = qo::leadingInt (p.uistateTree.getProperty ("masterlock").toString());
        // Rows stop at the smaller of the parameter count and the defaults list, so neither is
        // indexed past its end; with a master lock value of 1, only rows 0 to 83 are reset.
        const int rows = juce::jmin (Tarnix_ParamProfile::numParams, p.paramDefaults.size());
        // Under the master lock the ducker, master and randomiser ranges (rows past 83) stay.
        for (int i = 0; i < rows; ++i)
            if (! (lock == 1 && i > 83))
                p.setValueToValueTree (i, p.paramDefaults[i]);
    }

    p.presetNameValue = "init*";
    // With the path cleared the init state belongs to no file, so a later Overwrite falls back to
    // the chooser.
    p.setCurrentPresetPath ({});

    if (mainPanel != nullptr)
    {
        // The order record, the strip's toolbar and the stored property all return to the default
        // order, and only while the panel exists.
        p.procOrderData.setNewOrderStr (ProcOrderData::defaultOrderText);
        resetOrderStripToolbar();
        // A new transaction makes the order reset its own undo step.
        p.undoManager.beginNewTransaction();
        p.uistateTree.getPropertyAsValue ("procorder", &p.undoManager) = ProcOrderData::defaultOrderText;
    }
}

void TarnixAudioProcessorEditor::resetOrderStripToolbar()
{
    // The strip's toolbar goes back to the default order and forgets a pending write; the
    // record and the stored property are reset by the caller.
    if (mainPanel != nullptr)
        mainPanel->secOrderPanel.resetToolbarOrder();
}

void TarnixAudioProcessorEditor::showAbout()
{
    const juce::String text = juce::String ("Tarnix free ver ") + JucePlugin_VersionString + " by Zarvelle" + "\n "
                              + "\nVST is a trademark of Steinberg Media Technologies GmbH"
                              + "\nAudio Units is a trademark of Apple Inc";
    const juce::Colour black (0xff000000);
    // Replacing the window deletes the one shown before.
    messageWindow = std::make_unique<QoMessageWindow> (text, colourTheme->getColour (4), colourTheme->getColour (3),
                                                       black, black, black, black);
    addAndMakeVisible (*messageWindow);
    // The window covers the whole editor, using the bounds stored by the last resized.
    messageWindow->setBounds (localBounds);
}

void TarnixAudioProcessorEditor::setScaleFromMenu (int id)
{
    // cmdScaleFirst gives 0.5 and each later id adds 0.1, so cmdScaleFirst + 5 gives 1.0.
    const float scale = static_cast<float> (id - cmdScaleFirst) * 0.1f + 0.5f;
    setSizeFromScale (scale);
    // The settings file is written only when the scale really changed.
    if (scale != pluginProcessor->window_scalefactor)
    {
        pluginProcessor->window_scalefactor = scale;
        pluginProcessor->updateAndSaveSettingFile();
    }
}

juce::String TarnixAudioProcessorEditor::copyPresetText()
{
    // A fresh element with the processor's root tag is filled by the processor and turned into
    // text for the clipboard.
    juce::XmlElement state (pluginProcessor->stateRootTag);
    pluginProcessor->saveStateToXML (state);
    return presetfiles::stateText (state);
}

void TarnixAudioProcessorEditor::pastePresetText (const juce::String& text)
{
    // JUCE copies the clipboard's bytes into the String unchecked. The path stays for the
    // arrows; Overwrite must not put this state into that file.
    if (qo::utf8::isValid (text) && handOver (qo::safexml::parse (text)))
        pluginProcessor->setStateFromElsewhere (true);
    // presetPickGuard is not set here, but the restarted guard timer clears it once 200 ms have
    // passed and no load is running.
    startTimer (timerPresetPickGuard, 200);
}
