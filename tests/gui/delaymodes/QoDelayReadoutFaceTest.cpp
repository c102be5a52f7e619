#include "gui/delaymodes/QoDelayReadoutFace.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qodelayreadoutfacetest
{
using R = juce::Rectangle<int>;

TEST (QoDelayReadoutFace, LayoutAtTwoSizes)
{
    const struct
    {
        int w, h;
        R leftCaption, rightCaption, leftValue, rightValue;
    } cases[] = {
        // hw = 98, ch = int(13.5) = 13, cy = int(8.4) = 8, cw = int(45.08) = 45, vw = int(80.36) = 80;
        // values from y0 = 21 + 6 to y9 = 54.
        { 196, 60, R (27, 8, 45, 13), R (125, 8, 45, 13), R (9, 27, 80, 27), R (107, 27, 80, 27) },
        // hw = 119, ch = 10, cy = 6, cw = 54, vw = 97; y0 = 16 + 5, y9 = int(42.3) = 42.
        { 239, 47, R (32, 6, 54, 10), R (151, 6, 54, 10), R (11, 21, 97, 21), R (130, 21, 97, 21) },
    };
    for (const auto& c : cases)
    {
        QoDelayReadoutFace face;
        face.setSize (c.w, c.h);
        EXPECT_EQ (face.getCaptionAreas().getRectangle (0), c.leftCaption);
        EXPECT_EQ (face.getCaptionAreas().getRectangle (1), c.rightCaption);
        EXPECT_EQ (face.valueLabels[0].getBounds(), c.leftValue);
        EXPECT_EQ (face.valueLabels[1].getBounds(), c.rightValue);
    }
}

TEST (QoDelayReadoutFace, TinySizesAndPaint)
{
    QoDelayReadoutFace face ("A", "B");
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (10, 5) })
    {
        face.setSize (size.x, size.y);
        EXPECT_GE (face.valueLabels[0].getHeight(), 0);
        (void) guitest::render (face);
    }
    face.setSize (196, 60);
    face.setValueTexts ("1", "2");
    EXPECT_EQ (face.getValueText (0), "1");
    EXPECT_EQ (face.getValueText (1), "2");
    const auto image = guitest::render (face);
    // Dark frame outside the 3-pixel inset, gradient inside.
    EXPECT_TRUE (guitest::pixelIs (image, 1, 1, juce::Colour (0xff202020)));
    EXPECT_TRUE (guitest::pixelIs (image, 194, 58, juce::Colour (0xff202020)));
    EXPECT_TRUE (guitest::pixelIs (image, 98, 4, juce::Colour (0xff5dab70), 12));
}
} // namespace qodelayreadoutfacetest
