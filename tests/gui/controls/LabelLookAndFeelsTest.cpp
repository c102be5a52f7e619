/*
 * Renders the label look-and-feels through real juce::Label components and checks the pixels: the
 * EQ icon paths point by point, how the EQ, info and tape icons stretch or fit into the label,
 * which texts draw nothing, the ink alpha, the tooltip font, and each text label against the same
 * line drawn by hand. makeLabel builds a coloured, sized label on a given look-and-feel, and draw
 * renders it and detaches the look again before the label is destroyed. isInk treats any pixel not
 * close to the background as painted. The last test writes one sheet per size with every class
 * enabled and disabled.
 */
#include "gui/controls/QoCLAF_DelayModeSecLabel.h"
#include "gui/controls/QoCLAF_EqLabel.h"
#include "gui/controls/QoCLAF_IconLabel.h"
#include "gui/controls/QoCLAF_InfoSvgLabel.h"
#include "gui/controls/QoCLAF_LogoLabel.h"
#include "gui/controls/QoCLAF_PanelLabel.h"
#include "gui/controls/QoCLAF_RndUnitLabel.h"
#include "gui/controls/QoCLAF_SecLabel2.h"
#include "gui/controls/QoCLAF_TimeDispLabel.h"
#include "gui/controls/QoCLAF_TooltipLabel.h"
#include "LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace labellookandfeelstest
{
// Text is drawn in the embedded faces, as in the editor.
using LabelLookAndFeels = guitest::BaseLookAndFeelTest;

namespace
{
// Every test label is filled and inked with these two colours, so the ink probes and fill checks
// compare against them.
const juce::Colour background { 0xff203040 }, textColour { 0xffe0c080 };

// Unlike the knob test's record, an element here keeps every coordinate its type has, so quadratic
// control points are compared as well.
struct Element
{
    juce::Path::Iterator::PathElementType type;
    std::vector<float> points;
    bool operator== (const Element& o) const { return type == o.type && points == o.points; }
};

std::vector<Element> elementsOf (const juce::Path& path)
{
    using T = juce::Path::Iterator::PathElementType;
    std::vector<Element> out;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        // Each type is pushed with exactly its own coordinates: two for moves and lines, four for
        // quadratics, six for cubics, none for a close.
        switch (it.elementType)
        {
            case T::startNewSubPath:
            case T::lineTo: out.push_back ({ it.elementType, { it.x1, it.y1 } }); break;
            case T::quadraticTo: out.push_back ({ it.elementType, { it.x1, it.y1, it.x2, it.y2 } }); break;
            case T::cubicTo: out.push_back ({ it.elementType, { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 } }); break;
            case T::closePath: out.push_back ({ it.elementType, {} }); break;
        }
    }
    return out;
}

// The caller owns the returned label and must set its look-and-feel back to null before that
// look-and-feel is destroyed.
std::unique_ptr<juce::Label> makeLabel (juce::LookAndFeel& laf, const juce::String& text, int w, int h,
                                        juce::Colour bg = background, juce::Colour ink = textColour)
{
    auto label = std::make_unique<juce::Label> ("label", text);
    label->setColour (juce::Label::backgroundColourId, bg);
    label->setColour (juce::Label::textColourId, ink);
    label->setLookAndFeel (&laf);
    label->setSize (w, h);
    return label;
}

// The label is detached from the look-and-feel and destroyed here; only the rendered image leaves
// the function.
juce::Image draw (juce::LookAndFeel& laf, const juce::String& text, int w, int h, juce::Colour bg = background,
                  juce::Colour ink = textColour)
{
    auto label = makeLabel (laf, text, w, h, bg, ink);
    auto image = guitest::render (*label);
    label->setLookAndFeel (nullptr);
    return image;
}

// A pixel counts as ink when guitest::colourNear with tolerance 3 does not place it near the
// background colour.
bool isInk (juce::Colour c) { return ! guitest::colourNear (c, background, 3); }
} // namespace

TEST_F (LabelLookAndFeels, EqIconPathsHoldExactlyTheirPoints)
{
    using T = juce::Path::Iterator::PathElementType;
    const QoCLAF_EqLabel laf;
    const std::vector<Element> low = {
        { T::startNewSubPath, { 60, 15 } }, { T::lineTo, { 52, 15 } },  { T::lineTo, { 47, 10.5f } },
        { T::lineTo, { 40, 10.5f } },       { T::startNewSubPath, { 52, 15 } }, { T::lineTo, { 47, 19.5f } },
        { T::lineTo, { 40, 19.5f } },
    };
    const std::vector<Element> mid = {
        { T::startNewSubPath, { -10, 15 } },        { T::lineTo, { 15, 15 } },
        { T::quadraticTo, { 50, -16.5f, 85, 15 } }, { T::lineTo, { 110, 15 } },
        { T::startNewSubPath, { 15, 15 } },         { T::quadraticTo, { 50, 46.5f, 85, 15 } },
    };
    EXPECT_TRUE (elementsOf (laf.lowIconPath) == low);
    EXPECT_TRUE (elementsOf (laf.midIconPath) == mid);
    // Path bounds take in the quadratic control points, hence mid's y range of −16.5 to 46.5
    // rather than the drawn curve's.
    EXPECT_EQ (laf.lowIconPath.getBounds(), juce::Rectangle<float>::leftTopRightBottom (40, 10.5f, 60, 19.5f));
    EXPECT_EQ (laf.midIconPath.getBounds(), juce::Rectangle<float>::leftTopRightBottom (-10, -16.5f, 110, 46.5f));
}

// The worked examples, stroked 2 px wide: the line through y = c inks rows c − 1 and c fully.
TEST_F (LabelLookAndFeels, EqIconsStretchIntoTheirTargets)
{
    // Not const because draw takes a non-const LookAndFeel.
    QoCLAF_EqLabel laf;
    // 100 × 40 "low": T = (13, 9.2, 74, 21.6); x scale 3.7, y scale 2.4.
    // Stem y 20 from x 87 to 57.4; branches y 9.2 and 30.8 from x 38.9 to 13.
    const auto low = draw (laf, "low", 100, 40);
    // Each point lies on a stroke, so it must show the text colour within tolerance 2; (75, 19)
    // and (75, 20) are the two rows the stem at y 20 inks.
    for (auto p : { juce::Point<int> { 75, 19 }, { 75, 20 }, { 84, 19 }, { 20, 9 }, { 20, 30 }, { 30, 9 } })
        EXPECT_TRUE (guitest::pixelIs (low, p.x, p.y, textColour, 2)) << p.toString();
    // (75, 17) is two rows above the stem, (25, 19) is in the gap between the branches, and (92,
    // 19) lies past the stem's butt end at x 87.
    for (auto p : { juce::Point<int> { 75, 17 }, { 25, 19 }, { 20, 12 }, { 92, 19 } })
        EXPECT_TRUE (guitest::pixelIs (low, p.x, p.y, background)) << p.toString();
    // Butt ends at x 13 and 87; the branches' outer edges at 8.2 and 31.8.
    EXPECT_TRUE (laftest::boundsNear (guitest::inkBounds (low, isInk), { 13, 8, 74, 24 }));

    // "high": the same rectangle mirrored: stem from x 13 to 42.6, branches end at x 87.
    const auto high = draw (laf, "high", 100, 40);
    // Mirrored, the stem is now on the left, so (25, 19) is inked and the branch tips sit at x 80.
    for (auto p : { juce::Point<int> { 25, 19 }, { 25, 20 }, { 80, 9 }, { 80, 30 } })
        EXPECT_TRUE (guitest::pixelIs (high, p.x, p.y, textColour, 2)) << p.toString();
    // These were inked for "low"; in the mirror (75, 19) falls between the branches and (20, 9)
    // lies left of where they start.
    for (auto p : { juce::Point<int> { 75, 19 }, { 20, 9 } })
        EXPECT_TRUE (guitest::pixelIs (high, p.x, p.y, background)) << p.toString();
    EXPECT_TRUE (laftest::boundsNear (guitest::inkBounds (high, isInk), { 13, 8, 74, 24 }));

    // 120 × 63 "mid": unscaled, moved by (10, 16.5): baseline y 31.5 across the width,
    // bell from x 25 to 95 with its top at y 15.75, dip down to 47.25.
    const auto mid = draw (laf, "mid", 120, 63);
    // The baseline's two ends at x 2 and 117 on row 31, the apex near row 15 and the dip near row
    // 47.
    for (auto p : { juce::Point<int> { 2, 31 }, { 117, 31 }, { 60, 15 }, { 60, 47 } })
        EXPECT_TRUE (guitest::pixelIs (mid, p.x, p.y, textColour, 2)) << p.toString();
    // (60, 31) is the middle of the bell, where no baseline runs, and rows 13 and 49 lie just
    // beyond the apex and the dip.
    for (auto p : { juce::Point<int> { 60, 13 }, { 60, 49 }, { 60, 31 }, { 10, 20 } })
        EXPECT_TRUE (guitest::pixelIs (mid, p.x, p.y, background)) << p.toString();

    // Not kept in proportion: a wide, flat label gets a wide, flat bell (apex still at a quarter height).
    const auto flat = draw (laf, "mid", 240, 20);
    // Design height 63 maps to 20: the apex at 15.75 of 63 lands on y 5 and the dip at 47.25 lands
    // on 15, and the 1 px half-stroke widens this to rows 4 to 16, a height of 12.
    EXPECT_TRUE (laftest::boundsNear (guitest::inkBounds (flat, isInk), { 0, 4, 240, 12 }, 1));
}

TEST_F (LabelLookAndFeels, EqTextsMatchExactlyAndAreNeverDrawn)
{
    QoCLAF_EqLabel laf;
    // Only the exact words pick an icon: changed case, extra spaces, the empty string and other
    // words draw nothing, and the text itself never appears, so all 39 × 29 pixels stay background
    // at tolerance 0.
    for (auto text : { "Low", "low ", " low", "LOW", "", "Mid", "high!", "lowmid" })
        EXPECT_EQ (guitest::countColour (draw (laf, text, 39, 29), background, 0), 39 * 29) << "'" << text << "'";
    // The text changes only which icon is stroked.
    EXPECT_FALSE (laftest::sameImage (draw (laf, "low", 39, 29), draw (laf, "mid", 39, 29)));
    EXPECT_FALSE (laftest::sameImage (draw (laf, "low", 39, 29), draw (laf, "high", 39, 29)));
}

// A zero-width label leaves the icons no target: nothing is drawn (rather than the design outline).
TEST_F (LabelLookAndFeels, EmptyTargetsDrawNoIcon)
{
    // Renders drawLabel straight onto a 200 × 100 transparent canvas, larger than any label here,
    // so ink drawn outside the label's own size would still be seen.
    auto noInk = [] (juce::LookAndFeel& laf, const juce::String& text, int w, int h) {
        auto label = makeLabel (laf, text, w, h, juce::Colours::transparentBlack);
        const auto image = guitest::renderWith (200, 100, [&] (juce::Graphics& g) { laf.drawLabel (g, *label); });
        label->setLookAndFeel (nullptr);
        return guitest::inkBounds (image, 1).isEmpty();
    };
    QoCLAF_EqLabel eq;
    QoCLAF_InfoSvgLabel info;
    QoCLAF_IconLabel tape;
    for (auto text : { "low", "mid", "high" })
    {
        EXPECT_TRUE (noInk (eq, text, 0, 40)) << text;
        EXPECT_TRUE (noInk (eq, text, 100, 0)) << text;
    }
    // With the 1 px inset, 2 × 2 and 2 × 30 leave no inner width and 30 × 1 no inner height.
    for (auto size : { juce::Point<int> { 2, 2 }, { 2, 30 }, { 30, 1 } })
    {
        EXPECT_TRUE (noInk (info, "", size.x, size.y)) << size.toString();
        EXPECT_TRUE (noInk (tape, "Tape", size.x, size.y)) << size.toString();
    }
    // 3 × 3 leaves a 1 × 1 inner target, which is enough for the info icon to draw.
    EXPECT_FALSE (noInk (info, "", 3, 3));
}

// The path-data icons sit 1 px inside the label, fitted with their proportions.
TEST_F (LabelLookAndFeels, InfoAndTapeIconsFitOnePixelInside)
{
    QoCLAF_InfoSvgLabel info;
    QoCLAF_IconLabel tape;
    using R = juce::Rectangle<float>;
    // The design boxes of the two path-data icons; the info look ignores the label's text, as the
    // "anything" case shows.
    const R infoBox { 0, 0, 924, 922.666f }, tapeBox { 0, 89.813f, 569.865f, 384.901f };
    struct Case
    {
        juce::LookAndFeel* laf;
        const char* text;
        int w, h;
        R design;
    };
    const Case cases[] = {
        { &info, "", 18, 18, infoBox }, { &info, "anything", 40, 18, infoBox }, { &info, "", 20, 50, infoBox },
        { &tape, "Tape", 24, 18, tapeBox }, { &tape, "Tape", 60, 20, tapeBox }, { &tape, "Tape", 20, 40, tapeBox },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " " + juce::String (c.w) + "x" + juce::String (c.h));
        const auto image = draw (*c.laf, c.text, c.w, c.h);
        const auto ink = guitest::inkBounds (image, isInk);
        // For an 18 × 18 label the target is (1, 1, 16, 16); the info box gives s = min(16 / 924,
        // 16 / 922.666) = 16 / 924, a 16 × about 15.98 icon centred on (9, 9).
        const R inner { 1, 1, (float) c.w - 2, (float) c.h - 2 };
        // All ink must fall inside the inset area; the next check compares the ink with the pixels
        // the fitted box touches, within 1 px.
        EXPECT_TRUE (inner.toNearestInt().contains (ink)) << ink.toString();
        EXPECT_TRUE (laftest::boundsNear (ink, laftest::pixelsTouched (laftest::fitted (c.design, inner))));
    }
    // The tape icon answers only to the exact text "Tape"; every other text leaves all 24 × 18
    // pixels as background.
    for (auto text : { "tape", "Tape ", "TAPE", "", "Cassette" })
        EXPECT_EQ (guitest::countColour (draw (tape, text, 24, 18), background, 0), 24 * 18) << "'" << text << "'";
}

// Tooltip and info ink at alpha 0xcc whatever the colour's alpha; tape and EQ keep the colour's own.
TEST_F (LabelLookAndFeels, IconAndTooltipAlphas)
{
    QoCLAF_TooltipLabel tooltip;
    QoCLAF_InfoSvgLabel info;
    QoCLAF_IconLabel tape;
    QoCLAF_EqLabel eq;
    struct Case
    {
        juce::LookAndFeel* laf;
        const char* name;
        const char* text;
        int w, h;
        juce::uint8 colourAlpha, drawnAlpha;
    };
    const Case cases[] = {
        { &tooltip, "tooltip", "Drag to change the order", 200, 20, 0xff, 0xcc },
        { &tooltip, "tooltip", "Drag to change the order", 200, 20, 0x00, 0xcc },
        { &tooltip, "tooltip", "Drag to change the order", 200, 20, 0x40, 0xcc },
        { &info, "info", "", 20, 20, 0xff, 0xcc },
        { &info, "info", "", 20, 20, 0x00, 0xcc },
        // Large enough for the tape's outline strokes to cover whole pixels.
        { &tape, "tape", "Tape", 120, 90, 0x80, 0x80 },
        { &tape, "tape", "Tape", 120, 90, 0x00, 0x00 },
        { &eq, "eq", "low", 39, 29, 0x80, 0x80 },
        { &eq, "eq", "mid", 39, 29, 0xff, 0xff },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " alpha " + juce::String (c.colourAlpha));
        // Orange ink of the case's alpha on a transparent background, so the largest alpha found
        // in the image is the alpha the look actually paints.
        const auto image = draw (*c.laf, c.text, c.w, c.h, juce::Colours::transparentBlack,
                                 juce::Colour (0x00ff8000).withAlpha (c.colourAlpha));
        int maxAlpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                maxAlpha = std::max (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
        // Tolerance 1 absorbs rounding where partial coverage meets full coverage.
        EXPECT_NEAR (maxAlpha, c.drawnAlpha, 1);
    }
}

TEST_F (LabelLookAndFeels, TooltipPointHeightIsRoundedFourFifthsOfTheLabel)
{
    struct Case
    {
        int h;
        float points;
    };
    // 0.8 × 20 = 16; 0.8 × 17 = 13.6 → 14; 0.8 × 18 = 14.4 → 14; 0.8 × 7 = 5.6 → 6.
    const Case cases[] = { { 20, 16 }, { 17, 14 }, { 18, 14 }, { 7, 6 } };
    for (const auto& c : cases)
    {
        // tooltipFont is called directly with a label height; the Medium face is expected at every
        // height.
        const auto font = QoCLAF_TooltipLabel::tooltipFont (c.h);
        EXPECT_NEAR (font.getHeightInPoints(), c.points, 1e-3) << c.h;
        EXPECT_EQ (font.getTypefaceName(), "Medium");
    }
    QoCLAF_TooltipLabel laf;
    juce::Label label;
    label.setFont (juce::Font (23.0f));
    // For a plain label the tooltip look returns the label's own font unchanged.
    EXPECT_EQ (laf.getLabelFont (label), label.getFont());
}

// Each text label against the same line set by hand in its typeface, height, area,
// justification and minimum scale.
TEST_F (LabelLookAndFeels, TextLabelsDrawTheirLineInFaceSizeAreaAndJustification)
{
    QoCLAF_SecLabel2 sec;
    QoCLAF_PanelLabel panel;
    QoCLAF_RndUnitLabel rnd;
    QoCLAF_TimeDispLabel time;
    QoCLAF_DelayModeSecLabel modeSec;
    QoCLAF_LogoLabel logo;
    QoCLAF_TooltipLabel tooltip;
    struct Case
    {
        juce::LookAndFeel* laf;
        const char* name;
        int w, h;
        const char* text;
        bool filled, ownJustification;
        std::function<juce::Font (int h)> font;
        juce::Rectangle<int> (*area) (int w, int h);
        float minScale;
        juce::uint8 alpha;
    };
    // byHeight makes a bold font of f times the label height; the SecLabel2 case at h 20 gets 16
    // px SemiBold.
    auto byHeight = [] (const char* face, float f) {
        return [face, f] (int h) { return juce::Font (face, f * (float) h, juce::Font::bold); };
    };
    // whole draws across the full label and inset 1 px in from each edge, as the tooltip does.
    auto whole = [] (int w, int h) { return juce::Rectangle<int> (0, 0, w, h); };
    auto inset = [] (int w, int h) { return juce::Rectangle<int> (1, 1, w - 2, h - 2); };
    const Case cases[] = {
        { &sec, "SecLabel2", 140, 20, "RANDOMIZER", true, false, byHeight ("SemiBold", 0.8f), whole, 0.5f, 0xff },
        { &panel, "PanelLabel", 100, 18, "EQ", true, false, byHeight ("SemiBold", 0.8f), whole, 0.5f, 0xff },
        { &panel, "PanelLabel squeezed", 40, 18, "FEEDBACK DELAY", true, false, byHeight ("SemiBold", 0.8f), whole, 0.5f, 0xff },
        { &rnd, "RndUnitLabel", 80, 14, "Delay", true, false, byHeight ("SemiBold", 1.1f), whole, 0.5f, 0xff },
        { &time, "TimeDispLabel", 90, 16, "1/4 D", false, true, byHeight ("SemiBold", 0.95f), whole, 0.5f, 0xff },
        { &modeSec, "DelayModeSecLabel", 90, 16, "Time", true, true, byHeight ("Bold", 0.95f), whole, 0.5f, 0xff },
        { &logo, "LogoLabel", 140, 30, "Tarnix", true, true, byHeight ("Logo", 0.85f), whole, 0.5f, 0xff },
        { &tooltip, "TooltipLabel", 644, 18, "Drag a unit to change the processing order", true, true,
          [] (int h) { return juce::Font ("Medium", 1.0f, juce::Font::bold).withPointHeight ((float) juce::roundToInt (0.8f * (float) h)); },
          inset, 0.1f, 0xcc },
        { &tooltip, "TooltipLabel squeezed", 60, 20, "A very long hint that cannot fit", true, true,
          [] (int h) { return juce::Font ("Medium", 1.0f, juce::Font::bold).withPointHeight ((float) juce::roundToInt (0.8f * (float) h)); },
          inset, 0.1f, 0xcc },
    };
    const auto justification = juce::Justification (juce::Justification::centredLeft);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto label = makeLabel (*c.laf, c.text, c.w, c.h);
        // Every label is set to centredLeft; looks marked ownJustification must honour it, the
        // others are expected to draw centred.
        label->setJustificationType (justification);
        const auto got = guitest::render (*label);
        label->setLookAndFeel (nullptr);

        // The hand-drawn reference: the optional background fill, the text colour at the case's
        // alpha, then one fitted line with the case's area, justification and minimum scale.
        auto reference = [&] (const juce::Font& font) {
            return guitest::renderWith (c.w, c.h, [&] (juce::Graphics& g) {
                if (c.filled)
                    g.fillAll (background);
                g.setColour (textColour.withAlpha (c.alpha));
                g.setFont (font);
                g.drawFittedText (c.text, c.area (c.w, c.h),
                                  c.ownJustification ? justification : juce::Justification (juce::Justification::centred),
                                  1, c.minScale);
            });
        };
        EXPECT_TRUE (laftest::sameImage (got, reference (c.font (c.h))));
        // The comparison sees a one-pixel change of height and a change of face.
        EXPECT_FALSE (laftest::sameImage (got, reference (c.font (c.h).withHeight (c.font (c.h).getHeight() - 1.0f))));
        // Swapping only the face to Regular must change the image, which shows the comparison
        // detects the face.
        auto otherFace = c.font (c.h);
        otherFace.setTypefaceName ("Regular");
        EXPECT_FALSE (laftest::sameImage (got, reference (otherFace))) << "face";
        // The time readout fills no background, so its corner stays fully transparent; every other
        // look shows the background colour there.
        if (! c.filled)
        {
            EXPECT_EQ (got.getPixelAt (0, 0).getAlpha(), 0);
        }
        else
        {
            EXPECT_TRUE (guitest::pixelIs (got, 0, 0, background));
        }
    }
}

// The tooltip line starts and ends 1 px inside the label. (Vertically the framework centres the
// font's full height in the 1 px-inset area; at 0.8 × h points an Asap line is taller than h − 2,
// so descenders and brackets may reach the edge rows.)
TEST_F (LabelLookAndFeels, TooltipTextStaysOnePixelInsideSideways)
{
    QoCLAF_TooltipLabel laf;
    const juce::String text ("Drag to reorder: Ducking, Gain, Feedback (sync) quickly");
    // At 300 px wide, left-aligned ink must start at x 1 to 3 and right-aligned ink end at 297 to
    // 299, leaving room for glyph side bearings.
    for (auto h : { 18, 20, 12 })
    {
        auto left = makeLabel (laf, text, 300, h);
        left->setJustificationType (juce::Justification::centredLeft);
        auto right = makeLabel (laf, text, 300, h);
        right->setJustificationType (juce::Justification::centredRight);
        // Squeezed to fit: it spans the inset width, from x 1 to x 298.
        auto squeezed = makeLabel (laf, text + text, 300, h);
        squeezed->setJustificationType (juce::Justification::centredLeft);
        const auto l = guitest::inkBounds (guitest::render (*left), isInk);
        const auto r = guitest::inkBounds (guitest::render (*right), isInk);
        const auto s = guitest::inkBounds (guitest::render (*squeezed), isInk);
        // Detached before the labels go out of scope, while the look-and-feel still exists.
        for (auto* c : { left.get(), right.get(), squeezed.get() })
            c->setLookAndFeel (nullptr);
        EXPECT_GE (l.getX(), 1) << h;
        EXPECT_LE (l.getX(), 3) << h;
        EXPECT_LE (r.getRight(), 299) << h;
        EXPECT_GE (r.getRight(), 297) << h;
        EXPECT_GE (s.getX(), 1) << h;
        EXPECT_LE (s.getRight(), 299) << h;
    }
}

// One sheet of every class at the 100 %, 40 % and 200 % sizes. Labels have no toggle, press or
// hover look: each is shown enabled and disabled (which they draw alike), with the texts that matter.
TEST_F (LabelLookAndFeels, WritesStateSheets)
{
    struct Entry
    {
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        const char* name;
        std::vector<const char*> texts;
        int w, h;
        juce::Justification justification = juce::Justification::centred;
        bool fillsBackground = true;
        const char* drawsNothingFor = ""; // a text the look has no picture for
    };
    // of turns a typed null pointer into a factory for a fresh L, so each entry gets its own
    // look-and-feel per size, owned by the unique_ptr in the loop below.
    auto of = [] (auto* tag) {
        using L = std::remove_pointer_t<decltype (tag)>;
        return [] { return std::unique_ptr<juce::LookAndFeel> (std::make_unique<L>()); };
    };
    const Entry entries[] = {
        { of ((QoCLAF_EqLabel*) nullptr), "EqLabel", { "low", "mid", "high", "Low" }, 39, 29, juce::Justification::centred, true, "Low" },
        { of ((QoCLAF_SecLabel2*) nullptr), "SecLabel2", { "RANDOMIZER" }, 120, 20 },
        { of ((QoCLAF_PanelLabel*) nullptr), "PanelLabel", { "EQUALIZER", "DELAY" }, 100, 18 },
        { of ((QoCLAF_RndUnitLabel*) nullptr), "RndUnitLabel", { "Delay", "Amp" }, 60, 14 },
        { of ((QoCLAF_TimeDispLabel*) nullptr), "TimeDispLabel", { "1/4 D", "375.0 ms" }, 64, 16, juce::Justification::centredRight, false },
        { of ((QoCLAF_DelayModeSecLabel*) nullptr), "DelayModeSecLabel", { "Time", "Feedback" }, 80, 16, juce::Justification::centredLeft },
        { of ((QoCLAF_LogoLabel*) nullptr), "LogoLabel", { "Tarnix", "Zarvelle" }, 120, 30, juce::Justification::centredLeft },
        { of ((QoCLAF_TooltipLabel*) nullptr), "TooltipLabel", { "Drag a unit to change the processing order of the effect chain" }, 644, 18, juce::Justification::centredLeft },
        { of ((QoCLAF_InfoSvgLabel*) nullptr), "InfoSvgLabel", { "i" }, 18, 18 },
        { of ((QoCLAF_IconLabel*) nullptr), "IconLabel", { "Tape", "tape" }, 24, 18, juce::Justification::centred, true, "tape" },
    };
    struct Size
    {
        const char* name;
        float sizeFactor, scale;
    };
    // The 100 and 40 sizes scale the label itself; 200 keeps the 100 % size and renders at scale
    // 2.
    for (const auto size : { Size { "100", 1.0f, 1.0f }, Size { "40", 0.4f, 1.0f }, Size { "200", 1.0f, 2.0f } })
    {
        guitest::Sheet sheet (juce::Colour (0xff808080), 1400);
        for (const auto& e : entries)
        {
            auto laf = e.make();
            // EqLabel at 40 %: 39 × 0.4 = 15.6 rounds to 16 and 29 × 0.4 = 11.6 to 12; jmax keeps
            // each side at least 1 px.
            const auto w = juce::jmax (1, juce::roundToInt (e.w * size.sizeFactor));
            const auto h = juce::jmax (1, juce::roundToInt (e.h * size.sizeFactor));
            for (auto text : e.texts)
                for (auto enabled : { true, false })
                {
                    auto label = makeLabel (*laf, text, w, h);
                    label->setJustificationType (e.justification);
                    label->setEnabled (enabled);
                    // Text or icon drawn over the label's own background colour (the time readout
                    // fills none); a text the look has no picture for leaves the bare background.
                    const guitest::Picture picture (*label, size.scale);
                    const auto at = juce::String (e.name) + " " + text + (enabled ? "" : " disabled") + " at " + size.name;
                    // For the text a look has no picture for, every pixel must be background at
                    // tolerance 0.
                    if (juce::String (text) == e.drawsNothingFor)
                    {
                        EXPECT_TRUE (picture.shows (background, picture.image.getWidth() * picture.image.getHeight(), 0)) << at;
                    }
                    else
                    {
                        EXPECT_TRUE (picture.drawsSomething()) << at;
                    }
                    // Only looks that fill their background must show the background colour; the
                    // time readout is exempt.
                    if (e.fillsBackground)
                    {
                        EXPECT_TRUE (picture.shows (background)) << at;
                    }
                    // Captions are cut to 12 characters so the long tooltip text does not widen
                    // its cell.
                    sheet.add (picture.image, juce::String (text).substring (0, 12) + (enabled ? "" : " disabled"));
                    label->setLookAndFeel (nullptr);
                }
        }
        // One sheet file per size, named after it.
        sheet.write (juce::String ("labels_") + size.name);
    }
}
} // namespace labellookandfeelstest
