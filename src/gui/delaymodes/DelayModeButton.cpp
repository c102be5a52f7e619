/*
 * Six-way radio strip that picks the delay mode, and the button that keeps the delay pages in step
 * with it. Each button's state change sets the enclosing main panel's tab bar to the strip's
 * current index, so the visible page follows the selection. Layout splits the width into six cells
 * of one layout share each. The sixth cell takes whatever width remains, and every area is inset
 * by a pixel.
 */
#include "gui/delaymodes/DelayModeButton.h"

#include "gui/controls/QoCLAF_DelayModeButton.h"
#include "gui/delaymodes/Tarnix_DelayModeMainPanel.h"
#include "gui/editor/PanelLayout.h"

DelayModeButton::DelayModeButton()
    : QoRadioStrip (sharedLook<QoCLAF_DelayModeButton>(), { "SIMPLE", "DUAL", "GRAIN", "GROOVE", "PM", "BYPASS" })
{
    // Colour n of the shared theme; the roles below are theme indices.
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };
    // The tooltip is the product's own text.
    setAllTooltips ("Mod Type  :  sets the running direction of this sequencer block");
    setButtonColours (theme (0).brighter (0.05f), theme (12), theme (3).darker (0.6f), theme (12).darker (0.5f));
    // onStateChange runs on hover and press changes as well as selection, and always pushes the
    // strip's currentIndex, not the changed button's. Without a main panel above the strip it does
    // nothing.
    for (auto* b : buttons)
        b->onStateChange = [this] {
            if (auto* host = findParentComponentOfClass<Tarnix_DelayModeMainPanel>())
                host->tabs.getTabbedButtonBar().setCurrentTabIndex (currentIndex, true);
        };
    hiddenSlider.setName ("Mod Type");
}

void DelayModeButton::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (12));
}

void DelayModeButton::resize_guiBounds()
{
    const juce::Rectangle<int> local (0, 0, getWidth(), getHeight());
    // Unchanged bounds keep the areas computed last time; resized calls this on every layout pass.
    if (guiBounds == local)
        return;
    guiBounds = local;
    guiBoundsF = local.toFloat();

    wholeArea = local.withTrimmedTop (1);
    const int w = getWidth();
    const int cell = panellayout::part (w, 0.16666667f);
    // One-pixel inset on every side, with width and height held at 0 or more.
    const auto shrink = [] (juce::Rectangle<int> r) {
        return juce::Rectangle<int> (r.getX() + 1, r.getY() + 1, juce::jmax (0, r.getWidth() - 2),
                                     juce::jmax (0, r.getHeight() - 2));
    };
    for (int i = 0; i < numModes - 1; ++i)
        buttonAreas.set (i, shrink ({ i * cell, wholeArea.getY(), cell, wholeArea.getHeight() }));
    // The start of the last cell is clamped to the width, so its width w − x5 is never negative.
    const int x5 = juce::jmin (5 * cell, w);
    const auto last = shrink ({ x5, wholeArea.getY(), w - x5, wholeArea.getHeight() });
    buttonAreas.set (numModes - 1, last.withWidth (juce::jmax (0, last.getWidth() - 1)));
}

void DelayModeButton::resized()
{
    resize_guiBounds();
    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setBounds (buttonAreas[i]);
}
