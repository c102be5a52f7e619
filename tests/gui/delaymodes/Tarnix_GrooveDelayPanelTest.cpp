/*
 * Tests the groove-delay page: its readout shows the time knob as a note length and the shuffle
 * knob as a signed percentage. Knob values are checked through a table and through the static
 * shuffleText and beatText functions, which return empty beat text for values outside 0..1 and for
 * NaN. Toggles queue a readout update without changing its text, and the offset knob does not
 * queue one. The layout at 551 × 234, control dressing and a rendered picture are checked too.
 */
#include "gui/delaymodes/Tarnix_GrooveDelayPanel.h"
#include "gui/GuiTestSupport.h"
#include "DelayPagesTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_groovedelaypaneltest
{
namespace
{
using R = juce::Rectangle<int>;
using Page = Tarnix_GrooveDelayPanel;

// Returns the beat text and the shuffle text, in that order.
juce::StringArray readoutTexts (Page& page)
{
    return { page.readout.getValueText (0), page.readout.getValueText (1) };
}
} // namespace

TEST (GrooveDelayPanel, ReadoutRunsOnceAfterConstruction)
{
    Page page;
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "-----", "-----" }));
    delaypagestest::drainMessages();
    // Time 0 gives i = 15, the shortest note (1/32). Shuffle 0 gives 0 · 200 − 100 = −100.
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "1/32", "-100%" }));
}

TEST (GrooveDelayPanel, ReadoutTable)
{
    Page page;
    delaypagestest::drainMessages();
    // Beat: i = 15 − floor(v · 15.9999). Shuffle: s = u · 200 − 100, truncated, "+" when s > 0.
    const struct
    {
        // Knob values for the time and shuffle knobs.
        double time, shuffle;
        // Expected beat and percent texts.
        const char *beat, *percent;
    } rows[] = {
        { 0.0, 0.0, "1/32", "-100%" }, { 0.5, 0.5, "1/4T", "0%" },  { 1.0, 0.75, "1/1", "+50%" },
        { 1.0, 1.0, "1/1", "+100%" },  { 0.5, 0.501, "1/4T", "+0%" }, // s = 0.2
        { 0.5, 0.4965, "1/4T", "0%" }, // s = −0.7
    };
    // Shuffle 0.75 gives 50, shown as "+50%". Shuffle 0.501 gives 0.2, which truncates to 0 but is
    // above zero, so it shows "+0%". Shuffle 0.4965 gives −0.7, which truncates to 0 and is not
    // above zero, so it shows "0%".
    for (const auto& r : rows)
    {
        page.knobs[Page::time].knob.setValue (r.time, juce::sendNotificationSync);
        page.knobs[Page::shuffle].knob.setValue (r.shuffle, juce::sendNotificationSync);
        // Runs the update directly after both knobs move.
        page.readout.handleAsyncUpdate();
        EXPECT_EQ (readoutTexts (page), juce::StringArray ({ r.beat, r.percent })) << r.time << " " << r.shuffle;
    }
    // The static shuffleText applies the same rule without a page: a small positive value keeps
    // its "+" and a small negative one loses its sign.
    EXPECT_EQ (GrooveDelayTimeDispPanel::shuffleText (0.5f + 0.2f / 200.0f), "+0%");
    EXPECT_EQ (GrooveDelayTimeDispPanel::shuffleText (0.5f - 0.7f / 200.0f), "0%");
}

TEST (GrooveDelayPanel, BeatOutsideTheTableIsEmpty)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values past either end of 0..1, huge values and NaN all give empty beat text.
    for (float v : { -0.1f, 1.1f, 3.0e38f, -3.0e38f, nan })
        EXPECT_EQ (GrooveDelayTimeDispPanel::beatText (v), "") << v;
}

TEST (GrooveDelayPanel, TogglesEnterNoText)
{
    Page page;
    page.knobs[Page::time].knob.setValue (0.5, juce::sendNotificationSync);
    delaypagestest::drainMessages();
    const auto before = readoutTexts (page);
    // Each toggle queues an update, yet the rerun leaves both texts as they were.
    for (auto& t : page.toggles)
    {
        t.setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (page.readout.isUpdatePending()) << t.getButtonText();
        delaypagestest::drainMessages();
        EXPECT_EQ (readoutTexts (page), before) << t.getButtonText();
    }
    // The offset knob does not feed the readout.
    page.knobs[Page::offset].knob.setValue (0.9, juce::sendNotificationSync);
    EXPECT_FALSE (page.readout.isUpdatePending());
}

TEST (GrooveDelayPanel, LayoutAt551x234)
{
    Page page;
    page.setSize (551, 234);
    EXPECT_EQ (page.knobs[Page::time].getBounds(), R (24, 33, 72, 100));
    EXPECT_EQ (page.knobs[Page::shuffle].getBounds(), R (121, 33, 72, 100));
    EXPECT_EQ (page.knobs[Page::offset].getBounds(), R (218, 33, 72, 100));
    EXPECT_EQ (page.readout.getBounds(), R (39, 140, 236, 45));
    EXPECT_EQ (page.accentSlider.getBounds(), R (106, 196, 114, 27));
    EXPECT_EQ (page.accentLabel.getBounds(), R (47, 200, 51, 19));
    // X1 = 47 + 220 − 47 + int(0.5 · (47 − 38 − 4)) = 222; slot 2 at 222 + 19 + 4.
    EXPECT_EQ (page.accentSlot1.getBounds(), R (222, 200, 19, 19));
    EXPECT_EQ (page.accentSlot2.getBounds(), R (245, 200, 19, 19));
    EXPECT_EQ (page.toggles[Page::pingPong].getBounds(), R (11, 9, 27, 21));
    EXPECT_EQ (page.knobs[Page::fb].getBounds(), R (350, 33, 66, 91));
    EXPECT_EQ (page.toggles[Page::inv].getBounds(), R (419, 98, 27, 20));
    EXPECT_EQ (page.clearButton.getBounds(), R (489, 9, 18, 17));
    // The sync and unlink toggles get no place in this layout.
    for (auto t : { Page::syncL, Page::syncR, Page::unlink })
        EXPECT_TRUE (page.toggles[(size_t) t].getBounds().isEmpty()) << t;
    EXPECT_TRUE (page.tapeLabel.getBounds().isEmpty());
}

TEST (GrooveDelayPanel, ControlsAreDressedAsBuilt)
{
    Page page;
    EXPECT_EQ (page.knobs[Page::shuffle].knob.getName(), "Shuffle");
    // The offset and lp knobs share a text colour but use different alpha.
    EXPECT_EQ (page.knobs[Page::offset].knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xb2050604u);
    EXPECT_EQ (page.knobs[Page::lp].knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xcc050604u);
    EXPECT_EQ (page.accentSlider.getName(), "accent");
    EXPECT_EQ (page.accentSlider.getTooltip(), "Accent  :  as inceresed this value, delay1 output is emphasized more");
    EXPECT_EQ (page.toggles[Page::syncL].getTooltip(),
               "Bpm Sync Left  :  turn on this, left delay time will be synced to host bpm");
    EXPECT_EQ (page.accentLabel.findColour (juce::Label::textColourId).getARGB(), 0xff70706au);
}

class GrooveDelayPanelPicture : public guitest::BaseLookAndFeelTest
{
};

TEST_F (GrooveDelayPanelPicture, At551x234)
{
    Page page;
    page.setSize (551, 234);
    // Sets time, shuffle and accent before rendering, so the picture shows non-default values.
    page.knobs[Page::time].knob.setValue (0.5, juce::sendNotificationSync);
    page.knobs[Page::shuffle].knob.setValue (0.75, juce::sendNotificationSync);
    page.accentSlider.setValue (0.4, juce::sendNotificationSync);
    delaypagestest::drainMessages();
    const auto image = guitest::render (page);
    EXPECT_TRUE (guitest::pixelIs (image, 2, 2, juce::Colour (0xffcbcbbf)));
    // The readout's top-left corner shows the dark colour outside its face.
    EXPECT_TRUE (guitest::pixelIs (image, 39, 140, juce::Colour (0xff202020)));
    guitest::writePng (image, "GrooveDelayPanel_551x234");
    guitest::writePng (guitest::render (page, 2.0f), "GrooveDelayPanel_551x234_x2");
}
} // namespace tarnix_groovedelaypaneltest
