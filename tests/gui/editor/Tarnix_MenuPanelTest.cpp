/*
 * Tests the editor's top menu bar: its slot layout at several sizes, its button texts, names,
 * tooltips, joined edges and colours, how the preset button follows a shared name value, and which
 * commands its buttons send. RecordingEditor is a real editor that only stores the ids passed to
 * menuItemSelected, so each click can be checked as a list of ids. Tests that open a call-out box
 * or a popup menu need a display and put the editor or a parent on the desktop first, and they run
 * the message loop so that closing can finish.
 */
#include "gui/GuiTestSupport.h"
#include "gui/editor/PluginEditor.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_menupaneltest
{
using guitest::pixelIs;

namespace
{
// An editor that records the commands it is sent instead of running them.
class RecordingEditor : public TarnixAudioProcessorEditor
{
public:
    // Hands the processor's own shared data objects to the base editor, so the bar inside it is
    // wired exactly as in the plug-in.
    explicit RecordingEditor (TarnixAudioProcessor& p)
        : TarnixAudioProcessorEditor (p, p.wsData, p.meterLeft, p.meterRight, p.inputLevel, p.lfoData, p.envData,
                                      p.stepLfoData, p.mpeData, p.sahData, p.procOrderData, p.modSigState,
                                      p.stateLoadingValue, p.guiRefreshToggle)
    {
    }

    // A command reaches this list only if the bar finds this editor above it and routes the click
    // through menuItemSelected.
    void menuItemSelected (int id) override { commands.add (id); }

    juce::Array<int> commands;
};

// Reads colour number n from the shared theme. SharedResourcePointer keeps one theme instance
// alive while any pointer to it exists.
juce::Colour theme (int n)
{
    return juce::SharedResourcePointer<Tarnix_ColorTheme>()->getColour (n);
}

struct Slot
{
    // The left edge and width of one button slot. Every slot in a row shares the same y and
    // height, which are passed separately.
    int x, w;
};

void expectSlots (Tarnix_MenuPanel& bar, int y, int h, const std::vector<Slot>& slots)
{
    // The array is indexed by slot number. Slot 1 is a blank slot with no button, so only its
    // stored rectangle is checked.
    juce::TextButton* bySlot[] = { &bar.versionButton, nullptr, &bar.menuButton, &bar.presetButton, &bar.prevButton,
                                   &bar.nextButton, &bar.saveButton, &bar.saveAsButton, &bar.undoButton,
                                   &bar.redoButton };
    // ASSERT returns from this helper on a count mismatch, so the loop never reads slots that do
    // not exist.
    ASSERT_EQ (bar.buttonSlots.getNumRectangles(), (int) slots.size());
    for (size_t k = 0; k < slots.size(); ++k)
    {
        const juce::Rectangle<int> expected (slots[k].x, y, slots[k].w, h);
        EXPECT_EQ (bar.buttonSlots.getRectangle ((int) k), expected) << "slot " << k;
        if (bySlot[k] != nullptr)
        {
            EXPECT_EQ (bySlot[k]->getBounds(), expected) << "slot " << k;
        }
    }
}

// Uses the editor's look and feel, so the rendered pictures and colour probes match what a user
// sees.
class Tarnix_MenuPanelTest : public guitest::BaseLookAndFeelTest
{
};
} // namespace

TEST_F (Tarnix_MenuPanelTest, LayoutAt948x25And1898x50)
{
    Tarnix_MenuPanel bar;
    bar.setSize (948, 25);
    // m = trunc(24 × 0.18) = 4, slot height 24 − 8 − 1 = 15; a = trunc(948 × 0.115) = 109, b = trunc(109 × 0.85) = 92.
    EXPECT_EQ (bar.logoArea, juce::Rectangle<int> (0, 4, 109, 16));
    // The maker area is aligned to the right edge: 948 − 92 = 856.
    EXPECT_EQ (bar.makerArea, juce::Rectangle<int> (856, 4, 92, 16));
    EXPECT_EQ (bar.logoLabels[0].getBounds(), bar.logoArea);
    EXPECT_EQ (bar.logoLabels[1].getBounds(), bar.makerArea);
    // Slots leave gaps between them. For example, the first slot ends at 127 + 63 = 190 and the
    // blank slot starts at 195.
    expectSlots (bar, 4, 15,
                 { { 127, 63 }, { 195, 75 }, { 275, 28 }, { 358, 176 }, { 539, 20 }, { 564, 20 }, { 589, 44 },
                   { 638, 56 }, { 739, 46 }, { 790, 46 } });
    guitest::writePng (guitest::render (bar), "Tarnix_MenuPanel_948x25");
    guitest::writePng (guitest::render (bar, 2.0f), "Tarnix_MenuPanel_948x25_x2");

    bar.setSize (1898, 50);
    // h = 49, m = trunc(8.82) = 8, slot height 32, area height 33; a = trunc(218.27) = 218.
    EXPECT_EQ (bar.logoArea, juce::Rectangle<int> (0, 8, 218, 33));
    // The slots are worked out again from the new size rather than scaled, so 355 is not exactly
    // twice 176.
    EXPECT_EQ (bar.presetButton.getBounds(), juce::Rectangle<int> (721, 8, 355, 32));
    EXPECT_EQ (bar.redoButton.getBounds(), juce::Rectangle<int> (1585, 8, 90, 32));
    guitest::writePng (guitest::render (bar), "Tarnix_MenuPanel_1898x50");

    bar.setSize (378, 10);
    // Only checks that a very small bar renders without failing.
    guitest::writePng (guitest::render (bar), "Tarnix_MenuPanel_378x10");

    // Height 2: slot height 0, no slot stored, every button empty; the labels keep their areas.
    bar.setSize (948, 2);
    // At height 2 the working height is 1 and m = trunc(0.18) = 0, so the slot height is 1 − 0 − 1
    // = 0 and no slot is stored.
    EXPECT_EQ (bar.buttonSlots.getNumRectangles(), 0);
    for (auto* b : { &bar.versionButton, &bar.menuButton, &bar.presetButton, &bar.prevButton, &bar.nextButton,
                     &bar.saveButton, &bar.saveAsButton, &bar.undoButton, &bar.redoButton })
        EXPECT_TRUE (b->getBounds().isEmpty());
    // The logo label keeps height 1, because the label areas do not subtract the extra pixel that
    // slots lose.
    EXPECT_EQ (bar.logoLabels[0].getBounds(), juce::Rectangle<int> (0, 0, 109, 1));
}

TEST_F (Tarnix_MenuPanelTest, TextsNamesTooltipsEdgesAndColours)
{
    Tarnix_MenuPanel bar;
    const int L = juce::Button::ConnectedOnLeft, R = juce::Button::ConnectedOnRight;
    struct Row
    {
        juce::TextButton& b;
        const char *text, *name, *tip;
        int edges;
    };
    // The edge flags join the buttons into groups: version with menu, the chain from preset
    // through save as, and undo with redo.
    const Row rows[] = {
        { bar.versionButton, "ver 1.2.0", "", "", R },
        { bar.menuButton, "Menu", "menu", "Plugin Menu", L },
        { bar.presetButton, "Preset", "preset", "Preset", R },
        { bar.prevButton, "<", "preset_left", "Preset Change Arrow", L | R },
        { bar.nextButton, ">", "preset_right", "Preset Change Arrow", L | R },
        { bar.saveButton, "Save", "save", "Save: Overwrites the existing preset", L | R },
        { bar.saveAsButton, "Save as", "saveas", "Save as: Saves as a new preset", L },
        { bar.undoButton, "Undo", "undo", "Undo", R },
        { bar.redoButton, "Redo", "redo", "Redo", L },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.b.getButtonText(), row.text);
        EXPECT_EQ (row.b.getName(), row.name) << row.text;
        EXPECT_EQ (row.b.getTooltip(), row.tip) << row.text;
        EXPECT_EQ (row.b.getConnectedEdgeFlags(), row.edges) << row.text;
        EXPECT_TRUE (row.b.isVisible());
        // Every button shares the same three colours, all taken from themes 3 and 4.
        EXPECT_EQ (row.b.findColour (juce::TextButton::buttonColourId), theme (4).darker (0.1f));
        EXPECT_EQ (row.b.findColour (juce::TextButton::buttonOnColourId), theme (3));
        EXPECT_EQ (row.b.findColour (juce::TextButton::textColourOffId), theme (3).darker (0.03f));
    }
    // Both flags start as true, so the checks below prove the call actually wrote false into them.
    bool interceptsSelf = true, interceptsChildren = true;
    bar.versionButton.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);
    EXPECT_EQ (bar.logoLabels[0].getText(), "Tarnix free");
    EXPECT_EQ (bar.logoLabels[1].getText(), "Zarvelle");
    // The bar is opaque, so its paint must cover every pixel. The probes below check that fill.
    EXPECT_TRUE (bar.isOpaque());

    // Fill probes at 948 × 25: the bar in theme 4, the bottom line darker, a button in its colour.
    bar.setSize (948, 25);
    const auto image = guitest::render (bar);
    EXPECT_TRUE (pixelIs (image, 230, 12, theme (4)));         // blank slot 1
    // The bottom line lies on the last row (y = 24) of the 25-pixel bar. A tolerance of 2 allows
    // for drawing rounding.
    EXPECT_TRUE (pixelIs (image, 600, 24, theme (4).darker (0.7f), 2)); // bottom line at y = 24
    EXPECT_TRUE (pixelIs (image, 360, 6, theme (4).darker (0.1f), 2));  // inside the Preset slot
    EXPECT_TRUE (pixelIs (image, 2, 1, theme (4)));            // above the logo area
}

TEST_F (Tarnix_MenuPanelTest, PresetNameFollowsTheValueButNotAnEmptyText)
{
    Tarnix_MenuPanel bar;
    juce::Value source (juce::var ("Preset"));
    // referTo makes the bar's value share source's underlying value, so assigning to source
    // changes what the bar reads.
    bar.presetNameValue.referTo (source);
    bar.presetNameValue.addListener (&bar);
    // The handler is called directly rather than waiting for the value's listener callback, so the
    // check happens at once.
    bar.valueChanged (bar.presetNameValue);
    EXPECT_EQ (bar.presetButton.getButtonText(), "Preset");

    source = "Lead";
    bar.valueChanged (source);
    EXPECT_EQ (bar.presetButton.getButtonText(), "Lead");
    source = "";
    // An empty name leaves the last shown text, so the button never goes blank.
    bar.valueChanged (source);
    EXPECT_EQ (bar.presetButton.getButtonText(), "Lead");
}

// A name of megabytes stays whole in the value (saved states and hosts read it) while the
// button shows its start; a name at the length the button shows is shown whole.
TEST_F (Tarnix_MenuPanelTest, LongPresetNameIsShortenedOnTheButtonOnly)
{
    Tarnix_MenuPanel bar;
    // "Dub " is 4 characters, repeated 2^20 times, which gives 4 << 20 characters, as checked
    // below.
    const auto huge = juce::String::repeatedString ("Dub ", 1 << 20);
    juce::Value source { juce::var (huge) };
    bar.presetNameValue.referTo (source);
    bar.valueChanged (bar.presetNameValue);
    EXPECT_EQ (source.toString(), huge);
    EXPECT_EQ (bar.presetNameValue.toString().length(), 4 << 20);
    const auto shown = bar.presetButton.getButtonText();
    // The button shows maxShownNameLength characters of the name's start, plus one extra character
    // as a marker.
    EXPECT_EQ (shown.length(), Tarnix_MenuPanel::maxShownNameLength + 1);
    EXPECT_TRUE (huge.startsWith (shown.dropLastCharacters (1)));
    EXPECT_EQ (shown.getLastCharacter(), (juce::juce_wchar) 0x2026);

    // This is the boundary case: exactly maxShownNameLength characters are shown whole, while one
    // more character makes the text be cut.
    const auto fits = juce::String::repeatedString ("x", Tarnix_MenuPanel::maxShownNameLength);
    source = fits;
    bar.valueChanged (source);
    EXPECT_EQ (bar.presetButton.getButtonText(), fits);
    source = fits + "y";
    bar.valueChanged (source);
    EXPECT_EQ (bar.presetButton.getButtonText().length(), Tarnix_MenuPanel::maxShownNameLength + 1);
}

TEST_F (Tarnix_MenuPanelTest, ButtonsReachTheEditorAndTheUndoManager)
{
    TarnixAudioProcessor p;
    p.window_scalefactor = 1.0f; // whatever an earlier test stored: the default window
    RecordingEditor editor (p);
    auto& bar = editor.mainPanel->menuPanel;
    EXPECT_EQ (bar.getBounds(), editor.mainPanel->menuPanelBounds);
    // The bar sits at the top of the main panel, spans its full width and is 25 pixels high.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, editor.mainPanel->getWidth(), 25));

    // Save as goes straight to the editor with no confirmation, as the single id shows.
    bar.saveAsButton.onClick();
    EXPECT_EQ (editor.commands, juce::Array<int> ({ 100000002 }));

    // The arrows step through a folder of three presets from the second one.
    auto folder = juce::File::createTempFile ("presets");
    ASSERT_TRUE (folder.createDirectory());
    for (auto name : { "a.zip", "b.zip", "c.zip" })
        folder.getChildFile (name).replaceWithText ("x");
    p.presetLocation = folder.getFullPathName();
    p.currentPresetPath = folder.getChildFile ("b.zip").getFullPathName();
    // The recording editor loads nothing, so the current preset stays b.zip. Both arrows therefore
    // step from it, giving 1 for the previous preset and 3 for the next.
    bar.prevButton.onClick();
    bar.nextButton.onClick();
    EXPECT_EQ (editor.commands, juce::Array<int> ({ 100000002, 1, 3 }));
    folder.deleteRecursively();

    // Undo and redo only when the manager has something to do.
    bar.undoButton.onClick();
    bar.redoButton.onClick();
    p.undoManager.beginNewTransaction();
    // The change is passed through the undo manager inside a new transaction, so it becomes one
    // undoable step.
    p.uistateTree.setProperty ("procorder", "TB:2 1 3 4 5 6", &p.undoManager);
    bar.undoButton.onClick();
    EXPECT_EQ (p.uistateTree.getProperty ("procorder").toString(), "TB:1 2 3 4 5 6");
    // A second undo has nothing left to undo, so the value stays as it is.
    bar.undoButton.onClick();
    EXPECT_EQ (p.uistateTree.getProperty ("procorder").toString(), "TB:1 2 3 4 5 6");
    bar.redoButton.onClick();
    EXPECT_EQ (p.uistateTree.getProperty ("procorder").toString(), "TB:2 1 3 4 5 6");
}

TEST_F (Tarnix_MenuPanelTest, ConfirmationSendsItsCommandOnceAndCloses)
{
    // The call-out takes the keyboard focus: its window must be on screen.
    ASSERT_TRUE (guitest::requireDisplay());
    TarnixAudioProcessor p;
    p.window_scalefactor = 1.0f; // whatever an earlier test stored: the default window
    RecordingEditor editor (p);
    // Style flags of 0 give a plain window. Being on screen lets the call-out box take keyboard
    // focus.
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto& bar = editor.mainPanel->menuPanel;

    for (const int which : { 0, 1 })
    {
        editor.commands.clear();
        bar.saveButton.onClick();

        juce::CallOutBox* box = nullptr;
        // The confirmation is found as a call-out box among the main panel's children, not the
        // bar's.
        for (auto* child : editor.mainPanel->getChildren())
            if (auto* b = dynamic_cast<juce::CallOutBox*> (child))
                box = b;
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId), theme (4));
        EXPECT_EQ (box->findColour (juce::BubbleComponent::outlineColourId), theme (3).darker (0.1f));
        auto* window = dynamic_cast<QoOverWritePresetWndw*> (box->getChildComponent (0));
        ASSERT_NE (window, nullptr);
        // The two 72-wide buttons leave equal margins: 21 on the left, and 218 − (125 + 72) = 21
        // on the right.
        EXPECT_EQ (window->getWidth(), 218);
        EXPECT_EQ (window->getHeight(), 104);
        EXPECT_EQ (window->textArea, juce::Rectangle<int> (15, 21, 188, 16));
        EXPECT_EQ (window->overwriteButton.getBounds(), juce::Rectangle<int> (21, 59, 72, 25));
        EXPECT_EQ (window->saveAsNewButton.getBounds(), juce::Rectangle<int> (125, 59, 72, 25));
        EXPECT_EQ (window->message, "Overwrite existing file?");

        if (which == 0)
        {
            const auto image = guitest::render (*window);
            EXPECT_TRUE (pixelIs (image, 3, 3, theme (4)));
            EXPECT_TRUE (pixelIs (image, 23, 61, theme (3).brighter (0.05f), 2));
            EXPECT_FALSE (guitest::inkBoundsOf (image, theme (3), 40).isEmpty()) << "the question is drawn";
            guitest::writePng (image, "QoOverWritePresetWndw_218x104");
            guitest::writePng (guitest::render (*window, 2.0f), "QoOverWritePresetWndw_218x104_x2");
        }

        // A SafePointer becomes null when the box is deleted, so the later check can see the close
        // without touching freed memory.
        juce::Component::SafePointer<juce::Component> alive (box);
        (which == 0 ? window->overwriteButton : window->saveAsNewButton).onClick();
        EXPECT_EQ (editor.commands, juce::Array<int> ({ which == 0 ? 100000001 : 100000002 }));
        // The box is gone only after the message loop has run, so the loop runs before the check.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (alive, nullptr) << "the call-out box is gone";
        // Closing the box must not send the command a second time.
        EXPECT_EQ (editor.commands.size(), 1);
    }
}

TEST_F (Tarnix_MenuPanelTest, WithoutEditorOrParentNothingHappens)
{
    Tarnix_MenuPanel bar;
    bar.setSize (948, 25);
    for (auto* b : { &bar.menuButton, &bar.presetButton, &bar.prevButton, &bar.nextButton, &bar.saveButton,
                     &bar.saveAsButton, &bar.undoButton, &bar.redoButton })
        b->onClick();
    // 9 buttons and 2 logo labels make 11 children. Without a parent, the save button's
    // confirmation adds nothing.
    EXPECT_EQ (bar.getNumChildComponents(), 11);

    // Inside a plain parent on screen the confirmation opens, but its buttons send nothing.
    ASSERT_TRUE (guitest::requireDisplay());
    juce::Component parent;
    parent.setSize (948, 390);
    parent.addAndMakeVisible (bar);
    parent.addToDesktop (0);
    parent.setVisible (true);
    bar.saveButton.onClick();
    // Inside a plain parent, the call-out box is added next to the bar, as the parent's second
    // child.
    ASSERT_EQ (parent.getNumChildComponents(), 2);
    auto* box = dynamic_cast<juce::CallOutBox*> (parent.getChildComponent (1));
    ASSERT_NE (box, nullptr);
    juce::Component::SafePointer<juce::Component> alive (box);
    // With no editor above, overwrite sends no command but the box still closes.
    dynamic_cast<QoOverWritePresetWndw*> (box->getChildComponent (0))->overwriteButton.onClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (alive, nullptr);
}

TEST_F (Tarnix_MenuPanelTest, MenusOpenOnScreenAndTheButtonsReturnToNormal)
{
    ASSERT_TRUE (guitest::requireDisplay());
    TarnixAudioProcessor p;
    p.window_scalefactor = 1.0f;
    RecordingEditor editor (p);
    editor.addToDesktop (0);
    editor.setVisible (true);
    auto& bar = editor.mainPanel->menuPanel;
    auto* modal = juce::ModalComponentManager::getInstance();

    // An empty folder text shows no preset menu.
    p.presetLocation = juce::String();
    bar.presetButton.onClick();
    EXPECT_EQ (modal->getNumModalComponents(), 0);
    EXPECT_EQ (bar.presetButton.getState(), juce::Button::buttonNormal);

    // The button is forced down first, so the check shows that onClick itself puts it back to
    // normal.
    bar.menuButton.setState (juce::Button::buttonDown);
    bar.menuButton.onClick();
    // The menu window is made at once; checked before the loop runs, as a window manager may
    // take focus away and close it.
    EXPECT_EQ (modal->getNumModalComponents(), 1) << "the plug-in menu is up";
    EXPECT_EQ (bar.menuButton.getState(), juce::Button::buttonNormal);
    // The menu is dismissed and the loop is run, so the menu window is really gone before the
    // count is checked again.
    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (modal->getNumModalComponents(), 0);
    EXPECT_TRUE (editor.commands.isEmpty()) << "a dismissed menu sends nothing";

    auto folder = juce::File::createTempFile ("presets");
    ASSERT_TRUE (folder.createDirectory());
    folder.getChildFile ("a.zip").replaceWithText ("x");
    p.presetLocation = folder.getFullPathName();
    bar.presetButton.onClick();
    EXPECT_EQ (modal->getNumModalComponents(), 1) << "the preset menu is up";
    // The editor lists the single preset it found in the folder.
    EXPECT_EQ (editor.presetFiles.size(), 1);
    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    folder.deleteRecursively();
    // The window is taken off the desktop before the editor is destroyed at the end of the test.
    editor.removeFromDesktop();
}

TEST_F (Tarnix_MenuPanelTest, ClosingTheEditorWithTheConfirmationOpenIsSafe)
{
    ASSERT_TRUE (guitest::requireDisplay());
    TarnixAudioProcessor p;
    // The editor is held in a unique_ptr so it can be destroyed while its confirmation is still
    // open.
    auto editor = std::make_unique<RecordingEditor> (p);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->mainPanel->menuPanel.saveButton.onClick();
    juce::Component::SafePointer<juce::Component> box;
    for (auto* child : editor->mainPanel->getChildren())
        if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
            box = child;
    ASSERT_NE (box, nullptr);
    // Destroying the editor leaves the box without an owner. After the loop runs, the box must be
    // deleted, which the SafePointer shows.
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (box, nullptr) << "the orphaned call-out box is gone with its window";
}
} // namespace tarnix_menupaneltest
