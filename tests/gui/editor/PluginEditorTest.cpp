/*
 * Tests how the plugin editor sizes itself and runs its timers. The window opens at the stored
 * scale of a 950 × 390 base, truncated to whole pixels. The corner resizer adds or removes its
 * corner component together with the constrainer's limits and fixed aspect, and turning it off and
 * on from the menu keeps the size. The window size is stored only while the resizer is on. The
 * pick-guard and randomiser-release timers follow the processor's state. Each test builds its own
 * processor and editor, and several call timerCallback directly instead of waiting.
 */
#include "gui/editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <memory>

// Named per file: the test files compile in batches, which share one scope.
namespace plugineditortest
{
namespace
{
std::unique_ptr<TarnixAudioProcessorEditor> openEditor (TarnixAudioProcessor& p)
{
    // The dynamic_cast yields null if createEditor returns another editor type, so the tests
    // assert non-null before use.
    return std::unique_ptr<TarnixAudioProcessorEditor> (
        dynamic_cast<TarnixAudioProcessorEditor*> (p.createEditor()));
}

// Counts direct children that are resizable corners, to show that one is added and never two.
int corners (juce::Component& editor)
{
    int n = 0;
    for (auto* child : editor.getChildren())
        n += dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr ? 1 : 0;
    return n;
}
} // namespace

TEST (TarnixAudioProcessorEditor, OpensAtTheStoredScaleTruncated)
{
    const struct
    {
        float scale;
        int w, h;
    } cases[] = { { 0.4f, 380, 156 }, { 1.0f, 950, 390 }, { 1.3f, 1235, 506 }, { 8.0f, 7600, 3120 } };
    for (const auto& c : cases)
    {
        TarnixAudioProcessor processor;
        processor.window_scalefactor = c.scale;
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), c.w) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.h) << c.scale;
        // The main panel takes all but one column on each side.
        EXPECT_EQ (editor->mainPanel->getBounds(), juce::Rectangle<int> (1, 0, c.w - 2, c.h)) << c.scale;
    }
}

TEST (TarnixAudioProcessorEditor, CornerResizerSwitchesLimitsAndAspect)
{
    TarnixAudioProcessor processor;
    processor.resize_rightcorner = true;
    auto editor = openEditor (processor);
    EXPECT_TRUE (editor->isResizable());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are the base size at scale 0.4 and at scale 8.0, the two ends of the first test's
    // cases.
    EXPECT_EQ (constrainer->getMinimumWidth(), 380);
    EXPECT_EQ (constrainer->getMinimumHeight(), 156);
    EXPECT_EQ (constrainer->getMaximumWidth(), 7600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 3120);
    // The expected ratio is worked out in float and then widened, and EXPECT_DOUBLE_EQ allows only
    // a few units of rounding.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), static_cast<double> (950.0f / 390.0f));

    EXPECT_EQ (corners (*editor), 1);

    // Off: no corner, and neither limits nor an aspect ratio are left on the constrainer.
    editor->applyCornerResizer (false);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (corners (*editor), 0);
    // A default-constructed constrainer gives the framework's unlimited values to compare against.
    const juce::ComponentBoundsConstrainer unlimited;
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), unlimited.getMinimumWidth());
    EXPECT_EQ (constrainer->getMinimumHeight(), unlimited.getMinimumHeight());
    EXPECT_EQ (constrainer->getMaximumWidth(), unlimited.getMaximumWidth());
    EXPECT_EQ (constrainer->getMaximumHeight(), unlimited.getMaximumHeight());

    editor->applyCornerResizer (true);
    editor->applyCornerResizer (true); // twice: still one corner
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (corners (*editor), 1);
    EXPECT_EQ (constrainer->getMinimumWidth(), 380);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), static_cast<double> (950.0f / 390.0f));

    // A processor whose resizer is off from the start must open with no corner and no aspect, not
    // only one switched off later.
    TarnixAudioProcessor fixed;
    fixed.resize_rightcorner = false;
    auto fixedEditor = openEditor (fixed);
    EXPECT_FALSE (fixedEditor->isResizable());
    EXPECT_EQ (corners (*fixedEditor), 0);
    ASSERT_NE (fixedEditor->getConstrainer(), nullptr);
    EXPECT_EQ (fixedEditor->getConstrainer()->getFixedAspectRatio(), 0.0);
}

TEST (TarnixAudioProcessorEditor, CornerResizerOffAndOnFromTheMenuKeepsTheSize)
{
    // 1235 / 506 is not exactly the aspect ratio: an aspect left over from before would make it 507.
    const struct
    {
        float scale;
        int w, h;
    } cases[] = { { 0.5f, 475, 195 }, { 1.3f, 1235, 506 }, { 2.0f, 1900, 780 } };
    for (const auto& c : cases)
    {
        TarnixAudioProcessor processor;
        processor.resize_rightcorner = true;
        processor.window_scalefactor = c.scale;
        auto editor = openEditor (processor);
        // Four menu toggles starting from on: off, on, off, on. Each must leave width and height
        // exactly as opened.
        for (bool on : { false, true, false, true })
        {
            // The corner command flips processor.resize_rightcorner and applies the result to this
            // editor.
            editor->menuItemSelected (QoMainMenuHandler::cmdCornerResizer);
            EXPECT_EQ (processor.resize_rightcorner, on);
            EXPECT_EQ (editor->isResizable(), on);
            EXPECT_EQ (editor->getWidth(), c.w) << c.scale << (on ? " on" : " off");
            EXPECT_EQ (editor->getHeight(), c.h) << c.scale << (on ? " on" : " off");
        }
    }
}

TEST (TarnixAudioProcessorEditor, WindowSizeIsStoredOnlyWithTheCornerResizer)
{
    TarnixAudioProcessor processor;
    processor.resize_rightcorner = true;
    auto editor = openEditor (processor);
    editor->setSize (1235, 506);
    // Fires the store-size timer directly. It copies the size into the processor and derives the
    // scale from the height. Worked: 506 / 390 ≈ 1.2974, not the 1.3 the size came from.
    editor->timerCallback (TarnixAudioProcessorEditor::timerStoreWindowSize);
    EXPECT_EQ (processor.window_width, 1235);
    EXPECT_EQ (processor.window_height, 506);
    EXPECT_EQ (processor.window_scalefactor, 506.0f / 390.0f);
    // The store timer fires once and then stops itself.
    EXPECT_FALSE (editor->isTimerRunning (TarnixAudioProcessorEditor::timerStoreWindowSize));

    // With the resizer off, the same callback stores nothing, so the earlier 1235 and scale
    // remain.
    processor.resize_rightcorner = false;
    editor->setSize (950, 390);
    editor->timerCallback (TarnixAudioProcessorEditor::timerStoreWindowSize);
    EXPECT_EQ (processor.window_width, 1235) << "nothing stored with the resizer off";
    EXPECT_EQ (processor.window_scalefactor, 506.0f / 390.0f);
}

TEST (TarnixAudioProcessorEditor, TimersGuardPicksAndReleaseTheRandomiserList)
{
    TarnixAudioProcessor processor;
    auto editor = openEditor (processor);
    using E = TarnixAudioProcessorEditor;

    // Simulates a pick that is still loading: the guard is set and the processor is busy.
    editor->presetPickGuard = true;
    processor.presetLoadBusy = true;
    editor->timerCallback (E::timerPresetPickGuard);
    EXPECT_TRUE (editor->presetPickGuard) << "kept while a load is busy";
    EXPECT_TRUE (editor->isTimerRunning (E::timerPresetPickGuard));
    // While the processor is busy, the guard re-arms at 60 ms to check again.
    EXPECT_EQ (editor->getTimerInterval (E::timerPresetPickGuard), 60);
    processor.presetLoadBusy = false;
    editor->timerCallback (E::timerPresetPickGuard);
    EXPECT_FALSE (editor->presetPickGuard);

    const struct
    {
        const char* section;
        bool startsRelease;
    } sections[] = { { "ALL", true }, { "FX1", true }, { "FX2", true }, { "DL", false }, { "EQ", false }, { "all", false } };
    // Only "ALL", "FX1" and "FX2" start the release timer. "DL", "EQ" and lower-case "all" do not,
    // so the section match is case-sensitive.
    for (const auto& s : sections)
    {
        editor->stopTimer (E::timerRandomiserRelease);
        // Clears rndBusy before each trigger so a flag left by the previous section cannot decide
        // this one.
        processor.rndBusy = false;
        editor->trigRandomizer (s.section, 1);
        EXPECT_EQ (editor->isTimerRunning (E::timerRandomiserRelease), s.startsRelease) << s.section;
    }
    // The release callback must empty rndWorkList and free its storage; capacity 0 shows the
    // memory was given back, not just the size set to zero.
    processor.rndWorkList.assign (100, 1);
    editor->timerCallback (E::timerRandomiserRelease);
    EXPECT_TRUE (processor.rndWorkList.empty());
    EXPECT_EQ (processor.rndWorkList.capacity(), 0u);
}

TEST (TarnixAudioProcessorEditor, PaintsThemeFiveAroundTheMainPanel)
{
    TarnixAudioProcessor processor;
    auto editor = openEditor (processor);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    // Column 0 lies outside the main panel, which starts at x = 1, so the snapshot shows the
    // editor's own background there.
    EXPECT_EQ (image.getPixelAt (0, 200).getARGB(), 0xff202020u);
}
} // namespace plugineditortest
