#include "gui/controls/KnobPathHelper.h"

namespace
{
// Four open corner brackets: arms `down` long on the sides; the top and bottom arms end at
// `leftEnd` on the left corners and `rightEnd` on the right ones.
void addBrackets (juce::Path& p, float down, float leftEnd, float rightEnd)
{
    p.startNewSubPath (0.0f, down);
    p.lineTo (0.0f, 0.0f);
    p.lineTo (leftEnd, 0.0f);
    p.startNewSubPath (0.0f, 100.0f - down);
    p.lineTo (0.0f, 100.0f);
    p.lineTo (leftEnd, 100.0f);
    p.startNewSubPath (100.0f, down);
    p.lineTo (100.0f, 0.0f);
    p.lineTo (rightEnd, 0.0f);
    p.startNewSubPath (100.0f, 100.0f - down);
    p.lineTo (100.0f, 100.0f);
    p.lineTo (rightEnd, 100.0f);
}
} // namespace

KnobPathHelper::KnobPathHelper()
{
    addBrackets (path0, 10.0f, 10.0f, 90.0f);
    addBrackets (path1, 20.0f, 20.0f, 80.0f);
    // The left arms end at the single-precision product (15.000001); the right ones at exactly 85.
    addBrackets (path3, 10.0f, 100.0f * 0.15f, 85.0f);
    path4.startNewSubPath (0.0f, 0.0f);
    path4.lineTo (120.0f, 0.0f);
    path4.lineTo (60.0f, 100.0f);
    path4.closeSubPath();
}
