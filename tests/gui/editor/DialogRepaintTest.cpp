#include "gui/GuiTestSupport.h"
#include "gui/XServerCapture.h"
#include "gui/editor/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

// Every dialog and menu of the editor, opened in a real window and closed: with no input event
// after the close, the window on the X server must show what the window paints. (A picture of
// the dialog or menu that stays until the mouse moves is the fault this guards against.) The
// editor sits in a focused document window, as in the Standalone: when a top-level window of ours
// goes and the keyboard focus comes back, JUCE's round trips to the X server read the expose
// events for the uncovered area into Xlib's queue, where nothing dispatches them until more
// input arrives.
namespace dialogrepainttest
{
using namespace presettest;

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

bool isMenuWindow (juce::Component& c)
{
    return juce::String (typeid (c).name()).contains ("MenuWindow");
}

// The showing item of an open menu (a window of its own or a child of a window) with this text.
juce::Component* findMenuItem (const juce::String& text)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* top = desktop.getComponent (i);
        juce::Array<juce::Component*> menus;
        if (isMenuWindow (*top))
            menus.add (top);
        for (auto* child : top->getChildren())
            if (isMenuWindow (*child))
                menus.add (child);
        for (auto* menu : menus)
            for (auto* item : menu->getChildren())
                if (auto* handler = item->getAccessibilityHandler();
                    handler != nullptr && item->isShowing() && handler->getTitle() == text)
                    return item;
    }
    return nullptr;
}

juce::Component* waitForMenuItem (const juce::String& text)
{
    auto* item = findMenuItem (text);
    for (int waited = 0; item == nullptr && waited < 3000; waited += 50)
    {
        pump (50);
        item = findMenuItem (text);
    }
    return item;
}

// Presses (or releases) the left button at a point on the screen through the peer of the window
// the component is on, as JUCE does with the X server's button events. The peer is looked up for
// each event: a menu's window can go at any turn of the message loop. (A menu also reads the
// button's state from the X server, where no button is down, and may take the click and close
// before the release comes; the release then goes nowhere.)
void sendLeftButton (const juce::Component::SafePointer<juce::Component>& target, juce::Point<int> at, bool down)
{
    const auto mods = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (
        down ? juce::ModifierKeys::leftButtonModifier : 0);
    juce::ModifierKeys::currentModifiers = mods;
    if (auto* peer = target != nullptr ? target->getPeer() : nullptr)
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (at.toFloat()), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

// Puts the X pointer on the component's centre (a real move, so the window below sees it as a
// user's), waits (up to three seconds) until the component takes a click there, then presses
// and releases the left button on it.
void clickAt (juce::Component& component, const std::function<bool (juce::Component&)>& takesAClick = {})
{
    ASSERT_NE (component.getPeer(), nullptr);
    const juce::Component::SafePointer<juce::Component> target (&component);
    const auto centre = component.getScreenBounds().getCentre();
    juce::Desktop::setMousePosition (centre);
    pump (150);
    for (int waited = 0; target != nullptr && takesAClick && ! takesAClick (*target) && waited < 3000; waited += 50)
        pump (50);
    sendLeftButton (target, centre, true);
    pump (20);
    sendLeftButton (target, centre, false);
}

// A menu triggers only its highlighted item, which it highlights when its timer or an X event
// shows the pointer over it: on a loaded machine, well after the pointer got there.
bool isHighlightedMenuItem (juce::Component& item)
{
    auto* handler = item.getAccessibilityHandler();
    return handler != nullptr && handler->hasFocus (false);
}

// Picks a menu item with a click. Should the menu still show it two seconds later (the click
// came before the menu was ready for it), it is clicked again.
void pickMenuItem (const juce::String& text)
{
    juce::Component::SafePointer<juce::Component> item (waitForMenuItem (text));
    ASSERT_NE (item, nullptr) << text;
    for (int attempt = 0; item != nullptr && attempt < 3; ++attempt)
    {
        clickAt (*item, isHighlightedMenuItem);
        for (int waited = 0; item != nullptr && item->isShowing() && waited < 2000; waited += 50)
            pump (50);
        item = findMenuItem (text);
    }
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

// Something that opens over the editor and is closed by the user.
struct Popup
{
    const char* name;
    std::function<void()> open;
    std::function<void()> close;
};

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

    // The editor in a window of its own in the middle of the screen, where the choosers and
    // alerts centre themselves, and that window holds the keyboard focus (as after a click).
    void showInFocusedWindow()
    {
        ASSERT_TRUE (guitest::requireDisplay());
        window = std::make_unique<juce::DocumentWindow> ("Tarnix_free", juce::Colours::darkgrey,
                                                         juce::DocumentWindow::minimiseButton
                                                             | juce::DocumentWindow::closeButton);
        window->setUsingNativeTitleBar (false);
        window->setContentNonOwned (editor.get(), true);
        window->centreWithSize (window->getWidth(), window->getHeight());
        window->setVisible (true);
        window->toFront (true);
        pump (400);
        ASSERT_TRUE (window->isActiveWindow() || editor->hasKeyboardFocus (true)) << "the window did not get the focus";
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

    // Opens and closes each popup in turn; after each close the window on screen must match its
    // own paint. The pictures go on one sheet.
    void expectNoPictureLeftBehind (const std::vector<Popup>& popups, const juce::String& sheetName)
    {
        guitest::Sheet sheet (juce::Colour (0xff808080), 2000);
        for (const auto& popup : popups)
        {
            SCOPED_TRACE (popup.name);
            juce::Image diff;
            // The focus comes back from a closed window on its own time; a call-out or menu
            // opened before that would close itself at once.
            for (int waited = 0; ! window->isActiveWindow() && waited < 3000; waited += 50)
                pump (50);
            // Each popup from a clean start, whatever the one before left.
            window->repaint();
            pump (100);
            const auto settled = settledPicture (*window, diff);
            const auto& before = settled.screen;
            ASSERT_FALSE (before.isNull()) << "the window could not be read back from the X server";
            EXPECT_LT (settled.differing, 50) << "before opening";

            popup.open();
            if (HasFatalFailure())
                break;
            pump (400);
            auto open = guitest::grabFromXServer (*window);
            // The popup was on screen over the editor: otherwise a picture left behind could not be seen.
            for (int waited = 0; countDiffering (open, before, 8, diff) <= 2000 && waited < 3000; waited += 50)
            {
                pump (50);
                open = guitest::grabFromXServer (*window);
            }
            EXPECT_GT (countDiffering (open, before, 8, diff), 2000) << "popup not on screen";

            popup.close();
            if (HasFatalFailure())
                break;
            for (int i = 0; i < 50 && modal() != nullptr; ++i)
                pump (20);
            EXPECT_EQ (modal(), nullptr) << "the popup closed";
            pump (400);

            const auto [closed, differing] = settledPicture (*window, diff);
            EXPECT_LT (differing, 50) << differing << " pixels on screen differ from the window's own paint";

            sheet.add (open.rescaled (open.getWidth() / 2, open.getHeight() / 2), juce::String (popup.name) + ": open");
            sheet.add (closed.rescaled (closed.getWidth() / 2, closed.getHeight() / 2), "closed, on screen");
            sheet.add (diff.rescaled (diff.getWidth() / 2, diff.getHeight() / 2), "differing (red)");
        }
        sheet.write (sheetName);
    }

    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST_F (DialogRepaintTest, EveryClosedDialogLeavesTheEditorRepaintedWithoutInput)
{
    // Overwrite needs a current file, and the replace question an existing archive.
    editor->saveAsChosen (root.getChildFile ("Current"));
    ASSERT_TRUE (root.getChildFile ("Current.zip").existsAsFile());
    showInFocusedWindow();
    if (HasFatalFailure())
        return;

    auto& bar = editor->mainPanel->menuPanel;
    expectNoPictureLeftBehind (
        {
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
                                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                                                      0.0f, about, about, now, at, now, 1, false));
              } },
        },
        "DialogRepaint_closedDialogs");
}

// Each menu and sub-menu the editor opens, an item picked with a click on the menu itself.
TEST_F (DialogRepaintTest, EveryMenuPickLeavesTheEditorRepaintedWithoutInput)
{
    RecordingXdgOpen xdg (scopedHome.home);
    // Presets at the top of the folder and in a sub-folder (its own sub-menu).
    ASSERT_TRUE (root.getChildFile ("Sub").createDirectory());
    editor->saveAsChosen (root.getChildFile ("Alpha"));
    editor->saveAsChosen (root.getChildFile ("Sub").getChildFile ("Beta"));
    ASSERT_TRUE (root.getChildFile ("Sub/Beta.zip").existsAsFile());
    showInFocusedWindow();
    if (HasFatalFailure())
        return;

    auto& bar = editor->mainPanel->menuPanel;
    // Opens a menu with a click on `opener`, then moves onto each sub-menu's item in turn.
    const auto openMenu = [] (juce::Component& opener, juce::StringArray subMenus) {
        return [&opener, subMenus] {
            clickAt (opener);
            for (const auto& name : subMenus)
            {
                auto* item = waitForMenuItem (name);
                ASSERT_NE (item, nullptr) << name;
                juce::Desktop::setMousePosition (item->getScreenBounds().getCentre());
                pump (400);
            }
        };
    };
    const auto pick = [] (juce::String text) { return [text] { pickMenuItem (text); }; };

    expectNoPictureLeftBehind (
        {
            { "plug-in menu: copy", openMenu (bar.menuButton, {}), pick ("Copy Preset to Clipboard") },
            { "plug-in menu: initialize", openMenu (bar.menuButton, {}), pick ("Initialize All Param Values") },
            { "plug-in menu: corner resizer", openMenu (bar.menuButton, {}), pick ("Use Corner Resizer") },
            { "plug-in menu: bug report", openMenu (bar.menuButton, {}), pick ("Bug Report") },
            { "resize sub-menu", openMenu (bar.menuButton, { "Resize" }), pick ("100%") },
            { "preset menu", openMenu (bar.presetButton, {}), pick ("Alpha") },
            { "preset sub-folder menu", openMenu (bar.presetButton, { "Sub" }), pick ("Beta") },
        },
        "DialogRepaint_menuPicks");
    EXPECT_EQ (xdg.calls (1).size(), 2) << "the bug report link went out";
}
} // namespace dialogrepainttest
