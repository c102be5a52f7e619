/*
 * Tests the delay-mode host as it sits in the editor, mostly through its simple delay page. The
 * tests cover the page's time readout table at two tempos, swapping controls when unlink comes
 * from a state, the layout at three window scales, and the delay mode picking the page and
 * lighting the strip. They also cover clamping of odd stored mode values, the clear button's route
 * to the processor, pixel probes with PNG snapshots, and the bypass panel. OpenEditor sets the
 * window scale, creates the editor and offers helpers that set parameters in plain units, read raw
 * values and reload the saved XML state with one attribute replaced.
 */
#include "gui/delaymodes/Tarnix_DelayModeMainPanel.h"
#include "gui/editor/PluginEditor.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_delaymodemainpaneltest
{
namespace
{
using R = juce::Rectangle<int>;

// Runs three 10 ms dispatch passes so that queued asynchronous updates reach the components before
// the checks.
void drainMessages()
{
    for (int i = 0; i < 3; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

struct OpenEditor
{
    explicit OpenEditor (float scale = 1.0f)
    {
        // Set before createEditor, so the editor is built at that scale.
        processor.window_scalefactor = scale;
        editor.reset (dynamic_cast<TarnixAudioProcessorEditor*> (processor.createEditor()));
        drainMessages();
    }

    Tarnix_DelayModeMainPanel& host() { return editor->mainPanel->delayModeMainPanel; }
    Tarnix_SimpleDelayPanel& page() { return host().simpleDelayPanel; }
    juce::AudioProcessorValueTreeState& apvts() { return processor.getValueTreeState(); }

    // Takes a plain value, converts it to the normalised form with convertTo0to1, and sets it with
    // host notification so that attachments follow.
    void set (const char* id, float plain)
    {
        auto* p = apvts().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // Returns the raw plain value, not the normalised one.
    float get (const char* id) { return apvts().getRawParameterValue (id)->load(); }

    // A state as a preset or host chunk brings it: the current state with one attribute replaced.
    void loadStateWith (const char* id, const juce::String& text)
    {
        // Round trip through the processor's own saved state, so only the replaced attribute
        // differs from what was there.
        auto state = processor.getXmlStateForSaveingPreset();
        state.setAttribute (id, text);
        processor.loadStateFromXML (&state, false);
        drainMessages();
    }

    TarnixAudioProcessor processor;
    std::unique_ptr<TarnixAudioProcessorEditor> editor;
};

// A play head that reports a fixed tempo, for the blocks the engine runs between table rows.
struct TempoHead : juce::AudioPlayHead
{
    double bpm = 120.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        // Always reports playing at the fixed tempo.
        info.setBpm (bpm);
        info.setIsPlaying (true);
        return info;
    }
};

// Fill colours of the simple page. The probes look for them, and the mode tests count them to show
// that the host is empty.
const juce::Colour pageColour (0xffcbcbbf), bandColour (0xffb9b9ae);
} // namespace

TEST (Tarnix_DelayModeMainPanel, ReadoutTableIsTheSameAt60And180Bpm)
{
    struct Row
    {
        int range;
        float timeL, offset;
        int pingPong, unlink, syncL, syncR;
        float timeR;
        const char *left, *right;
    };
    // Expected texts from the millisecond law: ln-range interpolation, [4/4] Padé exp, floor to a
    // tenth, all in float. Linked right = floor((Offset * 0.59999996f + 0.7f) * (ping-pong ? 2 msL : msL)
    // * 10) * 0.1 — in double 316.2 would read 316.1, 59.7 59.6, 210 209.9 and 560 559.9.
    const Row rows[] = {
        { 1, 0.52f, 0.5f, 0, 0, 1, 0, 0.5f, "1/8D", "1/8D" }, // the defaults
        { 1, 0.5f, 0.5f, 0, 0, 0, 0, 0.5f, "316.2", "316.2" },
        { 1, 0.5f, 0.5f, 1, 0, 0, 0, 0.5f, "316.2", "632.4" },
        { 1, 0.5f, 0.0f, 0, 0, 0, 0, 0.5f, "316.2", "221.3" },
        { 1, 0.5f, 1.0f, 0, 0, 0, 0, 0.5f, "316.2", "411" },
        { 0, 0.3f, 0.5f, 0, 0, 0, 0, 0.5f, "59.7", "59.7" },
        { 0, 1.0f, 0.0f, 0, 0, 0, 0, 0.5f, "300", "210" },
        { 2, 0.0f, 0.0f, 0, 0, 0, 0, 0.5f, "800", "560" },
        { 1, 0.715f, 0.5f, 0, 0, 0, 0, 0.5f, "518.8", "518.8" },
        { 0, 0.5f, 0.0f, 1, 0, 1, 0, 0.5f, "1/4T", "1/4T" },
        { 1, 0.5f, 0.5f, 0, 1, 0, 1, 0.5f, "316.2", "1/4T" },
        { 2, 0.5f, 0.5f, 1, 1, 1, 0, 0.25f, "1/4T", "1131.3" },
        { 0, 0.0f, 0.5f, 0, 1, 0, 0, 1.0f, "30", "300" },
        { 0, 1.0f, 0.5f, 0, 1, 1, 1, 0.0f, "4/1", "1/128" },
    };

    // Both tempos must yield the same texts, so the readout shows note names or knob-derived
    // milliseconds, never tempo-converted times.
    for (const double bpm : { 60.0, 180.0 })
    {
        OpenEditor open;
        TempoHead head;
        head.bpm = bpm;
        open.processor.setPlayHead (&head);
        // The processor is prepared so that processBlock can run one block per row.
        open.processor.setPlayConfigDetails (2, 2, 48000.0, 256);
        open.processor.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        auto& disp = open.page().timeDisp;
        for (const auto& r : rows)
        {
            open.set ("simpl_timerng", (float) r.range);
            open.set ("simpl_timel", r.timeL);
            open.set ("simpl_offst", r.offset);
            open.set ("simpl_pingpong", (float) r.pingPong);
            open.set ("simpl_unlink", (float) r.unlink);
            open.set ("simpl_timel_sync", (float) r.syncL);
            open.set ("simpl_timer_sync", (float) r.syncR);
            open.set ("simpl_timer", r.timeR);
            buffer.clear();
            open.processor.processBlock (buffer, midi);
            drainMessages();
            const auto where = juce::String (bpm) + " bpm, range " + juce::String (r.range) + ", TimeL "
                               + juce::String (r.timeL) + ", Offset " + juce::String (r.offset);
            EXPECT_EQ (disp.getValueText (0), juce::String (r.left)) << where;
            EXPECT_EQ (disp.getValueText (1), juce::String (r.right)) << where;
        }
        // The play head is detached before the local head goes out of scope at the end of the loop
        // pass.
        open.processor.releaseResources();
        open.processor.setPlayHead (nullptr);
    }
}

TEST (Tarnix_DelayModeMainPanel, UnlinkFromAPresetOrStateSwapsTheControls)
{
    OpenEditor open;
    auto& page = open.page();
    open.set ("simpl_timel_sync", 1.0f);
    // With left sync on, the time range selector is disabled.
    ASSERT_FALSE (page.timeRangeSelector.isEnabled());

    // Unlink coming from a loaded state shows the right time knob and right sync toggle and hides
    // Offset and ping-pong.
    open.loadStateWith ("simpl_unlink", "1");
    EXPECT_TRUE (page.unlinkToggle.getToggleState());
    EXPECT_TRUE (page.timeRKnob.isVisible());
    EXPECT_TRUE (page.syncRToggle.isVisible());
    EXPECT_FALSE (page.offsetKnob.isVisible());
    EXPECT_FALSE (page.pingPongToggle.isVisible());
    // When unlinked, the range selector's enabled state follows the right sync. When linked
    // (below), it follows the left sync.
    EXPECT_EQ (page.timeRangeSelector.isEnabled(), open.get ("simpl_timer_sync") < 0.5f);

    open.loadStateWith ("simpl_unlink", "0");
    EXPECT_TRUE (page.offsetKnob.isVisible());
    EXPECT_FALSE (page.timeRKnob.isVisible());
    EXPECT_EQ (page.timeRangeSelector.isEnabled(), open.get ("simpl_timel_sync") < 0.5f);
}

TEST (Tarnix_DelayModeMainPanel, LayoutInTheEditorAt50100And200Percent)
{
    const struct
    {
        float scale;
        R host, timeL;
    } cases[] = {
        { 1.0f, R (0, 25, 549, 275), R (58, 38, 75, 101) },
        { 0.5f, R (0, 12, 274, 138), R (30, 18, 37, 50) },
        { 2.0f, R (0, 50, 1100, 550), R (116, 76, 150, 202) },
    };
    for (const auto& c : cases)
    {
        OpenEditor open (c.scale);
        auto& host = open.host();
        EXPECT_EQ (host.getBounds(), c.host) << c.scale;
        // The tabs fill the host, while the strip and mix controls get empty bounds here and the
        // bypass panel is never parented.
        EXPECT_EQ (host.tabs.getBounds(), host.getLocalBounds()) << c.scale;
        EXPECT_EQ (open.page().getBounds(), host.getLocalBounds()) << "depth 0, outline 0: the page fills the host";
        EXPECT_EQ (open.page().timeLKnob.getBounds(), c.timeL) << c.scale;
        EXPECT_EQ (host.delayModeButton.getBounds(), R()) << c.scale;
        EXPECT_EQ (host.mixLabel.getBounds(), R()) << c.scale;
        EXPECT_EQ (host.mixSlider.getBounds(), R()) << c.scale;
        EXPECT_EQ (host.bypassPanel.getParentComponent(), nullptr);
    }
}

TEST (Tarnix_DelayModeMainPanel, DelayModeSelectsThePageAndLightsTheStrip)
{
    OpenEditor open;
    auto& host = open.host();
    auto& strip = host.delayModeButton;
    EXPECT_EQ (strip.getCurrentIndex(), 0);
    EXPECT_TRUE (strip.getButton (0).getToggleState());
    EXPECT_EQ (open.page().getParentComponent(), &host.tabs);

    // The sequence visits every mode, including 5, and returns to 0 twice, so the page is detached
    // and reattached repeatedly.
    for (const int mode : { 1, 2, 3, 4, 5, 0, 3, 0 })
    {
        open.set ("delaymode", (float) mode);
        drainMessages();
        EXPECT_EQ (strip.getCurrentIndex(), mode);
        for (int k = 0; k < DelayModeButton::numModes; ++k)
            EXPECT_EQ (strip.getButton (k).getToggleState(), k == mode) << mode << " " << k;
        // Any non-zero mode leaves the tabs with no current tab (-1).
        EXPECT_EQ (host.tabs.getCurrentTabIndex(), mode == 0 ? 0 : -1) << mode;
        EXPECT_EQ (open.page().getParentComponent() != nullptr, mode == 0) << mode;
        EXPECT_EQ (open.page().isVisible(), mode == 0) << mode;
    }

    // Back at 0 the page's attachments still work, both ways.
    open.set ("delaymode", 4.0f);
    open.set ("simpl_fb", 0.8f);
    open.set ("delaymode", 0.0f);
    drainMessages();
    EXPECT_FLOAT_EQ ((float) open.page().fbKnob.knob.getValue(), 0.8f);
    open.page().xfbKnob.knob.setValue (0.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (open.get ("simpl_xfb"), 0.3f);
}

TEST (Tarnix_DelayModeMainPanel, OddDelayModeStatesClampWithoutHarm)
{
    const struct
    {
        const char* text;
        int mode;
    } cases[] = { { "-1", 0 }, { "2.6", 3 }, { "99", 5 }, { "nan", 0 }, { "inf", 0 }, { "3", 3 } };
    for (const auto& c : cases)
    {
        OpenEditor open;
        open.loadStateWith ("delaymode", c.text);
        EXPECT_EQ ((int) open.get ("delaymode"), c.mode) << c.text;
        EXPECT_EQ (open.host().delayModeButton.getCurrentIndex(), c.mode) << c.text;
        EXPECT_EQ (open.host().tabs.getCurrentTabIndex(), c.mode == 0 ? 0 : -1) << c.text;
        (void) guitest::render (open.host());
    }
}

TEST (Tarnix_DelayModeMainPanel, ClearButtonSetsTheRequestThroughTheEditor)
{
    OpenEditor open;
    open.processor.delayData.clearRequest.store (false);
    // triggerClick delivers the click asynchronously, so the request is checked after the drain.
    open.page().clearButton.triggerClick();
    drainMessages();
    EXPECT_TRUE (open.processor.delayData.clearRequest.load());

    // The same page type outside any editor reaches no processor.
    open.processor.delayData.clearRequest.store (false);
    // A page built outside any editor. Its click must not reach the open processor.
    Tarnix_SimpleDelayPanel loose;
    loose.clearButton.triggerClick();
    drainMessages();
    EXPECT_FALSE (open.processor.delayData.clearRequest.load());
}

TEST (Tarnix_DelayModeMainPanel, PixelProbesAndSnapshots)
{
    {
        OpenEditor open;
        auto& host = open.host();
        const auto image = guitest::render (host);
        // Probes on the page fill and the band fill of the simple page at 100 percent.
        EXPECT_TRUE (guitest::pixelIs (image, 5, 200, pageColour));
        EXPECT_TRUE (guitest::pixelIs (image, 400, 140, bandColour));
        const auto readout = guitest::render (open.page().timeDisp);
        EXPECT_TRUE (guitest::pixelIs (readout, 1, 1, juce::Colour (0xff202020)));
        // Gradient inside the rounded face: its top centre is near 0xff5dab70, the foot near 0xff438f55.
        EXPECT_TRUE (guitest::pixelIs (readout, 98, 4, juce::Colour (0xff5dab70), 12));
        guitest::writePng (image, "delay_host_100_synced");

        for (const int mode : { 1, 2, 3, 4, 5 })
        {
            open.set ("delaymode", (float) mode);
            drainMessages();
            const auto empty = guitest::render (host);
            // For modes 1..5 neither simple-page colour appears anywhere in the host's image.
            EXPECT_EQ (guitest::countColour (empty, pageColour, 0), 0) << mode;
            EXPECT_EQ (guitest::countColour (empty, bandColour, 0), 0) << mode;
            if (mode == 3)
                guitest::writePng (empty, "delay_host_100_mode3_empty");
        }
    }

    const struct
    {
        float scale;
        const char* name;
    } scales[] = { { 0.5f, "50" }, { 1.0f, "100" }, { 2.0f, "200" } };
    // Writes snapshots of the linked, unlinked and synced layouts at each scale, with drains so
    // that the controls have followed.
    for (const auto& s : scales)
    {
        OpenEditor open (s.scale);
        open.set ("simpl_timel_sync", 0.0f);
        open.set ("simpl_unlink", 0.0f);
        drainMessages();
        guitest::writePng (guitest::render (open.host()), juce::String ("delay_host_") + s.name + "_linked");
        open.set ("simpl_unlink", 1.0f);
        open.set ("simpl_timer_sync", 1.0f);
        drainMessages();
        guitest::writePng (guitest::render (open.host()), juce::String ("delay_host_") + s.name + "_unlinked");
        open.set ("simpl_unlink", 0.0f);
        open.set ("simpl_timer_sync", 0.0f);
        open.set ("simpl_timel_sync", 1.0f);
        open.set ("simpl_pingpong", 1.0f);
        drainMessages();
        guitest::writePng (guitest::render (open.host()), juce::String ("delay_host_") + s.name + "_synced");
    }
}

TEST (Tarnix_BypassPanel, GreenAreaWithADarkFrame)
{
    Tarnix_BypassPanel page;
    // A new bypass panel has empty bounds until it is sized.
    EXPECT_EQ (page.getBounds(), R());
    page.setSize (40, 30);
    const auto image = guitest::render (page);
    EXPECT_TRUE (guitest::pixelIs (image, 20, 15, juce::Colour (0xff3cb37a)));
    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, juce::Colour (0xff216343)));
    EXPECT_TRUE (guitest::pixelIs (image, 39, 29, juce::Colour (0xff216343)));
    guitest::writePng (image, "bypass_page_40x30");
}
} // namespace tarnix_delaymodemainpaneltest
