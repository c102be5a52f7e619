/*
 * Builds the EQ panel: a title with a power button to its left, a row of band captions, and for
 * each band a gain knob above a frequency knob on a rounded column background. setAttachments
 * binds the knobs and the power button to parameters and then sets knob enablement, and clicking
 * the power button does the same. resize_guiBounds works out every area from the current width and
 * height, resized places the children in those areas, and paint draws the column backgrounds that
 * resize_guiBounds collected.
 */
#include "gui/editor/Qo3BandEQ_Panel.h"
#include "gui/editor/PanelLayout.h"

using panellayout::part;

namespace
{
const char* const freqTips[] = { "Low Freq : Adjusts the cutoff frequency for low band",
                                 "Mid Freq : Adjusts the cutoff frequency for mid band",
                                 "High Freq : Adjusts the cutoff frequency for high band" };
const char* const gainTips[] = { "Low Gain : Sets the gain for low band", "Mid Gain : Sets the gain for mid band",
                                 "High Gain : Sets the gain for high band" };
const char* const freqIds[] = { "eq_low_freq", "eq_mid_freq", "eq_high_freq" };
const char* const gainIds[] = { "eq_low_gain", "eq_mid_gain", "eq_high_gain" };
} // namespace

Qo3BandEQ_Panel::Qo3BandEQ_Panel()
{
    // Gives a theme colour by index; knob colour 10 is also the fill of the column backgrounds in
    // paint, so each knob sits on a ground of its own colour.
    const auto theme = [this] (int n) { return colorTheme->getColour (n); };

    for (int band = 0; band < 3; ++band)
    {
        for (auto* knob : { &freqKnobs[(size_t) band], &gainKnobs[(size_t) band] })
        {
            // The two knobs of a band are told apart by address, so both get the same styling and
            // differ only in name and tooltip.
            const bool isFreq = knob == &freqKnobs[(size_t) band];
            addAndMakeVisible (*knob);
            knob->knob.setName (isFreq ? "Freq_bi" : "Gain_bi");
            knob->setKnobColour (theme (10));
            knob->knob.setColour (juce::Slider::textBoxTextColourId, theme (1).brighter (0.25f));
            knob->knob.setColour (juce::Slider::rotarySliderOutlineColourId, theme (20));
            knob->setSlotOutlineColour (theme (25));
            knob->knob.setTooltip (isFreq ? freqTips[band] : gainTips[band]);
        }
    }

    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.setTooltip ("3Band EQ on/off");
    powerButton.setClickingTogglesState (true);
    powerButton.setColour (juce::TextButton::buttonOnColourId, theme (3).darker (0.7f));
    powerButton.setColour (juce::TextButton::buttonColourId, theme (3));
    powerButton.setColour (juce::TextButton::textColourOnId, theme (0));
    powerButton.setColour (juce::TextButton::textColourOffId, theme (3).darker (0.9f));
    addAndMakeVisible (powerButton);
    // Toggling the power re-runs the enablement straight away, so the six knobs follow the
    // button's new state.
    powerButton.onClick = [this] { handleOnOffPanel(); };

    for (size_t band = 0; band < 3; ++band)
    {
        auto& label = bandLabels[band];
        addAndMakeVisible (label);
        label.setText (bandNames[band], juce::dontSendNotification);
        label.setEditable (false);
        label.setLookAndFeel (&eqLabelLook.get());
        label.setJustificationType (juce::Justification::centred);
        label.setOpaque (true);
        label.setColour (juce::Label::textColourId, theme (3).darker (0.8f));
        label.setColour (juce::Label::backgroundColourId, theme (3));
    }

    addAndMakeVisible (titleLabel);
    titleLabel.setEditable (false);
    titleLabel.setLookAndFeel (&panelLabelLook.get());
    titleLabel.setText ("EQ", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, theme (13));
    titleLabel.setColour (juce::Label::backgroundColourId, theme (3));
    titleLabel.setOpaque (true);

    setOpaque (true);
}

void Qo3BandEQ_Panel::handleOnOffPanel()
{
    const bool on = powerButton.getToggleState();
    for (size_t band = 0; band < 3; ++band)
    {
        freqKnobs[band].setEnabled (on);
        gainKnobs[band].setEnabled (on);
    }
}

void Qo3BandEQ_Panel::setAttachments (juce::AudioProcessorValueTreeState& apvts)
{
    for (size_t band = 0; band < 3; ++band)
    {
        // Both id arrays are indexed by band, so low, mid and high knobs bind to the matching
        // entries of gainIds and freqIds.
        gainKnobs[band].setAttachments (apvts, gainIds[band]);
        freqKnobs[band].setAttachments (apvts, freqIds[band]);
    }
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (apvts, "eq_onoff", powerButton));
    // Runs after the button attachment has set the toggle from the stored parameter, so the knobs
    // start enabled or disabled to match it.
    handleOnOffPanel();
}

void Qo3BandEQ_Panel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const int w = getWidth();
    const int h = getHeight();

    // The title leaves 32.5 % of the width on each side: at a width of 400 it starts at 130 and is
    // 140 wide.
    const int tx = part (w, 0.325f);
    // jmax keeps the title height from going negative on tiny heights; a height of 500 gives 69 -
    // 10 = 59.
    const int th = juce::jmax (0, part (h, 0.138f) - part (h, 0.02f));
    const int ty = part (h, 0.02f) + part (th, 0.12f);
    titleArea = { tx, ty, juce::jmax (0, w - 2 * tx), th };

    const int m = part (w, 0.015f);
    const int s = juce::jmax (0, th - 2 * m);
    // The power square is the title height minus two margins on a side and ends just left of the
    // title, with a gap of at least one pixel.
    powerArea = { tx - th - juce::jmax (1, part (w, 0.016f)), ty + m, s, s };

    const int ly = ty + th + juce::jmax (1, part (h, 0.023f));
    const int lh = juce::jmax (0, part (h, 0.107f));
    // Inset by one pixel on each side; widths under 3 give an empty row instead of a negative
    // width.
    labelRowArea = { 1, ly, w < 3 ? 0 : w - 2, lh };

    const int kt = ly + lh + juce::jmax (1, part (h, 0.02f));
    // ka is half the height left between the knob top and 97 % of the height, and is the vertical
    // step from a column's gain knob to its frequency knob.
    const int ka = part (juce::jmax (0, part (h, 0.97f) - kt), 0.5f);

    const int a = part (w, 0.05f);
    const int inner = juce::jmax (0, w - 2 * a);
    const int kw = juce::jmax (0, part (inner, 0.32f));
    const int kh = part (kw, 1.1f);
    const int g = juce::jmax (1, part (w, 0.03f));
    // Centres three knobs and two gaps within the width left between the side margins a.
    const int x0 = a + part (inner - 2 * g - 3 * kw, 0.5f);
    const int xs[] = { x0, x0 + kw + g, x0 + 2 * (kw + g) };

    // cy is the gain knob's centre; jmin stops the knob top from starting below 97 % of the
    // height.
    const int cy = juce::jmin (part (h, 0.97f), kt) + ka / 2;
    const int lw = juce::jmax (0, part (w - 2, 0.2f));
    const int bottom = part (h, 0.92f);
    columnBacks.clear();
    for (size_t i = 0; i < 3; ++i)
    {
        gainKnobAreas[i] = { xs[i], cy - kh / 2, kw, kh };
        // The frequency knob sits ka below the gain knob, raised by a fifth of a knob's height.
        freqKnobAreas[i] = { xs[i], cy + ka - part (kh, 0.2f) - kh / 2, kw, kh };
        // Centred on the knob column, 20 % of the inner width wide, and kept as floats until
        // resized rounds them.
        bandLabelAreas[i] = { static_cast<float> (xs[i] + kw / 2) - 0.5f * static_cast<float> (lw),
                              static_cast<float> (ly), static_cast<float> (lw), static_cast<float> (lh) };
        // Each background starts halfway between the caption row and its gain knob and runs down
        // to 92 % of the height; jmin and jmax keep its height from going negative.
        const int top = ly + lh + part (gainKnobAreas[i].getY() - ly - lh, 0.5f);
        // addWithoutMerging keeps the three rectangles as given, so each gets its own rounded
        // corners in paint even where they touch.
        columnBacks.addWithoutMerging ({ xs[i], juce::jmin (bottom, top), kw, juce::jmax (0, bottom - top) });
    }
}

void Qo3BandEQ_Panel::resized()
{
    // Areas are recomputed before use, so children never get the bounds of an earlier size.
    resize_guiBounds();
    titleLabel.setBounds (titleArea);
    powerButton.setBounds (powerArea);
    for (size_t i = 0; i < 3; ++i)
    {
        gainKnobs[i].setBounds (gainKnobAreas[i]);
        freqKnobs[i].setBounds (freqKnobAreas[i]);
        bandLabels[i].setBounds (bandLabelAreas[i].toNearestInt());
    }
}

void Qo3BandEQ_Panel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (3));
    g.setColour (colorTheme->getColour (10));
    for (const auto& r : columnBacks)
        g.fillRoundedRectangle (r.toFloat(), 4.0f);
}
