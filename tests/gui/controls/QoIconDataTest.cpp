#include "gui/controls/QoIconData.h"
#include "gui/controls/QoPathFit.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qoicondatatest
{
namespace
{
struct Icon
{
    const char* name;
    const unsigned char* data;
    size_t size;
    float x0, x1, y0, y1; // bounds as the icon table gives them
    int subPaths;         // the picture's parts
};

#define ICON(array, ...) Icon { #array, array, sizeof (array), __VA_ARGS__ }
const Icon icons[] = {
    ICON (onoffSvgData, 12.59f, 499.41f, 0.0f, 512.0f, 2),
    ICON (svgTarget, 0.002f, 13.999f, 0.0f, 14.001f, 3),
    ICON (menuSvgData, 0.0f, 700.0f, 0.0f, 500.0f, 3),
    ICON (diceSvgData, 36.0f, 476.0f, 36.0f, 476.0f, 6),
    ICON (eraserSvgData, -4.687f, 516.686f, 27.313f, 480.0f, 2),
    ICON (svgMetronome, 13.858f, 50.0f, 0.0f, 64.0f, 1),
    ICON (svgSc, 0.0f, 512.0f, 99.641f, 257.666f, 2),
    ICON (arrowLeftSvgData, 0.0f, 9.828f, 0.195f, 14.196f, 1),
    ICON (arrowRightSvgData, 0.169f, 10.023f, 0.194f, 14.218f, 1),
    ICON (undoSvgData, 0.0f, 8.0f, 0.0f, 6.0f, 1),
    ICON (redoSvgData, 0.0f, 8.0f, 0.0f, 6.0f, 1),
    ICON (infoSvgData, 0.0f, 924.0f, 0.0f, 922.666f, 3),
    ICON (svgTape, 0.0f, 569.865f, 89.813f, 474.714f, 17),
    ICON (svgPingPong, -0.204f, 511.996f, -1.172f, 512.0f, 3),
    ICON (svgUnlink, 0.0f, 1664.0f, 0.0f, 1664.0f, 8),
    ICON (lockCloseSvg, 0.0f, 700.0f, 0.0f, 850.0f, 2),
    ICON (lockOpenSvg, 0.0f, 700.0f, 0.0f, 900.0f, 1),
};
#undef ICON

const Icon& icon (const std::string& name)
{
    for (const auto& i : icons)
        if (name == i.name)
            return i;
    throw std::runtime_error ("no icon " + name);
}

// Walks the stream command by command as the framework's loader reads it.
struct StreamCheck
{
    std::string error;
    int moves = 0;
};

StreamCheck walk (const unsigned char* b, size_t n)
{
    StreamCheck r;
    if (n < 5 || b[0] != 'n' || b[1] != 'm')
    {
        r.error = "does not start with n, m";
        return r;
    }
    size_t i = 1;
    while (i < n)
    {
        const auto cmd = b[i++];
        size_t floats = 0;
        switch (cmd)
        {
            case 'm': floats = 2; ++r.moves; break;
            case 'l': floats = 2; break;
            case 'q': floats = 4; break;
            case 'b': floats = 6; break;
            case 'c': break;
            case 'e':
                if (i + 2 != n || b[i] != 0 || b[i + 1] != 0)
                    r.error = "'e' is not followed by exactly two zero bytes at the end";
                return r;
            default: r.error = "command byte " + std::to_string (cmd) + " at " + std::to_string (i - 1); return r;
        }
        if (i + floats * 4 > n)
        {
            r.error = "operands run past the end";
            return r;
        }
        i += floats * 4;
    }
    r.error = "no 'e'";
    return r;
}

juce::Path load (const Icon& i)
{
    juce::Path p;
    p.loadPathFromData (i.data, i.size);
    return p;
}

const auto light = juce::Colour (0xffe8e8e8);
const auto dark = juce::Colour (0xff202020);

juce::Image draw (const Icon& i, int w, int h, juce::Rectangle<float> target, juce::Colour ink, juce::Colour paper)
{
    return guitest::renderWith (
        w, h,
        [&] (juce::Graphics& g) {
            g.setColour (ink);
            qo::gui::fillFittedData (g, i.data, i.size, target);
        },
        paper);
}

// Where a point of the icon's design units lands when the icon is fitted into a size × size
// square: scale min(size / width, size / height), the bounds' centre on the square's centre.
juce::Point<int> pixelOf (const Icon& i, float x, float y, float size)
{
    const float scale = std::min (size / (i.x1 - i.x0), size / (i.y1 - i.y0));
    return { (int) std::floor (size / 2 + (x - (i.x0 + i.x1) / 2) * scale),
             (int) std::floor (size / 2 + (y - (i.y0 + i.y1) / 2) * scale) };
}
} // namespace

TEST (QoIconData, EveryStreamIsNonZeroMovesFirstAndEndsWithTwoZeroBytes)
{
    for (const auto& i : icons)
    {
        SCOPED_TRACE (i.name);
        const auto r = walk (i.data, i.size);
        EXPECT_EQ (r.error, "");
        // One sub-path per part of the picture (a die: its body and five pips).
        EXPECT_EQ (r.moves, i.subPaths);
        EXPECT_TRUE (load (i).isUsingNonZeroWinding());
    }
}

TEST (QoIconData, LoadedBoundsAreTheTabledBox)
{
    for (const auto& i : icons)
    {
        SCOPED_TRACE (i.name);
        const auto b = load (i).getBounds();
        EXPECT_NEAR (b.getX(), i.x0, 0.001);
        EXPECT_NEAR (b.getRight(), i.x1, 0.001);
        EXPECT_NEAR (b.getY(), i.y0, 0.001);
        EXPECT_NEAR (b.getBottom(), i.y1, 0.001);
    }
}

TEST (QoIconData, MenuFillsItsPresetButtonTargetAsThreeBars)
{
    // A 20 × 20 button: i = (int) (0.25 × 20) = 5, target (0, 5, 20, 10); scale min(20/700, 10/500)
    // = 0.02, so 14 × 10 centred: x 3 to 17, y 5 to 15; each bar 100 units = 2 px, gaps 2 px.
    const auto image = draw (icon ("menuSvgData"), 20, 20, { 0, 5, 20, 10 }, dark, light);
    EXPECT_EQ (guitest::inkBounds (image, [] (juce::Colour c) { return c.getRed() < 0xe0; }),
               juce::Rectangle<int> (3, 5, 14, 10));
    for (int y : { 5, 6, 9, 10, 13, 14 })
        EXPECT_TRUE (guitest::pixelIs (image, 10, y, dark)) << y;
    for (int y : { 7, 8, 11, 12 })
        EXPECT_TRUE (guitest::pixelIs (image, 10, y, light)) << y;
}

TEST (QoIconData, DiceIsCentredThoughItsBoxStartsAt36)
{
    // 440 × 440 in 100 × 50: scale 50/440, a 50 × 50 square centred: x 25 to 75, y 0 to 50.
    const auto image = draw (icon ("diceSvgData"), 100, 50, { 0, 0, 100, 50 }, dark, light);
    EXPECT_EQ (guitest::inkBounds (image, [] (juce::Colour c) { return c.getRed() < 0xe0; }),
               juce::Rectangle<int> (25, 0, 50, 50));
}

TEST (QoIconData, PipsTheInfoLetterAndTheBallAreCutOut)
{
    // Probes in each icon's design units: the holes must show the background, the solid around
    // them the ink.
    struct Case
    {
        const char* name;
        std::vector<juce::Point<float>> holes, solid;
    };
    const Case cases[] = {
        // Four corner pips and the centre one; between the top pips and beside the centre, body.
        { "diceSvgData", { { 138, 138 }, { 374, 138 }, { 256, 256 }, { 138, 374 }, { 374, 374 } }, { { 256, 138 }, { 150, 256 } } },
        // The i's dot and the middle of its stem; the disc left and right of them.
        { "infoSvgData", { { 510, 232 }, { 448, 541 } }, { { 250, 462 }, { 700, 462 } } },
        // The ball at the blade's upper left; the blade's middle.
        { "svgPingPong", { { 128, 118 } }, { { 204, 203 }, { 300, 150 } } },
    };
    constexpr float size = 64;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& i = icon (c.name);
        const auto image = draw (i, (int) size, (int) size, { 0, 0, size, size }, dark, light);
        for (auto p : c.holes)
        {
            const auto px = pixelOf (i, p.x, p.y, size);
            EXPECT_TRUE (guitest::pixelIs (image, px.x, px.y, light)) << "hole at " << p.toString();
        }
        for (auto p : c.solid)
        {
            const auto px = pixelOf (i, p.x, p.y, size);
            EXPECT_TRUE (guitest::pixelIs (image, px.x, px.y, dark)) << "solid at " << p.toString();
        }
    }
}

TEST (QoIconData, UndoAndRedoAreMirrorImages)
{
    // 8 × 6 into 40 × 30: scale 5 exactly, so both fill the image and a flip maps pixel x to 39 - x.
    const auto undo = draw (icon ("undoSvgData"), 40, 30, { 0, 0, 40, 30 }, dark, light);
    const auto redo = draw (icon ("redoSvgData"), 40, 30, { 0, 0, 40, 30 }, dark, light);
    int differing = 0, asymmetric = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // The rasteriser's 1/256-pixel steps are not exactly symmetric: a few levels apart.
            differing += guitest::colourNear (undo.getPixelAt (39 - x, y), redo.getPixelAt (x, y), 8) ? 0 : 1;
            asymmetric += guitest::colourNear (undo.getPixelAt (x, y), redo.getPixelAt (x, y), 8) ? 0 : 1;
        }
    EXPECT_EQ (differing, 0);
    EXPECT_GT (asymmetric, 50); // the two are not the same picture

    // The arrowhead points down below the arc's ends: undo's at the left, redo's at the right.
    auto isInk = [] (juce::Colour c) { return c.getRed() < 0x80; };
    const auto undoBottom = guitest::inkBounds (undo.getClippedImage ({ 0, 24, 40, 6 }), isInk);
    const auto redoBottom = guitest::inkBounds (redo.getClippedImage ({ 0, 24, 40, 6 }), isInk);
    ASSERT_FALSE (undoBottom.isEmpty());
    ASSERT_FALSE (redoBottom.isEmpty());
    EXPECT_LT (undoBottom.getRight(), 20);
    EXPECT_GE (redoBottom.getX(), 20);
}

TEST (QoIconData, AnEmptyTargetPaintsNothing)
{
    const juce::Rectangle<float> empties[] = { { 0, 0, 0, 16 }, { 0, 0, 16, 0 }, { 4, 4, 0, 0 } };
    for (const auto& i : icons)
        for (const auto& t : empties)
        {
            const auto image = draw (i, 16, 16, t, dark, juce::Colours::transparentBlack);
            EXPECT_TRUE (guitest::inkBounds (image).isEmpty()) << i.name << " in " << t.toString();
        }
}

TEST (QoIconData, PictureOfAllIcons)
{
    // Each icon fitted into a square with room around it: all its ink falls inside the
    // proportional, centred fit of its bounds, and the ink colour fills some of it.
    for (const auto& i : icons)
        for (int size : { 64, 16 })
        {
            const int margin = 4;
            const juce::Rectangle<float> target ((float) margin, (float) margin, (float) size, (float) size);
            const auto picture = draw (i, size + 2 * margin, size + 2 * margin, target, dark, juce::Colours::transparentBlack);
            const float scale = std::min ((float) size / (i.x1 - i.x0), (float) size / (i.y1 - i.y0));
            const auto fit = juce::Rectangle<float> ((i.x1 - i.x0) * scale, (i.y1 - i.y0) * scale).withCentre (target.getCentre());
            const auto ink = guitest::inkBounds (picture);
            EXPECT_TRUE (fit.getSmallestIntegerContainer().expanded (1).contains (ink))
                << i.name << " at " << size << ": ink " << ink.toString() << ", fit " << fit.toString();
            EXPECT_FALSE (ink.isEmpty()) << i.name << " at " << size;
            if (size == 64) // thin strokes at 16 px are all antialiased edge
            {
                EXPECT_GT (guitest::countColour (picture, dark, 1), size / 4) << i.name;
            }
        }

    // One tile per icon: 64 px dark on light, 64 px light on dark, then both at 16 px.
    guitest::Sheet sheet (juce::Colour (0xffb0b0b0), 1400);
    for (const auto& i : icons)
    {
        juce::Image tile (juce::Image::ARGB, 64 * 2 + 16 * 2 + 12, 64, true);
        juce::Graphics g (tile);
        int x = 0;
        for (int size : { 64, 16 })
            for (bool lightPaper : { true, false })
            {
                const auto paper = lightPaper ? light : dark, ink = lightPaper ? dark : light;
                g.drawImageAt (draw (i, size, size, { 0, 0, (float) size, (float) size }, ink, paper), x, 0);
                x += size + 4;
            }
        sheet.add (tile, i.name);
    }
    sheet.write ("icons");
}
} // namespace qoicondatatest
