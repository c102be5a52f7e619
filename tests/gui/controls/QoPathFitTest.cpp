#include "gui/controls/QoPathFit.h"
#include "gui/GuiTestSupport.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qopathfittest
{
namespace
{
juce::Path box (float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle (x, y, w, h);
    return p;
}
} // namespace

TEST (QoPathFit, ScalesUniformlyByTheSmallerRatioAndCentres)
{
    struct Case
    {
        juce::Rectangle<float> source, target, expected;
    };
    const Case cases[] = {
        // 700 × 500 into 20 × 10 at (0, 5): scale min(20/700, 10/500) = 0.02 → 14 × 10, centred.
        { { 0, 0, 700, 500 }, { 0, 5, 20, 10 }, { 3, 5, 14, 10 } },
        // Bounds away from the origin are centred by their own centre.
        { { 36, 36, 440, 440 }, { 0, 0, 100, 50 }, { 25, 0, 50, 50 } },
        // Wide source in a square: a thin strip across the middle.
        { { 0, 100, 512, 128 }, { 0, 0, 64, 64 }, { 0, 24, 64, 16 } },
    };
    for (const auto& c : cases)
    {
        const auto fitted = qo::gui::fittedPath (box (c.source.getX(), c.source.getY(), c.source.getWidth(),
                                                       c.source.getHeight()),
                                                  c.target);
        const auto b = fitted.getBounds();
        EXPECT_NEAR (b.getX(), c.expected.getX(), 1e-3) << c.source.toString();
        EXPECT_NEAR (b.getY(), c.expected.getY(), 1e-3) << c.source.toString();
        EXPECT_NEAR (b.getWidth(), c.expected.getWidth(), 1e-3) << c.source.toString();
        EXPECT_NEAR (b.getHeight(), c.expected.getHeight(), 1e-3) << c.source.toString();
    }
}

TEST (QoPathFit, EmptyTargetOrEmptySourceDrawsNothing)
{
    const juce::Rectangle<float> emptyTargets[] = { { 0, 0, 0, 10 }, { 0, 0, 10, 0 }, { 5, 5, -1, 4 } };
    for (const auto& t : emptyTargets)
    {
        EXPECT_FALSE (qo::gui::fitTransform ({ 0, 0, 10, 10 }, t).has_value());
        EXPECT_TRUE (qo::gui::fittedPath (box (0, 0, 10, 10), t).isEmpty());
        const auto image = guitest::renderWith (20, 20, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::black);
            qo::gui::fillFitted (g, box (0, 0, 10, 10), t);
        });
        EXPECT_TRUE (guitest::inkBounds (image).isEmpty());
    }
    EXPECT_FALSE (qo::gui::fitTransform ({ 0, 0, 0, 0 }, { 0, 0, 10, 10 }).has_value());
}
} // namespace qopathfittest
