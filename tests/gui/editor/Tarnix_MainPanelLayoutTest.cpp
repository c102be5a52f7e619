/*
 * Checks that the main panel splits its size into the menu bar, delay, amp/pan, EQ, ducker,
 * processing-order strip, in/out and bottom rectangles at several sizes, and that tiny sizes never
 * give a negative width or height. The fixture builds the panel from one processor's parameter
 * tree, undo manager, UI state tree, meters, order data and preset name value.
 */
#include "gui/editor/Tarnix_MainPanel.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace tarnix_mainpanellayouttest
{
namespace
{
// The processor is declared before the panel, so it is built first and destroyed last, and the
// panel never outlives the objects it was handed.
struct PanelFixture
{
    TarnixAudioProcessor processor;
    Tarnix_MainPanel panel { processor.getValueTreeState(), processor.undoManager, processor.uistateTree,
                             processor.meterLeft, processor.meterRight, processor.inputLevel, processor.procOrderData,
                             processor.presetNameValue, false, false, false };
};

using R = juce::Rectangle<int>;
} // namespace

TEST (Tarnix_MainPanel, LayoutFollowsTheFractionsOfItsSize)
{
    const struct
    {
        int w, h;
        // The expected rectangles for one panel size, in the order the panel stores them.
        R bar, delay, amp, eq, ducker, strip, inOut, bottom;
    } cases[] = {
        // The default window: the panel is the editor less one column each side.
        { 948, 390, { 0, 0, 948, 25 }, { 0, 25, 549, 275 }, { 549, 25, 87, 275 }, { 636, 25, 199, 275 },
          { 835, 25, 113, 275 }, { 549, 300, 399, 21 }, { 0, 300, 948, 64 }, { 0, 364, 948, 26 } },
        { 1898, 780, { 0, 0, 1898, 50 }, { 0, 50, 1100, 550 }, { 1100, 50, 175, 550 }, { 1275, 50, 398, 550 },
          { 1673, 50, 225, 550 }, { 1100, 600, 798, 42 }, { 0, 600, 1898, 128 }, { 0, 728, 1898, 52 } },
        // 130 % (1235 × 506 editor).
        { 1233, 506, { 0, 0, 1233, 32 }, { 0, 32, 715, 357 }, { 715, 32, 113, 357 }, { 828, 32, 259, 357 },
          { 1087, 32, 146, 357 }, { 715, 389, 518, 27 }, { 0, 389, 1233, 84 }, { 0, 473, 1233, 33 } },
        { 378, 156, { 0, 0, 378, 10 }, { 0, 10, 219, 110 }, { 219, 10, 34, 110 }, { 253, 10, 80, 110 },
          { 333, 10, 45, 110 }, { 219, 120, 159, 8 }, { 0, 120, 378, 26 }, { 0, 146, 378, 10 } },
        // A very low panel: nothing negative.
        { 378, 10, { 0, 0, 378, 0 }, { 0, 0, 219, 7 }, { 219, 0, 34, 7 }, { 253, 0, 80, 7 }, { 333, 0, 45, 7 },
          { 219, 7, 159, 0 }, { 0, 7, 378, 3 }, { 0, 10, 378, 0 } },
    };
    PanelFixture f;
    // One panel is resized again and again, so each row checks the layout a resize produces rather
    // than the one made at construction.
    for (const auto& c : cases)
    {
        f.panel.setSize (c.w, c.h);
        const auto& p = f.panel;
        const auto at = juce::String (c.w) + " x " + juce::String (c.h);
        EXPECT_EQ (p.menuPanelBounds, c.bar) << at;
        EXPECT_EQ (p.delayPanelBounds, c.delay) << at;
        EXPECT_EQ (p.ampPanPanelBounds, c.amp) << at;
        EXPECT_EQ (p.eqPanelBounds, c.eq) << at;
        EXPECT_EQ (p.duckerPanelBounds, c.ducker) << at;
        EXPECT_EQ (p.orderPanelBounds, c.strip) << at;
        EXPECT_EQ (p.inOutPanelBounds, c.inOut) << at;
        EXPECT_EQ (p.bottomPanelBounds, c.bottom) << at;
        // The bottom child's real bounds must equal the stored rectangle, which shows the layout
        // is applied to the component and not only recorded.
        EXPECT_EQ (p.bottomPanel.getBounds(), c.bottom) << at;
    }
}

TEST (Tarnix_MainPanel, TinySizesGiveNoNegativeRectangle)
{
    PanelFixture f;
    // Sizes of 0 and 1 push every fraction down to zero. Size 3 leaves just enough room for
    // rounding to drive a remainder below zero if it were not clamped.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 3) })
    {
        f.panel.setSize (size.x, size.y);
        const auto& p = f.panel;
        for (const auto& r : { p.menuPanelBounds, p.delayPanelBounds, p.ampPanPanelBounds, p.eqPanelBounds,
                               p.duckerPanelBounds, p.orderPanelBounds, p.inOutPanelBounds, p.bottomPanelBounds })
        {
            EXPECT_GE (r.getWidth(), 0);
            EXPECT_GE (r.getHeight(), 0);
        }
    }
}
} // namespace tarnix_mainpanellayouttest
