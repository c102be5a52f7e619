/*
 * Builds the Simple delay page. The constructor styles seven knobs and five toggles from local
 * tables and wires the toggles' clicks to the readout and visibility updates. setAttachments binds
 * the controls to parameters. resize_guiBounds computes every rectangle, and resized places the
 * controls; TimeR shares Offset's slot, and visibility decides which one shows. paint draws the
 * divider, an outline around each toggle area and the bands behind the feedback and filter knobs.
 */
#include "gui/delaymodes/Tarnix_SimpleDelayPanel.h"

#include "gui/delaymodes/DelayBufferClear.h"
#include "gui/editor/PanelLayout.h"

using panellayout::part;

namespace
{
using Rect = juce::Rectangle<int>;

// A rectangle as a list hands it back: one too small to be stored reads as (0, 0, 0, 0).
Rect kept (Rect r)
{
    // Mapping an empty rectangle to the origin makes later math, such as offset starting at
    // timeL's right edge, begin from 0 the way it would from a list entry.
    return r.isEmpty() ? Rect() : r;
}
} // namespace

Tarnix_SimpleDelayPanel::Tarnix_SimpleDelayPanel()
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (timeRangeSelector);
    // Following the selector's value means a range change from a click or from its attachment
    // reaches valueChanged and refreshes the readout.
    timeRangeValue.referTo (timeRangeSelector.getRangeValue());
    timeRangeValue.addListener (this);

    addAndMakeVisible (timeDisp);

    // Tooltip texts are the product's own, spelling included.
    const struct
    {
        QoModulatableKnob& knob;
        const char* name;
        const char* tooltip;
        int slotOutline;
    } knobs[] = {
        { timeLKnob, "TimeL",
          "Delay Time Left: Controls the delay time. By unlinking the left/right time, you can set them independently",
          24 },
        { offsetKnob, "Offset",
          "Offset: Sets the delay time offset between left and right.Left/right unlinked is not available", 24 },
        { fbKnob, "FB", "Feedback: Sets the feedback level", 25 },
        { xfbKnob, "XFB", "Cross Feedback: Sets the cross feedback level", 25 },
        { hpKnob, "HP", "HP: Sets the cutoff freq of highpass filter", 25 },
        { lpKnob, "LP", "LP: Sets the cutoff freq of lowpass filter", 25 },
        { timeRKnob, "TimeR",
          "Delay Time Right: Controls the right delay time. Unlinking the left/right time, this becomes available.",
          25 },
    };
    for (const auto& k : knobs)
    {
        addAndMakeVisible (k.knob);
        k.knob.layoutType = 0;
        k.knob.knob.setColour (juce::Slider::textBoxTextColourId, theme (1));
        k.knob.setKnobColour (theme (3));
        k.knob.knob.setColour (juce::Slider::rotarySliderOutlineColourId, theme (20));
        // TimeL and Offset use slot outline 24; the other five use 25.
        k.knob.setSlotOutlineColour (theme (k.slotOutline));
        k.knob.knob.setName (k.name);
        k.knob.knob.setTooltip (k.tooltip);
    }
    // The feedback and filter knobs sit on the darker bands.
    for (auto* k : { &fbKnob, &xfbKnob, &hpKnob, &lpKnob })
        k->setKnobColour (theme (3).darker (0.095f));

    // Only the time knobs change the readout, so only they are listened to; TimeR is included
    // because it replaces Offset when unlinked.
    for (auto* k : { &timeLKnob, &offsetKnob, &timeRKnob })
        k->knob.addListener (this);

    const struct
    {
        juce::TextButton& toggle;
        const char* text;
        const char* tooltip;
    } toggles[] = {
        { syncLToggle, "Sync", "Bpm Sync Left: Delay time will be synced to the host bpm speed" },
        { pingPongToggle, "PingPong", "PingPong: Delay is set to pingpong mode" },
        { syncRToggle, "Sync", "Bpm Sync Right: Delay time will be synced to the host bpm speed" },
        { unlinkToggle, "Unlink", "Left/Right Unilink: Unlinks left/right delay time" },
        { invToggle, "Inv", "FB Pol Invert: Inverts feedback signal polarity" },
    };
    for (const auto& t : toggles)
    {
        addAndMakeVisible (t.toggle);
        t.toggle.setLookAndFeel (&svgButtonLook.get());
        t.toggle.setButtonText (t.text);
        t.toggle.setClickingTogglesState (true);
        t.toggle.setOpaque (true);
        t.toggle.setColour (juce::TextButton::buttonOnColourId, theme (0));
        t.toggle.setColour (juce::TextButton::buttonColourId, theme (3));
        t.toggle.setColour (juce::TextButton::textColourOffId, theme (3).darker (1.2f));
        t.toggle.setColour (juce::TextButton::textColourOnId, theme (1).darker (0.1f));
        t.toggle.setTooltip (t.tooltip);
    }
    // Attachments change these with a synchronous notification, so a host, preset or undo
    // change runs the same actions as a click.
    const auto syncAction = [this] {
        timeDisp.triggerAsyncUpdate();
        updateTimeRngVisible();
    };
    syncLToggle.onClick = syncAction;
    syncRToggle.onClick = syncAction;
    // PingPong changes only what the readout shows.
    pingPongToggle.onClick = [this] { timeDisp.triggerAsyncUpdate(); };
    // Unlink swaps which controls are visible. It also changes which sync toggles count, so the
    // enablement is checked again.
    unlinkToggle.onClick = [this] {
        updatePanelDisp();
        updateTimeRngVisible();
    };

    // This replaces the look the loop gave Inv. The darker button colour matches the band it sits
    // on, between FB and XFB.
    invToggle.setLookAndFeel (&fbInvLook.get());
    invToggle.setColour (juce::TextButton::buttonOnColourId, theme (0));
    invToggle.setColour (juce::TextButton::buttonColourId, theme (3).darker (0.095f));
    invToggle.setColour (juce::TextButton::textColourOffId, theme (3).darker (0.5f));
    invToggle.setColour (juce::TextButton::textColourOnId, theme (0).darker (0.1f));

    // Built but never placed.
    addAndMakeVisible (tapeLabel);
    tapeLabel.setText ("Tape", juce::dontSendNotification);
    tapeLabel.setLookAndFeel (&iconLabelLook.get());
    tapeLabel.setEditable (false);
    tapeLabel.setJustificationType (juce::Justification::centred);
    tapeLabel.setOpaque (true);
    tapeLabel.setColour (juce::Label::backgroundColourId, theme (3));
    tapeLabel.setColour (juce::Label::textColourId, theme (3).darker (0.5f));

    for (auto* label : { &delayTimeLabel, &feedbackLabel })
    {
        addAndMakeVisible (label);
        label->setLookAndFeel (&secLabelLook.get());
        label->setEditable (false);
        label->setJustificationType (juce::Justification::centred);
        label->setOpaque (true);
        label->setColour (juce::Label::backgroundColourId, theme (3));
        label->setColour (juce::Label::textColourId, theme (13));
    }
    delayTimeLabel.setText ("DELAY TIME", juce::dontSendNotification);
    feedbackLabel.setText ("FEEDBACK", juce::dontSendNotification);

    addAndMakeVisible (clearButton);
    clearButton.setLookAndFeel (&clearButtonLook.get());
    clearButton.setColour (juce::TextButton::buttonOnColourId, theme (0));
    clearButton.setColour (juce::TextButton::buttonColourId, theme (3));
    clearButton.setColour (juce::TextButton::textColourOffId, theme (3).darker (0.5f));
    clearButton.setColour (juce::TextButton::textColourOnId, theme (3));
    clearButton.setOpaque (true);
    clearButton.setTooltip ("Delay Buffer Clear: Clears delay buffer");
    clearButton.onClick = [this] { requestDelayBufferClear (*this); };

    setOpaque (true);
    // Sets the first visibility from Unlink's current state before any attachment exists.
    updatePanelDisp();
}

Tarnix_SimpleDelayPanel::~Tarnix_SimpleDelayPanel()
{
    // Attachments go before the toggles they drive.
    buttonAttachments.clear (true);
    // Stops listening before timeRangeValue and the selector it refers to are destroyed.
    timeRangeValue.removeListener (this);
    for (auto* k : { &timeLKnob, &offsetKnob, &timeRKnob })
        k->knob.removeListener (this);
    for (auto* b : { &syncLToggle, &pingPongToggle, &syncRToggle, &unlinkToggle, &invToggle, &clearButton })
        b->setLookAndFeel (nullptr);
    for (auto* l : { &tapeLabel, &delayTimeLabel, &feedbackLabel })
        l->setLookAndFeel (nullptr);
}

void Tarnix_SimpleDelayPanel::setAttachments (juce::AudioProcessorValueTreeState& apvts)
{
    // The selector and the seven knobs bind through their own setAttachments, each with its
    // parameter ID.
    timeRangeSelector.setAttachments (apvts, "simpl_timerng");
    timeLKnob.setAttachments (apvts, "simpl_timel");
    offsetKnob.setAttachments (apvts, "simpl_offst");
    fbKnob.setAttachments (apvts, "simpl_fb");
    xfbKnob.setAttachments (apvts, "simpl_xfb");
    hpKnob.setAttachments (apvts, "simpl_hp");
    lpKnob.setAttachments (apvts, "simpl_lp");
    timeRKnob.setAttachments (apvts, "simpl_timer");

    using Attachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    const std::pair<juce::TextButton*, const char*> toggles[] = {
        { &syncLToggle, "simpl_timel_sync" }, { &pingPongToggle, "simpl_pingpong" },
        { &syncRToggle, "simpl_timer_sync" }, { &unlinkToggle, "simpl_unlink" },
        { &invToggle, "simpl_fbinv" },
    };
    for (const auto& [toggle, id] : toggles)
        if (apvts.getParameter (id) != nullptr)
            buttonAttachments.add (new Attachment (apvts, id, *toggle));

    // Refreshed once more after binding, so the readout and the selector's enablement hold even
    // when some toggles got no attachment.
    timeDisp.triggerAsyncUpdate();
    updateTimeRngVisible();
}

void Tarnix_SimpleDelayPanel::updatePanelDisp()
{
    // Unlinked shows Sync R and TimeR and hides PingPong and Offset; linked shows the reverse.
    // Unlink and Sync L stay visible either way.
    const bool unlinked = unlinkToggle.getToggleState();
    pingPongToggle.setVisible (! unlinked);
    syncRToggle.setVisible (unlinked);
    offsetKnob.setVisible (! unlinked);
    timeRKnob.setVisible (unlinked);
    timeDisp.triggerAsyncUpdate();
}

void Tarnix_SimpleDelayPanel::updateTimeRngVisible()
{
    // The range means nothing while every running time is a note length.
    const bool syncL = syncLToggle.getToggleState();
    // While linked, only Sync L counts: on means the selector is disabled. While unlinked, both
    // must be on. For example, Sync L on with Sync R off leaves it enabled.
    const bool allSynced = unlinkToggle.getToggleState() ? syncL && syncRToggle.getToggleState() : syncL;
    timeRangeSelector.setEnabled (! allSynced);
}

void Tarnix_SimpleDelayPanel::sliderValueChanged (juce::Slider*)
{
    timeDisp.triggerAsyncUpdate();
}

void Tarnix_SimpleDelayPanel::valueChanged (juce::Value&)
{
    timeDisp.triggerAsyncUpdate();
}

void Tarnix_SimpleDelayPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int W = getWidth(), H = getHeight();

    // Same column split as the Pm page: B on the left for delay time, A on the right for feedback.
    const int A = juce::jmin (W, part (W, 0.43f));
    const int B = W - A;

    divider.clear();
    divider.addLineSegment ({ (float) B, (float) part (H, 0.05f), (float) B, (float) part (H, 0.95f) }, 1.0f);

    const int c = part (B, 0.21f);
    // The DELAY TIME title is centred over column B, inset c on each side.
    const auto label1 = kept ({ juce::jmin (c, B - c), part (H, 0.04f), juce::jmax (0, B - 2 * c),
                                juce::jmax (0, part (H, 0.073f)) });

    // K is 48% of the height under the title, and the knobs take 83% of it. Two knobs KW wide and
    // a gap g are centred in B by halving the leftover width.
    const int K = juce::jmax (0, part (juce::jmax (0, H - label1.getHeight()), 0.48f));
    const int KH = part (K, 0.83f);
    const int KW = juce::jmax (0, part (B, 0.24f));
    const int g = part (B, 0.15f);
    const auto timeL = kept ({ part (B - g - 2 * part (B, 0.24f), 0.5f), label1.getBottom() + part (KH, 0.07f), KW, KH });
    const auto offset = kept ({ timeL.getRight() + g, timeL.getY(), KW, KH });

    // The readout spans TimeL's left edge to Offset's right edge and is 60% of a knob tall, just
    // under the knobs.
    readoutArea = { timeL.getX(), timeL.getBottom() + part (timeL.getHeight(), 0.07f),
                    juce::jmax (0, offset.getRight() - timeL.getX()), juce::jmax (0, part (timeL.getHeight(), 0.6f)) };

    const int q = part (readoutArea.getHeight(), 0.33f);
    const int top = readoutArea.getBottom() + q;
    // The selector starts q below the readout and stops q above the bottom edge. The jmin and jmax
    // calls clamp its top and keep its height at zero or more when the panel is short.
    selectorArea = { readoutArea.getX(), juce::jmin (H - q, top), readoutArea.getWidth(), juce::jmax (0, H - q - top) };

    // The toggle squares fill the margin G left of TimeL with side S = G − 2t, gap s and offset v,
    // which centres the pair on the knob's height. Sync R and Unlink repeat this at distance t
    // past Offset's right edge.
    const int G = timeL.getX();
    const int t = part (G, 0.21f);
    const int S = juce::jmax (0, G - 2 * t);
    const int s = part (S, 0.26f);
    const int v = part (timeL.getHeight() - s - 2 * S, 0.5f);
    const auto syncL = kept ({ t, timeL.getY() + v, S, S });
    const auto pingPong = kept ({ t, syncL.getBottom() + s, S, S });
    const auto syncR = kept ({ offset.getRight() + t, syncL.getY(), S, S });
    const auto unlink = kept ({ syncR.getX(), syncR.getBottom() + s, S, S });

    const int m = part (A, 0.275f);
    const auto label2 = kept ({ B + m, label1.getY(), juce::jmax (0, A - 2 * m), label1.getHeight() });

    const int Hr = juce::jmax (0, H - part (H, 0.15f));
    const int RW = juce::jmax (0, part (A, 0.28f));
    const int RH = juce::jmax (0, part (Hr, 0.46f));
    const int gx = part (A, 0.14f);
    const int gy = part (Hr, 0.035f);
    // Two knobs and gap gx are centred in column A. y0 uses the same offset as the left knobs, so
    // FB lines up with TimeL.
    const int x0 = B + part (A - gx - 2 * part (A, 0.28f), 0.5f);
    const int y0 = label1.getBottom() + part (timeL.getHeight(), 0.07f);
    const auto fb = kept ({ x0, y0, RW, RH });
    const auto xfb = kept ({ fb.getRight() + gx, y0, RW, RH });
    const auto hp = kept ({ x0, fb.getBottom() + gy, RW, RH });
    const auto lp = kept ({ xfb.getX(), xfb.getBottom() + gy, RW, RH });

    const int p = part (fb.getWidth(), 0.15f);
    // Each band reaches p, 15% of a knob width, past both outer knob edges and is as tall as a
    // knob cell.
    const Rect band1 (fb.getX() - p, fb.getY(), juce::jmax (0, xfb.getRight() + p - (fb.getX() - p)), fb.getHeight());
    const Rect band2 (band1.getX(), hp.getY(), band1.getWidth(), band1.getHeight());

    clearButtonArea = { label2.getRight() + 2, label2.getY(), juce::jmax (0, part (label2.getHeight(), 1.1f)),
                        label2.getHeight() };

    // Inv sits in the gap between FB and XFB, in the lower part of their height.
    const int gapX = juce::jmin (fb.getRight(), xfb.getX());
    const int gapW = xfb.getX() - gapX;
    // For example, FB 100 px tall gives invTop = 72 and rest = 28, so Inv is about 21 px tall,
    // starting 72 px down. Its width is the FB–XFB gap less 10% on each side.
    const int invTop = juce::jmin (fb.getHeight(), part (fb.getHeight(), 0.72f));
    const int rest = fb.getHeight() - invTop;
    const Rect inv (gapX + part (gapW, 0.1f), fb.getY() + invTop, juce::jmax (0, gapW - 2 * part (gapW, 0.1f)),
                    juce::jmax (0, rest - part (rest, 0.25f)));

    // The right-column knobs use 80% of their cell, starting 5% down, while the bands behind them
    // keep the full cell height.
    const auto lowered = [] (Rect r) {
        return Rect (r.getX(), r.getY() + part (r.getHeight(), 0.05f), r.getWidth(),
                     juce::jmax (0, part (r.getHeight(), 0.8f)));
    };

    // Order matters: resized assigns controls by index, and paint outlines every entry of
    // toggleAreas.
    knobAreas.clear();
    for (const auto& r : { timeL, offset, lowered (fb), lowered (xfb), lowered (hp), lowered (lp) })
        knobAreas.add (r);
    toggleAreas.clear();
    for (const auto& r : { syncL, pingPong, syncR, unlink, inv })
        toggleAreas.add (r);
    labelAreas.clear();
    labelAreas.add (label1);
    labelAreas.add (label2);
    bandAreas.clear();
    bandAreas.add (band1);
    bandAreas.add (band2);
}

void Tarnix_SimpleDelayPanel::resized()
{
    resize_guiBounds();
    timeRangeSelector.setBounds (selectorArea);
    timeDisp.setBounds (readoutArea);

    // Rectangles too small to keep are not in the lists: the controls past the end keep their bounds.
    QoModulatableKnob* knobs[] = { &timeLKnob, &offsetKnob, &fbKnob, &xfbKnob, &hpKnob, &lpKnob };
    for (int i = 0; i < knobAreas.getNumRectangles() && i < 6; ++i)
        knobs[i]->setBounds (knobAreas.getRectangle (i));
    // TimeR gets the same rectangle as Offset; updatePanelDisp shows only one of them at a time.
    if (knobAreas.getNumRectangles() > 1)
        timeRKnob.setBounds (knobAreas.getRectangle (1));

    juce::TextButton* toggles[] = { &syncLToggle, &pingPongToggle, &syncRToggle, &unlinkToggle, &invToggle };
    for (int i = 0; i < toggleAreas.getNumRectangles() && i < 5; ++i)
        toggles[i]->setBounds (toggleAreas.getRectangle (i));

    juce::Label* labels[] = { &delayTimeLabel, &feedbackLabel };
    for (int i = 0; i < labelAreas.getNumRectangles() && i < 2; ++i)
        labels[i]->setBounds (labelAreas.getRectangle (i));

    clearButton.setBounds (clearButtonArea);
}

void Tarnix_SimpleDelayPanel::paint (juce::Graphics& g)
{
    const auto panel = colorTheme->getColour (3);
    g.fillAll (panel);

    g.setColour (panel.darker (0.15f));
    g.strokePath (divider, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (panel.darker (0.3f));
    // Outlines every kept toggle area, Inv's included, whether or not the toggle in it is visible.
    for (const auto& r : toggleAreas)
        g.drawRoundedRectangle (r.toFloat(), 4.0f, 1.0f);

    g.setColour (panel.darker (0.095f));
    // Drawn in the same shade as the darkened FB, XFB, HP and LP knobs.
    for (const auto& r : bandAreas)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
