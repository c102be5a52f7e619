/*
 * Tests what opening and closing editors does to shared state. While any editor is open, the base
 * look-and-feel stays the framework's default, and it is withdrawn only when the last editor
 * closes. Editors opened and closed over and over beside a running audio thread must keep working.
 * An editor shown in a real desktop window at scale 1 and 2 must get the scaled size and the
 * expected pixels. The window test passes its scale through the settings file in the test's home
 * and writes 1.0 back at the end.
 */
#include "engine/ProcessorTestSupport.h"
#include "gui/editor/PluginEditor.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace editorlifecycletest
{

namespace
{
// Takes ownership of the raw pointer from createEditor, so the editor is deleted when the pointer
// is reset or leaves scope.
std::unique_ptr<juce::AudioProcessorEditor> openEditor (TarnixAudioProcessor& p)
{
    return std::unique_ptr<juce::AudioProcessorEditor> (p.createEditor());
}

bool baseLookIsDefault()
{
    // True only while the global default look-and-feel is a QoCLAF_Base or derives from it.
    return dynamic_cast<QoCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}
} // namespace

TEST (EditorLifecycle, TheBaseLookStaysDefaultUntilTheLastEditorCloses)
{
    TarnixAudioProcessor first, second;
    auto a = openEditor (first);
    auto b = openEditor (second);
    ASSERT_TRUE (baseLookIsDefault());
    // Closing the first of two editors must not withdraw the shared look, because the second
    // editor's popup menus still draw with it.
    a.reset();
    EXPECT_TRUE (baseLookIsDefault()) << "the other editor keeps its menus' look";
    EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::PopupMenu::backgroundColourId).getARGB(),
               0xff585552u); // theme 16
    b.reset();
    EXPECT_FALSE (baseLookIsDefault()) << "the framework's own look is back";
}

TEST (EditorLifecycle, OpeningAndClosingBesideARunningAudioThreadIsClean)
{
    TarnixAudioProcessor processor;
    const tarnix::test::RunningAudioThread audio (processor);
    // Twenty rounds, each pumping the message loop for 5 ms and painting once, so the editor's
    // timers and async updates run while the audio thread is busy.
    for (int i = 0; i < 20; ++i)
    {
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        (void) editor->createComponentSnapshot (editor->getLocalBounds());
    }
}

TEST (EditorLifecycle, EditorInAWindowAt100And200Percent)
{
    ASSERT_TRUE (guitest::requireDisplay());
    for (const float scale : { 1.0f, 2.0f })
    {
        // The scale comes from the settings file in the test's HOME.
        {
            // A separate processor writes the scale, so the processor tested next reads it at
            // construction from the settings file.
            TarnixAudioProcessor writer;
            writer.window_scalefactor = scale;
            writer.updateAndSaveSettingFile();
        }
        TarnixAudioProcessor processor;
        ASSERT_EQ (processor.window_scalefactor, scale);
        auto editor = openEditor (processor);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        EXPECT_NE (editor->getPeer(), nullptr);
        EXPECT_TRUE (editor->isShowing());
        // Worked: at scale 2 the window is 950 × 2 = 1900 wide and 390 × 2 = 780 high; the
        // static_cast truncates.
        EXPECT_EQ (editor->getWidth(), static_cast<int> (950.0f * scale));
        EXPECT_EQ (editor->getHeight(), static_cast<int> (390.0f * scale));
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto name = juce::String ("editor-") + juce::String (juce::roundToInt (scale * 100));
        guitest::writePng (image, name);
        // Pixels are checked only at scale 1, where snapshot coordinates equal component
        // coordinates.
        if (scale == 1.0f)
        {
            EXPECT_TRUE (guitest::pixelIs (image, 0, 200, juce::Colour (0xff202020)));    // theme 5 edge
            EXPECT_TRUE (guitest::pixelIs (image, 640, 175, juce::Colour (0xffcbcbbf)));  // EQ fill
            EXPECT_TRUE (guitest::pixelIs (image, 674, 270, juce::Colour (0xffb8b8ad)));  // EQ column back
            EXPECT_TRUE (guitest::pixelIs (image, 553, 175, juce::Colour (0xffb8b8ad)));  // amp fill
        }
        editor->removeFromDesktop();
    }
    // Writes 1.0 again so the settings file in the test's home does not carry scale 2 into later
    // tests.
    TarnixAudioProcessor reset;
    reset.window_scalefactor = 1.0f;
    reset.updateAndSaveSettingFile();
}
} // namespace editorlifecycletest
