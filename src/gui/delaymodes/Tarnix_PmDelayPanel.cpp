/*
 * Builds the page for the Pm delay mode. It has two taps, A and B, each with time, feedback,
 * volume and pan controls, plus shared ADJ, filter, hold, reverse and clear controls.
 * resize_guiBounds splits the width into a left column B for delay time and a right column A for
 * feedback. It fills the rectangle lists and areas that resized copies onto the children and that
 * paint uses for the divider and backdrop bands. resized reads those lists, so resize_guiBounds
 * must run first. Moving a time knob, or a value this panel listens to, only queues a readout
 * refresh.
 */
#include "gui/delaymodes/Tarnix_PmDelayPanel.h"

#include "gui/delaymodes/DelayBufferClear.h"
#include "gui/delaymodes/DelayPageParts.h"

using delaypage::part;
using delaypage::rect;

Tarnix_PmDelayPanel::Tarnix_PmDelayPanel()
{
    // Fetches the colour from colorTheme on every call, so each control gets the theme's current
    // colour for that index.
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (readout);
    addAndMakeVisible (timeMulButton);
    addAndMakeVisible (modeButton);
    addAndMakeVisible (volA);
    volA.caption = "Vol A";
    addAndMakeVisible (volB);
    volB.caption = "Vol B";
    addAndMakeVisible (panA);
    panA.caption = "Pan A";
    addAndMakeVisible (panB);
    panB.caption = "Pan B";

    const char* const names[numKnobs] = { "Time A", "ADJ", "Time B", "FB A", "FB B", "HP", "LP" };
    for (int i = 0; i < numKnobs; ++i)
    {
        auto& k = knobs[(size_t) i];
        addAndMakeVisible (k);
        // Indices below fbA are Time A, ADJ and Time B. They get lighter text (alpha 0xb2), the
        // plain knob colour and slot outline 24. The feedback and filter knobs get alpha 0xcc,
        // slot outline 25 and a knob darkened by 0.095, which matches the backdrop bands that
        // paint draws behind them.
        const bool timeKnob = i < fbA;
        delaypage::styleKnob (k, names[i],
                              { theme (1).withAlpha ((juce::uint8) (timeKnob ? 0xb2 : 0xcc)),
                                timeKnob ? theme (3) : theme (3).darker (0.095f), theme (20), theme (timeKnob ? 24 : 25) });
    }
    // Only the three time knobs feed the readout, so the feedback and filter knobs get no listener
    // and never refresh it.
    for (auto i : { timeA, adj, timeB })
        knobs[(size_t) i].knob.addListener (this);

    // Inv, Hold and Rev only flip their own state.
    delaypage::makeToggle (*this, invButton, "Inv", fbInvLook.get());
    delaypage::setButtonColours (invButton, theme (0), theme (3), theme (3).darker (0.5f), theme (0).darker (0.1f));

    delaypage::makeLabel (*this, tapeLabel, "Tape", iconLabelLook.get(), theme (3), theme (3).darker (0.5f), true);
    const char* const sectionTexts[2] = { "DELAY TIME", "FEEDBACK" };
    for (size_t i = 0; i < 2; ++i)
        delaypage::makeLabel (*this, sectionLabels[i], sectionTexts[i], secLabelLook.get(), theme (3), theme (13), true);

    addAndMakeVisible (clearButton);
    clearButton.setLookAndFeel (&clearButtonLook.get());
    delaypage::setButtonColours (clearButton, theme (0), theme (3), theme (3).darker (0.5f), theme (3));
    clearButton.setOpaque (true);
    // A click only forwards this panel to requestDelayBufferClear; the panel keeps no state of its
    // own for it.
    clearButton.onClick = [this] { requestDelayBufferClear (*this); };

    delaypage::makeHoriSlider (*this, accentSlider, horiSliderLook.get(), *colorTheme);
    delaypage::makeLabel (*this, accentLabel, "Accent", panelLabelLook.get(), theme (3), theme (3).darker (0.8f), false);
    accentLabel.setInterceptsMouseClicks (false, false);
    delaypage::styleSlot (*this, accentSlot1, theme (3), theme (9).brighter (0.2f));
    delaypage::styleSlot (*this, accentSlot2, theme (3), theme (9).brighter (0.2f));

    // Hold and Rev share one look and one colour set; the text is chosen by comparing the pointer.
    for (auto* b : { &holdButton, &revButton })
    {
        delaypage::makeToggle (*this, *b, b == &holdButton ? "Hold" : "Rev", timeRngLook.get());
        delaypage::setButtonColours (*b, theme (0), theme (3), theme (3), theme (0).darker (1.2f));
    }
    // The joined edges make the pair read as one stacked block. Hold's bottom meets Rev's top,
    // matching holdRevAreas, where Rev's rectangle starts at Hold's bottom.
    holdButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnBottom);
    revButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);

    setOpaque (true);
    // Queued once here so the readout shows the current times before any knob moves.
    readout.triggerAsyncUpdate();

    // Tooltip spellings are the product's own.
    const char* const knobTips[numKnobs] = {
        "Delay Time A  :  sets delay time of delay A",
        "Delay Time djustment  :  adjusts both delay time withthin x0.5 ~ x1.0",
        "Delay Time B  :  sets delay time of delay B",
        "Feedback A  :  sets the feedback level of delay A",
        "Feedback B  :  sets the feedback level of delay B",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter",
    };
    // The tips follow the Knob enum order, the same order as the names array and the knobs array.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].knob.setTooltip (knobTips[i]);
    clearButton.setTooltip ("Delay Buffer Clear  :  clicking this button, delay buffer will be cleared");
    holdButton.setTooltip ("Hold  :  turn on this, current delayed signal will be repeated infinitely until turn it "
                           "off, when hold is active, you can control loop speed by time, adj, multiplier knob/button");
    revButton.setTooltip ("Rev  :  reversed held signal, so this button is only work when hold is active");
}

Tarnix_PmDelayPanel::~Tarnix_PmDelayPanel()
{
    // The shared look members are declared before the components, so they are destroyed after them
    // whatever this call does.
    delaypage::resetLooks ({ &invButton, &tapeLabel, &sectionLabels[0], &sectionLabels[1], &clearButton, &accentSlider,
                             &accentLabel, &holdButton, &revButton });
}

void Tarnix_PmDelayPanel::sliderValueChanged (juce::Slider*)
{
    // Queues a refresh instead of redrawing here, so several knob moves in a row lead to a later
    // update.
    readout.triggerAsyncUpdate();
}

void Tarnix_PmDelayPanel::valueChanged (juce::Value&)
{
    // Same queued refresh as for the time knobs.
    readout.triggerAsyncUpdate();
}

void Tarnix_PmDelayPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();

    labelAreas.clear();
    // A is the right (feedback) column and B the left (delay time) column. Capping A at W keeps B
    // from going negative. For example, W = 1000 gives A of about 430 and B of about 570.
    const int A = juce::jmin (W, part (W, 0.43f));
    const int B = W - A;

    divider.clear();
    // The divider sits on the column boundary x = B and spans 5% to 95% of the height.
    divider.startNewSubPath ((float) B, (float) part (H, 0.05f));
    divider.lineTo ((float) B, (float) part (H, 0.95f));

    knobAreas.clear();
    // c is the width of each time knob and e an extra inset. label1 is centred over column B,
    // pulled in by c + e on each side.
    const int c = part (B, 0.21f);
    const int e = part (B, 0.12f);
    const auto label1 = rect (juce::jmin (c, B - c) + e, part (H, 0.04f), juce::jmax (0, B - 2 * c) - 2 * e,
                              part (H, 0.073f));
    labelAreas.addWithoutMerging (label1);

    // The knob height is a share of the height left under the label; the jmax calls keep it at
    // zero or more on tiny sizes.
    const int KH = juce::jmax (0, part (juce::jmax (0, H - label1.getHeight()), 0.41f));
    const int g = part (B, 0.1f);
    // The x position puts three knobs and two gaps g in the middle of B by halving the leftover
    // width. For example, B = 600 gives c ≈ 126, g = 60 and a start near (600 − 120 − 378) / 2 ≈
    // 51.
    const auto timeAArea = rect (part (B - 2 * g - 3 * c, 0.5f), label1.getBottom() + part (KH, 0.07f), c, KH);
    const auto adjArea = timeAArea.withX (timeAArea.getRight() + g);
    const auto timeBArea = adjArea.withX (adjArea.getRight() + g);
    for (const auto& r : { timeAArea, adjArea, timeBArea })
        knobAreas.addWithoutMerging (r);

    // The readout spans Time A's left edge to Time B's right edge, inset 5% of that span on each
    // side. It sits just under the knobs, about half a knob tall.
    const int s = juce::jmax (0, timeBArea.getRight() - timeAArea.getX());
    const int j = part (s, 0.05f);
    readoutArea = rect (juce::jmin (timeAArea.getX(), timeBArea.getRight()) + j,
                        timeAArea.getBottom() + part (timeAArea.getHeight(), 0.085f), s - 2 * j,
                        part (timeAArea.getHeight(), 0.505f));

    // The bottom row runs from a little under the readout down to 96.5% of the height, inset p at
    // both sides of column B.
    const int p = part (W, 0.06f);
    const int t = readoutArea.getBottom() + part (readoutArea.getHeight(), 0.26f);
    const int b = part (H, 0.965f);
    const auto row = rect (juce::jmin (p, B - p), juce::jmin (t, b), B - 2 * p, b - t);
    // q is about 18.5% of the row width. It sets the Hold/Rev block at the right end and the mode
    // button's width at the left.
    const int q = juce::jmin (row.getWidth(), part (row.getWidth(), 0.185f));
    holdRevAreas.clear();
    const int u = juce::jmin (q, part (q, 0.1f));
    // Hold takes the top half of the right block, narrowed by u on its left; Rev (next line) is
    // the same rectangle moved to start at Hold's bottom.
    const auto holdArea = rect (row.getRight() - q + u, row.getY(), q - u, part (row.getHeight(), 0.5f));
    holdRevAreas.addWithoutMerging (holdArea);
    holdRevAreas.addWithoutMerging (holdArea.withY (holdArea.getBottom()));
    const int q2 = juce::jmin (q, row.getWidth() - q);
    modeArea = rect (row.getX(), row.getY(), q2 - part (q2, 0.1f), row.getHeight());
    // The time multiplier fills what is left between the mode area (q2 wide) and the Hold/Rev
    // block (q wide).
    timeMulArea = rect (row.getX() + q2, row.getY(), row.getWidth() - q - q2, row.getHeight());

    toggleAreas.clear();
    // The squares live in the margin G to the left of Time A: side S = G − 2k, vertical gap v,
    // with the pair centred on the knob's height. The second pair is offset k from ADJ's right
    // edge.
    const int G = timeAArea.getX();
    const int k = part (G, 0.21f);
    const int S = juce::jmax (0, G - 2 * k);
    const int v = part (S, 0.26f);
    const juce::Rectangle<int> square1 (k, timeAArea.getY() + part (timeAArea.getHeight() - v - 2 * S, 0.5f), S, S);
    const auto square3 = square1.withX (adjArea.getRight() + square1.getX());
    for (const auto& r : { square1, square1.withY (square1.getBottom() + v), square3, square3.withY (square3.getBottom() + v) })
        toggleAreas.addWithoutMerging (r);

    const int z = part (A, 0.275f);
    // label2 is centred over column A with inset z and shares label1's top and height, so both
    // section titles line up.
    const auto label2 = rect (B + z, label1.getY(), A - 2 * z, label1.getHeight());
    labelAreas.addWithoutMerging (label2);

    // Hr is 85% of the height. The four feedback-side knobs form a 2 × 2 grid, RW wide with gaps
    // gx and gy, centred in column A.
    const int Hr = juce::jmax (0, H - part (H, 0.15f));
    const int RW = part (A, 0.28f);
    const int gx = part (A, 0.03f);
    const int gy = part (Hr, 0.035f);
    // The top uses the same offset as the left column, 7% of the time knob height below label1, so
    // FB A lines up with Time A.
    const auto fbAArea = rect (B + part (A - gx - 2 * RW, 0.5f), label1.getBottom() + part (timeAArea.getHeight(), 0.07f),
                               RW, part (Hr, 0.46f));
    const auto fbBArea = fbAArea.withX (fbAArea.getRight() + gx);
    const auto hpArea = fbAArea.withY (fbAArea.getBottom() + gy);
    const auto lpArea = fbBArea.withY (fbBArea.getBottom() + gy);
    for (const auto& r : { fbAArea, fbBArea, hpArea, lpArea })
        knobAreas.addWithoutMerging (r);

    backdropAreas.clear();
    // Each band reaches m past the outer edges of its knob row. Band 1 is behind FB A/B and band 2
    // behind HP/LP, both painted in paint.
    const int m = part (fbAArea.getHeight(), 0.15f);
    const int L = fbAArea.getX() - m, R = fbBArea.getRight() + m;
    const auto backdrop1 = rect (juce::jmin (L, R), fbAArea.getY(), R - L, fbAArea.getHeight());
    const auto backdrop2 = backdrop1.withY (hpArea.getY());
    backdropAreas.addWithoutMerging (backdrop1);
    backdropAreas.addWithoutMerging (backdrop2);

    // The clear button sits 2 px right of label2, with label2's height and a width of 1.1 times
    // that height.
    clearArea = rect (label2.getRight() + 2, label2.getY(), part (label2.getHeight(), 1.1f), label2.getHeight());

    volAreas.clear();
    panAreas.clear();
    // The volume panels use the strip between the divider and the band's left edge, inset r on
    // each side. They reach from just above the band to 8% of the height below FB A.
    const int X = juce::jmin (B, backdrop1.getX());
    const int Wv = juce::jmax (0, backdrop1.getX() - B);
    const int r = part (Wv, 0.21f);
    const int top = backdrop1.getY() - part (H, 0.01f);
    const int bottom = fbAArea.getBottom() + part (H, 0.08f);
    const int hv = juce::jmax (0, bottom - top - 2);
    const auto volAArea = rect (X + r, juce::jmin (top, bottom) + 1, Wv - 2 * r, hv);
    // Vol B mirrors Vol A: it keeps Vol A's offset from the divider, measured instead from the
    // band's right edge.
    const auto volBArea = volAArea.withX (backdrop2.getRight() + volAArea.getX() - B);
    // The pan panels sit under the volume panels after a 10% gap and are 69% of their height.
    const auto panAArea = rect (volAArea.getX(), volAArea.getBottom() + part (hv, 0.1f), volAArea.getWidth(),
                                part (hv, 0.69f));
    volAreas.addWithoutMerging (volAArea);
    volAreas.addWithoutMerging (volBArea);
    panAreas.addWithoutMerging (panAArea);
    panAreas.addWithoutMerging (panAArea.withX (volBArea.getX()));

    // Inv matches the clear button's size and sits left of label2, with a gap of 0.3 of its width.
    invArea = clearArea.withX (label2.getX() - clearArea.getWidth() - part (clearArea.getWidth(), 0.3f));
    // This is appended last so that it becomes entry 5 when all four squares above were kept.
    toggleAreas.addWithoutMerging (invArea);
}

void Tarnix_PmDelayPanel::resized()
{
    // Fills every area and list that the lines below read.
    resize_guiBounds();
    readout.setBounds (readoutArea);
    modeButton.setBounds (modeArea);
    // Controls without an entry (tiny sizes drop empty rectangles) keep their bounds.
    for (int i = 0; i < juce::jmin ((int) numKnobs, knobAreas.getNumRectangles()); ++i)
        knobs[(size_t) i].setBounds (knobAreas.getRectangle (i));
    for (int i = 0; i < juce::jmin (2, labelAreas.getNumRectangles()); ++i)
        sectionLabels[(size_t) i].setBounds (labelAreas.getRectangle (i));
    clearButton.setBounds (clearArea);
    timeMulButton.setBounds (timeMulArea);
    // Row l pairs two controls with list l, entry by entry. A list with fewer than two entries
    // leaves the later control where it was.
    juce::Component* const pairs[3][2] = { { &volA, &volB }, { &panA, &panB }, { &holdButton, &revButton } };
    const juce::RectangleList<int>* const lists[3] = { &volAreas, &panAreas, &holdRevAreas };
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < juce::jmin (2, lists[l]->getNumRectangles()); ++i)
            pairs[l][i]->setBounds (lists[l]->getRectangle (i));
    // Entry 5 only when the list holds five.
    invButton.setBounds (toggleAreas.getNumRectangles() >= 5 ? toggleAreas.getRectangle (4) : juce::Rectangle<int>());
}

void Tarnix_PmDelayPanel::paint (juce::Graphics& g)
{
    // The panel colour is the base of both derived shades below.
    const auto paper = colorTheme->getColour (3);
    g.fillAll (paper);
    g.setColour (paper.darker (0.15f));
    g.strokePath (divider, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    // Darkened by the same 0.095 as the feedback and filter knobs, so those knobs blend into their
    // bands.
    g.setColour (paper.darker (0.095f));
    for (const auto& b : backdropAreas)
        g.fillRoundedRectangle (b.toFloat(), 4.0f);
}
