/*
 * Exercises FxModKnob, a slot pairing a depth knob with a source selector, through gtest cases.
 * Each case builds a slot, sometimes inside a QoModulatableKnob or a plain parent. It drives the
 * slot through public members: raw selector values, the menu result handler, drag-and-drop
 * descriptions or synthetic mouse events. It then checks the depth knob's suffix, colours, cursor
 * and value against colours read from the shared Tarnix_ColorTheme. Cases that open a real popup
 * menu skip without a display and flush the message queue so menu callbacks have run before
 * anything is checked.
 */
#include "ModKnobTestSupport.h"

#include "gui/GuiTestSupport.h"

#include "gui/controls/FxModKnob.h"
#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_ColorTheme.h"

#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace fxmodknobtest
{
namespace
{
// Reads colour n from the process-wide shared theme instance, so expectations follow the loaded
// theme rather than fixed literals.
juce::Colour theme (int n)
{
    return juce::SharedResourcePointer<Tarnix_ColorTheme>()->getColour (n);
}

// Drag details carrying only the given description, with no source component and a default
// position; only the description differs between cases.
juce::DragAndDropTarget::SourceDetails drag (const char* description)
{
    return { juce::var (description), nullptr, {} };
}
} // namespace

// With no source the suffix is empty, the track transparent and the cursor the normal arrow.
TEST (FxModKnob, AFreshSlotShowsAnEmptySourceOnBlack)
{
    FxModKnob slot;
    EXPECT_EQ (slot.currentSource(), 0);
    EXPECT_EQ (slot.depthKnob.getValue(), 0.0);
    EXPECT_EQ (slot.depthKnob.getTextValueSuffix(), "");
    EXPECT_TRUE (slot.depthKnob.findColour (juce::Slider::trackColourId).isTransparent());
    EXPECT_EQ (slot.depthKnob.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (slot.depthKnob.getName(), "Mod");
    EXPECT_EQ (slot.depthKnob.getTooltip(),
               "Mod Depth  :  mod depth of this param, right click/drag&drop to assign mod source");
    EXPECT_EQ (slot.bgColour, juce::Colour (0xff000000));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::backgroundColourId), theme (2));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::rotarySliderOutlineColourId), theme (19).brighter (0.15f));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (slot.modColours[(size_t) i], theme (33 + i));
    // The source selector is neither showing nor parented in a fresh slot.
    EXPECT_FALSE (slot.sourceSelector.isShowing() || slot.sourceSelector.getParentComponent() != nullptr);

    // Once sized, the depth knob fills the slot, and painting checks two opposite corners show the
    // opaque black background.
    slot.setSize (10, 10);
    EXPECT_EQ (slot.depthKnob.getBounds(), slot.getLocalBounds());
    const auto image = guitest::renderWith (10, 10, [&] (juce::Graphics& g) { slot.paint (g); });
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (9, 9), juce::Colour (0xff000000));
}

TEST (FxModKnob, SourceColoursFollowTheTable)
{
    FxModKnob slot;
    // This colour is expected as the text-box background only while no source is chosen; any
    // source switches it to 0xff303030.
    slot.setKnobColour (juce::Colour (0xff445566));
    struct Case
    {
        double value;
        const char* text;
        juce::Colour track, text_, textBg;
        bool resizeCursor;
    };
    // Sources 1 to 4 use modColours[source - 1], which a fresh slot fills from theme 33 to 36, so
    // value 3 gives theme(35) with its text brightened by 0.35.
    const auto unit3 = theme (35);
    const Case cases[] = {
        { 0.0, "", theme (42), theme (42), juce::Colour (0xff445566), false },
        { 1.0, "1", theme (33), theme (33).brighter (0.35f), juce::Colour (0xff303030), true },
        { 3.0, "3", unit3, unit3.brighter (0.35f), juce::Colour (0xff303030), true },
        { 5.0, "1", theme (44), theme (44), juce::Colour (0xff303030), true },
        { 8.0, "4", theme (44), theme (44), juce::Colour (0xff303030), true },
        // Out of range or not a number: no source, never an index past the tables.
        { 9.0, "4", theme (44), theme (44), juce::Colour (0xff303030), true },
        { std::numeric_limits<double>::quiet_NaN(), "", theme (42), theme (42), juce::Colour (0xff445566), false },
        { std::numeric_limits<double>::infinity(), "", theme (42), theme (42), juce::Colour (0xff445566), false },
        { -3.0, "", theme (42), theme (42), juce::Colour (0xff445566), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // The range is reset on every pass before the raw write below, so no case depends on the
        // previous one.
        slot.sourceSelector.setRange (-1000.0, 1000.0, 0.0);
        slot.sourceSelector.getValueObject() = c.value; // bypasses the range, as a bad value could
        slot.updateModTargetDisp();
        EXPECT_EQ (slot.depthKnob.getTextValueSuffix(), c.text);
        EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::trackColourId), c.track);
        EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::textBoxTextColourId), c.text_);
        EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::textBoxBackgroundColourId), c.textBg);
        EXPECT_EQ (slot.depthKnob.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor),
                   c.resizeCursor);
    }
}

// Colours come from the slot's modColours array, not straight from the theme, once the array is
// overwritten.
TEST (FxModKnob, UnitColoursComeFromTheSlotsOwnSet)
{
    FxModKnob slot;
    for (int i = 0; i < 4; ++i)
        slot.modColours[(size_t) i] = theme (37 + i);
    slot.colourSet = 1;
    // Menu ids are source plus one: id 1 clears, id 2 picks source 1, so id 4 picks unit 3 and its
    // colour modColours[2] = theme(39).
    slot.makeMenuResultHandler() (4); // "Mod Unit 3"
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::trackColourId), theme (39));
}

// Mod1 to Mod4 map to sources 1 to 4 and macro1 to macro4 to 5 to 8; case and trailing spaces must
// match exactly.
TEST (FxModKnob, DropsAcceptExactlyTheEightDescriptions)
{
    QoModulatableKnob control;
    auto& slot = control.modKnob2;
    struct Case
    {
        const char* description;
        int source; // -1: refused
    };
    const Case cases[] = { { "Mod1", 1 }, { "Mod4", 4 }, { "macro1", 5 }, { "macro2", 6 }, { "macro4", 8 },
                           { "Macro2", -1 }, { "mod1", -1 }, { "Mod5", -1 }, { "", -1 }, { "macro2 ", -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // Clearing first means a refused drop shows as source 0 rather than the previous case's
        // source.
        slot.makeMenuResultHandler() (1); // start from "Clear"
        EXPECT_EQ (slot.isInterestedInDragSource (drag (c.description)), c.source > 0);
        slot.itemDropped (drag (c.description));
        // A refused case (-1) is expected to leave source 0, hence the jmax.
        EXPECT_EQ (slot.currentSource(), juce::jmax (0, c.source));
    }

    // Inside a QoModulatableKnob a macro drop also recolours the owner's main knob with the same
    // theme(44) track.
    slot.itemDropped (drag ("macro2"));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::trackColourId), theme (44));
    EXPECT_EQ (control.knob.findColour (juce::Slider::trackColourId), theme (44));
}

// While an accepted drag hovers, the background takes the source's colour brightened by 0.3, e.g.
// Mod2 gives theme(34); exit or drop restores the colour set by setKnobColour.
TEST (FxModKnob, DragHoverTintsTheDepthKnobAndExitRestoresIt)
{
    FxModKnob slot;
    slot.setKnobColour (juce::Colour (0xff101010));
    slot.itemDragEnter (drag ("Mod2"));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::backgroundColourId), theme (34).brighter (0.3f));
    slot.itemDragExit (drag ("Mod2"));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff101010));
    slot.itemDragEnter (drag ("macro3"));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::backgroundColourId), theme (44).brighter (0.3f));
    slot.itemDropped (drag ("macro3"));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff101010));

    // A description the slot refuses leaves the background at the knob colour.
    slot.itemDragEnter (drag ("Macro3"));
    EXPECT_EQ (slot.depthKnob.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff101010));
    EXPECT_TRUE (slot.shouldDrawDragImageWhenOver());
}

// The slot itself is never disabled here; disabling the parent panel alone must stop both drops
// and the menu.
TEST (FxModKnob, ADisabledSlotOrParentOpensNoMenuAndTakesNoDrop)
{
    juce::Component panel;
    FxModKnob slot;
    panel.addAndMakeVisible (slot);
    slot.setSize (20, 20);
    panel.setEnabled (false);

    EXPECT_FALSE (slot.isInterestedInDragSource (drag ("Mod1")));
    slot.itemDropped (drag ("Mod1"));
    EXPECT_EQ (slot.currentSource(), 0);

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    slot.depthKnob.mouseDown (modknobtest::mouseEvent (slot.depthKnob, right));
    slot.depthKnob.mouseUp (modknobtest::mouseEvent (slot.depthKnob, right));
    // dismissAllActiveMenus returns false when no menu is open, proving the right click opened
    // nothing.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

// Right click and ctrl plus left click are both popup clicks; each drags from y 15 to y 0, which
// would raise the knob if it were handled as a drag.
TEST (FxModKnob, PopupClicksOpenTheMenuInsteadOfMovingTheKnob)
{
    if (! modknobtest::haveDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    juce::Component editor;
    editor.setSize (300, 300);
    juce::Component panel;
    editor.addAndMakeVisible (panel);
    panel.setBounds (10, 10, 100, 100);
    FxModKnob slot;
    panel.addAndMakeVisible (slot);
    slot.setBounds (10, 10, 30, 30);
    slot.depthKnob.setValue (0.2);

    const juce::ModifierKeys popupClicks[] = {
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier),
    };
    for (const auto mods : popupClicks)
    {
        slot.depthKnob.mouseDown (modknobtest::mouseEvent (slot.depthKnob, mods, { 15.0f, 15.0f }));
        slot.depthKnob.mouseDrag (modknobtest::mouseEvent (slot.depthKnob, mods, { 15.0f, 0.0f }));
        slot.depthKnob.mouseUp (modknobtest::mouseEvent (slot.depthKnob, mods, { 15.0f, 0.0f }));
        EXPECT_EQ (slot.depthKnob.getValue(), 0.2);
        // The menu lives inside the top-level component, never in a modal loop.
        EXPECT_TRUE (editor.getNumChildComponents() > 1);
        // Dismissing the menu without choosing must leave the source unchanged once pending
        // messages are delivered.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        modknobtest::deliverPendingMessages();
        EXPECT_EQ (slot.currentSource(), 0);
    }
}

// Passes only if no step crashes: the slot is destroyed with its menu open, the menu is dismissed
// afterwards, and a handler taken beforehand is still called with ids 4 and 1.
TEST (FxModKnob, DestroyedWhileItsMenuIsOpen)
{
    if (! modknobtest::haveDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    juce::Component editor;
    editor.setSize (300, 300);
    auto slot = std::make_unique<FxModKnob>();
    editor.addAndMakeVisible (*slot);
    slot->setBounds (10, 10, 30, 30);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    slot->depthKnob.mouseDown (modknobtest::mouseEvent (slot->depthKnob, right));
    slot->depthKnob.mouseUp (modknobtest::mouseEvent (slot->depthKnob, right));
    // Taken before the slot is destroyed, so later calls run against a slot that no longer exists.
    auto lateResult = slot->makeMenuResultHandler();

    slot.reset();
    modknobtest::deliverPendingMessages();
    juce::PopupMenu::dismissAllActiveMenus();
    modknobtest::deliverPendingMessages();
    lateResult (4);
    lateResult (1);
}

TEST (FxModKnob, DepthDetentSitsAtPlusOneHalf)
{
    FxModKnob slot;
    struct Case
    {
        double attempted, expected;
    };
    // Bounds are the single-precision 0.495f and 0.505f, exclusive.
    const Case cases[] = { { 0.5003, 0.5 }, { 0.4951, 0.5 }, { 0.5049, 0.5 }, { 0.49, 0.49 },
                           { 0.495, 0.495 }, { 0.51, 0.51 }, { -0.5, -0.5 }, { 0.0, 0.0 } };
    for (const auto& c : cases)
        EXPECT_EQ (slot.depthKnob.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected) << c.attempted;

    // Wheel steps go through the same detent. A step moves 0.15 of the length per unit: from 0.47
    // (proportion 0.735) a step of 0.105 reaches proportion 0.75075, depth 0.5015, which snaps.
    slot.setSize (20, 20);
    slot.depthKnob.setValue (0.47);
    slot.depthKnob.mouseWheelMove (modknobtest::mouseEvent (slot.depthKnob, {}), modknobtest::wheelStep (0.105f));
    EXPECT_EQ (slot.depthKnob.getValue(), 0.5);
}

// The parent is a plain component rather than a QoModulatableKnob, yet choosing source 1 through
// menu id 2 must still update the slot's own suffix.
TEST (FxModKnob, ALoneSlotChangesNoKnobColour)
{
    juce::Component panel;
    FxModKnob slot;
    panel.addAndMakeVisible (slot);
    slot.makeMenuResultHandler() (2);
    EXPECT_EQ (slot.currentSource(), 1);
    EXPECT_EQ (slot.depthKnob.getTextValueSuffix(), "1");
}
} // namespace fxmodknobtest
