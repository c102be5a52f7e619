/*
 * Builds the ducker panel: a title with a power switch to its left and a side-chain switch to its
 * right, and Sens, Atk and Rel knobs stacked in a zigzag. setAttachments binds the three knobs and
 * both switches to parameters and then sets knob enablement; clicking the power switch does the
 * same, while the side-chain switch has no click handler and is never disabled. resize_guiBounds
 * works out the areas and the left border line, resized places the children, and paint draws the
 * background and that line.
 */
#include "gui/editor/QoDucker_Panel.h"
#include "gui/editor/PanelLayout.h"

using panellayout::part;

QoDucker_Panel::QoDucker_Panel()
{
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    // Binds each knob by reference to its name and tooltip, so one loop styles all three alike.
    const struct
    {
        QoModulatableKnob& knob;
        const char* name;
        const char* tooltip;
    } knobs[] = {
        { sensKnob, "Sens", "Sens: The higher this value, the ducking will occur at a lower threshold level" },
        { atkKnob, "Atk", "Atk: Sets the time it takes the ducking signal level to reach target level" },
        { relKnob, "Rel", "Rel: Sets the time it takes the ducking signal to return to initial level" },
    };
    for (const auto& k : knobs)
    {
        addAndMakeVisible (k.knob);
        k.knob.setKnobColour (theme (15));
        k.knob.knob.setName (k.name);
        k.knob.knob.setColour (juce::Slider::rotarySliderOutlineColourId, theme (20));
        k.knob.setSlotOutlineColour (theme (25));
        k.knob.knob.setTooltip (k.tooltip);
    }

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("DUCKER", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&panelLabelLook.get());
    titleLabel.setEditable (false);
    // Clicks go through the title to the panel.
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, theme (7).darker (0.9f));
    titleLabel.setColour (juce::Label::backgroundColourId, theme (15));

    // Shared styling for both switches: both toggle on click and use the same on and off colours,
    // differing only in look and tooltip.
    const auto styleSwitch = [&] (juce::TextButton& b, juce::LookAndFeel& look, const char* tooltip) {
        b.setLookAndFeel (&look);
        b.setTooltip (tooltip);
        b.setClickingTogglesState (true);
        b.setColour (juce::TextButton::buttonOnColourId, theme (3).darker (0.7f));
        b.setColour (juce::TextButton::buttonColourId, theme (15));
        b.setColour (juce::TextButton::textColourOnId, theme (0));
        b.setColour (juce::TextButton::textColourOffId, theme (3).darker (0.9f));
        addAndMakeVisible (b);
    };
    styleSwitch (powerButton, powerLook.get(), "Power Button: Ducker on/off");
    powerButton.onClick = [this] { updateKnobEnablement(); };
    styleSwitch (scButton, scLook.get(), "Side-Chain: The durcker reacts to the side-chain signal");

    setOpaque (true);
}

void QoDucker_Panel::updateKnobEnablement()
{
    const bool on = powerButton.getToggleState();
    sensKnob.setEnabled (on);
    atkKnob.setEnabled (on);
    relKnob.setEnabled (on);
}

void QoDucker_Panel::setAttachments (juce::AudioProcessorValueTreeState& apvts)
{
    sensKnob.setAttachments (apvts, "ducker_sens");
    atkKnob.setAttachments (apvts, "ducker_atk");
    relKnob.setAttachments (apvts, "ducker_rel");
    using Attachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    buttonAttachments.add (new Attachment (apvts, "ducker_onoff", powerButton));
    buttonAttachments.add (new Attachment (apvts, "ducker_sc", scButton));
    // Runs after the attachments have set the power switch from its parameter, so the knobs start
    // in the matching state.
    updateKnobEnablement();
}

void QoDucker_Panel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int w = getWidth();
    const int h = getHeight();

    leftLine.clear();
    leftLine.startNewSubPath (0.0f, 0.0f);
    // A full-height line at x 0, stroked one pixel wide in paint as the panel's left border.
    leftLine.lineTo (0.0f, static_cast<float> (h));

    // The header band is 11 % of the height; l is its top margin and u the height left for the
    // title and the power square.
    const int hb = juce::jmin (h, part (h, 0.11f));
    const int l = juce::jmin (hb, part (hb, 0.17f));
    const int u = juce::jmax (0, hb - l);

    const int m = part (w, 0.1f);
    const int o = juce::jmax (0, w - 2 * m);
    const int r = part (o, 0.22f);
    const int tx = m + r;
    const int tw = juce::jmax (0, o - 2 * r);

    const int v = part (u, 0.1f);
    const int s = juce::jmax (0, u - 2 * v);
    // The power square is u minus two margins on a side and ends left of the title, with a gap of
    // 13 % of its side and at least one pixel.
    powerArea = { tx - s - juce::jmax (1, part (s, 0.13f)), l + v, s, s };

    // Each knob cell is 30 % of the height below the header tall and 90 % of that wide, with gaps
    // of 7 % of a cell between rows.
    const int b = part (h - hb, 0.3f);
    const int gap = part (b, 0.07f);
    const int d = part (b, 0.9f);
    const int ex = w / 2 - d / 2;
    const int f = part (d, 0.25f);
    // The stack starts at 80 % of half the spare height below the header, so it sits a little
    // above the vertical centre.
    const int y0 = hb + part (part (h - hb - 3 * b - 2 * gap, 0.5f), 0.8f);
    // Cleared first so repeated resizes do not pile up cells.
    knobCells.clear();
    // The first and third cells shift left by f and the second right by f; a cell 60 wide moves 15
    // either way from the centred position.
    knobCells.addWithoutMerging ({ ex - f, y0, d, b });
    knobCells.addWithoutMerging ({ ex + f, y0 + b + gap, d, b });
    knobCells.addWithoutMerging ({ ex - f, y0 + 2 * (b + gap), d, b });

    // The side-chain square takes the Sens cell's top and sits right of the title, u on a side.
    const int sensY = knobCells.getNumRectangles() > 0 ? knobCells.getRectangle (0).getY() : 0;
    scArea = { tx + tw + juce::jmax (1, part (u, 0.06f)), sensY, u, u };

    // jmin keeps the title's left edge at or before 93 % of the width, so the title's width never
    // goes negative.
    const int titleX = juce::jmin (tx, part (w, 0.93f));
    titleArea = { titleX, l, part (w, 0.93f) - titleX, u };
}

void QoDucker_Panel::resized()
{
    resize_guiBounds();
    sensKnob.setBounds (panellayout::cell (knobCells, 0));
    atkKnob.setBounds (panellayout::cell (knobCells, 1));
    relKnob.setBounds (panellayout::cell (knobCells, 2));
    titleLabel.setBounds (titleArea);
    powerButton.setBounds (powerArea);
    scButton.setBounds (scArea);
}

void QoDucker_Panel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (15));
    g.setColour (colorTheme->getColour (7).darker (0.35f));
    g.strokePath (leftLine, juce::PathStrokeType (1.0f));
}
