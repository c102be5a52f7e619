/*
 * Tests the RND panel and its dice rows: layout arithmetic, the painted edges, texts, and how a
 * dice press changes processor parameters through a full editor. Helpers open an editor from a
 * processor, build a synthetic mouse-down, snapshot every parameter value by ID and diff two
 * snapshots, and find a row by its section name in the editor's main panel. Most tests call the
 * button handlers directly. One test puts a lone row on the desktop so that real peer events go
 * through JUCE's mouse handling. A picture test renders the panel at three sizes into a sheet.
 */
#include "engine/PluginProcessor.h"
#include "gui/editor/PluginEditor.h"
#include "gui/editor/Tarnix_RndPanel.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_rndpaneltest
{
namespace
{
using R = juce::Rectangle<int>;

// createEditor returns a base-class pointer, and dynamic_cast gives null if it is not the Tarnix
// editor; callers dereference the result without checking.
std::unique_ptr<TarnixAudioProcessorEditor> openEditor (TarnixAudioProcessor& p)
{
    return std::unique_ptr<TarnixAudioProcessorEditor> (dynamic_cast<TarnixAudioProcessorEditor*> (p.createEditor()));
}

// Builds a one-click, non-dragged event at the origin with the given modifiers, pressure 1 and the
// other pen fields 0. The component is both the event component and the originator, and the press
// time equals the event time.
juce::MouseEvent pressOn (juce::Component& c, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
             {}, now, 1, false };
}

// Presses a dice with the global modifier state a real press would have.
void pressDice (RndUnitPanel& row, juce::ModifierKeys mods)
{
    // The global modifier state is saved and restored, so one case's buttons or Ctrl cannot leak
    // into later cases or tests.
    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = mods;
    // Calls mouseDown directly, without the peer or the mouse source, so only the dice's own press
    // handling runs.
    row.diceButton.mouseDown (pressOn (row.diceButton, mods));
    juce::ModifierKeys::currentModifiers = saved;
}

// Holds normalised values keyed by paramID; parameters without an ID are left out.
std::map<juce::String, float> parameterValues (juce::AudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* param : p.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param))
            values[withId->paramID] = withId->getValue();
    return values;
}

// Uses before.at, which throws for an ID missing from before; both snapshots come from the same
// processor, so their key sets match.
std::set<juce::String> changedIds (const std::map<juce::String, float>& before,
                                   const std::map<juce::String, float>& after)
{
    std::set<juce::String> ids;
    for (const auto& [id, v] : after)
        if (before.at (id) != v)
            ids.insert (id);
    return ids;
}

// Searches the rows of the main panel's RND panel linearly by unitName. An unknown section throws,
// so the test fails loudly instead of pressing some other row.
RndUnitPanel& row (TarnixAudioProcessorEditor& editor, const juce::String& section)
{
    auto& rows = editor.mainPanel->inOutRndPanel.rndPanel.rows;
    for (auto* r : rows)
        if (r->unitName == section)
            return *r;
    throw std::runtime_error ("no row");
}

// Per the modeFor checks below, left alone randomises, while right, or left with Ctrl, resets.
const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys ctrlLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
} // namespace

TEST (Tarnix_RndPanel, LayoutOfThePanelAndARow)
{
    // The two flags set the initial states of fxTypeToggle and modToggle; see
    // RowsTextsAndOptionToggles.
    Tarnix_RndPanel panel (false, false);
    panel.setSize (284, 64);
    // titleArea: x int(2.84) = 2, y int(5.12) = 5, w int(51.12) = 51, h int(26.24) − 5 = 21.
    EXPECT_EQ (panel.titleLabel.getBounds(), R (2, 5, 51, 21));
    // D = 54, A = 284 − 54 − 1 = 229, F = int(54.96) = 54, x = 54 + int(0.5·(229 − 216)) = 60.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.rows[i]->getBounds(), R (60 + 54 * i, 5, 54, 58)) << i;
    // At this size only the first four rows are laid out; the later rows and both toggles keep
    // empty bounds.
    for (int i = 4; i < panel.rows.size(); ++i)
        EXPECT_TRUE (panel.rows[i]->getBounds().isEmpty()) << "row " << i << " is never sized";
    EXPECT_TRUE (panel.fxTypeToggle.getBounds().isEmpty());
    EXPECT_TRUE (panel.modToggle.getBounds().isEmpty());

    // Row 54 × 58: inner 52 × 56, c = int(14.56) = 14, r = 42, f = int(25.2) = 25, g = 2, e = 6,
    // m = 21, k = 2.
    auto& r = *panel.rows[1];
    EXPECT_EQ (r.nameLabel.getBounds(), R (1, 1, 52, 13));
    EXPECT_EQ (r.diceButton.getBounds(), R (7, 19, 40, 19));
    EXPECT_EQ (r.rangeSlider.getBounds(), R (1, 40, 52, 17));

    // Re-laying out never adds cells; tiny sizes stay non-negative.
    for (auto [w, h] : { std::pair { 0, 0 }, { 1, 1 }, { 5, 3 }, { 284, 64 }, { 284, 64 } })
    {
        // 284 × 64 appears twice, so a second identical layout must not add cells to rowCells.
        panel.setSize (w, h);
        EXPECT_LE (panel.rowCells.getNumRectangles(), 4);
        for (auto* c : panel.rows)
            EXPECT_TRUE (c->diceButton.getWidth() >= 0 && c->diceButton.getHeight() >= 0);
    }
    // After the last size there are exactly four cells, one per laid-out row.
    EXPECT_EQ (panel.rowCells.getNumRectangles(), 4);
}

TEST (Tarnix_RndPanel, TopAndRightEdgesAreWholePixelLines)
{
    // Theme 6 darker(0.6) = (126, 119, 119) / 1.6 = (78, 74, 74) over the face, theme 13; each edge
    // a one-pixel band stroked one pixel wide covers its whole row or column.
    const juce::Colour line (0xff4e4e4a), face (0xff6d6d67);
    Tarnix_RndPanel panel (false, false);
    for (auto [w, h] : { std::pair { 284, 64 }, { 569, 128 } })
    {
        panel.setSize (w, h);
        const auto image = guitest::render (panel);
        const auto at = juce::String (w) + " x " + juce::String (h);
        // Every pixel of the top row and of the right-hand column must be the line colour, at both
        // sizes.
        for (int x = 0; x < w; ++x)
            EXPECT_TRUE (guitest::pixelIs (image, x, 0, line, 0)) << at;
        for (int y = 0; y < h; ++y)
            EXPECT_TRUE (guitest::pixelIs (image, w - 1, y, line, 0)) << at;
        // Inside the corner, clear of the title and the rows: the plain face.
        EXPECT_TRUE (guitest::pixelIs (image, w - 2, 1, face, 0)) << at;
        // Bands: y −0.5..0.5 along the top, x w − 0.5..w + 0.5 down the right.
        EXPECT_EQ (panel.edgeLines.getBounds(), juce::Rectangle<float> (0.0f, -0.5f, (float) w + 0.5f, (float) h + 0.5f))
            << at;
    }
}

TEST (Tarnix_RndPanel, RowsTextsAndOptionToggles)
{
    // A true first flag turns fxTypeToggle on, and the false second flag leaves modToggle off.
    Tarnix_RndPanel panel (true, false);
    // Thirteen sections in row order, with ALL in the first row.
    const juce::StringArray sections { "ALL", "DL", "AMP", "EQ", "WS", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR" };
    ASSERT_EQ (panel.rows.size(), sections.size());
    for (int i = 0; i < sections.size(); ++i)
    {
        EXPECT_EQ (panel.rows[i]->nameLabel.getText(), sections[i]);
        EXPECT_EQ (panel.rows[i]->diceButton.getName(), sections[i]) << "the dice reads its section from its name";
    }
    auto& r = *panel.rows[0];
    EXPECT_EQ (r.diceButton.getTooltip(), "Dice: Left click = Randomize, Right click = Clear");
    EXPECT_EQ (r.rangeSlider.getName(), "Range");
    EXPECT_EQ (r.rangeSlider.getTooltip(), "Rand Range: Sets the randomization range, 0 ~ 100%");
    EXPECT_EQ (panel.titleLabel.getText(), "RND");
    EXPECT_EQ (panel.fxTypeToggle.getButtonText(), "FX Typ");
    EXPECT_EQ (panel.modToggle.getButtonText(), "Mod");
    EXPECT_TRUE (panel.fxTypeToggle.getToggleState());
    EXPECT_FALSE (panel.modToggle.getToggleState());
}

TEST (Tarnix_RndPanel, DiceChangesTheParametersOfItsSection)
{
    enum Expect
    {
        nothing,    // no parameter changes
        randomised, // some parameters of the group change, none outside it
        reset       // the group's main parameters are back at their defaults
    };
    const struct
    {
        const char* section;
        juce::ModifierKeys mods;
        float range; // normalised range of the section's own range parameter (ALL: of DL, AMP and EQ)
        bool eqOn;
        int delayMode;
        Expect expect;
        std::set<juce::String> group; // id prefixes that may change
        const char* why;
    } cases[] = {
        { "DL", left, 1.0f, true, 0, randomised, { "simpl_" }, "randomises the Simple delay" },
        { "DL", left, 0.0f, true, 0, nothing, {}, "range 0 changes nothing" },
        { "DL", right, 0.0f, true, 0, reset, { "simpl_" }, "right button resets whatever the range" },
        { "DL", left, 1.0f, true, 1, nothing, {}, "only the Simple mode" },
        { "DL", ctrlLeft, 1.0f, true, 1, nothing, {}, "no reset in another mode either" },
        { "AMP", left, 1.0f, true, 0, randomised, { "amp_pan" }, "randomising draws the pan only" },
        { "AMP", right, 0.0f, true, 0, reset, { "amp_vol", "amp_pan" }, "reset restores volume and pan" },
        { "EQ", left, 1.0f, true, 0, randomised, { "eq_" }, "randomises the EQ" },
        { "EQ", left, 0.0f, true, 0, nothing, {}, "range 0 changes nothing" },
        { "EQ", ctrlLeft, 0.0f, true, 0, reset, { "eq_" }, "Ctrl resets whatever the range" },
        { "EQ", left, 1.0f, false, 0, nothing, {}, "EQ switched off" },
        { "EQ", right, 1.0f, false, 0, nothing, {}, "no reset while switched off" },
        { "ALL", left, 1.0f, true, 0, randomised, { "simpl_", "amp_pan", "eq_" }, "each section with its range" },
        { "ALL", left, 0.0f, true, 0, nothing, {}, "rnd_range_all is not read" },
    };

    // Each case gets a fresh processor and editor, so the changes and hold timers of earlier cases
    // never carry over.
    for (const auto& c : cases)
    {
        TarnixAudioProcessor processor;
        auto& apvts = processor.getValueTreeState();
        // With eq_onoff at 0 the EQ cases expect no change at all, not even a reset.
        apvts.getParameter ("eq_onoff")->setValueNotifyingHost (c.eqOn ? 1.0f : 0.0f);
        // delayMode is a plain mode index turned into the normalised value the parameter stores;
        // mode 1 is not the Simple mode.
        apvts.getParameter ("delaymode")->setValueNotifyingHost (apvts.getParameter ("delaymode")->convertTo0to1 ((float) c.delayMode));
        for (auto* id : { "rnd_range_dl", "rnd_range_amp", "rnd_range_eq" })
            apvts.getParameter (id)->setValueNotifyingHost (c.range);
        // rnd_range_all gets the opposite of the section ranges. In the ALL case with range 0,
        // rnd_range_all is 1, yet nothing may change, which shows that ALL uses each section's own
        // range.
        apvts.getParameter ("rnd_range_all")->setValueNotifyingHost (1.0f - c.range);
        // Main parameters away from their defaults, so a reset shows.
        for (auto* id : { "simpl_fb", "simpl_timel", "amp_vol", "amp_pan", "eq_low_gain", "eq_high_freq" })
            apvts.getParameter (id)->setValueNotifyingHost (0.123f);

        auto editor = openEditor (processor);
        // The snapshot is taken after the editor opens, so anything the editor sets while opening
        // is not counted as a dice change.
        const auto before = parameterValues (processor);
        pressDice (row (*editor, c.section), c.mods);
        const auto changed = changedIds (before, parameterValues (processor));
        // Matches by prefix: for AMP randomise the group is just "amp_pan", so any change to
        // amp_vol fails the test.
        const auto inGroup = [&c] (const juce::String& id) {
            for (const auto& prefix : c.group)
                if (id.startsWith (prefix))
                    return true;
            return false;
        };

        SCOPED_TRACE (juce::String (c.section) + ": " + c.why);
        switch (c.expect)
        {
            case nothing:
                // gtest evaluates the streamed message only on failure, that is when the set is
                // non-empty, so begin() is valid there.
                EXPECT_TRUE (changed.empty()) << changed.begin()->toStdString();
                break;
            case randomised:
                EXPECT_FALSE (changed.empty());
                for (const auto& id : changed)
                    EXPECT_TRUE (inGroup (id)) << id;
                break;
            case reset:
                // For an AMP reset, amp_vol and amp_pan must be back at their defaults, while
                // simpl_fb, simpl_timel and the EQ values stay at 0.123.
                for (auto* id : { "simpl_fb", "simpl_timel", "amp_vol", "amp_pan", "eq_low_gain", "eq_high_freq" })
                {
                    auto* p = apvts.getParameter (id);
                    if (inGroup (id))
                        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << id;
                    else
                        EXPECT_FLOAT_EQ (p->getValue(), 0.123f) << id << " is outside the section";
                }
                // A reset must also leave every parameter outside the group unchanged, not just
                // the six listed ones.
                for (const auto& id : changed)
                    EXPECT_TRUE (inGroup (id)) << id;
                break;
        }
        // Only ALL starts the editor's clean-up of the randomiser's list.
        EXPECT_EQ (editor->isTimerRunning (TarnixAudioProcessorEditor::timerRandomiserRelease),
                   juce::String (c.section) == "ALL");
    }
}

TEST (Tarnix_RndPanel, ASecondPressInsideTheHoldDoesNothing)
{
    TarnixAudioProcessor processor;
    auto& apvts = processor.getValueTreeState();
    apvts.getParameter ("rnd_range_dl")->setValueNotifyingHost (1.0f);
    auto editor = openEditor (processor);
    auto& dl = row (*editor, "DL");

    pressDice (dl, left);
    const auto afterFirst = parameterValues (processor);
    // The call is qualified with juce::MultiTimer to use that base's isTimerRunning with a timer
    // ID.
    ASSERT_TRUE (processor.juce::MultiTimer::isTimerRunning (TarnixAudioProcessor::jobRandomiserRelease));
    pressDice (dl, left);
    // A right press inside the hold is ignored too, so a reset is held back just like a randomise.
    pressDice (dl, right);
    EXPECT_TRUE (changedIds (afterFirst, parameterValues (processor)).empty()) << "inside the 200 ms hold";
    EXPECT_TRUE (processor.juce::MultiTimer::isTimerRunning (TarnixAudioProcessor::jobRandomiserRelease)) << "the hold starts again";

    // Once the hold has run out, the dice acts again.
    processor.timerCallback (TarnixAudioProcessor::jobRandomiserRelease);
    // The release callback was fired directly above, ending the hold without waiting 200 ms.
    pressDice (dl, left);
    // This compares against the snapshot taken after the first press, so any new change shows that
    // the dice acted.
    EXPECT_FALSE (changedIds (afterFirst, parameterValues (processor)).empty());
}

TEST (Tarnix_RndPanel, DiceActsOnThePressAloneAndNeedsAnEditor)
{
    // Outside an editor: nothing to reach, nothing happens, no click.
    RndUnitPanel lone ("DL");
    // onClick counts clicks; the dice must act on the press alone and never click.
    int clicks = 0;
    lone.diceButton.onClick = [&clicks] { ++clicks; };
    lone.setSize (54, 58);
    // The row has no editor above it, so this press finds nothing to act on.
    pressDice (lone, left);
    // mouseUp is called through Component&, where it is public; virtual dispatch still runs the
    // dice's own override.
    static_cast<juce::Component&> (lone.diceButton).mouseUp (pressOn (lone.diceButton, left));
    EXPECT_EQ (clicks, 0);
    // The button was never drawn as pressed; it is back in the normal state.
    EXPECT_EQ (lone.diceButton.getState(), juce::Button::buttonNormal);

    // Right button or Ctrl is a reset; left alone, or other keys, randomise.
    EXPECT_EQ (RndUnitPanel::QoRndRstButton::modeFor (left), 0);
    // The right button alone selects mode 1, a reset.
    EXPECT_EQ (RndUnitPanel::QoRndRstButton::modeFor (right), 1);
    EXPECT_EQ (RndUnitPanel::QoRndRstButton::modeFor (ctrlLeft), 1);
    // Shift does not turn a left press into a reset; only the right button or Ctrl does.
    EXPECT_EQ (RndUnitPanel::QoRndRstButton::modeFor (
                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier)),
               0);
}

TEST (Tarnix_RndPanel, DiceStaysUpAndSilentThroughAPressDragAndRelease)
{
    // Real mouse events through a window: the press focuses the button and a one-pixel move makes
    // it a drag, which is where JUCE's own button handling would press it and click on release.
    ASSERT_TRUE (guitest::requireDisplay());
    // The lone row gets its own desktop window at 100,100, so its peer can route the mouse events.
    RndUnitPanel lone ("DL");
    lone.setBounds (100, 100, 54, 58);
    lone.addToDesktop (0);
    lone.setVisible (true);
    auto* peer = lone.getPeer();
    ASSERT_NE (peer, nullptr);
    // Let the window map and put the pointer on the dice, so JUCE sees the mouse over it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (
        lone.localPointToGlobal (lone.diceButton.getBounds().getCentre()).toFloat());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    auto& dice = lone.diceButton;
    int clicks = 0, pressedStates = 0;
    dice.onClick = [&clicks] { ++clicks; };
    // Counts each state change into buttonDown; the dice must never show as pressed.
    dice.onStateChange = [&] { pressedStates += dice.getState() == juce::Button::buttonDown ? 1 : 0; };
    // Events go through the peer, so JUCE's mouse source handles focus, drag detection and
    // dispatch as it would for a real mouse.
    const auto send = [peer] (juce::Point<float> at, juce::ModifierKeys mods) {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };
    const auto centre = dice.getBounds().getCentre().toFloat();
    // At 54 × 58 the dice is at x 7 and 40 wide, so its centre x is 27. Moving 30 puts the release
    // at x 57, past the row's 54-pixel width, off the dice and off the window.
    for (float away : { 1.0f, 30.0f }) // released over the dice, and off it
    {
        send (centre, left);
        EXPECT_NE (dice.getState(), juce::Button::buttonDown) << "pressed";
        for (float dx : { 1.0f, 2.0f, away })
        {
            send (centre.translated (dx, 0.0f), left);
            EXPECT_NE (dice.getState(), juce::Button::buttonDown) << "dragged " << dx;
        }
        // The release is the same position with the buttons removed from the modifiers.
        send (centre.translated (away, 0.0f), left.withoutMouseButtons());
    }
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (pressedStates, 0);
}

using RndPanelPictures = guitest::BaseLookAndFeelTest;

TEST_F (RndPanelPictures, Snapshot)
{
    {
        TarnixAudioProcessor processor;
        Tarnix_RndPanel panel (false, false);
        // Attaching to the processor's state makes the rows show its parameter values in the
        // pictures.
        panel.setAttachments (processor.getValueTreeState());
        guitest::Sheet sheet;
        // The third size, 113 × 26, checks how the panel draws when it is very small.
        for (auto [w, h] : { std::pair { 284, 64 }, { 569, 128 }, { 113, 26 } })
        {
            panel.setSize (w, h);
            sheet.add (guitest::render (panel), juce::String (w) + " x " + juce::String (h));
        }
        guitest::writePng (sheet.build(), "RndPanel");
    }
}
} // namespace tarnix_rndpaneltest
