/*
 * Implements the top bar and the Save confirmation shown beside it. The bar's constructor styles
 * nine buttons and two logo labels from one table. Each click is handed to the editor found above
 * the bar, so the buttons do nothing while the bar has no such parent. resize_guiBounds lays out
 * ten slots from left to right, one of them blank, and resized maps those slots to buttons. Save
 * opens QoOverWritePresetWndw in a call-out box; each of its two buttons sends an overwrite or
 * save-as command to the editor and closes the box.
 */
#include "gui/editor/Tarnix_MenuPanel.h"

#include "gui/editor/PanelLayout.h"
#include "gui/editor/PluginEditor.h"

using panellayout::cell;
using panellayout::part;

namespace
{
// Walks up the parent chain and returns null when the component is not inside an editor; every
// caller checks for that.
TarnixAudioProcessorEditor* editorAbove (juce::Component& c)
{
    return c.findParentComponentOfClass<TarnixAudioProcessorEditor>();
}
} // namespace

//==============================================================================
QoOverWritePresetWndw::QoOverWritePresetWndw (Tarnix_MenuPanel& ownerBar, juce::String messageText,
                                              juce::Colour background, juce::Colour text)
    : message (std::move (messageText)),
      backgroundColour (background),
      textColour (text),
      owner (ownerBar)
{
    // The IDs follow the list order, so Overwrite gets 0 and Save as new gets 1; exitWndw reads
    // them back to choose the command.
    int commandId = 0;
    for (auto* button : { &overwriteButton, &saveAsNewButton })
    {
        addAndMakeVisible (*button);
        button->setLookAndFeel (&flatLook.get());
        button->setOpaque (true);
        button->setColour (juce::TextButton::buttonOnColourId, colorTheme->getColour (46));
        button->setColour (juce::TextButton::buttonColourId, colorTheme->getColour (3).brighter (0.05f));
        button->setColour (juce::TextButton::textColourOffId, colorTheme->getColour (4).darker (0.1f));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));
        // Only tells the two buttons apart; no command manager is involved.
        button->setCommandToTrigger (nullptr, commandId++, false);
        // The buttons are members of this window, so the captured this and button pointers live
        // exactly as long as the lambda that holds them.
        button->onClick = [this, button] { exitWndw (button); };
    }
}

// Clicks on the window's own background do nothing.
void QoOverWritePresetWndw::mouseDown (const juce::MouseEvent&) {}

void QoOverWritePresetWndw::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    guiBounds = { 0, 0, w, h };
    guiBoundsF = guiBounds.toFloat();

    // The text band starts d pixels down, with a margin of e on each side, and is f pixels tall.
    const int e = part (h, 0.15f);
    const int d = part (h, 0.21f);
    const int f = juce::jmax (part (h, 0.155f), 0);
    textArea = { e, d, juce::jmax (w - 2 * e, 0), f };

    // y0 is the first row below the text band. When the band reaches the bottom, y0 is clamped to
    // the last row.
    const int y0 = h > d + f + 1 ? d + f + 1 : h - 1;
    // rem is the height left under the text. v is the gap above the buttons, and t is a further
    // small inset, so each button ends up bh0 - t pixels tall.
    const int rem = juce::jmax (h - 1 - (d + f + 1), 0);
    const int sx = part (w, 0.1f);
    const int iw = juce::jmax (w - 2 * sx, 0);
    const int v = part (rem, 0.3f);
    const int bh0 = juce::jmax (rem - 2 * v, 0);
    const int t = juce::jmin (bh0, part (bh0, 0.1f));

    buttonSlots.clear();
    // An empty rectangle is not stored by addWithoutMerging, so on a very small window this leaves
    // the list empty and the count checks below skip both buttons.
    buttonSlots.addWithoutMerging ({ sx, y0 + v + t, juce::jmax (part (iw, 0.41f), 0), bh0 - t });
    if (buttonSlots.getNumRectangles() > 0)
    {
        const auto first = buttonSlots.getRectangle (0);
        // The second slot is a copy of the first, aligned to the right inner edge. For example,
        // with sx = 40 and w = 400, iw is 320, so a first slot 131 wide puts the second one at x =
        // 40 + 320 - 131 = 229.
        buttonSlots.addWithoutMerging (first.withX (sx + iw - first.getWidth()));
    }

    // A button without a slot keeps its bounds.
    if (buttonSlots.getNumRectangles() > 0)
        overwriteButton.setBounds (buttonSlots.getRectangle (0));
    if (buttonSlots.getNumRectangles() > 1)
        saveAsNewButton.setBounds (buttonSlots.getRectangle (1));
}

void QoOverWritePresetWndw::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);
    // The font height is 90% of the text band's height, so the message grows and shrinks with the
    // window.
    g.setFont (juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.9f * (float) textArea.getHeight()));
    // The message stays on one line and may be squeezed horizontally to a tenth of its width
    // before it is cut short.
    g.drawFittedText (message, textArea, juce::Justification::centred, 1, 0.1f);
}

void QoOverWritePresetWndw::exitWndw (juce::Button* button)
{
    // A null button sends no command; the box is still closed below.
    if (button != nullptr)
        if (auto* editor = editorAbove (owner))
            editor->menuItemSelected (button->getCommandID() == 1 ? QoMainMenuHandler::cmdSaveAs
                                                                  : QoMainMenuHandler::cmdOverwrite);

    // The window is the content of its call-out box, so it finds its own box and closes it.
    // Outside a box this does nothing.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

//==============================================================================
Tarnix_MenuPanel::Tarnix_MenuPanel()
{
    // Each entry holds a button reference, its text, component name, tooltip and connected-edge
    // flags. The flags join neighbours visually: version with Menu, Preset through Save as, and
    // Undo with Redo.
    struct ButtonSetup
    {
        juce::TextButton& button;
        juce::String text, name, tooltip;
        int edges;
    };
    const int left = juce::Button::ConnectedOnLeft;
    const int right = juce::Button::ConnectedOnRight;
    const ButtonSetup buttons[] = {
        { versionButton, juce::String ("ver ") + JucePlugin_VersionString, {}, {}, right },
        { menuButton, "Menu", "menu", "Plugin Menu", left },
        { presetButton, "Preset", "preset", "Preset", right },
        { prevButton, "<", "preset_left", "Preset Change Arrow", left | right },
        { nextButton, ">", "preset_right", "Preset Change Arrow", left | right },
        { saveButton, "Save", "save", "Save: Overwrites the existing preset", left | right },
        { saveAsButton, "Save as", "saveas", "Save as: Saves as a new preset", left },
        { undoButton, "Undo", "undo", "Undo", right },
        { redoButton, "Redo", "redo", "Redo", left },
    };

    const auto theme = [this] (int n) { return colorTheme->getColour (n); };
    for (const auto& setup : buttons)
    {
        auto& b = setup.button;
        addAndMakeVisible (b);
        b.setLookAndFeel (&presetButtonLook.get());
        b.setColour (juce::TextButton::buttonOnColourId, theme (3));
        b.setColour (juce::TextButton::buttonColourId, theme (4).darker (0.1f));
        b.setColour (juce::TextButton::textColourOnId, theme (4).darker (0.1f));
        b.setColour (juce::TextButton::textColourOffId, theme (3).darker (0.03f));
        b.setButtonText (setup.text);
        b.setName (setup.name);
        b.setTooltip (setup.tooltip);
        b.setConnectedEdges (setup.edges);
    }
    // The version button is only a label, so clicks pass through it.
    versionButton.setInterceptsMouseClicks (false, false);

    menuButton.onClick = [this] {
        if (auto* editor = editorAbove (*this))
            editor->openMyPluginMenu (menuButton, *editor, editor->pluginProcessor->resize_rightcorner);
    };
    presetButton.onClick = [this] {
        if (auto* editor = editorAbove (*this))
        {
            // The preset menu is opened with the processor's preset folder and the path of the
            // current preset.
            auto folder = editor->pluginProcessor->presetLocation.toString();
            auto currentPath = editor->pluginProcessor->currentPresetPath;
            editor->openMyPresetMenu (presetButton, folder, currentPath, *editor);
        }
    };
    prevButton.onClick = [this] {
        if (auto* editor = editorAbove (*this))
            editor->presetArrow (0);
    };
    nextButton.onClick = [this] {
        if (auto* editor = editorAbove (*this))
            editor->presetArrow (1);
    };
    // Save does not write anything itself; it first asks whether to overwrite.
    saveButton.onClick = [this] { openOverwriteConfirmation(); };
    saveAsButton.onClick = [this] {
        if (auto* editor = editorAbove (*this))
            editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs);
    };
    undoButton.onClick = [this] {
        // The canUndo and canRedo checks make a click with an empty history do nothing.
        if (auto* editor = editorAbove (*this))
            if (auto& undo = editor->pluginProcessor->undoManager; undo.canUndo())
                undo.undo();
    };
    redoButton.onClick = [this] {
        if (auto* editor = editorAbove (*this))
            if (auto& undo = editor->pluginProcessor->undoManager; undo.canRedo())
                undo.redo();
    };

    // The texts match logoLabels by index: label 0 is placed at logoArea and label 1 at makerArea
    // in resized.
    const juce::String labelTexts[] = { "Tarnix free", "Zarvelle" };
    for (size_t i = 0; i < logoLabels.size(); ++i)
    {
        auto& label = logoLabels[i];
        addAndMakeVisible (label);
        label.setText (labelTexts[i], juce::dontSendNotification);
        label.setLookAndFeel (&logoLook.get());
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (true);
        label.setColour (juce::Label::backgroundColourId, theme (4));
        label.setColour (juce::Label::textColourId, theme (3).darker (0.03f));
    }

    setOpaque (true);
}

Tarnix_MenuPanel::~Tarnix_MenuPanel()
{
    // The SafePointer is null once the box has gone, so only a box that is still open gets its
    // look cleared and is dismissed.
    if (auto* box = confirmationBox.getComponent())
    {
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }
    // Every button and label gives up the shared looks before the bar's members are destroyed.
    for (auto* b : { &versionButton, &menuButton, &presetButton, &prevButton, &nextButton, &saveButton, &saveAsButton,
                     &undoButton, &redoButton })
        b->setLookAndFeel (nullptr);
    for (auto& label : logoLabels)
        label.setLookAndFeel (nullptr);
}

void Tarnix_MenuPanel::valueChanged (juce::Value& value)
{
    // An empty name is ignored, so the button keeps its last text. Text that has not changed is
    // not set again.
    const auto text = shownName (value.toString());
    if (text.isNotEmpty() && text != presetButton.getButtonText())
        presetButton.setButtonText (text);
}

juce::String Tarnix_MenuPanel::shownName (const juce::String& presetName)
{
    // A longer name is cut to its first 200 characters and one character is appended, so a
    // 250-character name shows as 201 characters.
    if (presetName.length() <= maxShownNameLength)
        return presetName;
    return presetName.substring (0, maxShownNameLength) + juce::String::charToString ((juce::juce_wchar) 0x2026);
}

void Tarnix_MenuPanel::openOverwriteConfirmation()
{
    // The window is built before the parent check; if there is no parent, the unique_ptr frees it
    // on return.
    auto confirmation = std::make_unique<QoOverWritePresetWndw> (*this, "Overwrite existing file?",
                                                                 colorTheme->getColour (4), colorTheme->getColour (3));
    confirmation->setOpaque (true);
    const int barWidth = guiBounds.getWidth();
    // The box's size follows the bar's width: 23% of it across and 11% of it down.
    confirmation->setSize (part (barWidth, 0.23f), part (barWidth, 0.11f));

    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    // Adding the bar's position converts Save's bounds into the parent's coordinates, which is
    // where the box is launched.
    const auto save = saveButton.getBounds() + getPosition();
    // Shifting the rectangle by its own width and height moves its top-left corner to Save's
    // bottom-right corner, and the box points at that shifted area.
    const auto pointAt = save.translated (save.getWidth(), save.getHeight());
    // The box is owned by the modal system once launched; only the SafePointer is kept, for the
    // destructor.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (confirmation), pointAt, parent);
    confirmationBox = &box;
    box.setLookAndFeel (&presetButtonLook.get());
    box.setColour (juce::BubbleComponent::backgroundColourId, colorTheme->getColour (4));
    box.setColour (juce::BubbleComponent::outlineColourId, colorTheme->getColour (3).darker (0.1f));
}

void Tarnix_MenuPanel::resize_guiBounds()
{
    const int W = getWidth();
    const int H = getHeight();
    // The last pixel row is kept for the bottom line. For example, H = 40 gives h = 39, so the
    // line is drawn at y = 39.
    const int h = H > 0 ? H - 1 : 0;
    guiBounds = { 0, 0, W, h };
    guiBoundsF = guiBounds.toFloat();

    bottomLine.clear();
    bottomLine.addLineSegment ({ 0.0f, (float) h, (float) W, (float) h }, 1.0f);

    // m is the margin above and below the buttons. hS is one pixel shorter than hA, so buttons end
    // one row above the logos.
    const int m = part (h, 0.18f);
    const int hA = juce::jmax (h - 2 * m, 0);
    const int hS = h - 2 * m > 0 ? h - 2 * m - 1 : 0;
    const int Wp = juce::jmax (W, 0);

    // The logo takes a share of the width on the left. The maker label's width is a share of the
    // logo's width, capped by the width that is left, and it sits flush with the right edge.
    const int a = juce::jmin (Wp, part (Wp, 0.115f));
    logoArea = { 0, m, a, hA };
    const int b = juce::jmin (Wp - a, part (a, 0.85f));
    makerArea = { W - b, m, b, hA };

    // u tracks the width still free between the two labels, after a gap g is taken from each end.
    int u = Wp - a - b;
    const int g = part (u, 0.025f);
    u = juce::jmax (u - 2 * g, 0);
    const int x0 = a + g;

    // The slots are, in order: version, blank, Menu, Preset, <, >, Save, Save as, Undo, Redo. This
    // is the same order as bySlot in resized.
    buttonSlots.clear();
    // The list keeps no empty rectangle, so later slots move up; a missing one reads as empty.
    auto stored = [this] (int k) { return cell (buttonSlots, k); };
    auto add = [this, m, hS] (int x, int width) { buttonSlots.addWithoutMerging ({ x, m, width, hS }); };

    // The version slot's width, w0, is the unit that most of the following widths are scaled from.
    int width = juce::jmin (u, part (u, 0.09f));
    add (x0, width);
    int run = x0 + width;
    u -= width;
    const int w0 = stored (0).getWidth();

    // The 5-pixel gaps do not advance the running position: Preset and Undo start from it.
    auto addAfter = [&] (int previous, int slotWidth) {
        add (stored (previous).getRight() + 5, slotWidth);
        run += slotWidth;
        u -= slotWidth;
    };

    addAfter (0, juce::jmin (u, part (w0, 1.2f)));   // blank gap
    addAfter (1, juce::jmin (u, part (w0, 0.45f)));  // Menu

    // s is a spacer between Menu and Preset. It moves run forward without adding a slot.
    const int s = juce::jmin (u, part (u, 0.12f));
    u -= s;
    run += s;

    // Preset is the widest slot at 2.8 times w0, capped by the width still free.
    width = juce::jmin (u, part (w0, 2.8f));          // Preset
    add (run, width);
    run += width;
    u -= width;

    addAfter (3, juce::jmin (u, part (w0, 0.33f)));  // <
    // The > slot copies the width of the < slot.
    addAfter (4, juce::jmin (u, stored (4).getWidth())); // >
    addAfter (5, juce::jmin (u, part (w0, 0.7f)));   // Save
    addAfter (6, juce::jmin (u, part (w0, 0.9f)));   // Save as

    // The same spacer separates Save as from Undo, shrunk if less width is left.
    const int s2 = juce::jmin (u, s);
    u -= s2;
    // The remaining width, less six pixels, is split evenly between Undo and Redo; Redo sits five
    // pixels to the right of Undo.
    const int wU = part (juce::jmax (u - 6, 0), 0.5f);
    add (run + s2, wU);                               // Undo
    add (stored (8).getRight() + 5, wU);              // Redo
}

void Tarnix_MenuPanel::resized()
{
    resize_guiBounds();
    logoLabels[0].setBounds (logoArea);
    logoLabels[1].setBounds (makerArea);

    juce::TextButton* bySlot[] = { &versionButton, nullptr, &menuButton, &presetButton, &prevButton,
                                   &nextButton, &saveButton, &saveAsButton, &undoButton, &redoButton };
    // Slot 1 is a gap, so its entry is null and no button is placed there.
    for (int k = 0; k < 10; ++k)
        if (bySlot[k] != nullptr)
            bySlot[k]->setBounds (cell (buttonSlots, k));
}

void Tarnix_MenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (4));
    g.setColour (colorTheme->getColour (4).darker (0.7f));
    // The bottom line is stroked one pixel wide with square ends along row h.
    g.strokePath (bottomLine, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
