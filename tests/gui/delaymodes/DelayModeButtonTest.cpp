/*
 * Tests DelayModeButton, a strip of six radio-grouped text buttons whose selection follows a
 * hidden slider, which in turn can be bound to the "delaymode" parameter. The tests check the
 * strip's fixed texts and colours, how slider values map to a button index, and that binding and
 * host updates light a button without firing button callbacks. They also check that a click writes
 * the parameter as one undoable step, and how the six cells are laid out. The helpers pump the
 * message loop, count every listener callback, and report which button is lit.
 */
#include "gui/delaymodes/DelayModeButton.h"
#include "params/ParamTestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace delaymodebuttontest
{
namespace
{
// Pumps the dispatch loop three times for 10 ms each, so queued asynchronous updates are delivered
// before a test asserts on them.
void drainMessages()
{
    for (int i = 0; i < 3; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

// Counts every click and state callback of the strip's buttons.
struct CallbackCounter : juce::Button::Listener
{
    // Registers on every button when constructed and unregisters in the destructor. It holds a
    // reference to the strip, so it must not outlive it.
    explicit CallbackCounter (DelayModeButton& s) : strip (s)
    {
        for (int i = 0; i < strip.getNumButtons(); ++i)
            strip.getButton (i).addListener (this);
    }
    ~CallbackCounter() override
    {
        for (int i = 0; i < strip.getNumButtons(); ++i)
            strip.getButton (i).removeListener (this);
    }
    void buttonClicked (juce::Button*) override { ++clicks; }
    void buttonStateChanged (juce::Button*) override { ++states; }

    DelayModeButton& strip;
    int clicks = 0, states = 0;
};

// Returns the index of the only toggled button, -1 if none is on, and -2 if more than one is on.
// For example, with buttons 1 and 4 lit, lit becomes 1 and then -2, and it stays -2 for any later
// lit button.
int litButton (DelayModeButton& strip)
{
    int lit = -1;
    for (int i = 0; i < strip.getNumButtons(); ++i)
        if (strip.getButton (i).getToggleState())
            lit = (lit == -1 ? i : -2);
    return lit;
}
} // namespace

TEST (DelayModeButton, TextsTooltipAndColours)
{
    DelayModeButton strip;
    const char* texts[] = { "SIMPLE", "DUAL", "GRAIN", "GROOVE", "PM", "BYPASS" };
    // ASSERT rather than EXPECT, so that the loop below never asks for a button the strip does not
    // have.
    ASSERT_EQ (strip.getNumButtons(), 6);
    for (int i = 0; i < 6; ++i)
    {
        auto& b = strip.getButton (i);
        EXPECT_EQ (b.getButtonText(), texts[i]);
        EXPECT_EQ (b.getTooltip(), "Mod Type  :  sets the running direction of this sequencer block");
        EXPECT_EQ (b.getRadioGroupId(), 1000);
        EXPECT_EQ (b.findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xff45b680u);
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOnId).getARGB(), 0xff233030u);
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId).getARGB(), 0xff7e7e77u);
    }
    EXPECT_EQ (strip.getHiddenSlider().getName(), "Mod Type");
    // The hidden slider is a member only and is never added as a child.
    EXPECT_EQ (strip.getHiddenSlider().getParentComponent(), nullptr);
    EXPECT_EQ (litButton (strip), -1) << "nothing is lit before the strip is bound";
}

TEST (DelayModeButton, HiddenSliderValuesOutsideTheStripChangeNothing)
{
    // The table shows that indexOfValue truncates toward zero and accepts only results 0..5. So
    // 5.9 gives 5 and -0.5 gives 0, while -1.0, 6.0, 1e300, NaN and both infinities give no index.
    const double nan = std::nan (""), inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        int index; // -1: no button
    } cases[] = { { 0.0, 0 },  { 3.0, 3 },  { 5.9, 5 },   { 6.0, -1 }, { 10.0, -1 }, { -1.0, -1 },
                  { -0.5, 0 }, { nan, -1 }, { inf, -1 }, { -inf, -1 }, { 1.0e300, -1 } };
    DelayModeButton strip;
    for (const auto& c : cases)
    {
        const auto k = strip.indexOfValue (c.value);
        EXPECT_EQ (k.value_or (-1), c.index) << c.value;
    }

    // Unbound, the hidden slider keeps the framework's range 0..10.
    CallbackCounter counter (strip);
    // setValue with its default notification is asynchronous, so the strip only follows after the
    // drain.
    strip.getHiddenSlider().setValue (2.0);
    drainMessages();
    EXPECT_EQ (strip.getCurrentIndex(), 2);
    EXPECT_EQ (litButton (strip), 2);
    // Both values lie inside the slider's 0..10 range but past the last button, so the strip keeps
    // button 2 rather than clamping to 5.
    for (const double v : { 7.0, 10.0 })
    {
        strip.getHiddenSlider().setValue (v);
        drainMessages();
        EXPECT_EQ (strip.getCurrentIndex(), 2) << v;
        EXPECT_EQ (litButton (strip), 2) << v;
    }
    // The strip changes toggle states without notifying button listeners, so none of the slider
    // moves above produced a click or state callback.
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_EQ (counter.states, 0);
}

TEST (DelayModeButton, BindingLightsTheParameterValueWithoutCallbacks)
{
    ParamTestProcessor processor;
    auto& apvts = processor.getValueTreeState();
    auto* mode = apvts.getParameter ("delaymode");
    // Set before the strip exists, so setAttachments must read the current value at bind time.
    mode->setValueNotifyingHost (mode->convertTo0to1 (4.0f));

    DelayModeButton strip;
    CallbackCounter counter (strip);
    strip.setAttachments (apvts, "delaymode");
    EXPECT_EQ (strip.getCurrentIndex(), 4);
    EXPECT_EQ (litButton (strip), 4);
    EXPECT_EQ (counter.clicks + counter.states, 0);

    // From the host: followed after the asynchronous update, still without callbacks.
    mode->setValueNotifyingHost (mode->convertTo0to1 (1.0f));
    drainMessages();
    EXPECT_EQ (strip.getCurrentIndex(), 1);
    EXPECT_EQ (litButton (strip), 1);
    EXPECT_EQ (counter.clicks + counter.states, 0);

    // An id the tree does not hold binds nothing.
    DelayModeButton unbound;
    // With no such parameter, the strip stays in its unbound state and nothing is lit.
    unbound.setAttachments (apvts, "no_such_id");
    EXPECT_EQ (litButton (unbound), -1);
}

TEST (DelayModeButton, ClickWritesTheParameterAsOneUndoableStep)
{
    ParamTestProcessor processor;
    auto& apvts = processor.getValueTreeState();
    DelayModeButton strip;
    strip.setAttachments (apvts, "delaymode");
    // Clears the history so that the undo below can only revert the click, not the setup.
    processor.undoManager.clearUndoHistory();

    strip.getButton (3).setToggleState (true, juce::sendNotification); // the click path
    // The index changes at once, but the parameter value is only checked after the drain.
    EXPECT_EQ (strip.getCurrentIndex(), 3);
    drainMessages();
    EXPECT_EQ (apvts.getRawParameterValue ("delaymode")->load(), 3.0f);
    EXPECT_EQ (litButton (strip), 3);

    // Clicking the lit button again changes nothing.
    strip.getButton (3).setToggleState (true, juce::sendNotification);
    drainMessages();
    EXPECT_EQ (apvts.getRawParameterValue ("delaymode")->load(), 3.0f);

    // The tree records the change with the undo manager on its own timer: wait for it.
    for (int i = 0; i < 300 && ! processor.undoManager.canUndo(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    // The wait loop allows up to 300 × 10 ms. ASSERT stops the test if no undo step was recorded
    // in that time.
    ASSERT_TRUE (processor.undoManager.undo());
    drainMessages();
    // Undo returns the parameter to its value before the click, and the strip follows it back to
    // button 0.
    EXPECT_EQ (apvts.getRawParameterValue ("delaymode")->load(), 0.0f);
    EXPECT_EQ (strip.getCurrentIndex(), 0);
    EXPECT_EQ (litButton (strip), 0);
}

TEST (DelayModeButton, LayoutOfSixCells)
{
    DelayModeButton strip;
    strip.setSize (300, 21);
    // cell = int(300 / 6) = 50; top row removed, each reduced by 1; the last one pixel narrower.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (strip.getButton (i).getBounds(), juce::Rectangle<int> (i * 50 + 1, 2, 48, 18)) << i;
    // 5 × 50 + 1 = 251. The last cell is 47 wide instead of 48.
    EXPECT_EQ (strip.getButton (5).getBounds(), juce::Rectangle<int> (251, 2, 47, 18));
    // At zero size every button gets empty bounds rather than negative widths.
    strip.setSize (0, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (strip.getButton (i).getBounds().isEmpty()) << i;
}
} // namespace delaymodebuttontest
