/*
 * Eight-button radio strip for the Pm delay page's time multipliers, in two rows of four. The
 * constructor sets labels, colours, tooltips and joined edges, resize_guiBounds computes one
 * rectangle per button, and resized applies those rectangles. A click only asks the enclosing Pm
 * panel's readout to refresh later.
 */
#include "gui/delaymodes/TimeMulButtonPanel.h"

#include "gui/controls/QoCLAF_TimeRngButton.h"
#include "gui/delaymodes/DelayPageParts.h"
#include "gui/delaymodes/Tarnix_PmDelayPanel.h"

TimeMulButtonPanel::TimeMulButtonPanel()
    : QoRadioStrip (sharedLook<QoCLAF_TimeRngButton>(), { "x1", "x2", "x4", "x8", "x1.5", "x3", "x6", "x12" })
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };
    setAllTooltips ("Delay Time Multiplier  :  multiplies the both delay time");
    setButtonColours (theme (0).brighter (0.05f), theme (3), theme (3).darker (0.1f), theme (0).darker (1.2f));

    // Two rows of four: the outer buttons of each row join the row below or above.
    using B = juce::Button;
    for (int i = 0; i < numMultipliers; ++i)
    {
        int edges = B::ConnectedOnLeft | B::ConnectedOnRight;
        if (i == 0 || i == 3)
            edges |= B::ConnectedOnBottom;
        if (i == 4 || i == 7)
            edges |= B::ConnectedOnTop;
        getButton (i).setConnectedEdges (edges);
    }
    // The framework's default range (0..10) stays: indices past the last button are ignored.
    hiddenSlider.setName ("Time Range");
}

void TimeMulButtonPanel::indexChangedByClick()
{
    // Outside a Tarnix_PmDelayPanel nothing happens; the async update runs later on the message
    // thread, so several quick clicks refresh the readout once.
    if (auto* page = findParentComponentOfClass<Tarnix_PmDelayPanel>())
        page->readout.triggerAsyncUpdate();
}

void TimeMulButtonPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
}

void TimeMulButtonPanel::resize_guiBounds()
{
    using delaypage::part;
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    wholeArea = guiBounds;

    const int a = juce::jmax (0, getWidth() - 2);
    const int bw = part (a, 0.245f);
    const int bh = part (juce::jmax (0, getHeight() - 2), 0.5f);
    // The first cell starts after the one-pixel border plus half of what four bw-wide columns
    // leave of the width, which centres the rows; button i then shifts i % 4 columns right and i /
    // 4 rows down, so index 5 lands in column 1 of the second row.
    const juce::Rectangle<int> first (part (a - 4 * bw, 0.5f) + 1, 1, juce::jmax (0, bw), juce::jmax (0, bh));
    for (int i = 0; i < numMultipliers; ++i)
        buttonAreas.set (i, first.translated ((i % 4) * bw, (i / 4) * bh));
}

void TimeMulButtonPanel::resized()
{
    resize_guiBounds();
    for (int i = 0; i < buttons.size(); ++i)
        buttons.getUnchecked (i)->setBounds (buttonAreas[i]);
}
