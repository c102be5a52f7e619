#include "gui/controls/QoCLAF_FlatPanKnob.h"
#include "gui/controls/SliderLafTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

// Named per file: the test files compile in batches, which share one scope.
namespace qoclaf_flatpanknobtest
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr float startAngle = 1.2f * juce::MathConstants<float>::pi; // the pan panel's rotary arc
constexpr float endAngle = 2.8f * juce::MathConstants<float>::pi;

const juce::Colour background { 0xff303030 };
const juce::Colour trackColour { 0xff20c0f0 }; // value arc and pointer
const juce::Colour thumbColour { 0xfff0a020 }; // fixed track

std::unique_ptr<juce::Slider> knob (QoCLAF_FlatPanKnob& laf, const juce::String& name, int w, int h, double v)
{
    auto s = guitest::makeSlider (laf, juce::Slider::RotaryHorizontalVerticalDrag, name, w, h, v);
    s->setRotaryParameters (startAngle, endAngle, true);
    s->setColour (juce::Slider::backgroundColourId, background);
    s->setColour (juce::Slider::trackColourId, trackColour);
    s->setColour (juce::Slider::thumbColourId, thumbColour);
    return s;
}

juce::Image draw (QoCLAF_FlatPanKnob& laf, juce::Slider& s, float pos, bool hovered, int imageSize = 0)
{
    const int w = imageSize > 0 ? imageSize : s.getWidth(), h = imageSize > 0 ? imageSize : s.getHeight();
    return guitest::renderWith (w, h, [&] (juce::Graphics& g) {
        laf.drawKnob (g, s.getWidth(), pos, startAngle, endAngle, s, hovered);
    });
}

// Where a pixel lies relative to a shape: surely inside, surely outside, or on its edge
// (within a pixel of the boundary, where anti-aliasing blends).
enum class Side
{
    inside,
    outside,
    edge
};

Side classify (double distanceInside) // positive inside, negative outside
{
    if (distanceInside >= 1.0)
        return Side::inside;
    if (distanceInside <= -1.0)
        return Side::outside;
    return Side::edge;
}

// An arc of radius R stroked t thick with butt ends, from angle a0 to a1 (0 at twelve o'clock,
// clockwise): an annular sector.
Side arcSide (double px, double py, double cx, double cy, double R, double t, double a0, double a1)
{
    const double dx = px - cx, dy = py - cy, d = std::hypot (dx, dy);
    const double radial = t / 2 - std::abs (d - R);
    // Angle taken within one turn that starts halfway across the gap after the arc's end.
    const double gapMiddle = a1 + (2 * pi - (a1 - a0)) / 2;
    double theta = std::atan2 (dx, -dy);
    while (theta >= gapMiddle)
        theta -= 2 * pi;
    while (theta < gapMiddle - 2 * pi)
        theta += 2 * pi;
    const double along = juce::jmin (theta - a0, a1 - theta) * d; // arc length to the nearer end
    if (radial <= -1.0 || along <= -1.0)
        return Side::outside;
    return classify (juce::jmin (radial, along));
}

// The pointer: x from −0.12 r to 0.12 r, y from −0.75 r to 0.03 r, rotated by `angle` about the centre.
Side pointerSide (double px, double py, double cx, double cy, double r, double angle)
{
    const double dx = px - cx, dy = py - cy;
    const double ux = dx * std::cos (angle) + dy * std::sin (angle); // rotate back by −angle
    const double uy = -dx * std::sin (angle) + dy * std::cos (angle);
    const double inX = 0.12 * r - std::abs (ux);
    const double inY = juce::jmin (uy + 0.75 * r, 0.03 * r - uy);
    if (inX <= -1.0 || inY <= -1.0)
        return Side::outside;
    return classify (juce::jmin (inX, inY));
}

struct Expected
{
    bool showValue;
    std::optional<std::pair<double, double>> valueArc; // angles, when drawn
};

// Compares every pixel whose expected colour is certain against the model: background, the track
// arc (1.2π to 2.8π) in the thumb colour, the value arc and the pointer in the track colour.
int mismatches (const juce::Image& image, int size, double pos, const Expected& e)
{
    const double S = size - 2, r = S / 2, c = r + 1, R = 0.95 * r, t = juce::jmax (1.0, 0.08 * size);
    const double angle = startAngle + pos * (endAngle - startAngle);
    int bad = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const double px = x + 0.5, py = y + 0.5;
            const Side sides[] = {
                e.showValue ? pointerSide (px, py, c, c, r, angle) : Side::outside,
                e.valueArc ? arcSide (px, py, c, c, R, t, e.valueArc->first, e.valueArc->second) : Side::outside,
                arcSide (px, py, c, c, R, t, 1.2 * pi, 2.8 * pi),
            };
            const juce::Colour colours[] = { trackColour, trackColour, thumbColour };
            std::optional<juce::Colour> expected = background;
            for (int i = 0; i < 3; ++i)
            {
                if (sides[i] == Side::edge)
                {
                    expected.reset();
                    break;
                }
                if (sides[i] == Side::inside)
                {
                    expected = colours[i];
                    break;
                }
            }
            if (expected && ! guitest::colourNear (image.getPixelAt (x, y), *expected, 2))
                ++bad;
        }
    return bad;
}
} // namespace

TEST (QoCLAF_FlatPanKnob, ArcTrackValueArcAndPointerFollowTheirGeometry)
{
    QoCLAF_FlatPanKnob laf;
    constexpr int size = 200; // S = 198, r = 99, centre (100, 100), arcs at radius 94.05, 16 thick
    const struct
    {
        const char* caption;
        double pos;
        std::optional<std::pair<double, double>> arc;
    } cases[] = {
        { "centre: no arc, pointer only", 0.5, std::nullopt },
        { "0.48 and 0.52 still count as centre", 0.48, std::nullopt },
        { "0.52", 0.52, std::nullopt },
        { "0.47: from the pointer to 1.97π", 0.47, std::pair { 1.2 * pi + 0.47 * 1.6 * pi, 1.97 * pi } },
        { "0.53: from 2.03π to the pointer", 0.53, std::pair { 2.03 * pi, 1.2 * pi + 0.53 * 1.6 * pi } },
        { "fully left", 0.0, std::pair { 1.2 * pi, 1.97 * pi } },
        { "fully right", 1.0, std::pair { 2.03 * pi, 2.8 * pi } },
    };
    for (const auto& c : cases)
    {
        auto s = knob (laf, "Mix/Lev", size, size, c.pos);
        const auto image = draw (laf, *s, (float) c.pos, false);
        EXPECT_EQ (mismatches (image, size, c.pos, { true, c.arc }), 0) << c.caption;
    }

    // At 0.5 the top of the track, above the pointer, stays in the track's own colour.
    auto s = knob (laf, "Mix/Lev", size, size, 0.5);
    const auto centred = draw (laf, *s, 0.5f, false);
    EXPECT_TRUE (guitest::pixelIs (centred, 100, 6, thumbColour));
    EXPECT_TRUE (guitest::pixelIs (centred, 100, 60, trackColour)); // pointer body
    EXPECT_TRUE (guitest::pixelIs (centred, 100, 190, background)); // the open bottom of the track
}

TEST (QoCLAF_FlatPanKnob, DisabledOrDashedKnobShowsOnlyBackgroundAndTrack)
{
    QoCLAF_FlatPanKnob laf;
    constexpr int size = 120;

    auto dashed = knob (laf, "----", size, size, 0.2);
    EXPECT_EQ (mismatches (draw (laf, *dashed, 0.2f, true), size, 0.2, { false, std::nullopt }), 0);

    auto disabled = knob (laf, "Mix/Lev", size, size, 0.2);
    disabled->setEnabled (false);
    EXPECT_EQ (mismatches (draw (laf, *disabled, 0.2f, true), size, 0.2, { false, std::nullopt }), 0);

    // A disabled parent disables the knob as well.
    juce::Component parent;
    auto child = knob (laf, "Mix/Lev", size, size, 0.2);
    parent.addAndMakeVisible (*child);
    parent.setEnabled (false);
    const auto image = draw (laf, *child, 0.2f, true);
    EXPECT_EQ (mismatches (image, size, 0.2, { false, std::nullopt }), 0);
    EXPECT_EQ (guitest::countColour (image, trackColour, 40), 0);
}

TEST (QoCLAF_FlatPanKnob, BracketsWhileHoveredExceptOnTypeKnobs)
{
    QoCLAF_FlatPanKnob laf;
    constexpr int size = 200; // knob box (1, 1, 198, 198): bracket arms 19.8 long, stroked 1.1 wide

    auto s = knob (laf, "Mix/Lev", size, size, 0.3);
    const auto plain = draw (laf, *s, 0.3f, false);
    const auto hovered = draw (laf, *s, 0.3f, true);

    juce::Image diff (juce::Image::ARGB, size, size, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (plain.getPixelAt (x, y) != hovered.getPixelAt (x, y))
                diff.setPixelAt (x, y, juce::Colours::white);

    // The lines x = 1, x = 199, y = 1, y = 199 stroked 1.1 wide reach pixels 0–1 and 198–199.
    EXPECT_EQ (guitest::inkBounds (diff), juce::Rectangle<int> (0, 0, 200, 200));
    EXPECT_TRUE (guitest::inkBounds (diff.getClippedImage ({ 22, 22, 156, 156 })).isEmpty());
    for (auto p : { juce::Point<int> (1, 10), { 10, 1 }, { 198, 10 }, { 190, 198 }, { 1, 190 } })
        EXPECT_FALSE (diff.getPixelAt (p.x, p.y).isTransparent()) << p.toString();
    for (auto p : { juce::Point<int> (1, 23), { 23, 1 }, { 198, 100 }, { 100, 198 } }) // past the arms
        EXPECT_TRUE (diff.getPixelAt (p.x, p.y).isTransparent()) << p.toString();

    // The brackets are the value colour at alpha 0xcc: a pixel half covered is clearly tinted.
    const auto tinted = hovered.getPixelAt (1, 10);
    EXPECT_GT (tinted.getBlue(), background.getBlue() + 40);

    auto type = knob (laf, "Type", size, size, 0.3);
    const auto typeHovered = draw (laf, *type, 0.3f, true);
    EXPECT_EQ (mismatches (typeHovered, size, 0.3, { true, std::pair { 1.2 * pi + 0.3 * 1.6 * pi, 1.97 * pi } }), 0);
    EXPECT_TRUE (guitest::pixelIs (typeHovered, 1, 10, background));
}

TEST (QoCLAF_FlatPanKnob, EmptyKnobBoxDrawsNothingOutsideTheSlider)
{
    // Two pixels or less: S = 0, r = 0. The zero-radius track strokes to nothing, and the brackets
    // fitted into the empty knob box are not drawn at all (unfitted they would span 100 × 100 units).
    QoCLAF_FlatPanKnob laf;
    for (auto size : { juce::Point<int> (2, 2), { 1, 1 }, { 2, 40 }, { 40, 2 } })
    {
        auto s = knob (laf, "Mix/Lev", size.x, size.y, 0.2);
        const auto image = draw (laf, *s, 0.2f, true, 60);
        EXPECT_EQ (guitest::inkBounds (image), juce::Rectangle<int> (0, 0, size.x, size.y)) << size.toString();
    }
}

TEST (QoCLAF_FlatPanKnob, HoldsTheSharedKnobNameListWhileItLives)
{
    juce::SharedResourcePointer<FxUnitShared> probe;
    const int before = probe.getReferenceCount();
    {
        QoCLAF_FlatPanKnob laf;
        EXPECT_EQ (probe.getReferenceCount(), before + 1);
    }
    EXPECT_EQ (probe.getReferenceCount(), before);
}

TEST (QoCLAF_FlatPanKnob, FrameworkPaintIsTheUnhoveredDrawing)
{
    QoCLAF_FlatPanKnob laf;
    auto s = knob (laf, "Mix/Lev", 48, 48, 0.7);
    const auto painted = guitest::render (*s);
    const auto expected = draw (laf, *s, 0.7f, false);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
}
} // namespace qoclaf_flatpanknobtest
