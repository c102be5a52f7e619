/*
 * Builds and lays out the Grain page. The constructor creates and colours each knob, toggle, label
 * and number box plus the clear button. It wires the delay-time, tune and fine knobs, the
 * grain-length box and every toggle except Inv to one readout refresh. resize_guiBounds recomputes
 * every rectangle from the current size and appends them to lists in a fixed order. resized then
 * hands those rectangles to the controls by index, so the two methods must agree on that order.
 * paint draws only the background, the divider and the rounded panels under the right-hand knobs.
 */
#include "gui/delaymodes/Tarnix_GrainDelayPanel.h"

#include "gui/delaymodes/DelayBufferClear.h"
#include "gui/delaymodes/DelayPageParts.h"

using delaypage::part;
using delaypage::rect;

Tarnix_GrainDelayPanel::Tarnix_GrainDelayPanel()
{
    // Reads a theme colour by index on each call, so every colour below comes from colorTheme as
    // it stands at construction.
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (readout);

    // Names follow the Knob enum order, since knob i takes names[i].
    const char* const names[numKnobs] = { "DLT", "Offset", "Tune", "Fine", "FB", "XFB", "HP", "LP" };
    for (int i = 0; i < numKnobs; ++i)
    {
        auto& k = knobs[(size_t) i];
        addAndMakeVisible (k);
        // dlt, offset and tune count as time knobs and get alpha 0xb2 instead of 0xcc. fb through
        // lp take theme colour 3 darkened. Knobs 0 to 3 use theme colour 24, the rest use 25.
        const bool timeKnob = i < 3;
        const bool feedbackKnob = i >= fb;
        delaypage::styleKnob (k, names[i],
                              { theme (1).withAlpha ((juce::uint8) (timeKnob ? 0xb2 : 0xcc)),
                                feedbackKnob ? theme (3).darker (0.095f) : theme (3), theme (20),
                                theme (i < 4 ? 24 : 25) });
    }
    // Only these three knobs report moves to sliderValueChanged. Moving offset or any knob on the
    // feedback side queues no readout refresh from here.
    for (auto i : { dlt, tune, fine })
        knobs[(size_t) i].knob.addListener (this);

    // Texts are indexed by the Toggle enum, so syncL and syncR both read Sync.
    const char* const toggleTexts[numToggles] = { "Sync", "PingPong", "Sync", "Unlink", "Inv" };
    for (int i = 0; i < numToggles; ++i)
    {
        auto& b = toggles[(size_t) i];
        delaypage::makeToggle (*this, b, toggleTexts[i], svgButtonLook.get());
        delaypage::setButtonColours (b, theme (0), theme (3), theme (3).darker (1.2f), theme (1).darker (0.1f));
        // Inv gets no click handler; every other toggle asks the readout to refresh.
        if (i != inv)
            b.onClick = [this] { readout.triggerAsyncUpdate(); };
    }
    // makeToggle already gave Inv the SVG look. This later call replaces it, and the colours are
    // then set again so Inv's own scheme wins.
    auto& invButton = toggles[inv];
    invButton.setLookAndFeel (&fbInvLook.get());
    delaypage::setButtonColours (invButton, theme (0), theme (3).darker (0.095f), theme (3).darker (0.5f),
                                 theme (0).darker (0.1f));

    delaypage::makeLabel (*this, tapeLabel, "Tape", iconLabelLook.get(), theme (3), theme (3).darker (0.5f), true);
    const char* const sectionTexts[2] = { "DELAY TIME", "FEEDBACK" };
    for (size_t i = 0; i < 2; ++i)
        delaypage::makeLabel (*this, sectionLabels[i], sectionTexts[i], secLabelLook.get(), theme (3), theme (13), true);

    addAndMakeVisible (clearButton);
    clearButton.setLookAndFeel (&clearButtonLook.get());
    delaypage::setButtonColours (clearButton, theme (0), theme (3), theme (3).darker (0.5f), theme (3));
    clearButton.setOpaque (true);
    // A click hands this page to requestDelayBufferClear. Nothing else on the page reacts to the
    // click.
    clearButton.onClick = [this] { requestDelayBufferClear (*this); };

    // The OwnedArray owns each box. The names run in NumbBox enum order, so numbBoxes[grainLen] is
    // the Grain Len box.
    for (const char* name : { "Grain Len", "Pitch Rnd", "Diffuse" })
    {
        auto* box = numbBoxes.add (new QoModulatableNumbBox (name));
        addAndMakeVisible (box);
        box->setKnobColour (theme (3));
        box->setSlotOutlineColour (theme (24));
        box->numbBox.setColour (juce::Slider::textBoxOutlineColourId, theme (3).darker (0.75f));
    }
    // Only the grain-length box notifies the page of changes; the pitch randomness and diffuse
    // boxes do not.
    numbBoxes[grainLen]->numbBox.addListener (this);

    setOpaque (true);
    // Queues a first refresh so the readout shows the construction values once the message loop
    // runs.
    readout.triggerAsyncUpdate();

    // Tooltip spellings are the product's own.
    const char* const knobTips[numKnobs] = {
        "Delay Time  :  sets delay time",
        "Time Offset Left/Right  :  right delay time is left delay time x offset value",
        "Pitch Shift Tune  :  sets the pitch shift value with semitones (-12 ~ +12 st)",
        "Pitch Shift Fine  :  adds slight pitch shift (-0.5 ~ +0.5 st)",
        "Feedback  :  sets the feedback level",
        "Cross Feedback  :  sets the cross feedback level",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter",
    };
    // Tip arrays follow the same enum order as the controls they label, so reordering an enum
    // means reordering its tips.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].knob.setTooltip (knobTips[i]);
    const char* const boxTips[numNumbBoxes] = {
        "Grain Length  :  sets the grain length, this param affects to the pitch shift character",
        "Pitch Rnd  :  adds some randomness to the pitch value",
        "Diffuse  :  sets the amout of diffuser added to the delayed signal",
    };
    for (int i = 0; i < numNumbBoxes; ++i)
        numbBoxes[i]->numbBox.setTooltip (boxTips[i]);
    const char* const toggleTips[numToggles] = {
        "Bpm Sync  :  turn on this, delay time will be synced to host bpm",
        "PingPong  :  turn on this, delay becomes pingpong mode",
        "Bpm Sync Right  :  turn on this, right delay time will be synced to host bpm",
        "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right delay "
        "time independently",
        "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted",
    };
    for (int i = 0; i < numToggles; ++i)
        toggles[(size_t) i].setTooltip (toggleTips[i]);
    clearButton.setTooltip ("Delay Buffer Clear  :  clicking this button, delay buffer will be cleared");
}

Tarnix_GrainDelayPanel::~Tarnix_GrainDelayPanel()
{
    // Passing true deletes the boxes the array owns while the rest of the page still exists.
    numbBoxes.clear (true);
    // Detaches the looks set during construction from the toggles, labels and clear button.
    for (auto& b : toggles)
        b.setLookAndFeel (nullptr);
    delaypage::resetLooks ({ &tapeLabel, &sectionLabels[0], &sectionLabels[1], &clearButton });
}

// Which slider moved doesn't matter. Each change just triggers the readout's AsyncUpdater, which
// folds several triggers made before its next callback into one update.
void Tarnix_GrainDelayPanel::sliderValueChanged (juce::Slider*)
{
    readout.triggerAsyncUpdate();
}

// Any Value change gets the same coalesced readout refresh.
void Tarnix_GrainDelayPanel::valueChanged (juce::Value&)
{
    readout.triggerAsyncUpdate();
}

// Recomputes every area from the current width W and height H. The right column takes d and the
// left column takes L = W - d; capping d at W keeps L at zero or more.
void Tarnix_GrainDelayPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();
    // addWithoutMerging only appends, so the lists must start empty. Otherwise resized would read
    // stale rectangles left from the previous size.
    for (auto* list : { &knobAreas, &toggleAreas, &labelAreas, &backdropAreas, &numbBoxAreas })
        list->clear();
    divider.clear();

    const int d = juce::jmin (W, part (W, 0.43f));
    const int L = W - d;
    divider.startNewSubPath ((float) L, (float) part (H, 0.05f));
    divider.lineTo ((float) L, (float) part (H, 0.95f));

    // f insets the section label by the same amount from both sides of the left column.
    const int f = part (L, 0.275f);
    const auto label1 = rect (f, part (H, 0.04f), L - 2 * f, part (H, 0.073f));
    labelAreas.addWithoutMerging (label1);

    const int kw = juce::jmax (0, part (L, 0.188f));
    const int kh = juce::jmax (0, part (juce::jmax (0, H - label1.getHeight()), 0.45f));
    const int g = part (L, 0.05f);
    std::array<juce::Rectangle<int>, 4> left;
    // Four knobs of width kw with three gaps g are centred in L: half the spare width gives the
    // first knob's x. Each following knob starts one gap past the right edge of the one before.
    left[0] = { part (L - 3 * g - 4 * part (L, 0.188f), 0.5f), label1.getBottom() + part (kh, 0.13f), kw, kh };
    for (size_t i = 1; i < left.size(); ++i)
        left[i] = left[i - 1].withX (left[i - 1].getRight() + g);
    // These four are added first, matching dlt, offset, tune and fine at indices 0 to 3 of the
    // Knob enum.
    for (const auto& r : left)
        knobAreas.addWithoutMerging (r);

    const int s = juce::jmax (0, left[3].getRight() - left[0].getX());
    const int m = part (s, 0.03f);
    // The readout runs from the first knob's left edge to the fourth knob's right edge, inset by m
    // on each side, just under the knob row.
    readoutArea = rect (left[0].getX() + m, left[0].getBottom() + part (kh, 0.01f), s - 2 * m, part (kh, 0.46f));

    const int t = readoutArea.getBottom() + 1;
    // room is the height left below the readout; jmax stops it going negative on a short page.
    const int room = juce::jmax (0, H - t - 1);
    const int v = part (room, 0.165f);
    const int n = part (readoutArea.getWidth(), 0.05f);
    const int nw = part (readoutArea.getWidth(), 0.29f);
    // Three boxes of width nw with two gaps n are centred under the readout, with a margin of v
    // above and below inside room.
    auto box = rect (readoutArea.getX() + part (readoutArea.getWidth() - 2 * n - 3 * nw, 0.5f),
                     juce::jmin (t, H - 1) + v, nw, room - 2 * v);
    for (int i = 0; i < 3; ++i)
    {
        numbBoxAreas.addWithoutMerging (box);
        box.setX (box.getRight() + n);
    }

    const int u = part (W, 0.02f);
    // b is the span shared by Sync and PingPong, and it drops to 0 when f is under twice u. For
    // example, f=40 and u=15 give b=10, while f=25 and u=15 give b=0.
    const int b = f - u < u ? 0 : f - 2 * u;
    // Centres the pair on the first knob's vertical centre line.
    const int x0 = left[0].getX() + left[0].getWidth() / 2 - b / 2;
    const int th = part (label1.getHeight(), 1.5f);
    const int ty = label1.getY() + label1.getHeight() / 2 - th / 2 + part (th, 0.1f);
    const auto syncArea = rect (x0, ty, part (b, 0.45f), th);
    // PingPong sits at the right end of b and is no wider than Sync. With b=0 it collapses to zero
    // width at x0.
    const int pw = juce::jmin (b, syncArea.getWidth());
    // Toggle rectangles are added as Sync, PingPong and then Inv; resized reads them at indices 0,
    // 1 and 2.
    toggleAreas.addWithoutMerging (syncArea);
    toggleAreas.addWithoutMerging (rect (x0 + b - pw, ty, pw, th));

    const int r2 = part (d, 0.275f);
    const auto label2 = rect (L + r2, label1.getY(), d - 2 * r2, label1.getHeight());
    labelAreas.addWithoutMerging (label2);

    const int rw = juce::jmax (0, part (d, 0.28f));
    const int rg = part (d, 0.14f);
    const int H2 = juce::jmax (0, H - part (H, 0.15f));
    const int rh = juce::jmax (0, part (H2, 0.46f));
    // q centres two knobs of width part(d, 0.28f) and the gap rg between them inside the right
    // column.
    const int q = part (d - rg - 2 * part (d, 0.28f), 0.5f);
    const juce::Rectangle<int> fbArea (L + q, label2.getBottom() + part (kh, 0.07f), rw, rh);
    const auto xfbArea = fbArea.withX (fbArea.getRight() + rg);
    const int vg = part (H2, 0.035f);
    const auto hpArea = fbArea.withY (fbArea.getBottom() + vg);
    const auto lpArea = xfbArea.withY (xfbArea.getBottom() + vg);
    // Added after the left four, so fb, xfb, hp and lp land at indices 4 to 7 as the Knob enum
    // expects.
    for (const auto& r : { fbArea, xfbArea, hpArea, lpArea })
        knobAreas.addWithoutMerging (r);

    const int e = part (left[3].getWidth(), 0.15f);
    // Each backdrop reaches e beyond the outer edges of the knob pair it sits behind.
    const int bl = fbArea.getX() - e, br = xfbArea.getRight() + e;
    backdropAreas.addWithoutMerging (rect (bl, fbArea.getY(), br - bl, fbArea.getHeight()));
    backdropAreas.addWithoutMerging (rect (bl, hpArea.getY(), br - bl, fbArea.getHeight()));

    clearArea = rect (label2.getRight() + 2, label2.getY(), part (label2.getHeight(), 1.1f), label2.getHeight());

    const int c = xfbArea.getX() - fbArea.getRight();
    const int k = part (c, 0.1f);
    // jmin keeps a no larger than the knob height, so rest stays zero or more. Inv fills the lower
    // part of the gap between fb and xfb and gives up a quarter of rest at the bottom.
    const int a = juce::jmin (fbArea.getHeight(), part (fbArea.getHeight(), 0.72f));
    const int rest = fbArea.getHeight() - a;
    invArea = rect (fbArea.getRight() + k, fbArea.getY() + a, c - 2 * k, rest - part (rest, 0.25f));
    toggleAreas.addWithoutMerging (invArea);
}

void Tarnix_GrainDelayPanel::resized()
{
    // Every rectangle read below comes from this call, so it must run first.
    resize_guiBounds();
    readout.setBounds (readoutArea);
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].setBounds (delaypage::at (knobAreas, i));
    sectionLabels[0].setBounds (delaypage::at (labelAreas, 0));
    sectionLabels[1].setBounds (delaypage::at (labelAreas, 1));
    clearButton.setBounds (clearArea);
    toggles[syncL].setBounds (delaypage::at (toggleAreas, 0));
    toggles[pingPong].setBounds (delaypage::at (toggleAreas, 1));
    toggles[inv].setBounds (delaypage::at (toggleAreas, 2));
    // Only indices that both the rectangle list and the box list hold.
    for (int i = 0; i < juce::jmin (numbBoxAreas.getNumRectangles(), numbBoxes.size()); ++i)
        numbBoxes[i]->setBounds (numbBoxAreas.getRectangle (i));
}

// Fills the background, strokes a one-pixel divider between the columns in a darker shade, then
// fills rounded panels behind the two right-hand knob rows.
void Tarnix_GrainDelayPanel::paint (juce::Graphics& g)
{
    const auto paper = colorTheme->getColour (3);
    g.fillAll (paper);
    g.setColour (paper.darker (0.15f));
    g.strokePath (divider, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (paper.darker (0.095f));
    for (const auto& r : backdropAreas)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
