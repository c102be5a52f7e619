/*
 * Builds the randomiser panel: a title label, one RndUnitPanel per section name and two option
 * toggles. The toggles' states are written straight into the processor's "uistate" tree.
 * setAttachments binds range parameters for the first four rows only, and resize_guiBounds makes
 * cells for those four only, so the remaining rows stay children with no size. resized never gives
 * the toggles bounds either.
 */
#include "gui/editor/Tarnix_RndPanel.h"

#include "gui/editor/PanelLayout.h"
#include "gui/editor/PluginEditor.h"

using panellayout::part;

const juce::StringArray& Tarnix_RndPanel::sectionNames()
{
    // The list is built on the first call and shared after that. A name's position becomes its row
    // index, and indices 0 to 3 are the rows that are shown.
    static const juce::StringArray names { "ALL", "DL",  "AMP", "EQ",  "WS",  "M1",  "M2",
                                           "M3",  "M4",  "MCR", "FX1", "FX2", "ORDR" };
    return names;
}

Tarnix_RndPanel::Tarnix_RndPanel (bool rndOptFxType, bool rndOptMod)
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("RND", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&secLabelLook.get());
    titleLabel.setEditable (false);
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, theme (3).darker (0.05f));
    titleLabel.setColour (juce::Label::backgroundColourId, theme (13));
    titleLabel.setOpaque (true);

    // rows.add returns the pointer it took, so each of the thirteen rows is owned by rows and
    // added as a child in one step.
    for (const auto& name : sectionNames())
        addAndMakeVisible (rows.add (new RndUnitPanel (name)));

    const struct
    {
        juce::TextButton& toggle;
        const char* text;
        const char* tooltip;
        const char* property;
    } toggles[] = {
        { fxTypeToggle, "FX Typ", "FX Type Option: When active, the fx type will be randomized", "rndopt_fxtyp" },
        { modToggle, "Mod",
          "Mod Option: When this is active, the Mod Source and Mod Depth values of a target parameter will also be "
          "randomized",
          "rndopt_mod" },
    };
    for (const auto& t : toggles)
    {
        addAndMakeVisible (t.toggle);
        t.toggle.setButtonText (t.text);
        t.toggle.setLookAndFeel (&toggleLook.get());
        t.toggle.setClickingTogglesState (true);
        t.toggle.setTooltip (t.tooltip);
        // 15 sets all four of JUCE's connected-edge flags, so neither toggle is drawn with rounded
        // corners.
        t.toggle.setConnectedEdges (15);
        t.toggle.setColour (juce::TextButton::buttonOnColourId, theme (3));
        t.toggle.setColour (juce::TextButton::textColourOnId, theme (6).darker (0.5f));
        t.toggle.setColour (juce::TextButton::buttonColourId, theme (6).darker (0.7f));
        t.toggle.setColour (juce::TextButton::textColourOffId, theme (6).brighter (0.5f));
        t.toggle.setOpaque (true);
    }

    // The stored options are applied before the handlers below exist, so setting them writes
    // nothing back.
    fxTypeToggle.setToggleState (rndOptFxType, juce::dontSendNotification);
    modToggle.setToggleState (rndOptMod, juce::dontSendNotification);

    // The options live in the "uistate" tree, outside the undo history. These run on every
    // state message of the button; an unchanged value writes nothing.
    for (const auto& t : toggles)
    {
        auto* toggle = &t.toggle;
        const juce::Identifier property (t.property);
        // The table is local to the constructor, so the toggle's address and the Identifier are
        // captured by value.
        toggle->onStateChange = [this, toggle, property] {
            // Without an editor above the panel, a toggle change is not stored.
            if (auto* editor = findParentComponentOfClass<TarnixAudioProcessorEditor>())
                editor->pluginProcessor->uistateTree.setProperty (property, toggle->getToggleState() ? 1 : 0,
                                                                  nullptr);
        };
    }

    setOpaque (true);
}

void Tarnix_RndPanel::setAttachments (juce::AudioProcessorValueTreeState& apvts)
{
    // The four ids line up with the first four section names. The loop also stops at rows.size(),
    // so a shorter rows array is not overrun.
    const char* ids[] = { "rnd_range_all", "rnd_range_dl", "rnd_range_amp", "rnd_range_eq" };
    for (int i = 0; i < numShownRows && i < rows.size(); ++i)
        rows[i]->attachRange (apvts, ids[i]);
}

void Tarnix_RndPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int w = getWidth();
    const int h = getHeight();

    // ty is the top inset shared by the title and the row cells. The title takes about the left
    // 18% of the width.
    const int ty = part (h, 0.08f);
    titleArea = { part (w, 0.01f), ty, juce::jmax (0, part (w, 0.18f)), juce::jmax (0, part (h, 0.41f) - ty) };

    // One-pixel bands centred on the edges, as the top line of the master strip.
    edgeLines.clear();
    edgeLines.addLineSegment ({ 0.0f, 0.0f, static_cast<float> (w), 0.0f }, 1.0f);
    edgeLines.addLineSegment ({ static_cast<float> (w), 0.0f, static_cast<float> (w), static_cast<float> (h) }, 1.0f);

    // The rows start one pixel to the right of the title. a is the width left after that, less one
    // pixel for the right edge line.
    const int d = titleArea.getRight() + 1;
    const int a = juce::jmax (0, w - d - 1);
    const int f = part (a, 0.24f);
    const int cellW = juce::jmax (0, f);
    const int cellH = juce::jmax (0, h - ty - 1);
    // Clamping y keeps the cells' top edge inside the panel when h is tiny.
    const int y = juce::jmin (ty, h - 1);
    // The four cells, each f wide, are centred in a: x is shifted by half of a - 4f. For example,
    // with a = 400 and f = 96, half of the 16 spare pixels goes on the left.
    int x = juce::jmin (d, w - 1) + part (a - 4 * f, 0.5f);
    rowCells.clear();
    for (int i = 0; i < numShownRows; ++i, x += cellW)
        rowCells.addWithoutMerging ({ x, y, cellW, cellH });
}

void Tarnix_RndPanel::resized()
{
    resize_guiBounds();
    titleLabel.setBounds (titleArea);
    for (int i = 0; i < numShownRows && i < rows.size(); ++i)
        rows[i]->setBounds (panellayout::cell (rowCells, i));
}

void Tarnix_RndPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (13));
    g.setColour (colorTheme->getColour (6).darker (0.6f));
    // Draws the top and right edge lines over the fill.
    g.strokePath (edgeLines, juce::PathStrokeType (1.0f));
}
