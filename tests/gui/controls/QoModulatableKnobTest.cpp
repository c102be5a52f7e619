/*
 * Tests how QoModulatableKnob ties its main knob and two modulation slots to a parameter tree.
 * setAttachments binds a base id plus the ids formed by appending _modsrcN and _moddepN. Stored
 * values then show in each slot's source, suffix and colours, and user edits are written back as
 * undo steps. The fixture tests drive values through TreeTest's set, get and flush and the
 * message-loop helper. The plain tests cover construction, layout arithmetic, colour setters,
 * enablement and centre snapping without any tree.
 */
#include "ModKnobTestSupport.h"

#include "gui/controls/QoModulatableKnob.h"
#include "gui/controls/Tarnix_ColorTheme.h"

#include <thread>

// Named per file: the test files compile in batches, which share one scope.
namespace qomodulatableknobtest
{
using modknobtest::TreeTest;

namespace
{
// Fetches colour n from the shared Tarnix_ColorTheme instance, so expected colours come from the
// theme rather than being written as literals.
juce::Colour theme (int n)
{
    return juce::SharedResourcePointer<Tarnix_ColorTheme>()->getColour (n);
}

// The slot's source menu result ids: 1 "Clear", 2..5 "Mod Unit 1..4", 6..9 "Macro 1..4".
constexpr int clearItem = 1, modUnit3Item = 4, macro4Item = 9;
} // namespace

using ModulatableKnobAttachment = TreeTest;

// Stored source 2 shows as suffix "2" and source 7 as "3". The suffix follows the menu's numbering
// within each group: Mod Unit 1..4 are sources 1..4 and Macro 1..4 are sources 5..8, so 7 is Macro
// 3.
TEST_F (ModulatableKnobAttachment, AttachingShowsTheStoredValueSourcesAndDepths)
{
    set ("simpl_timel", 0.3f);
    set ("simpl_timel_modsrc1", 2.0f);
    set ("simpl_timel_moddep1", -0.4f);
    set ("simpl_timel_modsrc2", 7.0f);

    QoModulatableKnob control;
    control.setAttachments (tree(), "simpl_timel");

    EXPECT_FLOAT_EQ ((float) control.knob.getValue(), 0.3f);
    EXPECT_EQ (control.modKnob1.currentSource(), 2);
    EXPECT_FLOAT_EQ ((float) control.modKnob1.depthKnob.getValue(), -0.4f);
    EXPECT_EQ (control.modKnob1.depthKnob.getTextValueSuffix(), "2");
    EXPECT_EQ (control.modKnob1.depthKnob.findColour (juce::Slider::trackColourId), theme (34));
    // The depth knob's text uses a brightened copy of the slot colour, not the colour itself.
    EXPECT_EQ (control.modKnob1.depthKnob.findColour (juce::Slider::textBoxTextColourId), theme (34).brighter (0.35f));
    EXPECT_EQ (control.modKnob2.currentSource(), 7);
    EXPECT_EQ (control.modKnob2.depthKnob.getTextValueSuffix(), "3");
    EXPECT_EQ (control.modKnob2.depthKnob.findColour (juce::Slider::trackColourId), theme (44));

    // Slot 1's colour lands on the main knob's text-box outline, slot 2's on its track.
    EXPECT_EQ (control.knob.findColour (juce::Slider::textBoxOutlineColourId), theme (34));
    EXPECT_EQ (control.knob.findColour (juce::Slider::trackColourId), theme (44));

    // Knob and depth ranges come from the parameters.
    EXPECT_EQ (control.knob.getMinimum(), 0.0);
    EXPECT_EQ (control.knob.getMaximum(), 1.0);
    EXPECT_EQ (control.modKnob1.depthKnob.getMinimum(), -1.0);
    // Source values run 0..8 in whole steps: 0 for an empty slot (what Clear writes), then the
    // eight menu sources.
    EXPECT_EQ (control.modKnob1.sourceSelector.getMaximum(), 8.0);
    EXPECT_EQ (control.modKnob1.sourceSelector.getInterval(), 1.0);
}

// A slot whose source is 0 keeps a nonzero stored depth. It shows that depth with no suffix and a
// transparent track, and neither attaching nor destroying the control writes either depth or the
// main value back.
TEST_F (ModulatableKnobAttachment, AttachingOverAnEmptySlotWithADepthWritesNothing)
{
    set ("simpl_timel_moddep1", 0.4f);
    set ("simpl_timel_moddep2", -0.6f);
    // Drops the calls recorded so far, so only calls made while attaching and destroying the
    // control are counted below.
    proc.calls.clear();

    {
        QoModulatableKnob control;
        control.setAttachments (tree(), "simpl_timel");
        modknobtest::deliverPendingMessages();

        EXPECT_EQ (control.modKnob1.currentSource(), 0);
        EXPECT_EQ (control.modKnob1.depthKnob.getTextValueSuffix(), "");
        EXPECT_FLOAT_EQ ((float) control.modKnob1.depthKnob.getValue(), 0.4f);
        EXPECT_TRUE (control.modKnob1.depthKnob.findColour (juce::Slider::trackColourId).isTransparent());
    }
    // Messages are delivered again after destruction, so any write the control had queued would
    // land before the checks.
    modknobtest::deliverPendingMessages();

    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.4f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep2"), -0.6f);
    EXPECT_EQ (callsFor ("simpl_timel"), 0);
}

// A menu pick writes the item id minus one as the source: item 4 writes 3 and item 9 writes 8,
// each keeping the stored depth. Clear writes 0 to both the source and the depth of this slot
// only.
TEST_F (ModulatableKnobAttachment, MenuPicksWriteTheSourceAndClearAlsoTheDepth)
{
    QoModulatableKnob control;
    control.setAttachments (tree(), "simpl_timel");
    set ("simpl_timel_moddep1", 0.7f);

    auto menuResult = control.modKnob1.makeMenuResultHandler();
    menuResult (modUnit3Item);
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 3.0f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.7f);
    EXPECT_EQ (control.modKnob1.depthKnob.getTextValueSuffix(), "3");
    EXPECT_EQ (control.knob.findColour (juce::Slider::textBoxOutlineColourId), theme (35));

    // Id 0 (a dismissed menu) and ids past 9 leave the stored source as it was.
    menuResult (0); // dismissed
    menuResult (42); // no such item
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 3.0f);

    menuResult (macro4Item);
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 8.0f);
    EXPECT_EQ (control.modKnob1.depthKnob.getTextValueSuffix(), "4");

    menuResult (clearItem);
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 0.0f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.0f);
    EXPECT_TRUE (control.knob.findColour (juce::Slider::textBoxOutlineColourId).isTransparent());
    // The other slot is untouched.
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc2"), 0.0f);
}

// Unlike the menu's Clear, a host writing source 0 only empties the suffix and leaves the stored
// depth of 0.25 in place.
TEST_F (ModulatableKnobAttachment, HostSettingSourceZeroKeepsTheDepth)
{
    QoModulatableKnob control;
    control.setAttachments (tree(), "simpl_timel");
    set ("simpl_timel_modsrc2", 4.0f);
    set ("simpl_timel_moddep2", 0.25f);

    set ("simpl_timel_modsrc2", 0.0f);
    modknobtest::deliverPendingMessages();
    EXPECT_EQ (control.modKnob2.depthKnob.getTextValueSuffix(), "");
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep2"), 0.25f);
}

TEST_F (ModulatableKnobAttachment, EachUserEditIsItsOwnUndoStep)
{
    QoModulatableKnob control;
    control.setAttachments (tree(), "simpl_timel");
    auto& slot = control.modKnob1;
    flush();
    // History is cleared after attaching, so the undo steps checked below start with the user's
    // edits.
    proc.undoManager.clearUndoHistory();

    {
        // What the slider does during a mouse drag of the depth knob.
        const juce::Slider::ScopedDragNotification drag (slot.depthKnob);
        // Both values set under one drag notification form a single step: the second undo below
        // returns the depth to 0.0, not to the intermediate 0.3.
        slot.depthKnob.setValue (0.3, juce::sendNotificationSync);
        slot.depthKnob.setValue (0.6, juce::sendNotificationSync);
    }
    flush();

    slot.makeMenuResultHandler() (modUnit3Item);
    flush();
    ASSERT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 3.0f);

    // The first undo reverts only the menu pick. The source goes back to 0 while the depth stays
    // at the dragged 0.6, and both the slot's source and the depth knob follow the tree.
    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 0.0f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.6f);
    EXPECT_EQ (slot.currentSource(), 0);
    EXPECT_FLOAT_EQ ((float) slot.depthKnob.getValue(), 0.6f);

    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.0f);

    // "Clear" is one step for both parameters.
    ASSERT_TRUE (proc.undoManager.redo());
    // Two redos restore source 3 and depth 0.6 before Clear, so the single undo after it must
    // bring both back.
    ASSERT_TRUE (proc.undoManager.redo());
    slot.makeMenuResultHandler() (clearItem);
    flush();
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 0.0f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.0f);
    ASSERT_TRUE (proc.undoManager.undo());
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 3.0f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.6f);
}

// Values set from a non-message thread are not applied straight away. After the thread joins, the
// slot still shows source 0 and the knob is not at 0.8; both appear only once pending messages are
// delivered.
TEST_F (ModulatableKnobAttachment, AValueSetOnAnotherThreadArrivesThroughTheMessageLoop)
{
    QoModulatableKnob control;
    control.setAttachments (tree(), "simpl_timel");
    auto* source = tree().getParameter ("simpl_timel_modsrc2");
    auto* value = tree().getParameter ("simpl_timel");

    std::thread host ([&] {
        // Parameters are set in normalised form, so source 2 goes through convertTo0to1 first.
        source->setValueNotifyingHost (source->convertTo0to1 (2.0f));
        value->setValueNotifyingHost (0.8f);
    });
    host.join();

    EXPECT_EQ (control.modKnob2.currentSource(), 0);
    EXPECT_NE ((float) control.knob.getValue(), 0.8f);

    modknobtest::deliverPendingMessages();
    EXPECT_EQ (control.modKnob2.currentSource(), 2);
    EXPECT_EQ (control.modKnob2.depthKnob.getTextValueSuffix(), "2");
    EXPECT_FLOAT_EQ ((float) control.knob.getValue(), 0.8f);
}

// Re-attaching with an id missing from the tree drops the earlier attachments. Knob and menu edits
// then change only the display, leaving simpl_timel at its default 0.52 and modsrc1 at 0.
TEST_F (ModulatableKnobAttachment, UnknownIdsLeaveTheControlUnattached)
{
    QoModulatableKnob control;
    control.setAttachments (tree(), "simpl_timel");
    control.setAttachments (tree(), "no_such_param");

    control.knob.setValue (0.9, juce::sendNotificationSync);
    control.modKnob1.makeMenuResultHandler() (modUnit3Item);
    EXPECT_FLOAT_EQ ((float) control.knob.getValue(), 0.9f);
    EXPECT_EQ (control.modKnob1.currentSource(), 3);
    EXPECT_FLOAT_EQ (get ("simpl_timel"), 0.52f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 0.0f);
}

// A double-click resets the main parameter to its default 0.52. An alt-click, down and up at the
// centre of the 20 by 20 depth knob, resets the slot's depth to 0.0.
TEST_F (ModulatableKnobAttachment, DoubleClickAndAltClickResetToTheDefault)
{
    QoModulatableKnob control;
    control.setSize (60, 100);
    control.setAttachments (tree(), "simpl_timel");
    set ("simpl_timel", 0.9f);

    control.knob.mouseDoubleClick (modknobtest::mouseEvent (control.knob, juce::ModifierKeys::leftButtonModifier, {}, 2));
    EXPECT_FLOAT_EQ (get ("simpl_timel"), 0.52f);

    auto& depth = control.modKnob1.depthKnob;
    depth.setSize (20, 20);
    set ("simpl_timel_moddep1", 0.8f);
    const auto altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    depth.mouseDown (modknobtest::mouseEvent (depth, altLeft, { 10.0f, 10.0f }));
    depth.mouseUp (modknobtest::mouseEvent (depth, altLeft, { 10.0f, 10.0f }));
    EXPECT_FLOAT_EQ (get ("simpl_timel_moddep1"), 0.0f);
}

// A host update is queued and a menu handler kept, then the control is destroyed before either
// runs. Delivering the message and calling the handler must leave the tree alone: modsrc2 stays 0,
// while the host's modsrc1 of 5 remains since it was set directly on the parameter.
TEST_F (ModulatableKnobAttachment, DestroyedWithAPendingUpdateOrMenuResult)
{
    auto control = std::make_unique<QoModulatableKnob>();
    control->setAttachments (tree(), "simpl_timel");
    auto menuResult = control->modKnob2.makeMenuResultHandler();

    std::thread host ([this] {
        auto* p = tree().getParameter ("simpl_timel_modsrc1");
        p->setValueNotifyingHost (p->convertTo0to1 (5.0f));
    });
    host.join();

    control.reset();
    modknobtest::deliverPendingMessages();
    menuResult (modUnit3Item);
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc2"), 0.0f);
    EXPECT_FLOAT_EQ (get ("simpl_timel_modsrc1"), 5.0f);
}

//==============================================================================
TEST (QoModulatableKnob, ConstructionDefaults)
{
    QoModulatableKnob control;
    EXPECT_EQ (control.knob.getName(), "----");
    EXPECT_EQ (control.knob.getTooltip(), "FX Knob  :  ");
    EXPECT_EQ (control.layoutType, 0);
    EXPECT_EQ (control.bgColour, juce::Colour (0xff202020));
    // Unlike the numb box, whose slots both start at index 0, the two knob slots carry indices 0
    // and 1.
    EXPECT_EQ (control.modKnob1.slotIndex, 0);
    EXPECT_EQ (control.modKnob2.slotIndex, 1);
    EXPECT_EQ (control.knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xffd5d5c3));
    EXPECT_EQ (control.knob.findColour (juce::Slider::backgroundColourId), theme (19));
    EXPECT_EQ (control.knob.findColour (juce::Slider::rotarySliderOutlineColourId), theme (19).brighter (0.16f));
    EXPECT_EQ (control.knob.findColour (juce::Slider::textBoxTextColourId), theme (1));
    EXPECT_EQ (control.knob.getRotaryParameters().startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
    EXPECT_TRUE (control.isOpaque());
    EXPECT_TRUE (control.modKnob1.isVisible() && control.modKnob2.isVisible());
}

// Without any tree, a depth knob's value is copied into the main knob's depthValue1 or
// depthValue2. The Value holds a var, hence the cast through double.
TEST (QoModulatableKnob, DepthChangesRepaintTheMainKnobThroughItsValues)
{
    QoModulatableKnob control;
    control.modKnob2.depthKnob.setValue (0.25);
    EXPECT_FLOAT_EQ ((float) (double) control.knob.depthValue2.getValue(), 0.25f);
    control.modKnob1.depthKnob.setValue (-0.5);
    EXPECT_FLOAT_EQ ((float) (double) control.knob.depthValue1.getValue(), -0.5f);
}

// Each case gives a layout type and size with the expected knob rectangle and the two slot squares
// stored in getModKnobAreas. The slot components themselves keep empty bounds, so their squares
// exist only in that list.
TEST (QoModulatableKnob, LayoutExamplesAndSlotsKeepEmptyBounds)
{
    struct Case
    {
        int layout, w, h;
        juce::Rectangle<int> knob, slot1, slot2;
    };
    // Worked through the layout arithmetic in the comments.
    const Case cases[] = {
        // K = trunc(1.13*60) = 67; S = 99 - 67 = 32; B = 32 - 2*3 = 26; s = 26; g = trunc(8/3) = 2; o = 3;
        // y = 67 + 16 - 13 = 70.
        { 0, 60, 100, { 0, 0, 60, 67 }, { 3, 70, 26, 26 }, { 31, 70, 26, 26 } },
        // K = 90; Q = 198 - 90 = 108; m = 5; t = 7; A = 98; B = 86; s = min(98, 41) = 41; g = 5; o = 6.
        { 1, 200, 100, { 0, 0, 90, 100 }, { 101, 7, 41, 41 }, { 101, 53, 41, 41 } },
        // In/out knob: K = trunc(0.9*54) = 48; Q = 82 - 48 = 34; m = 2; t = 3; A = 30; B = 48; s = min(30, 22) = 22;
        // g = trunc(0.333333*10) = 3; o = trunc(3.5) = 3.
        { 1, 83, 54, { 0, 0, 48, 54 }, { 53, 3, 22, 22 }, { 53, 29, 22, 22 } },
        // EQ knob: K = trunc(64.41) = 64 > trunc(0.99*62) = 61: no strip, no squares.
        { 0, 57, 62, { 0, 0, 57, 64 }, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + " layout " + juce::String (c.layout));
        QoModulatableKnob control;
        control.layoutType = c.layout;
        control.setSize (c.w, c.h);

        // getKnobArea and the knob's bounds must agree, even in the 57 by 62 case where the knob
        // is 64 tall and overruns the control.
        EXPECT_EQ (control.getKnobArea(), c.knob);
        EXPECT_EQ (control.knob.getBounds(), c.knob);
        const auto& areas = control.getModKnobAreas();
        // An empty expected square means the list holds no rectangles at all, not two empty ones.
        if (c.slot1.isEmpty())
            EXPECT_EQ (areas.getNumRectangles(), 0);
        else
        {
            ASSERT_EQ (areas.getNumRectangles(), 2);
            EXPECT_EQ (areas.getRectangle (0), c.slot1);
            EXPECT_EQ (areas.getRectangle (1), c.slot2);
        }
        EXPECT_TRUE (control.modKnob1.getBounds().isEmpty());
        EXPECT_TRUE (control.modKnob2.getBounds().isEmpty());
    }
}

// The background colour reaches the control, the main knob, each slot and each depth knob. The
// outline colour reaches each slot and its depth knob's rotary outline.
TEST (QoModulatableKnob, ColourSettersReachKnobAndBothSlots)
{
    QoModulatableKnob control;
    const juce::Colour c (0xff336699), ring (0xff112233);
    control.setKnobColour (c);
    control.setSlotOutlineColour (ring);

    EXPECT_EQ (control.bgColour, c);
    EXPECT_EQ (control.knob.findColour (juce::Slider::backgroundColourId), c);
    for (auto* slot : { &control.modKnob1, &control.modKnob2 })
    {
        EXPECT_EQ (slot->bgColour, c);
        EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::backgroundColourId), c);
        // An empty slot's text-box background follows it.
        EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::textBoxBackgroundColourId), c);
        EXPECT_EQ (slot->outlineColour, ring);
        EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::rotarySliderOutlineColourId), ring);
    }
}

// Slots follow enablement through the parent chain, since a JUCE component reports itself disabled
// while any ancestor is disabled. This holds whether the panel or the control itself is switched
// off.
TEST (QoModulatableKnob, DisablingTheControlOrAParentDisablesBothSlots)
{
    juce::Component panel;
    QoModulatableKnob control;
    panel.addAndMakeVisible (control);

    panel.setEnabled (false);
    EXPECT_FALSE (control.modKnob1.isEnabled());
    EXPECT_FALSE (control.modKnob2.isEnabled());
    panel.setEnabled (true);
    EXPECT_TRUE (control.modKnob1.isEnabled());
    control.setEnabled (false);
    EXPECT_FALSE (control.modKnob2.isEnabled());
    control.setEnabled (true);
    EXPECT_TRUE (control.modKnob2.isEnabled());
}

// Snapping depends on the exact name. "Pan", "Gain_bi" and "Attack " with a trailing space pull
// values strictly between 0.49f and 0.51f to 0.5, while "pan", "Attack" and "----" leave them. The
// doubles 0.49 and 0.51 fall just outside those single-precision bounds, so they stay put.
TEST (QoModulatableKnob, CentredNamesSnapOnTheirDetentAndOthersDoNot)
{
    struct Case
    {
        const char* name;
        double attempted, expected;
    };
    // Bounds are the single-precision 0.49f and 0.51f, exclusive.
    const Case cases[] = {
        { "Pan", 0.495, 0.5 },    { "Pan", 0.4901, 0.5 }, { "Pan", 0.5099, 0.5 },   { "Pan", 0.49, 0.49 },
        { "Pan", 0.51, 0.51 },    { "pan", 0.495, 0.495 }, { "Attack", 0.5001, 0.5001 }, { "Attack ", 0.5001, 0.5 },
        { "Gain_bi", 0.4999, 0.5 }, { "----", 0.495, 0.495 },
    };
    for (const auto& c : cases)
    {
        QoModulatableKnob control;
        control.knob.setName (c.name);
        EXPECT_EQ (control.knob.snapValue (c.attempted, juce::Slider::absoluteDrag), c.expected)
            << c.name << " " << c.attempted;
    }
}

// Wheel moves go through the same snap: for "Pan" the step lands on 0.495 and becomes 0.5, while
// for lower-case "pan" it stays at 0.495 within float tolerance.
TEST (QoModulatableKnob, WheelStepsSnapToTheCentre)
{
    QoModulatableKnob control;
    control.setSize (60, 100);
    control.knob.setName ("Pan");
    control.knob.setValue (0.45);
    // A wheel step moves 0.15 of the range per unit: 0.45 + 0.3 * 0.15 = 0.495, which snaps.
    control.knob.mouseWheelMove (modknobtest::mouseEvent (control.knob, {}), modknobtest::wheelStep (0.3f));
    EXPECT_EQ (control.knob.getValue(), 0.5);

    control.knob.setName ("pan");
    control.knob.setValue (0.45);
    control.knob.mouseWheelMove (modknobtest::mouseEvent (control.knob, {}), modknobtest::wheelStep (0.3f));
    EXPECT_NEAR (control.knob.getValue(), 0.495, 1e-6);
}
} // namespace qomodulatableknobtest
