/*
 * Tests three sound panels, a three-band EQ, a ducker and an amp/pan pair: their pixel layout at
 * the reference sizes, that tiny sizes leave no negative rectangles, the binding of each knob and
 * power button to a parameter of a test processor's value tree state, and their exact texts.
 * Parameters are set by normalised value as a host would, and since attachments pass host changes
 * to controls asynchronously, each such change is followed by drainMessages before the controls
 * are read.
 */
#include "gui/editor/Qo3BandEQ_Panel.h"
#include "gui/editor/QoDucker_Panel.h"
#include "gui/editor/Tarnix_AmpPanPanel.h"
#include "gui/GuiTestSupport.h"
#include "params/ParamTestProcessor.h"

#include <gtest/gtest.h>

#include <thread>

// Named per file: the test files compile in batches, which share one scope.
namespace soundpanelstest
{
namespace
{
using R = juce::Rectangle<int>;

float normalised (juce::AudioProcessorValueTreeState& apvts, const char* id)
{
    // Returns the normalised value in 0..1, the scale the attachments and host share; the id must
    // exist in the processor's layout.
    return apvts.getParameter (id)->getValue();
}

void setFromHost (juce::AudioProcessorValueTreeState& apvts, const char* id, float normalisedValue)
{
    // Sets a normalised value and notifies listeners, the route host automation takes.
    apvts.getParameter (id)->setValueNotifyingHost (normalisedValue);
}

// Attachments bring host changes to the controls asynchronously on the message thread.
void drainMessages()
{
    // Runs the message loop for 50 ms so queued attachment callbacks reach the controls; a check
    // made before this would see their old state.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
} // namespace

TEST (SoundPanels, EqLayoutAt199x275)
{
    Qo3BandEQ_Panel eq;
    eq.setSize (199, 275);
    EXPECT_EQ (eq.titleLabel.getBounds(), R (64, 8, 71, 32));
    EXPECT_EQ (eq.powerButton.getBounds(), R (29, 10, 28, 28));
    // At 199x275 the three columns start 62 px apart at x 9, 71 and 133, each 57 px wide; each
    // band label sits 9 px right of its column, and a column back spans y 85 to 253, covering both
    // knob rows at 95 and 176.
    const int xs[] = { 9, 71, 133 }, labelXs[] = { 18, 80, 142 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (eq.gainKnobs[i].getBounds(), R (xs[i], 95, 57, 62)) << i;
        EXPECT_EQ (eq.freqKnobs[i].getBounds(), R (xs[i], 176, 57, 62)) << i;
        EXPECT_EQ (eq.bandLabels[i].getX(), labelXs[i]) << i;
        EXPECT_EQ (eq.columnBacks.getRectangle ((int) i), R (xs[i], 85, 57, 168)) << i;
    }
}

TEST (SoundPanels, DuckerLayoutAt113x275StandsInAZigzag)
{
    QoDucker_Panel ducker;
    ducker.setSize (113, 275);
    EXPECT_EQ (ducker.titleLabel.getBounds(), R (31, 5, 74, 25));
    EXPECT_EQ (ducker.powerButton.getBounds(), R (8, 7, 21, 21));
    EXPECT_EQ (ducker.sensKnob.getBounds(), R (8, 36, 65, 73));
    EXPECT_EQ (ducker.atkKnob.getBounds(), R (40, 114, 65, 73));
    EXPECT_EQ (ducker.relKnob.getBounds(), R (8, 192, 65, 73));
    EXPECT_EQ (ducker.scButton.getBounds(), R (83, 36, 25, 25));
    // At 113x275 sens and rel share x 8 while atk steps right to x 40. The three other sizes keep
    // nearly the same width-to-height ratio, about 0.41, so only the order of the x values is
    // checked there.
    for (const auto& size : { juce::Point<int> (146, 357), juce::Point<int> (45, 110), juce::Point<int> (225, 550) })
    {
        ducker.setSize (size.x, size.y);
        EXPECT_GT (ducker.atkKnob.getX(), ducker.sensKnob.getX()) << size.toString();
        EXPECT_EQ (ducker.relKnob.getX(), ducker.sensKnob.getX()) << size.toString();
    }
}

TEST (SoundPanels, AmpLayoutStacksVolumeAbovePan)
{
    Tarnix_AmpPanPanel amp;
    amp.setSize (87, 275);
    // lx = int(0.115 × 87) = 10; hi = 273; o = int(0.125 × 273) = 34; r = int(0.19 × 34) = 6.
    EXPECT_EQ (amp.titleLabel.getBounds(), R (10, 7, 67, 28));
    // kh = int(0.41 × 239) = 97; cell 0 y = 34 + 1 + int(19.4) = 54; cell 1 y = 54 + 97 + 9 = 160.
    EXPECT_EQ (amp.volKnob.getBounds(), R (10, 54, 67, 97));
    // Both knobs are 67 wide, 87 minus the 10 px inset on each side, the same width as the title.
    EXPECT_EQ (amp.panKnob.getBounds(), R (10, 160, 67, 97));
}

TEST (SoundPanels, TinySizesLeaveNothingNegative)
{
    // The panels' own rectangles: setBounds would clamp a negative size, so the children can't tell.
    const auto expectNotNegative = [] (auto rect, const juce::String& what) {
        EXPECT_GE (rect.getWidth(), 0) << what;
        EXPECT_GE (rect.getHeight(), 0) << what;
    };
    const auto expectListNotNegative = [&] (const juce::RectangleList<int>& list, const juce::String& what) {
        for (const auto& r : list)
            expectNotNegative (r, what);
    };
    Qo3BandEQ_Panel eq;
    QoDucker_Panel ducker;
    Tarnix_AmpPanPanel amp;
    // Sizes run from 0x0 upward, with strips only a few pixels wide or high in either direction.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (2, 2),
                              juce::Point<int> (3, 3), juce::Point<int> (5, 4), juce::Point<int> (2, 60),
                              juce::Point<int> (60, 2), juce::Point<int> (9, 9), juce::Point<int> (200, 6),
                              juce::Point<int> (6, 200) })
    {
        const auto at = size.toString();
        for (juce::Component* panel : { (juce::Component*) &eq, (juce::Component*) &ducker, (juce::Component*) &amp })
        {
            // Each panel is resized and rendered at every size before its stored areas are read.
            panel->setSize (size.x, size.y);
            (void) guitest::render (*panel);
        }
        expectNotNegative (eq.titleArea, "EQ title " + at);
        expectNotNegative (eq.labelRowArea, "EQ label row " + at);
        expectNotNegative (eq.powerArea, "EQ power " + at);
        for (size_t i = 0; i < 3; ++i)
        {
            expectNotNegative (eq.gainKnobAreas[i], "EQ gain cell " + at);
            expectNotNegative (eq.freqKnobAreas[i], "EQ freq cell " + at);
            expectNotNegative (eq.bandLabelAreas[i], "EQ band label " + at);
        }
        expectListNotNegative (eq.columnBacks, "EQ column back " + at);
        expectNotNegative (ducker.titleArea, "ducker title " + at);
        expectNotNegative (ducker.powerArea, "ducker power " + at);
        expectNotNegative (ducker.scArea, "ducker side chain " + at);
        expectListNotNegative (ducker.knobCells, "ducker knob cell " + at);
        expectNotNegative (amp.titleArea, "amp title " + at);
        expectListNotNegative (amp.knobCells, "amp knob cell " + at);
    }
}

TEST (SoundPanels, PowerButtonsFollowTheirParametersAndGateTheKnobs)
{
    ParamTestProcessor processor;
    auto& apvts = processor.getValueTreeState();
    // Both switches are off before the attachments exist, so the panels must take their state from
    // the parameters when attached.
    setFromHost (apvts, "eq_onoff", 0.0f);
    setFromHost (apvts, "ducker_onoff", 0.0f);

    Qo3BandEQ_Panel eq;
    QoDucker_Panel ducker;
    eq.setAttachments (apvts);
    ducker.setAttachments (apvts);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE (eq.gainKnobs[i].isEnabled()) << "EQ off at opening";
        EXPECT_FALSE (eq.freqKnobs[i].isEnabled());
    }
    EXPECT_FALSE (ducker.sensKnob.isEnabled());
    // Power off disables only the knobs: the title, the band labels and the power button itself
    // stay enabled so the panel can be switched back on.
    EXPECT_TRUE (eq.bandLabels[0].isEnabled() && eq.titleLabel.isEnabled() && eq.powerButton.isEnabled());

    // The side-chain switch works while the ducker is off.
    EXPECT_TRUE (ducker.scButton.isEnabled());
    // The side-chain switch is outside the power gate: its click changes ducker_sc even with the
    // ducker off.
    const float scBefore = normalised (apvts, "ducker_sc");
    ducker.scButton.triggerClick();
    drainMessages();
    EXPECT_NE (normalised (apvts, "ducker_sc"), scBefore);

    // Automation from another thread reaches the panels through the message loop.
    std::thread host ([&] {
        setFromHost (apvts, "eq_onoff", 1.0f);
        setFromHost (apvts, "ducker_onoff", 1.0f);
    });
    host.join();
    drainMessages();
    EXPECT_TRUE (eq.powerButton.getToggleState());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE (eq.gainKnobs[i].isEnabled() && eq.freqKnobs[i].isEnabled()) << i;
    EXPECT_TRUE (ducker.sensKnob.isEnabled() && ducker.atkKnob.isEnabled() && ducker.relKnob.isEnabled());

    // A click switches the parameter and the knobs together.
    eq.powerButton.triggerClick();
    drainMessages();
    EXPECT_EQ (normalised (apvts, "eq_onoff"), 0.0f);
    EXPECT_FALSE (eq.gainKnobs[0].isEnabled());
}

TEST (SoundPanels, KnobsAreBoundToTheirParametersBothWays)
{
    ParamTestProcessor processor;
    auto& apvts = processor.getValueTreeState();
    Qo3BandEQ_Panel eq;
    QoDucker_Panel ducker;
    Tarnix_AmpPanPanel amp;
    eq.setAttachments (apvts);
    ducker.setAttachments (apvts);
    amp.setAttachments (apvts);

    // Each binding pairs the slider inside a knob component with its parameter id; checking both
    // directions per id catches a swapped pair such as gain and freq.
    const struct
    {
        juce::Slider& knob;
        const char* id;
    } bindings[] = {
        { amp.volKnob.knob, "amp_vol" },        { amp.panKnob.knob, "amp_pan" },
        { eq.gainKnobs[0].knob, "eq_low_gain" }, { eq.freqKnobs[0].knob, "eq_low_freq" },
        { eq.gainKnobs[1].knob, "eq_mid_gain" }, { eq.freqKnobs[1].knob, "eq_mid_freq" },
        { eq.gainKnobs[2].knob, "eq_high_gain" }, { eq.freqKnobs[2].knob, "eq_high_freq" },
        { ducker.sensKnob.knob, "ducker_sens" }, { ducker.atkKnob.knob, "ducker_atk" },
        { ducker.relKnob.knob, "ducker_rel" },
    };
    for (const auto& b : bindings)
    {
        // A synchronous notification writes 0.3 through the attachment at once; both expectations
        // hold only while each knob's value equals its parameter's normalised value, 0.3 in and
        // 0.8 out.
        b.knob.setValue (0.3, juce::sendNotificationSync);
        EXPECT_NEAR (normalised (apvts, b.id), 0.3f, 1e-6) << b.id << ": control to parameter";
        setFromHost (apvts, b.id, 0.8f);
        drainMessages();
        EXPECT_NEAR (b.knob.getValue(), 0.8, 1e-6) << b.id << ": parameter to control";
    }
}

TEST (SoundPanels, TextsAndNamesAreExact)
{
    Qo3BandEQ_Panel eq;
    QoDucker_Panel ducker;
    Tarnix_AmpPanPanel amp;
    // Texts and component names are compared verbatim; Freq_bi and Gain_bi belong to the middle
    // band, index 1.
    EXPECT_EQ (eq.titleLabel.getText(), "EQ");
    EXPECT_EQ (eq.powerButton.getTooltip(), "3Band EQ on/off");
    EXPECT_EQ (eq.gainKnobs[0].knob.getTooltip(), "Low Gain : Sets the gain for low band");
    EXPECT_EQ (eq.freqKnobs[2].knob.getTooltip(), "High Freq : Adjusts the cutoff frequency for high band");
    EXPECT_EQ (eq.freqKnobs[1].knob.getName(), "Freq_bi");
    EXPECT_EQ (eq.gainKnobs[1].knob.getName(), "Gain_bi");
    EXPECT_EQ (eq.bandLabels[2].getText(), "high");
    EXPECT_EQ (ducker.titleLabel.getText(), "DUCKER");
    EXPECT_EQ (ducker.scButton.getTooltip(), "Side-Chain: The durcker reacts to the side-chain signal");
    EXPECT_EQ (ducker.powerButton.getTooltip(), "Power Button: Ducker on/off");
    EXPECT_EQ (ducker.atkKnob.knob.getTooltip(),
               "Atk: Sets the time it takes the ducking signal level to reach target level");
    EXPECT_EQ (amp.titleLabel.getText(), "AMP");
    EXPECT_EQ (amp.volKnob.knob.getName(), "AmpVol");
    EXPECT_EQ (amp.panKnob.knob.getTooltip(), "Pan: Controls the pan position");
}
} // namespace soundpanelstest
