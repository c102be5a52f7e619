/*
 * Tests the editor's preset commands against a temporary preset folder. Save as and Overwrite
 * write one-entry zip archives, ask before replacing a file, and change nothing when a write
 * fails. Picks from the menu, the arrows and drops go through a guard timer. Further tests cover
 * copy and paste of the preset text, Initialize under the master lock, the scale and corner
 * commands, the About window, links given to xdg-open, and external choosers that must give the
 * host's working directory back. Every test gets a fresh processor and editor from
 * PresetFolderEditorTest, with the replace question recorded instead of shown. A hand-over to the
 * processor is seen through presetLoadBusy or a zero output-fade target, and resetHandOver clears
 * both between steps.
 */
#include "ChildProcessSupport.h"
#include "engine/ProcessorTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "gui/editor/PresetTestSupport.h"
#include "gui/editor/PipeWatchdog.h"
#include "platform/QoFolders.h"

#include <gtest/gtest.h>


// Named per file: the test files compile in batches, which share one scope.
namespace presetcommandstest
{
using namespace presettest;

namespace
{
// Adds to the folder fixture a recorded replace question with a chosen answer, helpers that
// address parameters by row in hostParamIds, and the hand-over check.
class PresetCommandsTest : public PresetFolderEditorTest
{
protected:
    void SetUp() override
    {
        PresetFolderEditorTest::SetUp();
        // After a fatal failure in the base SetUp the editor may be missing, so the hook is not
        // installed.
        if (HasFatalFailure())
            return;
        // The dialog is replaced by a recorder that answers at once with replaceAnswer, so a save
        // that would replace a file runs without any window.
        editor->askToReplace = [this] (const juce::String& q, std::function<void (bool)> answer) {
            questions.add (q);
            answer (replaceAnswer);
        };
    }

    void TearDown() override
    {
        // The editor goes before the processor, because an AudioProcessorEditor holds a reference
        // to the processor it was made for.
        editor.reset();
        processor.reset();
    }

    void setParam (TarnixAudioProcessor& p, int row, float normalised)
    {
        // setValueNotifyingHost takes a normalised value from 0 to 1; rawValue reads it back in
        // the parameter's own range.
        auto* param = p.getValueTreeState().getParameter (p.hostParamIds[row]);
        param->setValueNotifyingHost (normalised);
    }

    float rawValue (TarnixAudioProcessor& p, int row) const
    {
        return p.getValueTreeState().getRawParameterValue (p.hostParamIds[row])->load();
    }

    juce::MemoryBlock bytesOf (const juce::File& f) const
    {
        juce::MemoryBlock b;
        f.loadFileAsData (b);
        return b;
    }

    // True when the processor got a hand-over since the last reset of these fields.
    bool handedOver() const { return processor->presetLoadBusy.load() || processor->outputFade.getTarget() == 0.0f; }

    // Clears every mark that handedOver reads, and the pending preset, so the next check sees only
    // what happened after it.
    void resetHandOver()
    {
        processor->presetLoadBusy = false;
        processor->setOutputFadeTarget (1.0f);
        processor->pendingPreset.reset();
    }

    // Parses the archive's single entry as XML, giving null when its text is not XML.
    std::unique_ptr<juce::XmlElement> entryOf (const juce::File& archive) const
    {
        return juce::parseXML (inspectArchive (archive).text);
    }

    juce::StringArray questions;
    bool replaceAnswer = false;
};
} // namespace

TEST_F (PresetCommandsTest, SaveAsThenSaveWriteTheArchiveAndMoveTheFields)
{
    auto& p = *processor;
    // A previous path, to show that the saved state records the path as it stood before this save.
    p.currentPresetPath = "/before/Old.zip";

    // A name without an extension: the file gets ".zip" added, and its one entry is the same name
    // with ".qopreset".
    editor->saveAsChosen (root.getChildFile ("Lead"));
    const auto lead = root.getChildFile ("Lead.zip");
    ASSERT_TRUE (lead.existsAsFile());
    auto entry = inspectArchive (lead);
    EXPECT_EQ (entry.numEntries, 1);
    EXPECT_EQ (entry.name, "Lead.qopreset");
    auto state = entryOf (lead);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "TARNIXFREE");
    EXPECT_EQ (state->getStringAttribute ("presetName"), "Lead");
    EXPECT_EQ (state->getStringAttribute ("lastPresetFolder"), "/before/Old.zip") << "the path as it was";
    EXPECT_EQ (p.presetNameValue.toString(), "Lead");
    EXPECT_EQ (p.currentPresetPath, lead.getFullPathName());
    EXPECT_EQ (p.lastSaveFolder, root.getFullPathName());
    // Only the archive is written; no loose .qopreset file appears beside it.
    EXPECT_FALSE (root.getChildFile ("Lead.qopreset").exists());

    // Save over it: the state names the archive itself now.
    p.presetNameValue = "Lead*";
    // Overwrite writes to the current path without asking, and drops the "*" modified mark from
    // the stored and shown name.
    editor->menuItemSelected (QoMainMenuHandler::cmdOverwrite);
    state = entryOf (lead);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("lastPresetFolder"), lead.getFullPathName());
    EXPECT_EQ (state->getStringAttribute ("presetName"), "Lead");
    EXPECT_EQ (p.presetNameValue.toString(), "Lead");
    EXPECT_TRUE (questions.isEmpty());

    // A user's own "Song.qopreset" beside the archive is not touched.
    const auto song = root.getChildFile ("Song.qopreset");
    ASSERT_TRUE (song.replaceWithText ("my own notes"));
    // A chosen ".qopreset" name still yields Song.zip, and the user's text file of that name keeps
    // its bytes.
    editor->saveAsChosen (song);
    EXPECT_TRUE (root.getChildFile ("Song.zip").existsAsFile());
    EXPECT_EQ (song.loadFileAsString(), "my own notes");
    EXPECT_EQ (inspectArchive (root.getChildFile ("Song.zip")).name, "Song.qopreset");

    // Nested folders that do not exist yet are made.
    editor->saveAsChosen (root.getChildFile ("new/deeper/Pad"));
    EXPECT_TRUE (root.getChildFile ("new/deeper/Pad.zip").existsAsFile());
    // lastSaveFolder follows the folder of the latest save, including folders just made.
    EXPECT_EQ (p.lastSaveFolder, root.getChildFile ("new/deeper").getFullPathName());
}

TEST_F (PresetCommandsTest, ReplacingADerivedArchiveIsAskedFirst)
{
    auto& p = *processor;
    const auto lead = root.getChildFile ("Lead.zip");
    // Lead.zip already exists, but only "Lead" was chosen, so the chooser never warned about it
    // and the editor must ask.
    ASSERT_TRUE (lead.replaceWithText ("the user's old archive"));
    const auto before = bytesOf (lead);
    p.presetNameValue = "Mine";
    p.currentPresetPath = "/before/Old.zip";

    replaceAnswer = false;
    editor->saveAsChosen (root.getChildFile ("Lead"));
    ASSERT_EQ (questions.size(), 1);
    // The question quotes the file name with its extension.
    EXPECT_EQ (questions[0], "\"Lead.zip\" already exists. Replace it?");
    EXPECT_EQ (bytesOf (lead), before) << "Cancel keeps the bytes";
    EXPECT_EQ (p.presetNameValue.toString(), "Mine");
    EXPECT_EQ (p.currentPresetPath, "/before/Old.zip");
    // A declined replace sets neither the name, the path nor the last save folder.
    EXPECT_EQ (p.lastSaveFolder, "");

    replaceAnswer = true;
    editor->saveAsChosen (root.getChildFile ("Lead"));
    EXPECT_EQ (questions.size(), 2);
    EXPECT_EQ (inspectArchive (lead).name, "Lead.qopreset");

    // The chooser already warned about "Lead.zip" itself.
    editor->saveAsChosen (lead);
    EXPECT_EQ (questions.size(), 2);

    // Cancelled chooser and the name ".zip": nothing written, nothing moved.
    const auto files = root.findChildFiles (juce::File::findFilesAndDirectories, true).size();
    // An empty File stands for a cancelled chooser.
    editor->saveAsChosen (juce::File());
    root.getChildFile ("sub").createDirectory();
    // The name ".zip" has an empty stem, so nothing is written; the one new entry counted below is
    // the "sub" folder made just above, hence files + 1.
    editor->saveAsChosen (root.getChildFile ("sub/.zip"));
    EXPECT_FALSE (root.getChildFile ("sub.zip").exists());
    EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, true).size(), files + 1);
    EXPECT_EQ (p.currentPresetPath, lead.getFullPathName());
}

TEST_F (PresetCommandsTest, FailedSaveChangesNothing)
{
    auto& p = *processor;
    editor->saveAsChosen (root.getChildFile ("Lead"));
    const auto lead = root.getChildFile ("Lead.zip");
    const auto before = bytesOf (lead);
    ASSERT_GT (before.getSize(), 0u);

    struct Refusing : juce::OutputStream
    {
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write (const void*, size_t) override { return false; }
    };
    // Every archive stream from now on refuses all writes, so each save fails.
    editor->openArchiveStream = [] (const juce::File&) -> std::unique_ptr<juce::OutputStream> {
        return std::make_unique<Refusing>();
    };

    p.presetNameValue = "Edited*";
    // An Overwrite through savePreset that fails must leave the old bytes and put the name back
    // with its mark.
    editor->savePreset (0);
    EXPECT_EQ (bytesOf (lead), before);
    EXPECT_EQ (p.presetNameValue.toString(), "Edited*") << "name set back";
    EXPECT_EQ (p.currentPresetPath, lead.getFullPathName());

    // A Save as that fails leaves no file and changes none of the fields; lastSaveFolder stays
    // from the first save.
    editor->saveAsChosen (root.getChildFile ("Other"));
    EXPECT_FALSE (root.getChildFile ("Other.zip").exists());
    EXPECT_EQ (p.presetNameValue.toString(), "Edited*");
    EXPECT_EQ (p.currentPresetPath, lead.getFullPathName());
    EXPECT_EQ (p.lastSaveFolder, root.getFullPathName());
    // The only file in the folder is Lead.zip, so the failed saves left no temporary behind.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary left";
}

TEST_F (PresetCommandsTest, SavedPresetLoadsExactlyInASecondInstance)
{
    auto& a = *processor;
    // A fixed seed gives the same values on every run.
    juce::Random random (21);
    for (int row = 0; row < 122; ++row)
        setParam (a, row, random.nextFloat());
    editor->saveAsChosen (root.getChildFile ("Exact"));

    TarnixAudioProcessor b;
    b.initialRestore = false;
    b.presetLocation = root.getFullPathName();
    auto second = openEditor (b);
    juce::String none;
    auto folder = root.getFullPathName();
    // With Exact.zip the only archive, the arrow step resolves to item 1, which the next line
    // picks.
    ASSERT_EQ (second->presetSelectArrow (true, none, folder), 1);
    second->menuItemSelected (1);
    EXPECT_EQ (b.currentPresetPath, root.getChildFile ("Exact.zip").getFullPathName());
    // The pick hands the load to the processor as a pending job; calling its timer with
    // jobPendingPresetLoad runs that job at once.
    b.timerCallback (TarnixAudioProcessor::jobPendingPresetLoad);

    int differing = 0;
    for (int row = 0; row < 122; ++row)
        differing += rawValue (a, row) == rawValue (b, row) ? 0 : 1;
    EXPECT_EQ (differing, 0);
    EXPECT_EQ (b.presetNameValue.toString(), "Exact");
}

TEST_F (PresetCommandsTest, PicksAreGuardedAndRefusedFilesChangeNothing)
{
    auto& p = *processor;
    editor->saveAsChosen (root.getChildFile ("A"));
    editor->saveAsChosen (root.getChildFile ("B"));
    // C.zip is not a zip at all, and D.zip holds an entry whose root tag is not the plugin's. Both
    // still appear in the menu by name.
    ASSERT_TRUE (writeBytes (root.getChildFile ("C.zip"), utf8 ("not an archive")));
    ASSERT_TRUE (writeBytes (root.getChildFile ("D.zip"), makeZip ({ { "d.qopreset", utf8 ("<OTHER a=\"1\"/>") } })));
    p.currentPresetPath = "/kept.zip";

    auto folder = root.getFullPathName();
    juce::String current;
    juce::PopupMenu menu;
    // Fills presetFiles in name order; menu ids index it from 1.
    editor->addFilesToMenu (&menu, folder, current); // A 1, B 2, C 3, D 4
    ASSERT_EQ (editor->presetFiles.size(), 4);

    // Refused archive: no fade, the path stays; the guard and timer 0 are set all the same.
    editor->menuItemSelected (3);
    EXPECT_FALSE (handedOver());
    EXPECT_EQ (p.currentPresetPath, "/kept.zip");
    EXPECT_TRUE (editor->presetPickGuard);
    EXPECT_TRUE (editor->isTimerRunning (TarnixAudioProcessorEditor::timerPresetPickGuard));
    EXPECT_EQ (editor->getTimerInterval (TarnixAudioProcessorEditor::timerPresetPickGuard), 200);

    // A second pick within the guard is dropped.
    editor->menuItemSelected (1);
    EXPECT_FALSE (handedOver());
    // Fired while the processor is idle, the guard timer clears the guard.
    editor->timerCallback (TarnixAudioProcessorEditor::timerPresetPickGuard);
    EXPECT_FALSE (editor->presetPickGuard);

    editor->menuItemSelected (1);
    EXPECT_TRUE (handedOver());
    EXPECT_EQ (p.currentPresetPath, root.getChildFile ("A.zip").getFullPathName());
    // The guard is still set from pick 1, so pick 2 is dropped and the pending preset is still
    // A's.
    editor->menuItemSelected (2);
    EXPECT_EQ (p.pendingPreset->getStringAttribute ("presetName"), "A") << "second pick within 200 ms";

    // Busy: the guard waits for the processor, and picks are refused meanwhile.
    editor->timerCallback (TarnixAudioProcessorEditor::timerPresetPickGuard);
    EXPECT_TRUE (editor->presetPickGuard);
    EXPECT_EQ (editor->getTimerInterval (TarnixAudioProcessorEditor::timerPresetPickGuard), 60);
    // With the guard cleared by hand, presetLoadBusy from pick 1 still refuses pick 2.
    editor->presetPickGuard = false;
    editor->menuItemSelected (2);
    EXPECT_EQ (p.pendingPreset->getStringAttribute ("presetName"), "A");
    resetHandOver();
    editor->timerCallback (TarnixAudioProcessorEditor::timerPresetPickGuard);

    // A foreign root dips the output but does not become the current preset.
    editor->menuItemSelected (4);
    // D's state is handed over, but the current path stays on A, because D is not the plugin's own
    // preset.
    EXPECT_TRUE (handedOver());
    EXPECT_EQ (p.currentPresetPath, root.getChildFile ("A.zip").getFullPathName());
    resetHandOver();
    editor->timerCallback (TarnixAudioProcessorEditor::timerPresetPickGuard);

    // A file that vanished after the scan.
    root.getChildFile ("B.zip").deleteFile();
    // Id 2 still maps to B's path from the scan, which no longer exists. There is no hand-over,
    // but the guard is set as for any pick.
    editor->menuItemSelected (2);
    EXPECT_FALSE (handedOver());
    EXPECT_TRUE (editor->presetPickGuard);
}

TEST_F (PresetCommandsTest, DropsLoadTheFirstExactZipAndOverwriteThenSavesAsNew)
{
    auto& p = *processor;
    editor->saveAsChosen (root.getChildFile ("Current"));
    const auto current = root.getChildFile ("Current.zip");
    // Other.zip lies outside the preset folder, so dropping it is not a pick from the folder.
    const auto other = scopedHome.home.getChildFile ("Other.zip");
    ASSERT_TRUE (root.getChildFile ("Current.zip").copyFileTo (other));
    // An upper-case extension: only a path ending in exactly ".zip" is taken.
    const auto upper = scopedHome.home.getChildFile ("P.ZIP");
    ASSERT_TRUE (current.copyFileTo (upper));

    editor->filesDropped ({ upper.getFullPathName() }, 0, 0);
    EXPECT_FALSE (handedOver()) << "P.ZIP";
    // notes.txt comes first and does not exist; the drop is judged by that first path alone.
    editor->filesDropped ({ scopedHome.home.getChildFile ("notes.txt").getFullPathName(), other.getFullPathName() }, 0, 0);
    EXPECT_FALSE (handedOver()) << "only the first path counts";
    // A relative path is refused.
    editor->filesDropped ({ "relative.zip" }, 0, 0);
    EXPECT_FALSE (handedOver());

    // Any drag is accepted; the choice is made only when files are dropped.
    EXPECT_TRUE (editor->isInterestedInFileDrag ({ "anything.txt" }));
    editor->filesDropped ({ other.getFullPathName() }, 3, 4);
    EXPECT_TRUE (handedOver());
    EXPECT_EQ (p.currentPresetPath, current.getFullPathName()) << "the arrows still step from the picked file";
    // The drop marks the state as from elsewhere, which changes what Overwrite does next.
    EXPECT_TRUE (processor->isStateFromElsewhere());

    // A save as makes the file current again; Overwrite then writes it.
    editor->saveAsChosen (root.getChildFile ("Fresh"));
    EXPECT_FALSE (processor->isStateFromElsewhere());
    EXPECT_EQ (p.currentPresetPath, root.getChildFile ("Fresh.zip").getFullPathName());
}

TEST_F (PresetCommandsTest, OverwriteAfterADropSavesAsNew)
{
    ASSERT_TRUE (guitest::requireDisplay());
    editor->saveAsChosen (root.getChildFile ("Current"));
    const auto current = root.getChildFile ("Current.zip");
    const auto other = scopedHome.home.getChildFile ("Other.zip");
    ASSERT_TRUE (current.copyFileTo (other));
    const auto before = bytesOf (current);

    editor->filesDropped ({ other.getFullPathName() }, 0, 0);
    // The dropped state may not go into Current.zip: the save-as chooser opens instead.
    editor->menuItemSelected (QoMainMenuHandler::cmdOverwrite);
    // The chooser opens instead of a write, and the picked file keeps its bytes.
    EXPECT_NE (editor->saveChooser.get(), nullptr);
    EXPECT_EQ (bytesOf (current), before);
    editor->saveChooser.reset();

    // Without the drop, Overwrite writes the file and opens nothing.
    processor->setStateFromElsewhere (false);
    editor->menuItemSelected (QoMainMenuHandler::cmdOverwrite);
    EXPECT_EQ (editor->saveChooser.get(), nullptr);
}

// The drop or paste is remembered by the session: hosts delete the editor whenever its window
// closes, and the next editor's Overwrite must still not put that state into the picked file.
TEST_F (PresetCommandsTest, OverwriteAfterADropOrPasteSavesAsNewAcrossAClosedEditor)
{
    ASSERT_TRUE (guitest::requireDisplay());
    auto& p = *processor;
    // The message loop runs for the restore from the host's thread: with the clock stopped, the
    // changes below cannot add their modified mark however slowly the loop goes.
    p.millisecondClock = [] () noexcept { return (juce::uint32) 1; };
    // Row 5 is 0.25 in Picked.zip and 0.75 in Other.zip and the pasted text, so each source of
    // state differs from the picked file.
    setParam (p, 5, 0.25f);
    editor->saveAsChosen (root.getChildFile ("Picked"));
    const auto picked = root.getChildFile ("Picked.zip");
    const auto other = scopedHome.home.getChildFile ("Other.zip");
    setParam (p, 5, 0.75f);
    ASSERT_TRUE (presetfiles::writeArchive (other, "Other.qopreset", editor->copyPresetText()));
    const auto pastedText = editor->copyPresetText();

    // A host restore (its own preset browser, undo or compare) is a state from elsewhere too.
    juce::MemoryBlock hostChunk;
    // Converts the pasted text into the binary chunk a host would store, so the restore brings in
    // the same state as the paste.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (pastedText), hostChunk);
    const auto restore = [&] { p.setStateInformation (hostChunk.getData(), (int) hostChunk.getSize()); };
    struct FromElsewhere
    {
        const char* what;
        std::function<void()> act;
        bool handsOver;
    };
    // Paste and drop go through the pending-load hand-over; a host restore sets the state at once
    // and hands nothing over.
    const FromElsewhere fromElsewhere[] = {
        { "paste", [&] { editor->pastePresetText (pastedText); }, true },
        { "drop", [&] { editor->filesDropped ({ other.getFullPathName() }, 0, 0); }, true },
        { "host restore", restore, false },
        { "host restore from the host's thread",
          [&] { tarnix::test::onHostThread (restore); }, false },
    };
    for (const auto& c : fromElsewhere)
    {
        SCOPED_TRACE (c.what);
        auto folder = root.getFullPathName();
        juce::String none;
        ASSERT_EQ (editor->presetSelectArrow (true, none, folder), 1);
        // Cleared so the guard from the previous round cannot drop this pick.
        editor->presetPickGuard = false;
        editor->menuItemSelected (1);
        ASSERT_EQ (p.currentPresetPath, picked.getFullPathName());
        // Runs the pending load so the picked preset's state is in place before the act.
        p.timerCallback (TarnixAudioProcessor::jobPendingPresetLoad);
        resetHandOver();
        const auto before = bytesOf (picked);
        const auto name = p.presetNameValue.toString();

        c.act();
        if (c.handsOver)
        {
            ASSERT_TRUE (handedOver());
            p.timerCallback (TarnixAudioProcessor::jobPendingPresetLoad);
            resetHandOver();
        }

        // The editor is deleted and made again, as hosts do, so the mark has to live in the
        // processor.
        editor.reset();
        editor = openEditor (p);
        ASSERT_NE (editor, nullptr);
        editor->menuItemSelected (QoMainMenuHandler::cmdOverwrite);
        EXPECT_NE (editor->saveChooser.get(), nullptr) << "Overwrite acts as Save as new";
        EXPECT_EQ (bytesOf (picked), before);
        EXPECT_EQ (p.currentPresetPath, picked.getFullPathName());
        EXPECT_EQ (p.presetNameValue.toString(), name);
        editor->saveChooser.reset();
    }

    // Never part of the state a host or a preset keeps.
    ASSERT_TRUE (p.isStateFromElsewhere());
    // States saved with the mark set and with it cleared must be equivalent: the mark is never
    // part of the stored state.
    juce::XmlElement flagged (p.stateRootTag), clear (p.stateRootTag);
    p.saveStateToXML (flagged);
    p.setStateFromElsewhere (false);
    p.saveStateToXML (clear);
    EXPECT_TRUE (flagged.isEquivalentTo (&clear, false));

    // The next pick clears it: Overwrite then writes the picked file and opens nothing.
    p.setStateFromElsewhere (true);
    auto folder = root.getFullPathName();
    juce::String none;
    ASSERT_EQ (editor->presetSelectArrow (true, none, folder), 1);
    editor->presetPickGuard = false;
    // Picking a file clears the mark.
    editor->menuItemSelected (1);
    EXPECT_FALSE (p.isStateFromElsewhere());
    p.timerCallback (TarnixAudioProcessor::jobPendingPresetLoad);
    // A parameter change, so the bytes Overwrite writes differ from the file's old bytes.
    setParam (p, 5, 0.5f);
    const auto before = bytesOf (picked);
    editor->menuItemSelected (QoMainMenuHandler::cmdOverwrite);
    EXPECT_EQ (editor->saveChooser.get(), nullptr);
    EXPECT_NE (bytesOf (picked), before);
}

TEST_F (PresetCommandsTest, ArrowsStepThroughTheFolder)
{
    auto& p = *processor;
    for (auto name : { "P1", "P2", "P3" })
        editor->saveAsChosen (root.getChildFile (name));
    p.currentPresetPath = root.getChildFile ("P3.zip").getFullPathName();

    // Arrow 1 steps to the next file and arrow 0 to the previous one, in name order P1, P2, P3.
    editor->presetArrow (1);
    EXPECT_EQ (p.currentPresetPath, root.getChildFile ("P1.zip").getFullPathName()) << "next of the last wraps";
    // An arrow step is a pick too, so its guard and hand-over are cleared before the next step.
    editor->presetPickGuard = false;
    resetHandOver();
    editor->presetArrow (0);
    EXPECT_EQ (p.currentPresetPath, root.getChildFile ("P3.zip").getFullPathName());

    // An empty folder: nothing happens.
    editor->presetPickGuard = false;
    resetHandOver();
    // A folder with no archives in it.
    p.presetLocation = scopedHome.home.getChildFile ("empty").getFullPathName();
    scopedHome.home.getChildFile ("empty").createDirectory();
    editor->presetArrow (1);
    EXPECT_FALSE (handedOver());
    EXPECT_FALSE (editor->presetPickGuard);
}

// A preset that became a pipe after the scan, a pipe dropped on the window, and arrows over
// a folder holding one: each returns at once and loads nothing from the pipe.
TEST_F (PresetCommandsTest, PipeInThePresetFolderIsNeverOpened)
{
    auto& p = *processor;
    editor->saveAsChosen (root.getChildFile ("P1"));
    editor->saveAsChosen (root.getChildFile ("P2"));
    auto folder = root.getFullPathName();
    juce::String current;
    juce::PopupMenu menu;
    editor->addFilesToMenu (&menu, folder, current);
    ASSERT_EQ (editor->presetFiles.size(), 2);
    // P2 was listed by the scan and is now replaced by a named pipe of the same name. If a call
    // waits to read it, the watchdog opens it for writing after 5 s, so the test fails instead of
    // hanging.
    const auto pipe = root.getChildFile ("P2.zip");
    ASSERT_TRUE (pipe.deleteFile());
    ASSERT_TRUE (makePipe (pipe));
    p.currentPresetPath = root.getChildFile ("P1.zip").getFullPathName();
    resetHandOver();

    EXPECT_FALSE (blockedOnPipe (pipe, [&] { editor->menuItemSelected (2); }));
    EXPECT_FALSE (handedOver());
    EXPECT_EQ (p.currentPresetPath, root.getChildFile ("P1.zip").getFullPathName());

    // A dropped pipe is refused the same way, without being read.
    EXPECT_FALSE (blockedOnPipe (pipe, [&] { editor->filesDropped ({ pipe.getFullPathName() }, 0, 0); }));
    EXPECT_FALSE (handedOver());

    // The arrows list P1 alone: stepping either way stays on it.
    for (const int direction : { 1, 0 })
    {
        editor->presetPickGuard = false;
        resetHandOver();
        EXPECT_FALSE (blockedOnPipe (pipe, [&] { editor->presetArrow (direction); }));
        // The arrows rescan the folder and leave the pipe out of presetFiles.
        EXPECT_EQ (editor->presetFiles, juce::StringArray (root.getChildFile ("P1.zip").getFullPathName()));
        EXPECT_EQ (p.currentPresetPath, root.getChildFile ("P1.zip").getFullPathName());
    }
}

TEST_F (PresetCommandsTest, PasteHandsOverParsedTextOnlyAndKeepsThePath)
{
    auto& p = *processor;
    p.currentPresetPath = "/kept.zip";
    setParam (p, 5, 0.25f);
    const auto text = editor->copyPresetText();
    // The copied text begins with an XML declaration followed by CRLF.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    const float copied = rawValue (p, 5);
    setParam (p, 5, 0.75f);

    juce::String deep;
    // 33 nested elements, deeper than the paste accepts.
    for (int i = 0; i < 33; ++i)
        deep << "<e>";
    // The refused texts are plain words, a DOCTYPE, deep nesting and a 4 MiB attribute. None is
    // handed over, yet each starts the guard timer at 200 ms.
    for (const auto& refused : { juce::String ("plain words"), juce::String ("<!DOCTYPE a><TARNIXFREE/>"), deep,
                                 juce::String ("<TARNIXFREE ") + juce::String::repeatedString ("a", 4 * 1024 * 1024) + "/>" })
    {
        editor->stopTimer (TarnixAudioProcessorEditor::timerPresetPickGuard);
        editor->pastePresetText (refused);
        EXPECT_FALSE (handedOver()) << refused.substring (0, 20);
        EXPECT_TRUE (editor->isTimerRunning (TarnixAudioProcessorEditor::timerPresetPickGuard));
        EXPECT_EQ (editor->getTimerInterval (TarnixAudioProcessorEditor::timerPresetPickGuard), 200);
    }

    // Neither the guard nor a busy processor stops a paste.
    editor->presetPickGuard = true;
    p.presetLoadBusy = true;
    editor->pastePresetText (text);
    EXPECT_EQ (p.outputFade.getTarget(), 0.0f);
    p.timerCallback (TarnixAudioProcessor::jobPendingPresetLoad);
    // Running the pending load brings row 5 back to the copied value.
    EXPECT_EQ (rawValue (p, 5), copied);
    // A paste keeps the current path but marks the state as from elsewhere.
    EXPECT_EQ (p.currentPresetPath, "/kept.zip");
    EXPECT_TRUE (processor->isStateFromElsewhere());
}

// JUCE hands over dropped paths and the clipboard's text with their bytes as they came. A path
// that is not well-formed UTF-8 opens nothing, though a good archive of that name exists; a
// pasted text with an over-long form, a surrogate or a stray byte is refused before it is
// parsed. The same texts with their bytes intact are taken.
TEST_F (PresetCommandsTest, DropsAndPastesThatAreNotUtf8ChangeNothing)
{
    auto& p = *processor;
    editor->saveAsChosen (root.getChildFile ("Current"));
    // RawNamedEntries makes files whose names hold the given raw bytes.
    RawNamedEntries raw (scopedHome.home);
    // The file holds a copy of Current.zip, so only the malformed name can make the drop fail.
    ASSERT_TRUE (raw.file ("dropped\xc0\xae.zip", bytesOf (root.getChildFile ("Current.zip"))));
    editor->filesDropped ({ rawString (raw.path ("dropped\xc0\xae.zip")) }, 0, 0);
    EXPECT_FALSE (handedOver()) << "over-long '.' in the dropped path";
    EXPECT_FALSE (p.isStateFromElsewhere());

    const auto text = editor->copyPresetText().toStdString();
    // Returns the copied text with one attribute's value replaced, from just after attribute=" up
    // to the next quote. The attribute must be present in the text.
    const auto withValue = [&text] (const std::string& attribute, const std::string& value) {
        auto changed = text;
        const auto at = changed.find (attribute + "=\"") + attribute.size() + 2;
        changed.replace (at, changed.find ('"', at) - at, value);
        return changed;
    };
    struct Row
    {
        const char* what;
        std::string bytes;
        bool taken;
    };
    const Row rows[] = {
        { "over-long digits in the order list", withValue ("procorder", "TB:\xe0\x80\xb1 2 3 4 5 6"), false },
        { "over-long '<' in the name", withValue ("presetName", "a\xc0\xbc"), false },
        { "surrogate in the name", withValue ("presetName", "\xed\xa0\x80"), false },
        { "stray byte in the name", withValue ("presetName", "caf\xe9"), false },
        { "non-ASCII name", withValue ("presetName", "caf\xc3\xa9 \xf0\x9f\x98\x80"), true },
    };
    for (const auto& row : rows)
    {
        // Each row starts from a reset, so handedOver reflects that row alone.
        resetHandOver();
        editor->pastePresetText (rawString (row.bytes));
        EXPECT_EQ (handedOver(), row.taken) << row.what;
    }
    // The last row is the only one taken, so the pending preset holds its name, read as UTF-8.
    ASSERT_NE (p.pendingPreset, nullptr);
    EXPECT_EQ (p.pendingPreset->getStringAttribute ("presetName"),
               juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xf0\x9f\x98\x80")));
}

TEST_F (PresetCommandsTest, ClipboardCopyAndPaste)
{
    ASSERT_TRUE (guitest::requireDisplay());
    auto& p = *processor;
    setParam (p, 7, 0.3f);
    const float copied = rawValue (p, 7);
    // The copy command puts copyPresetText on the system clipboard, which is why a display is
    // required.
    editor->menuItemSelected (QoMainMenuHandler::cmdCopyPreset);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), editor->copyPresetText());

    setParam (p, 7, 0.9f);
    editor->menuItemSelected (QoMainMenuHandler::cmdPastePreset);
    EXPECT_TRUE (handedOver());
    p.timerCallback (TarnixAudioProcessor::jobPendingPresetLoad);
    EXPECT_EQ (rawValue (p, 7), copied);

    resetHandOver();
    // Text on the clipboard that is not XML is refused.
    juce::SystemClipboard::copyTextToClipboard ("not xml");
    editor->menuItemSelected (QoMainMenuHandler::cmdPastePreset);
    EXPECT_FALSE (handedOver());
}

TEST_F (PresetCommandsTest, InitializeHonoursTheMasterLock)
{
    auto& p = *processor;
    // Each lock value gets the same round: all rows set to one value, a reversed order and a
    // current path, then Initialize.
    for (const juce::String lock : { "0", "1", "2" })
    {
        SCOPED_TRACE (lock.toStdString());
        for (int row = 0; row < 122; ++row)
            setParam (p, row, 0.123f);
        std::vector<float> before;
        for (int row = 0; row < 122; ++row)
            before.push_back (rawValue (p, row));
        p.uistateTree.setProperty ("masterlock", lock, nullptr);
        p.uistateTree.setProperty ("procorder", "TB:6 5 4 3 2 1", nullptr);
        p.currentPresetPath = "/some.zip";

        editor->menuItemSelected (QoMainMenuHandler::cmdInitialize);
        for (int row = 0; row < 122; ++row)
        {
            const auto* param = p.getValueTreeState().getParameter (p.hostParamIds[row]);
            // The default as the host parameter stores it (snapped to its range).
            const float expectedDefault = param->convertFrom0to1 (param->convertTo0to1 (p.paramDefaults[row]));
            // With lock "1", rows 84 to 121 keep their values; locks "0" and "2" reset every row.
            const bool keeps = lock == "1" && row > 83;
            EXPECT_EQ (rawValue (p, row), keeps ? before[(size_t) row] : expectedDefault) << "row " << row;
        }
        // Initialize marks the name as "init*" and clears the current path.
        EXPECT_EQ (p.presetNameValue.toString(), "init*");
        EXPECT_EQ (p.currentPresetPath, "");
        // The order goes back to 1 to 6 in both the tree and procOrderData.
        EXPECT_EQ (p.uistateTree.getProperty ("procorder").toString(), "TB:1 2 3 4 5 6");
        EXPECT_EQ (p.procOrderData.orderText, "TB:1 2 3 4 5 6");
        // The hidden order strip's toolbar is back in the default order, with no write pending.
        auto& bar = editor->mainPanel->secOrderPanel.orderBar;
        ASSERT_EQ (bar.toolbar.getNumItems(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (bar.toolbar.getItemId (i), i + 1) << "item " << i;
        EXPECT_FALSE (bar.isTimerRunning());

        // The order comes back in one undo step.
        p.undoManager.undo();
        EXPECT_EQ (p.uistateTree.getProperty ("procorder").toString(), "TB:6 5 4 3 2 1");
    }
}

TEST_F (PresetCommandsTest, ScaleResetAndCornerResizerCommands)
{
    auto& p = *processor;
    // The settings file that the scale and corner commands save to.
    const auto settingsFile = p.settingsFiles.getUserSettings()->getFile();
    // 950 and 390 times (k × 0.1 + 0.5) in single precision, truncated.
    const int sizes[16][2] = { { 475, 195 }, { 570, 234 }, { 665, 273 }, { 760, 312 }, { 855, 351 }, { 950, 390 },
                               { 1045, 429 }, { 1140, 468 }, { 1235, 506 }, { 1330, 546 }, { 1425, 585 },
                               { 1520, 624 }, { 1615, 663 }, { 1710, 702 }, { 1805, 741 }, { 1900, 780 } };
    for (int k = 0; k < 16; ++k)
    {
        // cmdScaleFirst + k picks scale 0.5 + 0.1k for k from 0 to 15, that is 0.5 to 2.0. Worked:
        // k = 8 gives 1.3 and a window of 1235 × 506.
        editor->menuItemSelected (QoMainMenuHandler::cmdScaleFirst + k);
        EXPECT_EQ (editor->getWidth(), sizes[k][0]) << k;
        EXPECT_EQ (editor->getHeight(), sizes[k][1]) << k;
        EXPECT_EQ (p.window_scalefactor, (float) k * 0.1f + 0.5f) << k;
    }

    editor->menuItemSelected (QoMainMenuHandler::cmdScaleFirst + 8);
    EXPECT_TRUE (settingsFile.existsAsFile());
    // With the file deleted, picking the same scale again must not write a new one.
    settingsFile.deleteFile();
    editor->menuItemSelected (QoMainMenuHandler::cmdScaleFirst + 8);
    EXPECT_FALSE (settingsFile.existsAsFile()) << "the same scale saves nothing";

    // Reset sets the window to 950 × 390 at the origin, yet the stored scale stays at 1.3.
    editor->menuItemSelected (QoMainMenuHandler::cmdResetWindowSize);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 950, 390));
    EXPECT_EQ (p.window_scalefactor, 1.3f);

    const bool was = p.resize_rightcorner;
    // Each corner toggle saves the settings file, even right after it was deleted.
    editor->menuItemSelected (QoMainMenuHandler::cmdCornerResizer);
    EXPECT_EQ (p.resize_rightcorner, ! was);
    EXPECT_EQ (editor->isResizable(), ! was);
    EXPECT_TRUE (settingsFile.existsAsFile());
    settingsFile.deleteFile();
    editor->menuItemSelected (QoMainMenuHandler::cmdCornerResizer);
    EXPECT_EQ (p.resize_rightcorner, was);
    EXPECT_EQ (editor->isResizable(), was);
    EXPECT_TRUE (settingsFile.existsAsFile());
    // The toggle also starts the store-size timer.
    EXPECT_TRUE (editor->isTimerRunning (TarnixAudioProcessorEditor::timerStoreWindowSize));
}

TEST_F (PresetCommandsTest, AboutTwiceKeepsOneWindow)
{
    editor->menuItemSelected (QoMainMenuHandler::cmdAbout);
    // Keeps the first window to show that a second About does not add another.
    auto* first = editor->messageWindow.get();
    ASSERT_NE (first, nullptr);
    editor->menuItemSelected (QoMainMenuHandler::cmdAbout);
    int windows = 0;
    for (auto* child : editor->getChildren())
        windows += dynamic_cast<QoMessageWindow*> (child) != nullptr ? 1 : 0;
    // Exactly one message window among the editor's children after two About commands.
    EXPECT_EQ (windows, 1);
    EXPECT_TRUE (editor->messageWindow->isVisible());
    EXPECT_EQ (editor->messageWindow->getBounds(), editor->getLocalBounds());
    EXPECT_GT (editor->getIndexOfChildComponent (editor->messageWindow.get()),
               editor->getIndexOfChildComponent (editor->mainPanel.get()))
        << "in front of the main panel";
    guitest::writePng (guitest::render (*editor), "PresetCommands_about");
}

#if ! JUCE_MAC
TEST_F (PresetCommandsTest, FolderAndLinksGoToXdgOpenAsOneArgument)
{
    // RecordingXdgOpen records the arguments of every call to xdg-open made under the test home.
    RecordingXdgOpen xdg (scopedHome.home);
    auto& p = *processor;
    // A folder name with shell syntax and quotes. If it ever reached a shell, the touch would make
    // a file named "pwned".
    const auto odd = scopedHome.home.getChildFile ("Odd $(touch pwned) 'name'");
    ASSERT_TRUE (odd.createDirectory());

    p.presetLocation = odd.getFullPathName();
    editor->menuItemSelected (QoMainMenuHandler::cmdOpenPresetFolder);
    xdg.calls (1);
    // Nothing for a file, a missing folder or a relative text.
    const auto file = scopedHome.home.getChildFile ("a file.zip");
    ASSERT_TRUE (file.replaceWithText ("x"));
    // A file, a missing folder and a relative text each start nothing, which the count of 2 after
    // the next command shows.
    for (const auto& text : { file.getFullPathName(), scopedHome.home.getChildFile ("missing").getFullPathName(),
                              juce::String ("Presets") })
    {
        p.presetLocation = text;
        editor->menuItemSelected (QoMainMenuHandler::cmdOpenPresetFolder);
    }
    editor->menuItemSelected (QoMainMenuHandler::cmdVisitHome);
    xdg.calls (2);
    editor->menuItemSelected (QoMainMenuHandler::cmdManualPage);
    xdg.calls (3);
    editor->menuItemSelected (QoMainMenuHandler::cmdBugReport);

    // The four targets in call order, each followed by "--".
    const juce::StringArray expected { odd.getFullPathName(), "--", "https://zarvelle.example/", "--",
                                       "https://zarvelle.example/tarnix-free/manual", "--",
                                       "https://zarvelle.example/contact", "--" };
    EXPECT_EQ (xdg.calls (4), expected);
    EXPECT_FALSE (scopedHome.home.getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());

    // Only web addresses are handed on.
    EXPECT_FALSE (qo::folders::openLinkInBrowser ("--help"));
    EXPECT_FALSE (qo::folders::openLinkInBrowser ("file:///etc/passwd"));
}
#endif

// The folder chooser's title names this product, whichever chooser shows it: the external one
// (the stand-in zenity, in a process whose first chooser this is) or JUCE's own.
TEST_F (PresetCommandsTest, FolderChooserIsTitledWithThisProduct)
{
    ASSERT_TRUE (guitest::requireDisplay());
    StandInZenity zenity (scopedHome.home);
    const juce::String title ("Select Preset Folder of Tarnix free");
    editor->menuItemSelected (QoMainMenuHandler::cmdSetPresetFolder);
    // If a platform dialog is available, the StandInZenity process is started and gets the title
    // as --title=. Otherwise JUCE's own modal dialog carries it as its component name.
    if (juce::FileChooser::isPlatformDialogAvailable())
    {
        ASSERT_EQ (zenity.pids (1).size(), 1);
        EXPECT_TRUE (zenity.lastArguments().contains ("--title=" + title))
            << zenity.lastArguments().joinIntoString (" ");
    }
    else
    {
        auto* dialog = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), title);
    }
    // Deleting the chooser ends it before the next test runs.
    processor->folderChooser.reset();
}

// The working directory is the host's. External choosers (zenity here, a stand-in that only
// waits) move it while open; it must be back whenever one goes: answered, replaced, or deleted
// with the editor or the processor, in any order.
TEST_F (PresetCommandsTest, ChoosersGiveTheHostsWorkingDirectoryBackWheneverTheyGo)
{
    ASSERT_TRUE (guitest::requireDisplay());
    StandInZenity zenity (scopedHome.home);
    // Once JUCE has settled on its own chooser in this process, StandInZenity cannot be used. The
    // test then reruns itself alone in a child process with the variable set, and the assert keeps
    // the child from rerunning again.
    if (! juce::FileChooser::isPlatformDialogAvailable())
    {
        // An earlier test of this process already settled on JUCE's own chooser: run alone.
        ASSERT_EQ (std::getenv ("TARNIX_CHOOSER_ALONE"), nullptr) << "the stand-in zenity is not used";
        qo::test::ScopedEnv alone ("TARNIX_CHOOSER_ALONE", std::string ("1"));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        tarnix::test::runTestInChild (juce::String (info->test_suite_name()) + "." + info->name(), 120000);
        return;
    }

    const auto hostDirectory = scopedHome.home.getChildFile ("host");
    ASSERT_TRUE (hostDirectory.createDirectory());
    // Puts the original working directory back when the test ends, whichever assert returns first.
    struct Restore
    {
        juce::File dir;
        ~Restore() { dir.setAsCurrentWorkingDirectory(); }
    } restore { juce::File::getCurrentWorkingDirectory() };
    ASSERT_TRUE (hostDirectory.setAsCurrentWorkingDirectory());
    const auto cwd = [] { return juce::File::getCurrentWorkingDirectory().getFullPathName(); };
    const auto folderBefore = processor->presetLocation.toString();

    // Save as, replaced by a second one, then gone with the editor.
    editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs);
    ASSERT_EQ (zenity.pids (1).size(), 1);
    EXPECT_EQ (cwd(), root.getFullPathName()) << "the external chooser moves the directory while it is open";
    editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs);
    ASSERT_EQ (zenity.pids (2).size(), 2);
    editor.reset();
    EXPECT_EQ (cwd(), hostDirectory.getFullPathName()) << "replaced, then closed with the editor";

    // The folder chooser answers (the user cancels: the stand-in ends without output).
    editor = openEditor (*processor);
    editor->menuItemSelected (QoMainMenuHandler::cmdSetPresetFolder);
    ASSERT_EQ (zenity.pids (3).size(), 3);
    EXPECT_EQ (cwd(), scopedHome.home.getFullPathName());
    ::kill (zenity.pids (3)[2], SIGTERM);
    // Polls for up to 100 × 50 ms until the cancel's callback has restored the directory.
    for (int i = 0; i < 100 && cwd() != hostDirectory.getFullPathName(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (cwd(), hostDirectory.getFullPathName()) << "answered";
    EXPECT_EQ (processor->presetLocation.toString(), folderBefore) << "a dismissed chooser keeps the folder";

    // Two choosers open at once, the first to open going first: the second must not have
    // taken the first one's directory for the host's.
    editor->menuItemSelected (QoMainMenuHandler::cmdSetPresetFolder);
    ASSERT_EQ (zenity.pids (4).size(), 4);
    editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs);
    ASSERT_EQ (zenity.pids (5).size(), 5);
    // Deleted in the order they opened: the second chooser must have kept the host's directory,
    // not the one the first chooser moved to.
    processor->folderChooser.reset();
    EXPECT_EQ (cwd(), hostDirectory.getFullPathName()) << "folder chooser deleted";
    editor->saveChooser.reset();
    EXPECT_EQ (cwd(), hostDirectory.getFullPathName()) << "save chooser deleted";

    // A folder chooser replaced, then gone with the processor.
    editor->menuItemSelected (QoMainMenuHandler::cmdSetPresetFolder);
    ASSERT_EQ (zenity.pids (6).size(), 6);
    editor->menuItemSelected (QoMainMenuHandler::cmdSetPresetFolder);
    ASSERT_EQ (zenity.pids (7).size(), 7);
    // The editor goes first, so the folder chooser is deleted only with the processor.
    editor.reset();
    processor.reset();
    EXPECT_EQ (cwd(), hostDirectory.getFullPathName()) << "replaced, then deleted with the processor";

    // Every chooser that went was killed.
    for (const int pid : zenity.pids())
    {
        // Each process must end within about 5 s (500 × 10 ms).
        for (int i = 0; i < 500 && StandInZenity::isRunning (pid); ++i)
            juce::Thread::sleep (10);
        EXPECT_FALSE (StandInZenity::isRunning (pid)) << pid;
    }
}
} // namespace presetcommandstest
