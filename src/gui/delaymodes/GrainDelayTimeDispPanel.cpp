/*
 * The Grain page's readout face: a dark frame, a green gradient face, three captions, and a value
 * label under each. The asynchronous update reads the left Sync toggle, the DLT and Tune knobs and
 * the Grain Len box from the page above. It formats them through the static text helpers, which
 * need no page. resize_guiBounds rebuilds the caption and value areas and the gradient, and
 * resized then places the labels in the value areas.
 */
#include "gui/delaymodes/GrainDelayTimeDispPanel.h"

#include "gui/delaymodes/DelayTimeTexts.h"
#include "gui/delaymodes/QoDelayReadoutFace.h"
#include "gui/delaymodes/DelayPageParts.h"
#include "gui/delaymodes/Tarnix_GrainDelayPanel.h"

#include <cmath>

GrainDelayTimeDispPanel::GrainDelayTimeDispPanel()
{
    // The labels take the shared time-display look; the destructor detaches it from each of them
    // again.
    for (auto& label : valueLabels)
        QoDelayReadoutFace::setUpValueLabel (*this, label, timeDispLook.get(), *colorTheme);
    setOpaque (true);
}

GrainDelayTimeDispPanel::~GrainDelayTimeDispPanel()
{
    // Drops a queued update, so handleAsyncUpdate cannot run on a component being destroyed.
    cancelPendingUpdate();
    for (auto& label : valueLabels)
        label.setLookAndFeel (nullptr);
}

juce::String GrainDelayTimeDispPanel::timeText (bool synced, float dlt)
{
    // Unsynced times use the fixed 0.03 … 1 s range, not a selector; synced ones use the
    // sixteen-entry note table.
    if (! synced)
        return delayMsText (delayTimeMsOf (dlt, minTime, maxTime));

    return delaypage::beatNoteText (dlt);
}

namespace
{
// The controls' ranges keep these values small; anything else is held inside int before the cast.
int truncated (float v)
{
    // Truncates toward zero: 2.7 gives 2, −2.7 gives −2; NaN or an infinity gives 0.
    return std::isfinite (v) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, v) : 0;
}
} // namespace

juce::String GrainDelayTimeDispPanel::pitchText (float tune)
{
    // Tune 3.6 reads "+3 st"; −0.4 truncates to 0 and reads "0 st"; 0.4 reads "+0 st", because the
    // sign follows tune, not the truncated number.
    const auto text = juce::String (truncated (tune)) + " st";
    return tune > 0.0f ? "+" + text : text;
}

juce::String GrainDelayTimeDispPanel::grainLengthText (float grainLength)
{
    // Value 0 shows "5 ms", 1 shows "100 ms", 0.5 gives 52.5 and shows "52 ms".
    return juce::String (truncated (grainLength * 95.0f + 5.0f)) + " ms";
}

void GrainDelayTimeDispPanel::handleAsyncUpdate()
{
    auto* page = findParentComponentOfClass<Tarnix_GrainDelayPanel>();
    if (page == nullptr)
        return;

    const bool synced = page->toggles[Tarnix_GrainDelayPanel::syncL].getToggleState();
    const auto dlt = (float) page->knobs[Tarnix_GrainDelayPanel::dlt].knob.getValue();
    const auto tune = (float) page->knobs[Tarnix_GrainDelayPanel::tune].knob.getValue();
    const auto grainLength = (float) page->numbBoxes[Tarnix_GrainDelayPanel::grainLen]->numbBox.getValue();

    valueLabels[0].setText (timeText (synced, dlt), juce::dontSendNotification);
    valueLabels[1].setText (pitchText (tune), juce::dontSendNotification);
    valueLabels[2].setText (grainLengthText (grainLength), juce::dontSendNotification);
}

void GrainDelayTimeDispPanel::resize_guiBounds()
{
    using delaypage::part;
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();
    // addWithoutMerging appends, so both lists are emptied first or they would grow on each
    // layout.
    captionAreas.clear();
    valueAreas.clear();

    const int col = part (W, 0.333333f);
    const int cw = juce::jmax (0, part (col, 0.6f));
    const int ch = juce::jmax (0, part (H, 0.225f));
    const int cy = part (H, 0.14f);
    const int thirdX = juce::jmin (W, 2 * col);
    // Centres of three columns, one third wide each. The third centre is the middle of whatever
    // width is left after two columns, so rounding in col does not shift it.
    const int centres[3] = { col / 2, col + col / 2, thirdX + juce::jmax (0, W - 2 * col) / 2 };
    for (int c : centres)
        captionAreas.addWithoutMerging (juce::Rectangle<int> (c - cw / 2, cy, cw, ch));

    const int vw = juce::jmax (0, part (W, 0.3f));
    // Values start half a caption height below the captions and end at 0.9 H. If top passes that
    // limit, the value areas get height 0 at y = limit.
    const int top = cy + ch + part (ch, 0.5f);
    const int limit = part (H, 0.9f);
    const int vy = juce::jmin (limit, top), vh = juce::jmax (0, limit - top);
    for (int c : centres)
        valueAreas.addWithoutMerging (juce::Rectangle<int> (c - vw / 2, vy, vw, vh));

    // Radial fill centred just above the top middle, from the lighter green there to the darker
    // green reaching the bottom edge.
    faceGradient = juce::ColourGradient (juce::Colour (0xff5dab70), (float) W / 2.0f, -0.1f * (float) H,
                                         juce::Colour (0xff438f55), (float) W / 2.0f, (float) H, true);
}

void GrainDelayTimeDispPanel::resized()
{
    resize_guiBounds();
    for (int i = 0; i < 3; ++i)
        valueLabels[(size_t) i].setBounds (delaypage::at (valueAreas, i));
}

void GrainDelayTimeDispPanel::paint (juce::Graphics& g)
{
    const auto ink = colorTheme->getColour (0).darker (0.9f);
    g.fillAll (colorTheme->getColour (3));
    g.fillAll (juce::Colour (0xff202020));
    // The face is inset 3 px from the frame; for a panel under 6 px the size is clamped to 0.
    auto face = guiBoundsF.reduced (3.0f);
    face.setSize (juce::jmax (0.0f, face.getWidth()), juce::jmax (0.0f, face.getHeight()));
    g.setGradientFill (faceGradient);
    g.fillRoundedRectangle (face, 3.0f);

    // Caption type height follows the first caption area; before the first layout it is 0.
    const float captionHeight = captionAreas.isEmpty() ? 0.0f : (float) captionAreas.getRectangle (0).getHeight();
    g.setFont (juce::Font ("SemiBold", 1.0f, juce::Font::bold).withPointHeight (0.95f * captionHeight));
    g.setColour (ink);
    for (int i = 0; i < captionAreas.getNumRectangles(); ++i)
        g.drawFittedText (captions[(size_t) juce::jmin (i, 2)], captionAreas.getRectangle (i),
                          juce::Justification::centred, 1, 0.5f);
}
