// Pictures of every slider-style look-and-feel in each state at 40 %, 100 % and 200 % sizes, coloured
// as their panels colour them, written to gui-snapshots/ for review.
#include "gui/controls/QoCLAF_DelayMixSlider.h"
#include "gui/controls/QoCLAF_FlatPanKnob.h"
#include "gui/controls/QoCLAF_HoriSlider.h"
#include "gui/controls/QoCLAF_NumbBoxSlider.h"
#include "gui/controls/QoCLAF_NumbBoxSlider2.h"
#include "gui/controls/QoCLAF_VerSlider.h"
#include "gui/controls/SliderLafTestSupport.h"
#include "gui/controls/Tarnix_ColorTheme.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace sliderlookandfeelsheetstest
{
namespace
{
using SliderSheets = guitest::BaseLookAndFeelTest;

// Builds a sheet label from the control name, the state's caption and the scale caption, separated
// by spaces.
juce::String caption (const char* what, const guitest::ControlState& state, float scale)
{
    return juce::String (what) + " " + state.caption + " " + guitest::scaleCaption (scale);
}

// Every drawn state differs from the background somewhere: nothing came out blank.
bool hasInk (const juce::Image& image)
{
    // Treats the top-left pixel as the background. Any pixel that differs from it counts as ink,
    // and one such pixel is enough to pass.
    const auto bg = image.getPixelAt (0, 0);
    return guitest::countPixels (image, [bg] (juce::Colour c) { return c != bg; }) > 0;
}
} // namespace

// For each scale, one sheet holds a horizontal row for three names in every control state, then a
// vertical row for two names, and is written as its own file.
TEST_F (SliderSheets, LinearSliders)
{
    // Holding the shared pointer keeps one theme alive for the whole test, so every slider takes
    // its colours from the same palette.
    juce::SharedResourcePointer<Tarnix_ColorTheme> theme;
    QoCLAF_HoriSlider hori;
    QoCLAF_VerSlider ver;
    // Both linear look-and-feels get the same colour ids, so horizontal and vertical sliders are
    // compared under one palette.
    auto colour = [&] (juce::Slider& s) {
        s.setColour (juce::Slider::backgroundColourId, theme->getColour (3));
        s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff080808));
        s.setColour (juce::Slider::trackColourId, theme->getColour (0));
        s.setColour (juce::Slider::thumbColourId, theme->getColour (0));
        s.setColour (juce::Slider::textBoxTextColourId, theme->getColour (1));
    };

    for (float scale : guitest::sheetScales)
    {
        guitest::Sheet sheet;
        for (const char* name : { "balance", "shuffle", "Time" })
            for (const auto& state : guitest::controlStates)
            {
                // The horizontal base size is 200 × 30 before scaling; each state also supplies
                // the slider's value.
                auto s = guitest::makeSlider (hori, juce::Slider::LinearHorizontal, name, guitest::scaled (200, scale),
                                              guitest::scaled (30, scale), state.value);
                colour (*s);
                s->setEnabled (state.enabled);
                // Hover is passed to the draw call separately, because the slider itself only
                // carries value, colours and the enabled flag.
                const auto image = guitest::drawLinear (hori, *s, state.hovered);
                // Only the horizontal images are checked for ink; the vertical ones below are only
                // added to the sheet.
                EXPECT_TRUE (hasInk (image));
                sheet.add (image, caption (name, state, scale));
            }
        for (const char* name : { "Mix/Lev", "balance" })
            for (const auto& state : guitest::controlStates)
            {
                // The vertical base size is 30 × 120, a tall narrow slider.
                auto s = guitest::makeSlider (ver, juce::Slider::LinearVertical, name, guitest::scaled (30, scale),
                                              guitest::scaled (120, scale), state.value);
                colour (*s);
                s->setEnabled (state.enabled);
                sheet.add (guitest::drawLinear (ver, *s, state.hovered), caption (name, state, scale));
            }
        // The scale caption without its final character goes into the file name, so each scale
        // gets a separate file.
        sheet.write ("linear-sliders-" + guitest::scaleCaption (scale).dropLastCharacters (1));
    }
}

// Each custom look-and-feel here is drawn through its own draw method into an image the size of
// the slider, rather than through the slider's paint.
TEST_F (SliderSheets, NumberBoxesMixBoxAndPanKnob)
{
    juce::SharedResourcePointer<Tarnix_ColorTheme> theme;
    QoCLAF_NumbBoxSlider titled;
    QoCLAF_NumbBoxSlider2 bare;
    QoCLAF_DelayMixSlider mix;
    QoCLAF_FlatPanKnob pan;
    // The four look-and-feels below all use this one rotary style.
    constexpr auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;
    constexpr float pi = juce::MathConstants<float>::pi;

    for (float scale : guitest::sheetScales)
    {
        guitest::Sheet sheet;
        for (const char* name : { "Grain Len", "Input", "Mix" })
            for (const auto& state : guitest::controlStates)
            {
                auto s = guitest::makeSlider (titled, rotary, name, guitest::scaled (60, scale), guitest::scaled (40, scale),
                                              state.value);
                s->setColour (juce::Slider::backgroundColourId, theme->getColour (3));
                s->setColour (juce::Slider::textBoxTextColourId, theme->getColour (1));
                s->setColour (juce::Slider::trackColourId, theme->getColour (0));
                s->setColour (juce::Slider::textBoxOutlineColourId, theme->getColour (6));
                s->setEnabled (state.enabled);
                // The lambda captures the slider and state by reference; this works because
                // renderWith runs it before the loop moves on.
                sheet.add (guitest::renderWith (s->getWidth(), s->getHeight(), [&] (juce::Graphics& g) {
                               titled.drawNumbBox (g, *s, state.hovered);
                           }),
                           caption (name, state, scale));
            }
        // The bare number box draws only a "Range" row, at a base size of 40 × 18.
        for (const auto& state : guitest::controlStates)
        {
            auto s = guitest::makeSlider (bare, rotary, "Range", guitest::scaled (40, scale), guitest::scaled (18, scale),
                                          state.value);
            s->setColour (juce::Slider::backgroundColourId, theme->getColour (13));
            s->setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::white);
            // The text colour is theme colour 3 darkened by 0.3, so it follows the background's
            // theme entry.
            s->setColour (juce::Slider::textBoxTextColourId, theme->getColour (3).darker (0.3f));
            s->setColour (juce::Slider::rotarySliderOutlineColourId, theme->getColour (3));
            s->setEnabled (state.enabled);
            sheet.add (guitest::renderWith (s->getWidth(), s->getHeight(), [&] (juce::Graphics& g) {
                           bare.drawNumbBox (g, *s, state.hovered);
                       }),
                       caption ("Range", state, scale));
        }
        // The mix box is drawn once per state at a base size of 60 × 20, captioned "Mix box"
        // rather than by the slider's name.
        for (const auto& state : guitest::controlStates)
        {
            auto s = guitest::makeSlider (mix, rotary, "Mix", guitest::scaled (60, scale), guitest::scaled (20, scale),
                                          state.value);
            s->setColour (juce::Slider::backgroundColourId, theme->getColour (3));
            s->setColour (juce::Slider::thumbColourId, theme->getColour (0));
            s->setColour (juce::Slider::trackColourId, theme->getColour (0));
            s->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
            s->setEnabled (state.enabled);
            sheet.add (guitest::renderWith (s->getWidth(), s->getHeight(), [&] (juce::Graphics& g) {
                           mix.drawMixBox (g, *s, state.hovered);
                       }),
                       caption ("Mix box", state, scale));
        }
        // The pan panel draws arc and pointer in the track's own colour; one row in a contrasting
        // value colour shows the value arc.
        const std::pair<const char*, juce::Colour> knobs[] = {
            { "Mix/Lev", juce::Colour (0xff51514c) }, { "Type", juce::Colour (0xff51514c) },
            { "----", juce::Colour (0xff51514c) }, { "Mix/Lev", theme->getColour (29) } };
        // Four rows: the first three use the thumb's own colour as the value colour, and the last
        // uses theme colour 29.
        for (const auto& [name, valueColour] : knobs)
            for (const auto& state : guitest::controlStates)
            {
                // The knob is square, so one scaled size serves as width, height and the size
                // argument to drawKnob.
                const int size = guitest::scaled (40, scale);
                auto s = guitest::makeSlider (pan, rotary, name, size, size, state.value);
                // The knob sweeps from 1.2π to 2.8π, a span of 1.6π, and stops at its ends.
                // drawKnob below receives the same two angles, so the two must stay in step.
                s->setRotaryParameters (1.2f * pi, 2.8f * pi, true);
                s->setColour (juce::Slider::backgroundColourId, theme->getColour (3));
                s->setColour (juce::Slider::rotarySliderOutlineColourId, theme->getColour (3));
                s->setColour (juce::Slider::trackColourId, valueColour);
                s->setColour (juce::Slider::thumbColourId, juce::Colour (0xff51514c));
                s->setColour (juce::Slider::textBoxTextColourId, theme->getColour (1));
                s->setEnabled (state.enabled);
                const auto image = guitest::renderWith (size, size, [&] (juce::Graphics& g) {
                    // The knob's position is passed as the value's proportion of the slider's
                    // range, from 0 to 1, rather than as the raw value.
                    pan.drawKnob (g, size, (float) s->valueToProportionOfLength (s->getValue()), 1.2f * pi, 2.8f * pi, *s,
                                  state.hovered);
                });
                EXPECT_TRUE (hasInk (image));
                sheet.add (image, caption (name, state, scale));
            }
        // As for the linear sheet, each scale writes one file named with the scale caption minus
        // its final character.
        sheet.write ("number-boxes-pan-knob-" + guitest::scaleCaption (scale).dropLastCharacters (1));
    }
}
} // namespace sliderlookandfeelsheetstest
