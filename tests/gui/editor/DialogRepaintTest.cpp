#include "gui/GuiTestSupport.h"
#include "gui/XServerCapture.h"
#include "gui/editor/PresetTestSupport.h"

#include <gtest/gtest.h>

using namespace presettest;

// Every dialog of the editor, opened in a real window and closed: with no input event after
// the close, the window on the X server must show what the window paints. (A chooser's picture
// that stays until the mouse moves is the fault this guards against.) The editor sits in a
// focused document window, as in the Standalone: when a top-level dialog gives the keyboard
// focus back, JUCE's round trips to the X server read the expose events for the uncovered area
// into Xlib's queue, where nothing dispatches them until more input arrives.
namespace
{
void pump (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

juce::Button* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = findButton (*child, text))
            return found;
    }
    return nullptr;
}

// Pixels that differ by more than `tolerance` in a channel; `diff` shows them in red.
int countDiffering (const juce::Image& screen, const juce::Image& painted, int tolerance, juce::Image& diff)
{
    const int w = juce::jmin (screen.getWidth(), painted.getWidth());
    const int h = juce::jmin (screen.getHeight(), painted.getHeight());
    diff = juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool same = guitest::colourNear (screen.getPixelAt (x, y), painted.getPixelAt (x, y), tolerance);
            diff.setPixelAt (x, y, same ? painted.getPixelAt (x, y).withMultipliedAlpha (0.25f) : juce::Colours::red);
            n += same ? 0 : 1;
        }
    return n + std::abs (screen.getWidth() * screen.getHeight() - painted.getWidth() * painted.getHeight());
}

// The window's picture on the X server, given the message loop up to three seconds (with no
// input) to match the window's own paint: a loaded machine may paint late, but a picture left
// behind stays until input arrives, however long the loop runs.
struct Settled
{
    juce::Image screen;
    int differing;
};
Settled settledPicture (juce::Component& window, juce::Image& diff)
{
    Settled s { guitest::grabFromXServer (window), 0 };
    for (int waited = 0;; waited += 50)
    {
        s.differing = countDiffering (s.screen, guitest::render (window), 8, diff);
        if (s.differing < 50 || waited >= 3000)
            return s;
        pump (50);
        s.screen = guitest::grabFromXServer (window);
    }
}

class DialogRepaintTest : public PresetFolderEditorTest
{
protected:
    void beforeTheEditorOpens() override { processor->window_scalefactor = 1.0f; }

    void SetUp() override
    {
        PresetFolderEditorTest::SetUp();
        if (! HasFatalFailure())
            editor->setSize (950, 390);
    }

    void TearDown() override
    {
        window.reset();
        editor.reset();
        processor.reset();
        pump (50);
    }

    juce::Component* modal() const { return juce::ModalComponentManager::getInstance()->getModalComponent (0); }

    // Clicks a button of the dialog that is up (as the user would: the click is posted).
    void clickInModal (const juce::String& text)
    {
        auto* dialog = modal();
        ASSERT_NE (dialog, nullptr);
        auto* button = findButton (*dialog, text);
        ASSERT_NE (button, nullptr) << text;
        button->triggerClick();
    }

    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST_F (DialogRepaintTest, EveryClosedDialogLeavesTheEditorRepaintedWithoutInput)
{
    ASSERT_TRUE (guitest::requireDisplay());
    // Overwrite needs a current file, and the replace question an existing archive.
    editor->saveAsChosen (root.getChildFile ("Current"));
    ASSERT_TRUE (root.getChildFile ("Current.zip").existsAsFile());

    // The editor in a window of its own in the middle of the screen, where the choosers and
    // alerts centre themselves, and that window holds the keyboard focus (as after a click).
    window = std::make_unique<juce::DocumentWindow> ("Tarnix_free", juce::Colours::darkgrey,
                                                     juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton);
    window->setUsingNativeTitleBar (false);
    window->setContentNonOwned (editor.get(), true);
    window->centreWithSize (window->getWidth(), window->getHeight());
    window->setVisible (true);
    window->toFront (true);
    pump (400);
    ASSERT_TRUE (window->isActiveWindow() || editor->hasKeyboardFocus (true)) << "the window did not get the focus";

    struct Dialog
    {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    auto& bar = editor->mainPanel->menuPanel;
    const Dialog dialogs[] = {
        { "save-as chooser", [&] { editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs); },
          [&] { clickInModal ("Cancel"); } },
        { "folder chooser", [&] { editor->menuItemSelected (QoMainMenuHandler::cmdSetPresetFolder); },
          [&] { clickInModal ("Cancel"); } },
        { "overwrite question", [&] { bar.saveButton.onClick(); }, [&] { clickInModal ("Overwrite"); } },
        { "replace question", [&] { editor->saveAsChosen (root.getChildFile ("Current")); },
          [&] { clickInModal ("Cancel"); } },
        { "about window", [&] { editor->menuItemSelected (QoMainMenuHandler::cmdAbout); },
          [&] {
              auto* about = editor->messageWindow.get();
              ASSERT_NE (about, nullptr);
              const juce::Point<float> at (20.0f, 20.0f);
              const auto now = juce::Time::getCurrentTime();
              about->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                                  juce::ModifierKeys::leftButtonModifier,
                                                  juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                                  about, about, now, at, now, 1, false));
          } },
    };

    guitest::Sheet sheet (juce::Colour (0xff808080), 2000);
    for (const auto& dialog : dialogs)
    {
        SCOPED_TRACE (dialog.name);
        juce::Image diff;
        // The focus comes back from a closed dialog's own window on its own time; a call-out
        // opened before that would close itself at once.
        for (int waited = 0; ! window->isActiveWindow() && waited < 3000; waited += 50)
            pump (50);
        const auto settled = settledPicture (*window, diff);
        const auto& before = settled.screen;
        ASSERT_FALSE (before.isNull()) << "the window could not be read back from the X server";
        EXPECT_LT (settled.differing, 50) << "before opening";

        dialog.open();
        pump (400);
        auto open = guitest::grabFromXServer (*window);
        // The dialog was on screen over the editor: otherwise a picture left behind could not be seen.
        for (int waited = 0; countDiffering (open, before, 8, diff) <= 2000 && waited < 3000; waited += 50)
        {
            pump (50);
            open = guitest::grabFromXServer (*window);
        }
        EXPECT_GT (countDiffering (open, before, 8, diff), 2000) << "dialog not on screen";

        dialog.close();
        for (int i = 0; i < 50 && modal() != nullptr; ++i)
            pump (20);
        EXPECT_EQ (modal(), nullptr) << "the dialog closed";
        pump (400);

        const auto [closed, differing] = settledPicture (*window, diff);
        EXPECT_LT (differing, 50) << differing << " pixels on screen differ from the window's own paint";

        sheet.add (open.rescaled (open.getWidth() / 2, open.getHeight() / 2), juce::String (dialog.name) + ": open");
        sheet.add (closed.rescaled (closed.getWidth() / 2, closed.getHeight() / 2), "closed, on screen");
        sheet.add (diff.rescaled (diff.getWidth() / 2, diff.getHeight() / 2), "differing (red)");
    }
    sheet.write ("DialogRepaint_closedDialogs");
}
