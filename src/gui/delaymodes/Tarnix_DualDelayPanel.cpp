/*
 * A delay page with two delay-time knobs, each with a Sync toggle and an S/M/L range selector
 * above it, and a readout below them. The right section holds the feedback and filter knobs, a
 * polarity toggle and a buffer-clear button, with a balance slider and two modulation slots under
 * the readout. The delay knobs, the range values and the sync toggles all end in
 * readout.triggerAsyncUpdate, so a burst of changes refreshes the readout once. resize_guiBounds
 * derives every rectangle from the width and height, resized places the children, and paint draws
 * the divider, the toggle outlines and the knob backdrops.
 */
#include "gui/delaymodes/Tarnix_DualDelayPanel.h"

#include "gui/delaymodes/DelayBufferClear.h"
#include "gui/delaymodes/DelayPageParts.h"

using delaypage::at;
using delaypage::part;
using delaypage::rect;

Tarnix_DualDelayPanel::Tarnix_DualDelayPanel()
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    for (size_t n = 0; n < 2; ++n)
    {
        addAndMakeVisible (rangeButtons[n]);
        rangeButtons[n].setButtonDispText ({ "S", "M", "L" });
        rangeButtons[n].setDirection (1);
    }
    for (size_t n = 0; n < 2; ++n)
    {
        // Each Value shares its selector's range value, so valueChanged runs whenever a selector
        // moves.
        rangeValues[n].referTo (rangeButtons[n].getRangeValue());
        rangeValues[n].addListener (this);
    }

    addAndMakeVisible (readout);

    const char* const names[numKnobs] = { "Delay1", "Delay2", "FB1", "FB2", "HP", "LP", "Mix1", "Mix2" };
    for (int i = 0; i < numKnobs; ++i)
    {
        addAndMakeVisible (knobs[(size_t) i]);
        // Knobs before fb1 get theme colour 24 as their last style colour; the rest get 25.
        delaypage::styleKnob (knobs[(size_t) i], names[i], { theme (1), theme (3), theme (20), theme (i < fb1 ? 24 : 25) });
    }
    for (auto i : { fb1, fb2, hp, lp })
        knobs[(size_t) i].setKnobColour (theme (3).darker (0.095f));
    // Only the two delay knobs feed the readout.
    knobs[delay1].knob.addListener (this);
    knobs[delay2].knob.addListener (this);

    const char* const toggleTexts[numToggles] = { "Sync", "Sync", "Inv" };
    for (int i = 0; i < numToggles; ++i)
    {
        auto& b = toggles[(size_t) i];
        delaypage::makeToggle (*this, b, toggleTexts[i], svgButtonLook.get());
        delaypage::setButtonColours (b, theme (0), theme (3), theme (3).darker (1.2f), theme (1).darker (0.1f));
    }
    // Both sync toggles share one handler.
    toggles[sync1].onClick = toggles[sync2].onClick = [this] { syncClicked(); };
    // Replaces the look that makeToggle gave the invert toggle.
    toggles[inv].setLookAndFeel (&fbInvLook.get());
    delaypage::setButtonColours (toggles[inv], theme (0), theme (3).darker (0.095f), theme (3).darker (0.5f),
                                 theme (0).darker (0.1f));

    delaypage::makeLabel (*this, tapeLabel, "Tape", iconLabelLook.get(), theme (3), theme (3).darker (0.5f), true);
    const char* const sectionTexts[2] = { "DELAY TIME", "FEEDBACK" };
    for (size_t i = 0; i < 2; ++i)
        delaypage::makeLabel (*this, sectionLabels[i], sectionTexts[i], secLabelLook.get(), theme (3), theme (13), true);

    addAndMakeVisible (clearButton);
    clearButton.setLookAndFeel (&clearButtonLook.get());
    delaypage::setButtonColours (clearButton, theme (0), theme (3), theme (3).darker (0.5f), theme (3));
    clearButton.setOpaque (true);
    clearButton.onClick = [this] { requestDelayBufferClear (*this); };

    delaypage::makeHoriSlider (*this, balanceSlider, horiSliderLook.get(), *colorTheme);
    balanceSlider.setName ("balance");
    delaypage::makeLabel (*this, balanceLabel, "Balance", panelLabelLook.get(), theme (3), theme (3).darker (0.8f), false);
    // Clicks pass through the balance label.
    balanceLabel.setInterceptsMouseClicks (false, false);
    delaypage::styleSlot (*this, balanceSlot1, theme (3), theme (24));
    delaypage::styleSlot (*this, balanceSlot2, theme (3), theme (24));

    setOpaque (true);
    // Queues a first readout refresh, so the values fill in once the message loop runs.
    readout.triggerAsyncUpdate();

    // Tooltip spellings are the product's own; Mix1 and Mix2 keep the knob's default.
    const char* const knobTips[6] = {
        "Delay Time1  :  sets the delay time of delay1",
        "Delay Time2  :  sets the delay time of delay2",
        "Feedback1  :  sets the feedback level for delay1",
        "Feedback2  :  sets the feedback level for delay2",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter",
    };
    // Only the first six knobs get tooltips.
    for (int i = 0; i < 6; ++i)
        knobs[(size_t) i].knob.setTooltip (knobTips[i]);
    toggles[sync1].setTooltip ("Bpm Sync Delay1  :  turn on this, delay time of delay1 will be synced to host bpm");
    toggles[sync2].setTooltip ("Bpm Sync Delay2  :  turn on this, delay time of delay2 will be synced to host bpm");
    toggles[inv].setTooltip ("FB Pol Invert  :  turn on this, feedback signal polarity will be inverted");
    clearButton.setTooltip ("Delay Buffer Clear  :  clicking this button, delay buffer will be cleared");
    balanceSlider.setTooltip ("Balance  :  mix balance of delay1 and delay2");
}

Tarnix_DualDelayPanel::~Tarnix_DualDelayPanel()
{
    for (auto& v : rangeValues)
        v.removeListener (this);
    for (auto& b : toggles)
        b.setLookAndFeel (nullptr);
    delaypage::resetLooks ({ &tapeLabel, &sectionLabels[0], &sectionLabels[1], &clearButton, &balanceSlider, &balanceLabel });
}

void Tarnix_DualDelayPanel::syncClicked()
{
    readout.triggerAsyncUpdate();
    // A synced delay disables its range selector; turning sync off enables it again.
    rangeButtons[0].setEnabled (! toggles[sync1].getToggleState());
    rangeButtons[1].setEnabled (! toggles[sync2].getToggleState());
}

void Tarnix_DualDelayPanel::sliderValueChanged (juce::Slider*)
{
    readout.triggerAsyncUpdate();
}

void Tarnix_DualDelayPanel::valueChanged (juce::Value&)
{
    readout.triggerAsyncUpdate();
}

void Tarnix_DualDelayPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();
    // Every list is appended to with addWithoutMerging on each pass, so each must start empty. The
    // order of the adds fixes the indexes that resized reads.
    for (auto* list : { &knobAreas, &toggleAreas, &labelAreas, &backdropAreas })
        list->clear();
    divider.clear();

    // d is the right section and L the left. With W = 1000, d is 430 and the divider stands at x =
    // 570, from 5% to 95% of the height.
    const int d = juce::jmin (part (W, 0.43f), W);
    const int L = W - d;
    divider.startNewSubPath ((float) L, (float) part (H, 0.05f));
    divider.lineTo ((float) L, (float) part (H, 0.95f));

    // The DELAY TIME label is centred in the left section, inset by about a fifth of L on each
    // side.
    const int a = part (L, 0.21f);
    const auto T = rect (a, part (H, 0.04f), L - 2 * a, part (H, 0.073f));
    labelAreas.addWithoutMerging (T);

    const int kh = juce::jmax (0, part (H - T.getHeight(), 0.48f));
    const int kw = juce::jmax (0, part (L, 0.24f));
    const int gap = part (L, 0.125f);
    // The x centres both delay knobs, with the gap between them, inside L.
    const auto d1 = rect (part (L - gap - 2 * kw, 0.5f), T.getBottom() + part (kh, 0.07f), kw, kh);
    const auto d2 = d1.withX (d1.getRight() + gap);
    knobAreas.addWithoutMerging (d1);
    knobAreas.addWithoutMerging (d2);

    // The readout sits under the delay knobs and spans from the left edge of d1 to the right edge
    // of d2.
    readoutArea = rect (d1.getX(), d1.getBottom() + part (kh, 0.07f), d2.getRight() - d1.getX(), part (kh, 0.438f));

    // The balance row is the readout's width plus b on each side and fills the height below it. t
    // trims its top and bottom, and up lifts it by at least one pixel.
    const int b = part (readoutArea.getWidth(), 0.1f);
    const int X = readoutArea.getX() - b;
    const int Wd = readoutArea.getWidth() + 2 * b;
    const int Y = readoutArea.getBottom() + 1;
    const int Hd = H - Y - 1;
    const int t = part (Hd, 0.185f);
    const int rh = Hd - 2 * t;
    const int up = juce::jmax (part (rh, 0.05f), 1);
    const int ry = Y + t - up;
    const int j = part (rh, 0.18f);
    const int ih = rh - 2 * j;
    // F holds the slider and the slots, and the label takes the Wd - F on its left. M is the slot
    // column, at most 2.5 times ih and never wider than F - f.
    const int F = juce::jmin (part (Wd, 0.8f), Wd);
    const int f = juce::jmin (part (F, 0.05f), F);
    const int M = juce::jmin (part (ih, 2.5f), F - f);
    const int g = part (M, 0.1f);
    balanceLabelArea = rect (X, ry + j, Wd - F, ih);
    balanceArea = rect (X + Wd - F + f, ry, F - f - M, rh);
    // The two square slots, ih on a side with gap g, are centred inside M.
    const int X1 = X + Wd - M + part (M - 2 * ih - g, 0.5f);
    slotAreas[0] = rect (X1, ry + j, ih, ih);
    slotAreas[1] = rect (X1 + ih + g, ry + j, ih, ih);

    // The sync toggles are squares in the margin left of d1. The right one reuses that size and
    // margin beside d2.
    const int p = d1.getX();
    const int q = part (p, 0.22f);
    const int side = p - 2 * q;
    const auto s1 = rect (q, d1.getY(), side, side);
    const auto s2 = rect (d2.getRight() + q, d1.getY(), side, side);
    toggleAreas.addWithoutMerging (s1);
    toggleAreas.addWithoutMerging (s2);

    // Each range selector runs from a quarter of a toggle width under its sync toggle down to the
    // bottom of the delay knobs.
    const int top = s1.getBottom() + part (s1.getWidth(), 0.25f);
    rangeAreas[0] = rect (s1.getX(), top, s1.getWidth(), d1.getBottom() - top);
    rangeAreas[1] = rect (s2.getX(), top, s2.getWidth(), d1.getBottom() - top);

    // The FEEDBACK label is centred in the right section at the same height as the left label.
    const int m = part (d, 0.275f);
    const auto label2 = rect (L + m, T.getY(), d - 2 * m, T.getHeight());
    labelAreas.addWithoutMerging (label2);

    const int hr = H - part (H, 0.15f);
    const int z = part (d, 0.28f);
    const int c = part (d, 0.14f);
    // A 2-by-2 grid: FB1 and FB2 on top, HP and LP below them in the same columns.
    const auto fb1Area = rect (L + part (d - c - 2 * z, 0.5f), d1.getY(), z, part (hr, 0.46f));
    const auto fb2Area = fb1Area.withX (fb1Area.getRight() + c);
    const auto hpArea = fb1Area.withY (fb1Area.getBottom() + part (hr, 0.035f));
    const auto lpArea = hpArea.withX (fb2Area.getX());
    for (const auto& r : { fb1Area, fb2Area, hpArea, lpArea })
        knobAreas.addWithoutMerging (r);

    // One backdrop per row, wider than the two knobs by e on each side.
    const int e = part (fb1Area.getWidth(), 0.15f);
    const int bx = fb1Area.getX() - e;
    backdropAreas.addWithoutMerging (rect (bx, fb1Area.getY(), fb2Area.getRight() + e - bx, fb1Area.getHeight()));
    backdropAreas.addWithoutMerging (rect (bx, hpArea.getY(), fb2Area.getRight() + e - bx, fb1Area.getHeight()));

    const int gw = fb2Area.getX() - fb1Area.getRight();
    const int k = part (fb1Area.getHeight(), 0.72f);
    const int r = fb1Area.getHeight() - k;
    // The invert toggle sits in the gap between FB1 and FB2, in the lower part of that row. It is
    // added third, so toggleAreas follows the order sync1, sync2, inv.
    toggleAreas.addWithoutMerging (rect (fb1Area.getRight() + part (gw, 0.1f), fb1Area.getY() + k,
                                         gw - 2 * part (gw, 0.1f), r - part (r, 0.25f)));

    // The clear button sits 2 pixels right of the FEEDBACK label, 1.1 times as wide as the label
    // is high.
    clearArea = rect (label2.getRight() + 2, label2.getY(), part (label2.getHeight(), 1.1f), label2.getHeight());
}

void Tarnix_DualDelayPanel::resized()
{
    resize_guiBounds();
    rangeButtons[0].setBounds (rangeAreas[0]);
    rangeButtons[1].setBounds (rangeAreas[1]);
    readout.setBounds (readoutArea);
    // knobAreas holds six rectangles: the two delay knobs, then FB1, FB2, HP and LP.
    for (int i = 0; i < 6; ++i)
        knobs[(size_t) i].setBounds (at (knobAreas, i));
    for (int i = 0; i < numToggles; ++i)
        toggles[(size_t) i].setBounds (at (toggleAreas, i));
    sectionLabels[0].setBounds (at (labelAreas, 0));
    sectionLabels[1].setBounds (at (labelAreas, 1));
    clearButton.setBounds (clearArea);
    balanceLabel.setBounds (balanceLabelArea);
    balanceSlider.setBounds (balanceArea);
    balanceSlot1.setBounds (slotAreas[0]);
    balanceSlot2.setBounds (slotAreas[1]);
}

void Tarnix_DualDelayPanel::paint (juce::Graphics& g)
{
    const auto paper = colorTheme->getColour (3);
    g.fillAll (paper);
    g.setColour (paper.darker (0.15f));
    // A 1-pixel vertical line between the two sections.
    g.strokePath (divider, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (paper.darker (0.3f));
    // Every entry in toggleAreas gets an outline, the invert toggle included.
    for (const auto& r : toggleAreas)
        g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);
    // This backdrop colour matches the knob colour the constructor set for the feedback and filter
    // knobs.
    g.setColour (paper.darker (0.095f));
    for (const auto& r : backdropAreas)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
