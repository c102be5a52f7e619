/*
 * Builds and lays out the Groove page. The constructor creates and colours three time knobs, four
 * feedback-side knobs, five toggles, the section labels and the clear button. It also builds an
 * accent slider with its label and two slots. The time and shuffle knobs and every toggle queue a
 * refresh of the readout. resize_guiBounds recomputes all areas from the current size and appends
 * knob and label areas in enum order. resized gives each control its area, reading list entries by
 * index, and paint draws the background, divider and backdrops.
 */
#include "gui/delaymodes/Tarnix_GrooveDelayPanel.h"

#include "gui/delaymodes/DelayBufferClear.h"
#include "gui/delaymodes/DelayPageParts.h"

using delaypage::at;
using delaypage::part;
using delaypage::rect;

Tarnix_GrooveDelayPanel::Tarnix_GrooveDelayPanel()
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (readout);

    const char* const names[numKnobs] = { "Time", "Shuffle", "Offset", "FB", "XFB", "HP", "LP" };
    for (int i = 0; i < numKnobs; ++i)
    {
        // The first three knobs, time through offset, get alpha 0xb2 and theme colour 24; fb
        // onward take 0xcc and 25.
        const bool timeKnob = i < fb;
        addAndMakeVisible (knobs[(size_t) i]);
        delaypage::styleKnob (knobs[(size_t) i], names[i],
                              { theme (1).withAlpha ((juce::uint8) (timeKnob ? 0xb2 : 0xcc)), theme (3), theme (20),
                                theme (timeKnob ? 24 : 25) });
    }
    // Runs after styleKnob, so this darker colour replaces the one styleKnob set on the
    // feedback-side knobs.
    for (auto i : { fb, xfb, hp, lp })
        knobs[(size_t) i].setKnobColour (theme (3).darker (0.095f));
    // Only time and shuffle report to sliderValueChanged; moving offset or any knob on the
    // feedback side queues nothing.
    knobs[time].knob.addListener (this);
    knobs[shuffle].knob.addListener (this);

    const char* const toggleTexts[numToggles] = { "Sync", "PingPong", "Sync", "Unlink", "Inv" };
    for (int i = 0; i < numToggles; ++i)
    {
        auto& b = toggles[(size_t) i];
        delaypage::makeToggle (*this, b, toggleTexts[i], svgButtonLook.get());
        delaypage::setButtonColours (b, theme (0), theme (3), theme (3).darker (1.2f), theme (1).darker (0.1f));
        // The texts depend on the knobs only; a toggle still asks for a fresh readout.
        b.onClick = [this] { readout.triggerAsyncUpdate(); };
    }
    // Set after makeToggle so Inv's own look replaces the SVG one. Its colours are then set again
    // so its scheme wins.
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
    // A click hands this page to requestDelayBufferClear; nothing else on the page reacts.
    clearButton.onClick = [this] { requestDelayBufferClear (*this); };

    // makeHoriSlider takes the whole theme rather than single colours.
    delaypage::makeHoriSlider (*this, accentSlider, horiSliderLook.get(), *colorTheme);
    accentSlider.setName ("accent");
    delaypage::makeLabel (*this, accentLabel, "Accent", panelLabelLook.get(), theme (3), theme (3).darker (0.8f), false);
    // Clicks on the label pass through to whatever lies beneath it.
    accentLabel.setInterceptsMouseClicks (false, false);
    delaypage::styleSlot (*this, accentSlot1, theme (3), theme (24));
    delaypage::styleSlot (*this, accentSlot2, theme (3), theme (24));

    setOpaque (true);
    // Queues a first refresh so the readout shows the construction values once the message loop
    // runs.
    readout.triggerAsyncUpdate();

    // Tooltip spellings are the product's own.
    const char* const knobTips[numKnobs] = {
        "Delay Time  :  sets the delay time of delay1",
        "Shuffle  :  delay time of delay2 is delay1 delay time * shuffle value",
        "Time Offset Left/Right  :  right delay time is left delay time x offset value",
        "Feedback  :  sets the feedback level",
        "Cross Feedback  :  sets the cross feedback level",
        "HP  :  sets the cutoff freq of highpass filter",
        "LP  :  sets the cutoff freq of lowpass filter",
    };
    // Tips are listed in Knob enum order, and the toggle tips below in Toggle order; reordering an
    // enum means reordering its tips.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].knob.setTooltip (knobTips[i]);
    const char* const toggleTips[numToggles] = {
        "Bpm Sync Left  :  turn on this, left delay time will be synced to host bpm",
        "PingPong  :  turn on this, delay becomes pingpong mode",
        "Bpm Sync Right  :  turn on this, right delay time will be synced to host bpm",
        "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right delay "
        "time independently",
        "FB Pol Invert  :  turn on this, feedback signal polarity will be inverted",
    };
    for (int i = 0; i < numToggles; ++i)
        toggles[(size_t) i].setTooltip (toggleTips[i]);
    clearButton.setTooltip ("Delay Buffer Clear  :  clicking this button, delay buffer will be cleared");
    accentSlider.setTooltip ("Accent  :  as inceresed this value, delay1 output is emphasized more");
}

Tarnix_GrooveDelayPanel::~Tarnix_GrooveDelayPanel()
{
    // Detaches the looks given during construction to the toggles, labels, clear button and accent
    // controls.
    for (auto& b : toggles)
        b.setLookAndFeel (nullptr);
    delaypage::resetLooks ({ &tapeLabel, &sectionLabels[0], &sectionLabels[1], &clearButton, &accentSlider, &accentLabel });
}

void Tarnix_GrooveDelayPanel::sliderValueChanged (juce::Slider*)
{
    // Any slider change triggers the readout's AsyncUpdater, which folds several triggers made
    // before its next callback into one update.
    readout.triggerAsyncUpdate();
}

void Tarnix_GrooveDelayPanel::valueChanged (juce::Value&)
{
    // Any Value change gets the same coalesced readout refresh.
    readout.triggerAsyncUpdate();
}

// Recomputes every area for the current size. Only the lists need clearing, because the single
// rectangles are overwritten on each pass. Capping d at W keeps the left column L at zero or more.
void Tarnix_GrooveDelayPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();
    for (auto* list : { &knobAreas, &labelAreas, &backdropAreas })
        list->clear();
    divider.clear();

    const int d = juce::jmin (part (W, 0.43f), W);
    const int L = W - d;
    divider.startNewSubPath ((float) L, (float) part (H, 0.05f));
    divider.lineTo ((float) L, (float) part (H, 0.95f));

    // a insets the section label by the same amount from both sides of the left column.
    const int a = part (L, 0.21f);
    const auto T = rect (a, part (H, 0.04f), L - 2 * a, part (H, 0.073f));
    labelAreas.addWithoutMerging (T);

    const int kh = juce::jmax (0, part (H - T.getHeight(), 0.465f));
    const int kw = juce::jmax (0, part (L, 0.23f));
    const int gap = part (L, 0.08f);
    // Three knobs of width kw with two gaps are centred in L; shuffle and offset each follow one
    // gap past the knob before.
    const auto timeArea = rect (part (L - 2 * gap - 3 * kw, 0.5f), T.getBottom() + part (kh, 0.07f), kw, kh);
    const auto shuffleArea = timeArea.withX (timeArea.getRight() + gap);
    const auto offsetArea = shuffleArea.withX (shuffleArea.getRight() + gap);
    // Added first, so time, shuffle and offset sit at indices 0 to 2 as in the Knob enum.
    for (const auto& r : { timeArea, shuffleArea, offsetArea })
        knobAreas.addWithoutMerging (r);

    const int u = offsetArea.getRight() - timeArea.getX();
    const int f = part (u, 0.06f);
    // The readout spans the three knobs, inset by f on each side, just below them.
    readoutArea = rect (timeArea.getX() + f, timeArea.getBottom() + part (kh, 0.07f), u - 2 * f, part (kh, 0.45f));

    // The accent row lies below the readout, within its width less b on each side. t is the margin
    // above and below the row, and j insets the label and slots within the row height rh.
    const int b = part (readoutArea.getWidth(), 0.035f);
    const int X = readoutArea.getX() + b;
    const int Wd = readoutArea.getWidth() - 2 * b;
    const int Y = readoutArea.getBottom() + 1;
    const int Hd = H - Y - 1;
    const int t = part (Hd, 0.22f);
    const int rh = Hd - 2 * t;
    const int ry = Y + t;
    const int j = part (rh, 0.18f);
    const int ih = rh - 2 * j;
    // F is the width of the slider plus the slots, which leaves Wd - F for the label. jmin caps f5
    // at F and M at F - f5, so the slider width F - f5 - M is never negative. For example, F=100,
    // f5=5 and a part(ih, 2.5f) of 120 give M=95 and a zero-width slider.
    const int F = juce::jmin (part (Wd, 0.77f), Wd);
    const int f5 = juce::jmin (part (F, 0.05f), F);
    const int M = juce::jmin (part (ih, 2.5f), F - f5);
    const int g = part (M, 0.1f);
    accentLabelArea = rect (X, ry + j, Wd - F, ih);
    accentArea = rect (X + Wd - F + f5, ry, F - f5 - M, rh);
    // Two square slots of side ih with gap g are centred inside the last M of the row.
    const int X1 = X + Wd - M + part (M - 2 * ih - g, 0.5f);
    slotAreas[0] = rect (X1, ry + j, ih, ih);
    slotAreas[1] = rect (X1 + ih + g, ry + j, ih, ih);

    const int U = part (W, 0.11f);
    // PingPong sits at the top-left, level with the section label.
    pingPongArea = rect (part (W, 0.02f), T.getY(), part (U, 0.45f), part (T.getHeight(), 1.25f));

    const int m = part (d, 0.275f);
    const auto label2 = rect (L + m, T.getY(), d - 2 * m, T.getHeight());
    labelAreas.addWithoutMerging (label2);

    const int hr = H - part (H, 0.15f);
    const int z = part (d, 0.28f);
    const int c = part (d, 0.14f);
    // The right column's first row starts level with the time knob's top. Two knobs of width z
    // with gap c are centred inside d.
    const auto fbArea = rect (L + part (d - c - 2 * z, 0.5f), timeArea.getY(), z, part (hr, 0.46f));
    const auto xfbArea = fbArea.withX (fbArea.getRight() + c);
    const auto hpArea = fbArea.withY (fbArea.getBottom() + part (hr, 0.035f));
    const auto lpArea = hpArea.withX (xfbArea.getX());
    // Added after the time knobs, so fb, xfb, hp and lp land at indices 3 to 6.
    for (const auto& r : { fbArea, xfbArea, hpArea, lpArea })
        knobAreas.addWithoutMerging (r);

    const int e = part (fbArea.getWidth(), 0.15f);
    const int bx = fbArea.getX() - e;
    // Each backdrop reaches e beyond the outer edges of the knob pair it sits behind.
    backdropAreas.addWithoutMerging (rect (bx, fbArea.getY(), xfbArea.getRight() + e - bx, fbArea.getHeight()));
    backdropAreas.addWithoutMerging (rect (bx, hpArea.getY(), xfbArea.getRight() + e - bx, fbArea.getHeight()));

    clearArea = rect (label2.getRight() + 2, label2.getY(), part (label2.getHeight(), 1.1f), label2.getHeight());

    const int gw = xfbArea.getX() - fbArea.getRight();
    const int k = part (fbArea.getHeight(), 0.72f);
    const int r = fbArea.getHeight() - k;
    // Inv fills the gap between fb and xfb, inset by a tenth of the gap on each side. It starts k
    // down the knob height and gives up a quarter of the remainder r at the bottom.
    invArea = rect (fbArea.getRight() + part (gw, 0.1f), fbArea.getY() + k, gw - 2 * part (gw, 0.1f), r - part (r, 0.25f));
}

void Tarnix_GrooveDelayPanel::resized()
{
    // Every area read below comes from this call, so it must run first.
    resize_guiBounds();
    readout.setBounds (readoutArea);
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].setBounds (at (knobAreas, i));
    sectionLabels[0].setBounds (at (labelAreas, 0));
    sectionLabels[1].setBounds (at (labelAreas, 1));
    clearButton.setBounds (clearArea);
    accentLabel.setBounds (accentLabelArea);
    accentSlider.setBounds (accentArea);
    accentSlot1.setBounds (slotAreas[0]);
    accentSlot2.setBounds (slotAreas[1]);
    // Toggles take single rectangles rather than list entries; only PingPong and Inv are
    // positioned here.
    toggles[pingPong].setBounds (pingPongArea);
    toggles[inv].setBounds (invArea);
}

// Fills the background, strokes a one-pixel divider between the columns in a darker shade, then
// fills rounded panels behind the two right-hand knob rows.
void Tarnix_GrooveDelayPanel::paint (juce::Graphics& g)
{
    const auto paper = colorTheme->getColour (3);
    g.fillAll (paper);
    g.setColour (paper.darker (0.15f));
    g.strokePath (divider, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (paper.darker (0.095f));
    for (const auto& r : backdropAreas)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
