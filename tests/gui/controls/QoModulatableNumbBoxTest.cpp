/*
 * Tests QoModulatableNumbBox, a slider box with two modulation slots, without any parameter tree.
 * The tests cover construction settings, the column and row layout arithmetic and the colour
 * setters. The rendering tests draw the component headlessly, checking pixels of empty slots. They
 * also write snapshot sheets at three scales, comparing each box with and without a source picked
 * on its second slot.
 */
#include "gui/GuiTestSupport.h"
#include "LookAndFeelTestSupport.h"

#include "gui/controls/QoModulatableNumbBox.h"
#include "gui/controls/Tarnix_ColorTheme.h"

// Named per file: the test files compile in batches, which share one scope.
namespace qomodulatablenumbboxtest
{
namespace
{
// Reads colour n from the shared theme, so expectations use the same table as the control's
// colours.
juce::Colour theme (int n)
{
    return juce::SharedResourcePointer<Tarnix_ColorTheme>()->getColour (n);
}
} // namespace

// Both slots start with slot index 0 and theme colour 8 as their background, while the box itself
// keeps the fixed 0xff202020.
TEST (QoModulatableNumbBox, ConstructionPreparesTheBoxAndBothSlots)
{
    QoModulatableNumbBox box ("Grain Len");
    EXPECT_EQ (box.paramName, "Grain Len");
    EXPECT_EQ (box.numbBox.getName(), "Grain Len");
    EXPECT_EQ (box.numbBox.getParentComponent(), &box);
    EXPECT_TRUE (box.numbBox.isVisible());
    // The box's slider draws with the component's own numbBoxLook look-and-feel.
    EXPECT_EQ (&box.numbBox.getLookAndFeel(), &box.numbBoxLook.get());
    EXPECT_EQ (box.numbBox.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (box.numbBox.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FLOAT_EQ (box.numbBox.getRotaryParameters().startAngleRadians, juce::MathConstants<float>::pi * 1.3f);
    EXPECT_FLOAT_EQ (box.numbBox.getRotaryParameters().endAngleRadians, juce::MathConstants<float>::pi * 2.7f);
    EXPECT_TRUE (box.numbBox.getRotaryParameters().stopAtEnd);
    EXPECT_TRUE (box.numbBox.isOpaque() && box.isOpaque());
    // The framework's default range: a box that nothing attaches keeps it.
    EXPECT_EQ (box.numbBox.getMaximum(), 10.0);
    EXPECT_EQ (box.numbBox.findColour (juce::Slider::backgroundColourId), theme (2));
    EXPECT_EQ (box.numbBox.findColour (juce::Slider::textBoxOutlineColourId), theme (9));
    EXPECT_EQ (box.numbBox.findColour (juce::Slider::textBoxTextColourId), theme (9));
    EXPECT_EQ (box.numbBox.findColour (juce::TooltipWindow::backgroundColourId), juce::Colour (0x50ffffff));
    EXPECT_FALSE (box.layoutType);
    EXPECT_EQ (box.bgColour, juce::Colour (0xff202020));
    for (auto* slot : { &box.modKnob1, &box.modKnob2 })
    {
        EXPECT_TRUE (slot->isVisible());
        EXPECT_EQ (slot->getParentComponent(), &box);
        EXPECT_EQ (slot->slotIndex, 0);
        EXPECT_EQ (slot->bgColour, theme (8));
        EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::backgroundColourId), theme (8));
    }
}

// layoutType is a bool here: false puts the two squares in a column beside the box, true puts them
// in a row under it. Unlike the knob, the slot components receive the squares as bounds, and
// getModKnobAreas holds two rectangles unless the squares are empty.
TEST (QoModulatableNumbBox, LayoutExamples)
{
    struct Case
    {
        bool row;
        int w, h;
        juce::Rectangle<int> box, slot1, slot2;
    };
    const Case cases[] = {
        // Column: cw = min(100, max(40, 30)) = 40; box (0, 0, 60, 80) less mx = 3, my = 5; s = 40 - 4 = 36;
        // gap = trunc(1.26) = 1; y = trunc(0.5 * (80 - 72 - 1)) = 3.
        { false, 100, 80, { 3, 5, 54, 70 }, { 62, 3, 36, 36 }, { 62, 40, 36, 36 } },
        // Wide, low: cw = 30, s = 28, gap 0, y = trunc(0.5 * (40 - 56)) = -8: the pair overflows and is clipped.
        { false, 100, 40, { 3, 2, 64, 36 }, { 71, -8, 28, 28 }, { 71, 20, 28, 28 } },
        // Row: b = trunc(48.8) = 48; R = 30; B = 31; Bv = 31 - 8 = 23; s = 23; y = 49 + 15 - 11 = 53;
        // thirds 19 and 39 (factors just under 1/3 and 2/3): x = trunc(19 - 11.5) = 7, trunc(39 - 11.5) = 27.
        { true, 60, 80, { 0, 0, 60, 48 }, { 7, 53, 23, 23 }, { 27, 53, 23, 23 } },
        // Narrower than 3 pixels: no squares.
        { true, 2, 80, { 0, 0, 2, 48 }, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + (c.row ? " row" : " column"));
        QoModulatableNumbBox box ("Diffuse");
        box.layoutType = c.row;
        box.setSize (c.w, c.h);
        EXPECT_EQ (box.getNumbBoxArea(), c.box);
        EXPECT_EQ (box.numbBox.getBounds(), c.box);
        EXPECT_EQ (box.modKnob1.getBounds(), c.slot1);
        EXPECT_EQ (box.modKnob2.getBounds(), c.slot2);
        EXPECT_EQ (box.getModKnobAreas().getNumRectangles(), c.slot1.isEmpty() ? 0 : 2);
    }
}

// setKnobColour sets the box's background and both slots' backgrounds; setSlotOutlineColour
// reaches each depth knob's rotary outline.
TEST (QoModulatableNumbBox, ColourSettersReachTheBoxAndBothSlots)
{
    QoModulatableNumbBox box ("Pitch Rnd");
    box.setKnobColour (juce::Colour (0xff445566));
    box.setSlotOutlineColour (juce::Colour (0xff998877));
    EXPECT_EQ (box.bgColour, juce::Colour (0xff445566));
    EXPECT_EQ (box.numbBox.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff445566));
    for (auto* slot : { &box.modKnob1, &box.modKnob2 })
    {
        EXPECT_EQ (slot->bgColour, juce::Colour (0xff445566));
        EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff445566));
        EXPECT_EQ (slot->depthKnob.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff998877));
    }
}

using QoModulatableNumbBoxLook = guitest::BaseLookAndFeelTest;

// Renders a 100 by 80 column box with nothing attached. The slot squares' top-left pixels at (62,
// 3) and (62, 40) must be the slot colour, and the outline-coloured icon ink must stay inside the
// column the two squares span. The corner outside the slots must show the box background.
TEST_F (QoModulatableNumbBoxLook, EmptySlotsShowTheirIconOnTheSlotColour)
{
    QoModulatableNumbBox box ("Grain Len");
    box.setSize (100, 80);
    const auto img = guitest::render (box);
    // Slot 1 at (62, 3, 36, 36): its corner is the slot colour, theme 8; the icon (fitted into
    // (m + 1, m + 1, ...) with m = 1.8) is in the depth knob's outline colour.
    EXPECT_TRUE (guitest::pixelIs (img, 62, 3, theme (8)));
    EXPECT_TRUE (guitest::pixelIs (img, 62, 40, theme (8)));
    const auto outline = theme (19).brighter (0.15f);
    const auto icon = guitest::inkBoundsOf (img, outline, 4);
    ASSERT_FALSE (icon.isEmpty());
    EXPECT_TRUE (juce::Rectangle<int> (62, 3, 36, 73).contains (icon)) << icon.toString();
    // Outside the box, the slots and the margins show the box's own background.
    EXPECT_TRUE (guitest::pixelIs (img, 0, 0, juce::Colour (0xff202020)));
}

// For each scale, draws the three names in both layouts, giving slot 2 a source through menu item
// 3 and a depth of 0.6. Each picture is checked, then added to a sheet named by the scale in
// percent.
TEST_F (QoModulatableNumbBoxLook, SnapshotsOfTheGrainBoxes)
{
    for (float scale : { 0.4f, 1.0f, 2.0f })
    {
        guitest::Sheet sheet;
        for (const char* name : { "Grain Len", "Pitch Rnd", "Diffuse" })
            for (bool row : { false, true })
            {
                const auto boxPicture = [&] (bool withSource) {
                    QoModulatableNumbBox box (name);
                    box.layoutType = row;
                    box.numbBox.setRange (0.0, 1.0);
                    box.numbBox.setValue (0.5);
                    if (withSource)
                    {
                        box.modKnob2.makeMenuResultHandler() (3);
                        box.modKnob2.depthKnob.setValue (0.6);
                    }
                    box.setSize (row ? 60 : 100, 80);
                    return guitest::Picture (box, scale).image;
                };
                // The box draws over its background, and its second slot shows the source.
                const auto picture = boxPicture (true);
                const auto at = juce::String (name) + (row ? " row" : " column") + " at " + juce::String (scale);
                // Counts pixels matching the top-left colour; fewer than the total means something
                // was drawn over the background.
                EXPECT_LT (guitest::countColour (picture, picture.getPixelAt (0, 0), 0),
                           picture.getWidth() * picture.getHeight()) << at;
                // The picture with a source must differ from the same box left without one.
                EXPECT_FALSE (laftest::sameImage (picture, boxPicture (false))) << at;
                sheet.add (picture, juce::String (name) + (row ? " row" : " column"));
            }
        sheet.write ("numb-box-" + juce::String (juce::roundToInt (scale * 100)));
    }
}
} // namespace qomodulatablenumbboxtest
