/*
 * Tests the grain-delay page: its three readout fields (time, pitch and grain length), which
 * controls queue a readout update, and the readout's behaviour with no page around it. It also
 * checks the layout at 560 × 250 and the names, colours and tooltips of the controls. readoutFor
 * sets the sync toggle, time knob, tune knob and grain-length box, then runs the readout update
 * directly and returns all three texts. In sync mode, timeText maps a knob value to a note index
 * and returns an empty string for values past either end of the table, including NaN and
 * infinities. A picture test renders the page, checks the divider and corner pixels, and writes
 * PNGs.
 */
#include "gui/delaymodes/Tarnix_GrainDelayPanel.h"
#include "gui/GuiTestSupport.h"
#include "DelayPagesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_graindelaypaneltest
{
namespace
{
using R = juce::Rectangle<int>;
using Page = Tarnix_GrainDelayPanel;

// Collects every value label's text in order: time, pitch, length.
juce::StringArray readoutTexts (Page& page)
{
    juce::StringArray texts;
    for (auto& label : page.readout.valueLabels)
        texts.add (label.getText());
    return texts;
}

// Sets the page's inputs and runs the readout's pending update.
juce::StringArray readoutFor (Page& page, bool synced, double dlt, double tune, double grainLength)
{
    // Sets the sync state without notifying, so no update is queued. The direct handleAsyncUpdate
    // below reads the new state anyway.
    page.toggles[Page::syncL].setToggleState (synced, juce::dontSendNotification);
    page.knobs[Page::dlt].knob.setValue (dlt, juce::sendNotificationSync);
    page.knobs[Page::tune].knob.setValue (tune, juce::sendNotificationSync);
    page.numbBoxes[Page::grainLen]->numbBox.setValue (grainLength, juce::sendNotificationSync);
    page.readout.handleAsyncUpdate();
    return readoutTexts (page);
}
} // namespace

TEST (GrainDelayPanel, ReadoutRunsOnceAfterConstruction)
{
    Page page;
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "-----", "-----", "-----" }));
    // Construction queues one update, which is what turns the dashes into values.
    EXPECT_TRUE (page.readout.isUpdatePending());
    delaypagestest::drainMessages();
    // TIME: the Padé exp of ln 0.03 is 0.030100.., floor(301.00..) / 10.
    EXPECT_EQ (readoutTexts (page), juce::StringArray ({ "30.1", "0 st", "5 ms" }));
}

TEST (GrainDelayPanel, ReadoutTable)
{
    Page page;
    // Cancels the update queued at construction, so only the direct updates in readoutFor set the
    // text.
    page.readout.cancelPendingUpdate();
    struct Row
    {
        // When true, the time field shows a note length instead of milliseconds.
        bool synced;
        double dlt, tune, grainLength;
        // Expected time, pitch and length texts, in readout order.
        const char *time, *pitch, *length;
    };
    // TIME: ms = floor(e^(ln 0.03 + x ln(1/0.03)) · 10000) / 10 through the [4/4] Padé exp:
    // x = 0.5 gives 173.205.. → 173.2, x = 1 gives 1000. Synced: i = 15 − floor(x · 15.9999).
    // PITCH: int(p), "+" when p > 0. GRAIN LEN: int(v · 95 + 5).
    const Row rows[] = {
        { false, 0.0, 0.0, 0.0, "30.1", "0 st", "5 ms" },
        { false, 0.5, 0.5, 0.5, "173.2", "+0 st", "52 ms" },
        { false, 1.0, 1.0, 1.0, "1000", "+1 st", "100 ms" },
        { true, 0.0, 0.0, 0.0, "1/32", "0 st", "5 ms" },
        { true, 1.0, 0.0, 0.0, "1/1", "0 st", "5 ms" },
        { true, 0.5, 0.0, 0.0, "1/4T", "0 st", "5 ms" }, // 15 − floor(7.99995) = 8
    };
    // Worked example for the second row: time √0.03 = 0.173205 s gives 173.2. Tune 0.5 truncates
    // to 0 but is above zero, so it gives "+0 st". Grain length 0.5 · 95 + 5 = 52.5, which
    // truncates to 52.
    for (const auto& r : rows)
        EXPECT_EQ (readoutFor (page, r.synced, r.dlt, r.tune, r.grainLength),
                   juce::StringArray ({ r.time, r.pitch, r.length }))
            << "sync " << r.synced << " x " << r.dlt << " p " << r.tune << " v " << r.grainLength;
}

TEST (GrainDelayPanel, SyncTextOutsideTheTableIsEmpty)
{
    // NaN and infinity are built from the float limits, so the guard is tested against the exact
    // values the cast could see.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // −0.1 → 15 − floor(−1.6) = 17; 1.1 → 15 − 17 = −2; huge values must not reach the int cast.
    for (float x : { -0.1f, 1.1f, 1.0e30f, -1.0e30f, nan, inf, -inf })
        EXPECT_EQ (GrainDelayTimeDispPanel::timeText (true, x), "") << x;
    // 1/16 · 15.9999 = 0.99999, whose floor is 0, so i = 15, the shortest note.
    EXPECT_EQ (GrainDelayTimeDispPanel::timeText (true, 1.0f / 16.0f), "1/32");   // 15 − floor(0.99999)
    // 0.0626 · 15.9999 = 1.0016, whose floor is 1, so i = 14.
    EXPECT_EQ (GrainDelayTimeDispPanel::timeText (true, 0.0626f), "1/16T");       // 15 − floor(1.0016)
}

TEST (GrainDelayPanel, OnlyItsTimeControlsAndTogglesAskForAnUpdate)
{
    Page page;
    page.readout.cancelPendingUpdate();
    // Reports whether one change queued a readout update. Cancelling first keeps earlier changes
    // from showing through.
    auto asks = [&page] (const std::function<void()>& change) {
        page.readout.cancelPendingUpdate();
        change();
        return page.readout.isUpdatePending();
    };
    // Only the delay-time, tune and fine knobs feed the readout. The rest are checked to stay
    // silent.
    for (auto k : { Page::dlt, Page::tune, Page::fine })
        EXPECT_TRUE (asks ([&] { page.knobs[(size_t) k].knob.setValue (0.8, juce::sendNotificationSync); })) << k;
    for (auto k : { Page::offset, Page::fb, Page::xfb, Page::hp, Page::lp })
        EXPECT_FALSE (asks ([&] { page.knobs[(size_t) k].knob.setValue (0.8, juce::sendNotificationSync); })) << k;
    // Of the number boxes, grain length queues an update and diffuse does not.
    EXPECT_TRUE (asks ([&] { page.numbBoxes[Page::grainLen]->numbBox.setValue (3.0, juce::sendNotificationSync); }));
    EXPECT_FALSE (asks ([&] { page.numbBoxes[Page::diffuse]->numbBox.setValue (3.0, juce::sendNotificationSync); }));
    // The four sync and link toggles queue an update. The inv toggle, checked next, does not.
    for (auto t : { Page::syncL, Page::pingPong, Page::syncR, Page::unlink })
        EXPECT_TRUE (asks ([&] { page.toggles[(size_t) t].setToggleState (true, juce::sendNotificationSync); })) << t;
    EXPECT_FALSE (asks ([&] { page.toggles[Page::inv].setToggleState (true, juce::sendNotificationSync); }));
}

TEST (GrainDelayPanel, ReadoutWithoutAGrainPageChangesNothing)
{
    // A readout built on its own, with no grain page around it, keeps its dashes after an update.
    GrainDelayTimeDispPanel readout;
    readout.handleAsyncUpdate();
    for (auto& label : readout.valueLabels)
        EXPECT_EQ (label.getText(), "-----");
}

TEST (GrainDelayPanel, LayoutAt560x250)
{
    Page page;
    page.setSize (560, 250);
    EXPECT_EQ (page.labelAreas.getRectangle (0), R (88, 10, 144, 18));
    const int knobXs[] = { 16, 92, 168, 244 };
    // The four time knobs sit 76 pixels apart on one row at y 41.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (page.knobs[(size_t) i].getBounds(), R (knobXs[i], 41, 60, 104)) << i;
    EXPECT_EQ (page.readout.getBounds(), R (24, 146, 272, 47));
    const int boxXs[] = { 30, 121, 212 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (page.numbBoxes[i]->getBounds(), R (boxXs[i], 203, 78, 37)) << i;
    EXPECT_EQ (page.toggles[Page::syncL].getBounds(), R (13, 8, 29, 27));
    EXPECT_EQ (page.toggles[Page::pingPong].getBounds(), R (50, 8, 29, 27));
    EXPECT_EQ (page.sectionLabels[1].getBounds(), R (386, 10, 108, 18));
    EXPECT_EQ (page.knobs[Page::fb].getBounds(), R (356, 35, 67, 97));
    EXPECT_EQ (page.knobs[Page::xfb].getBounds(), R (456, 35, 67, 97));
    EXPECT_EQ (page.knobs[Page::hp].getBounds(), R (356, 139, 67, 97));
    EXPECT_EQ (page.knobs[Page::lp].getBounds(), R (456, 139, 67, 97));
    // The two backdrops frame the feedback knobs and the filter knobs, each 185 wide.
    EXPECT_EQ (page.backdropAreas.getRectangle (0), R (347, 35, 185, 97));
    EXPECT_EQ (page.backdropAreas.getRectangle (1), R (347, 139, 185, 97));
    EXPECT_EQ (page.clearButton.getBounds(), R (496, 10, 19, 18));
    EXPECT_EQ (page.toggles[Page::inv].getBounds(), R (426, 104, 27, 21));
    // Divider at x = L = 560 − int(0.43 · 560) = 320, from int(12.5) to int(237.5).
    EXPECT_EQ (page.divider.getBounds(), juce::Rectangle<float> (320.0f, 12.0f, 0.0f, 225.0f));
    // The right-side sync and unlink toggles get no place in this layout.
    for (auto t : { Page::syncR, Page::unlink })
        EXPECT_TRUE (page.toggles[(size_t) t].getBounds().isEmpty()) << t;
    EXPECT_TRUE (page.tapeLabel.getBounds().isEmpty());

    // The readout's own example at 272 × 47: col = 90, captions 54 × 10 at y = 6, fields 81 × 21.
    const int captionXs[] = { 18, 108, 199 }, fieldXs[] = { 5, 95, 186 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (page.readout.captionAreas.getRectangle (i), R (captionXs[i], 6, 54, 10)) << i;
        EXPECT_EQ (page.readout.valueLabels[(size_t) i].getBounds(), R (fieldXs[i], 21, 81, 21)) << i;
    }
}

TEST (GrainDelayPanel, ControlsAreDressedAsBuilt)
{
    Page page;
    EXPECT_EQ (page.knobs[Page::dlt].knob.getName(), "DLT");
    EXPECT_EQ (page.knobs[Page::lp].knob.getName(), "LP");
    // The tune and fine knobs use the same text colour with different alpha.
    EXPECT_EQ (page.knobs[Page::tune].knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xb2050604u);
    EXPECT_EQ (page.knobs[Page::fine].knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xcc050604u);
    EXPECT_EQ (page.knobs[Page::xfb].bgColour.getARGB(), 0xffb9b9aeu);
    EXPECT_EQ (page.knobs[Page::fine].modKnob1.outlineColour.getARGB(), 0xff999990u); // theme 24
    EXPECT_EQ (page.knobs[Page::hp].modKnob1.outlineColour.getARGB(), 0xff86867eu);   // theme 25
    EXPECT_EQ (page.numbBoxes[Page::pitchRnd]->numbBox.getName(), "Pitch Rnd");
    EXPECT_EQ (page.numbBoxes[Page::diffuse]->numbBox.findColour (juce::Slider::textBoxOutlineColourId).getARGB(),
               0xff74746du);
    EXPECT_EQ (page.numbBoxes[Page::diffuse]->numbBox.getTooltip(),
               "Diffuse  :  sets the amout of diffuser added to the delayed signal");
    EXPECT_EQ (page.toggles[Page::unlink].getTooltip(),
               "Left/Right Unilink  :  turn on this, delay time of left/right are unlinked, then you can set right "
               "delay time independently");
    EXPECT_EQ (page.toggles[Page::inv].findColour (juce::TextButton::textColourOnId).getARGB(), 0xff36a26eu);
    EXPECT_EQ (page.readout.valueLabels[0].findColour (juce::Label::textColourId).getARGB(), 0xff1f5e40u);
    EXPECT_EQ (page.tapeLabel.getText(), "Tape");
    EXPECT_TRUE (page.tapeLabel.getTooltip().isEmpty());
}

class GrainDelayPanelPicture : public guitest::BaseLookAndFeelTest
{
};

TEST_F (GrainDelayPanelPicture, At560x250)
{
    Page page;
    page.setSize (560, 250);
    delaypagestest::drainMessages();
    const auto image = guitest::render (page);
    // The top-left pixel shows the page background.
    EXPECT_TRUE (guitest::pixelIs (image, 2, 2, juce::Colour (0xffcbcbbf)));
    // The 1-pixel divider centred on x = 320 covers half of pixels 319 and 320: half 0xffb0b0a6.
    for (int x : { 319, 320 })
        EXPECT_TRUE (guitest::pixelIs (image, x, 100, juce::Colour (0xffbebeb2), 2)) << x;
    // Readout corner: 0xff202020 outside the rounded face.
    EXPECT_TRUE (guitest::pixelIs (image, 24, 146, juce::Colour (0xff202020)));
    // Writes a 1× and a 2× render of the same page.
    guitest::writePng (image, "GrainDelayPanel_560x250");
    guitest::writePng (guitest::render (page, 2.0f), "GrainDelayPanel_560x250_x2");
}
} // namespace tarnix_graindelaypaneltest
