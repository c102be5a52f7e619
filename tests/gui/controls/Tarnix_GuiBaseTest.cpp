/*
 * Tests the shared panel base through a probe subclass that counts colour-update calls and reads
 * the base's bounds, base colour and note-division names. The tests check the defaults of a new
 * panel, that each setBaseColor call triggers the colour update, that the division names are
 * ordered from longest to shortest, and that makePanelKnob moves a slider into the panel and sets
 * it up fully.
 */
#include "gui/controls/Tarnix_GuiBase.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_guibasetest
{
namespace
{
// Probe subclass: the accessors only read the base's members so the tests can inspect them.
struct ProbePanel : Tarnix_GuiBase
{
    int colourUpdates = 0;
    // Counts each call, so the tests can check that setBaseColor triggers the update once per
    // call.
    void updateCompColor() override { ++colourUpdates; }

    juce::Rectangle<int> bounds() const { return guiBounds; }
    juce::Rectangle<float> boundsF() const { return guiBoundsF; }
    juce::Colour base() const { return baseColor; }
    // The index is cast to size_t for the container access; callers must pass 0 up to
    // numNoteDivisions - 1.
    const juce::String& division (int i) const { return noteDivisionNames[(size_t) i]; }
};
} // namespace

TEST (Tarnix_GuiBase, FreshBaseHasEmptyRectanglesWhiteBaseAndPaintsNothing)
{
    ProbePanel panel;
    // A new panel's bounds must be both empty and at (0, 0), not just zero-sized somewhere else.
    EXPECT_TRUE (panel.bounds().isEmpty() && panel.bounds().getPosition().isOrigin());
    EXPECT_TRUE (panel.boundsF().isEmpty() && panel.boundsF().getPosition().isOrigin());
    EXPECT_EQ (panel.base().getARGB(), 0xffffffffu);
    EXPECT_EQ (panel.getNumChildComponents(), 0);

    // An 8 × 8 snapshot with a cleared image. A transparent centre pixel shows that the base
    // paints nothing of its own.
    panel.setSize (8, 8);
    const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE (image.getPixelAt (4, 4).isTransparent());
}

// The same colour is set twice and two updates are expected, so an unchanged colour must still
// notify.
TEST (Tarnix_GuiBase, SetBaseColorStoresAndAlwaysNotifiesOnce)
{
    ProbePanel panel;
    juce::Colour c (0xff123456);
    panel.setBaseColor (c);
    panel.setBaseColor (c);
    EXPECT_EQ (panel.base(), c);
    EXPECT_EQ (panel.colourUpdates, 2);
}

TEST (Tarnix_GuiBase, NoteDivisionsRunFromSlowestToFastest)
{
    ProbePanel panel;
    // Length of a division "a/b" with an optional D (x1.5) or T (x2/3) suffix, in whole notes.
    auto lengthOf = [] (const juce::String& text) {
        // Example: "2/1D" has the suffix D, so the core is "2/1", giving 2.0, then × 1.5 = 3.0.
        // For "1/4T", 0.25 × 2/3 ≈ 0.167.
        const auto kind = text.getLastCharacter();
        const auto core = (kind == 'D' || kind == 'T') ? text.dropLastCharacters (1) : text;
        double len = core.upToFirstOccurrenceOf ("/", false, false).getDoubleValue()
                     / core.fromFirstOccurrenceOf ("/", false, false).getDoubleValue();
        return kind == 'D' ? len * 1.5 : kind == 'T' ? len * 2.0 / 3.0 : len;
    };

    EXPECT_EQ (panel.division (0), "16/1");
    EXPECT_EQ (panel.division (3), "2/1D");
    EXPECT_EQ (panel.division (26), "1/64");
    // Each name must be strictly shorter than the one before, so two adjacent divisions with equal
    // lengths would also fail.
    for (int i = 1; i < Tarnix_GuiBase::numNoteDivisions; ++i)
        EXPECT_LT (lengthOf (panel.division (i)), lengthOf (panel.division (i - 1))) << panel.division (i);
}

TEST (Tarnix_GuiBase, MakePanelKnobAdoptsAndSetsUpTheSlider)
{
    juce::LookAndFeel_V4 look; // outlives the knob that uses it
    ProbePanel first, panel;
    juce::Slider knob;
    // The knob starts as a child of another panel, so the test can check that makePanelKnob moves
    // it rather than adding it a second time.
    first.addAndMakeVisible (knob);

    panel.makePanelKnob (knob, look, "Feedback", "Feedback: Sets the feedback level", false, nullptr);

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_EQ (first.getNumChildComponents(), 0);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getName(), "Feedback");
    EXPECT_EQ (knob.getTooltip(), "Feedback: Sets the feedback level");
    EXPECT_EQ (&knob.getLookAndFeel(), &look);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);

    // The expected angles are 1.2π ≈ 3.7699112 and 2.8π ≈ 8.796459, a sweep of 1.6π.
    const auto rotary = knob.getRotaryParameters();
    EXPECT_NEAR (rotary.startAngleRadians, 3.7699112f, 1e-6f);
    EXPECT_NEAR (rotary.endAngleRadians, 8.796459f, 1e-6f);
    EXPECT_NEAR (rotary.endAngleRadians - rotary.startAngleRadians, 1.6 * juce::MathConstants<double>::pi, 1e-5);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colours::black);
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId).getARGB(), 0xffddddddu);
}
} // namespace tarnix_guibasetest
