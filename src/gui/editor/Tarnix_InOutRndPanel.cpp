/*
 * Builds the master section: the randomiser panel, three master knobs (In, Mix, Out), Limit and
 * Bypass toggles, a lock button, an input level indicator and a stereo meter pair. setAttachments
 * binds the knobs and toggles to master parameters and passes the value tree on to the randomiser.
 * The lock is not a parameter: its click writes a masterlock property into the processor's
 * uistateTree. resize_guiBounds lays the areas out from left to right (randomiser, knobs, buttons,
 * meters), each later position derived from earlier cells, and resized places the children and
 * turns the meter unit on its side.
 */
#include "gui/editor/Tarnix_InOutRndPanel.h"

#include "gui/editor/PanelLayout.h"
#include "gui/editor/PluginEditor.h"

using panellayout::part;

Tarnix_InOutRndPanel::Tarnix_InOutRndPanel (QoMeter& meterL, QoMeter& meterR, juce::Value inputLevel,
                                            bool masterLockState, bool rndOptFxType, bool rndOptMod)
    : rndPanel (rndOptFxType, rndOptMod),
      levelIndicator (inputLevel),
      meterUnit (meterL, meterR)
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    addAndMakeVisible (rndPanel);
    addAndMakeVisible (meterUnit);
    addAndMakeVisible (levelIndicator);

    const char* knobNames[] = { "In", "Mix", "Out" };
    const char* knobTips[] = { "In: Sets the main input level", "Mix: Sets the dry/wet balance",
                               "Out: Sets the main output level" };
    for (size_t i = 0; i < masterKnobs.size(); ++i)
    {
        auto& k = masterKnobs[i];
        addAndMakeVisible (k);
        k.knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffc1c1b1));
        k.knob.setColour (juce::Slider::textBoxTextColourId, theme (3).brighter (0.2f));
        k.setKnobColour (theme (6));
        k.knob.setColour (juce::Slider::rotarySliderOutlineColourId, theme (22));
        k.setSlotOutlineColour (theme (6).darker (0.5f));
        // The names select the centre detent.
        k.knob.setName (knobNames[i]);
        k.layoutType = 1;
        // Each knob's two modulation slots get consecutive theme colours starting at 37, then
        // refresh their display so the new colours show.
        for (auto* slot : { &k.modKnob1, &k.modKnob2 })
        {
            for (size_t s = 0; s < slot->modColours.size(); ++s)
                slot->modColours[s] = theme (37 + (int) s);
            slot->updateModTargetDisp();
        }
    }
    for (size_t i = 0; i < masterKnobs.size(); ++i)
        masterKnobs[i].knob.setTooltip (knobTips[i]);

    const char* buttonTexts[] = { "Limit", "Bypass" };
    const char* buttonTips[] = { "Limiter: Turns limiter on/off", "Bypass: Bypass on/off" };
    for (size_t i = 0; i < masterButtons.size(); ++i)
    {
        auto& b = masterButtons[i];
        addAndMakeVisible (b);
        b.setButtonText (buttonTexts[i]);
        b.setLookAndFeel (&limBypLook.get());
        b.setClickingTogglesState (true);
        b.setTooltip (buttonTips[i]);
        b.setConnectedEdges (15);
        b.setColour (juce::TextButton::buttonOnColourId, theme (3));
        b.setColour (juce::TextButton::textColourOnId, theme (6).darker (0.5f));
        b.setColour (juce::TextButton::buttonColourId, theme (6).darker (1.5f));
        b.setColour (juce::TextButton::textColourOffId, theme (6));
        b.setOpaque (true);
    }

    addAndMakeVisible (lockButton);
    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setOpaque (true);
    lockButton.setColour (juce::TextButton::buttonOnColourId, theme (3));
    lockButton.setColour (juce::TextButton::buttonColourId, theme (6));
    lockButton.setColour (juce::TextButton::textColourOffId, theme (6).darker (1.0f));
    lockButton.setColour (juce::TextButton::textColourOnId, theme (3));
    lockButton.setTooltip ("Master Control Lock: If the lock is active, the master parameter will not be changed "
                           "when you load a new preset");
    // onClick is set first, but the initial state below is applied without notification, so
    // building the panel writes nothing back.
    lockButton.onClick = [this] { writeMasterLock(); };
    lockButton.setToggleState (masterLockState, juce::dontSendNotification);

    setOpaque (true);
}

void Tarnix_InOutRndPanel::writeMasterLock()
{
    // Outside the editor a click changes only the button; the property is stored as 1 or 0.
    if (auto* editor = findParentComponentOfClass<TarnixAudioProcessorEditor>())
        editor->pluginProcessor->uistateTree.setProperty ("masterlock", lockButton.getToggleState() ? 1 : 0, nullptr);
}

void Tarnix_InOutRndPanel::setAttachments (juce::AudioProcessorValueTreeState& apvts)
{
    // The ids follow the same order as masterKnobs and masterButtons, which the index loops rely
    // on.
    const char* knobIds[] = { "master_in", "master_mix", "master_out" };
    for (size_t i = 0; i < masterKnobs.size(); ++i)
        masterKnobs[i].setAttachments (apvts, knobIds[i]);

    const char* buttonIds[] = { "master_lim", "master_byp" };
    for (size_t i = 0; i < masterButtons.size(); ++i)
        buttonAttachments.add (
            new juce::AudioProcessorValueTreeState::ButtonAttachment (apvts, buttonIds[i], masterButtons[i]));

    rndPanel.setAttachments (apvts);
}

void Tarnix_InOutRndPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int w = getWidth();
    const int h = getHeight();

    // A one-pixel band centred on the edge: stroked, it covers the whole top row.
    topLine.clear();
    topLine.addLineSegment ({ 0.0f, 0.0f, static_cast<float> (w), 0.0f }, 1.0f);

    rndArea = { 0, 0, part (w, 0.3f), h };

    // The area right of the randomiser.
    const int left = part (w, 0.3f) + 1;
    // Clamped so that on narrow panels rx stays inside the panel and rw, ry and rh stay
    // non-negative.
    const int rx = juce::jmin (left, w - 1);
    const int rw = juce::jmax (0, w - 1 - left);
    const int ry = juce::jmin (4, h);
    const int rh = juce::jmax (0, h - 4);

    const int kw = juce::jmin (rw, part (rw, 0.45f));
    const int knobW = part (kw, 0.28f);
    const int gap = part (knobW, 0.15f);
    const int t = juce::jmin (rh, juce::jmax (2, part (rh, 0.08f)));
    knobCells.clear();
    {
        // The three knobs are centred inside a kw-wide block, and the block itself starts a tenth
        // of the spare width rw − kw in from the left.
        int x = rx + part (rw - kw, 0.1f) + part (kw - 3 * knobW - 2 * gap, 0.5f);
        const int y = ry + t - 2;
        const int cw = juce::jmax (0, knobW);
        const int ch = juce::jmax (0, rh - t - 2);
        for (int i = 0; i < 3; ++i, x += cw + gap)
            knobCells.addWithoutMerging ({ x, y, cw, ch });
    }

    // Buttons: a column right of the last knob cell.
    const int lastKnobRight = knobCells.isEmpty() ? 0 : knobCells.getRectangle (knobCells.getNumRectangles() - 1).getRight();
    // The button column hangs off the Out cell, so its position follows the knob layout rather
    // than the width alone.
    const int colX = lastKnobRight + juce::jmax (1, part (w, 0.016f));
    const int bw = juce::jmax (0, part (w, 0.1f));
    const int colY = ry - 2 + juce::jmin (1, rh);
    const int colH = rh - juce::jmin (1, rh);
    const int ix = part (bw, 0.1f);
    const int bw2 = juce::jmax (0, bw - 2 * ix);
    const int iy = part (colH, 0.1f);
    const int hb = juce::jmax (0, colH - 2 * iy);
    const int bh = juce::jmax (0, part (hb, 0.45f));
    const int vgap = part (hb, 0.07f);
    buttonCells.clear();
    // Limit and Bypass are stacked with vgap between them, and the pair is centred in the usable
    // height hb.
    const juce::Rectangle<int> limitCell (colX + ix + part (bw2, 0.1f), colY + iy + part (hb - vgap - 2 * bh, 0.5f),
                                          bw2, bh);
    buttonCells.addWithoutMerging (limitCell);
    buttonCells.addWithoutMerging (limitCell.withY (limitCell.getY() + bh + vgap));

    // Meters right of the buttons.
    const int p = limitCell.getRight() + 1;
    // The meters take what remains right of the buttons, inset by a tenth on each side, with an
    // extra left margin s.
    const int x0 = juce::jmin (p, w);
    const int w0 = juce::jmax (0, w - p);
    const int hx = part (w0, 0.1f);
    const int w1 = juce::jmax (0, w0 - 2 * hx);
    const int vy = part (h, 0.2f);
    const int h1 = juce::jmax (0, h - 2 * vy);
    const int s = juce::jmin (w1, part (w1, 0.1f));
    meterArea = { x0 + hx + s, vy + juce::jmin (1, h1), w1 - s, h1 - juce::jmin (1, h1) };

    const int d = juce::jmax (0, part (h, 0.25f));
    // A d × d square just right of the randomiser area, near the top.
    indicatorArea = { rndArea.getRight() + part (rndArea.getWidth(), 0.03f), part (h, 0.1f), d, d };

    // The lock sits between Out and Limit, pulled left by nine tenths of its width.
    const int a = knobCells.getNumRectangles() >= 3 ? knobCells.getRectangle (2).getRight() : 0;
    const int b = buttonCells.isEmpty() ? 0 : buttonCells.getRectangle (0).getX();
    // a is Out's right edge and b is Limit's left edge: if Out ends at 300 and Limit starts at
    // 320, the gap is 20 and lw0 is 16, and a gap of four or less gives a zero-width lock.
    const int lw0 = b - a > 4 ? b - a - 4 : 0;
    const int lw = juce::jmax (0, lw0 - part (lw0, 0.36f));
    // The lock spans roughly the middle third of the height, less two pixels.
    const int top = juce::jmin (part (h, 0.33f), part (h, 0.67f));
    lockArea = { juce::jmin (a, b) + 2 - part (lw, 0.9f), top + 1, lw,
                 juce::jmax (0, part (h, 0.67f) - part (h, 0.33f) - 2) };
}

void Tarnix_InOutRndPanel::resized()
{
    resize_guiBounds();
    rndPanel.setBounds (rndArea);
    for (int i = 0; i < (int) masterKnobs.size(); ++i)
        if (i < knobCells.getNumRectangles())
            masterKnobs[(size_t) i].setBounds (knobCells.getRectangle (i));
    for (int i = 0; i < (int) masterButtons.size(); ++i)
        if (i < buttonCells.getNumRectangles())
            masterButtons[(size_t) i].setBounds (buttonCells.getRectangle (i));

    // The unit lies on its side: its own width runs down the screen, so its left meter is on top.
    const int mx = meterArea.getX(), my = meterArea.getY();
    const int mw = meterArea.getWidth(), mh = meterArea.getHeight();
    // The unit is sized with its sides swapped and centred on its origin, then rotated a quarter
    // turn clockwise and moved to the area's centre. For a meterArea of (500, 10, 40, 80) the
    // bounds are (-40, -20, 80, 40); after rotation they span x -20..20 and y -40..40, and the
    // shift by (520, 50) lands them on 500..540 by 10..90.
    meterUnit.setBounds (-(mh / 2), -(mw / 2), mh, mw);
    meterUnit.setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                                .translated (static_cast<float> (mx + mw / 2), static_cast<float> (my + mh / 2)));

    levelIndicator.setBounds (indicatorArea);
    lockButton.setBounds (lockArea);
}

void Tarnix_InOutRndPanel::paint (juce::Graphics& g)
{
    const auto fill = colorTheme->getColour (6);
    g.fillAll (fill);
    g.setColour (fill.darker (0.6f));
    // The panel is filled with theme colour 6 first, then the band along the top is stroked in a
    // darker shade of the same colour.
    g.strokePath (topLine, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
