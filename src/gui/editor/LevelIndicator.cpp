/*
 * Draws the input lamp as an elliptical ring with a dot whose colour follows a level held in a
 * shared juce::Value. Timer 0 polls that value, limits it to 0..1, maps it to a colour band by its
 * decibel level and repaints only when the level moved; paint re-reads the level as well. The ring
 * and dot paths are rebuilt on each resize and only filled in paint.
 */
#include "gui/editor/LevelIndicator.h"

#include <cmath>

namespace
{
// One closed ellipse from its top point, four cubic segments whose controls sit on the end
// tangents at 0.55 of the radius.
void addLampEllipse (juce::Path& p, float cx, float cy, float rx, float ry)
{
    // With rx = 10, each control point lies 5.5 units from its end point along the tangent.
    constexpr float k = 0.55f;
    p.startNewSubPath (cx, cy - ry);
    p.cubicTo (cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    p.cubicTo (cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    p.cubicTo (cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    p.cubicTo (cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    p.closeSubPath();
}

float levelFromValue (const juce::var& v)
{
    // A number, or text read as a decimal number; anything else, NaN and infinities read as 0.
    const double raw = v.isString() ? v.toString().getDoubleValue() : static_cast<double> (v);
    // E.g. "0.5" reads as 0.5, 1.7 is limited to 1 and -0.2 to 0.
    if (! std::isfinite (raw))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, static_cast<float> (raw));
}
} // namespace

LevelIndicator::LevelIndicator (const juce::Value& inputLevel)
{
    levelValue.referTo (inputLevel);
    setOpaque (true);
    startTimer (0, pollMs);
}

LevelIndicator::~LevelIndicator()
{
    stopTimer (0);
}

juce::Colour LevelIndicator::colourForLevel (float level) noexcept
{
    const juce::Colour dark (0xff202020);
    // Zero, negative levels and NaN all fail this test and give the dark lamp.
    if (! (level > 0.0f))
        return dark;
    const float dB = 20.0f * std::log10 (level);
    if (dB < -95.0f)
        return dark;
    if (dB < -6.0f)
    {
        // Alpha grows with the square root of the level: 0.25 (about -12 dB) gives 0.3 + 0.5 * 0.7
        // / 0.51, about 0.986, so 251 of 255; near -6 dB the sum passes 1 and is clamped.
        const float a = juce::jmin (1.0f, 0.3f + std::sqrt (level) * 0.7f / 0.51f);
        return juce::Colour (0x00a968).withAlpha (static_cast<juce::uint8> (juce::roundToInt (a * 255.0f)));
    }
    if (dB < -2.0f)
        return juce::Colour (0xcceddc44);
    return juce::Colour (0xccef857d);
}

void LevelIndicator::updateLedColor()
{
    const float level = levelFromValue (levelValue.getValue());
    // lastLevel starts at -1, which no limited level equals, so the first call always sets a
    // colour.
    if (level == lastLevel)
    {
        ledChanged = false;
        return;
    }
    ledColour = colourForLevel (level);
    lastLevel = level;
    ledChanged = true;
}

void LevelIndicator::timerCallback (int timerID)
{
    if (timerID != 0)
        return;
    // Stopping and restarting makes the next poll come a full pollMs after this one's work.
    stopTimer (0);
    updateLedColor();
    if (ledChanged)
        repaint();
    startTimer (0, pollMs);
}

void LevelIndicator::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const float fw = juce::jmax (static_cast<float> (getWidth()) - 4.0f, 0.0f);
    const float fh = juce::jmax (static_cast<float> (getHeight()) - 4.0f, 0.0f);
    ringPath.clear();
    addLampEllipse (ringPath, 2.0f + fw / 2.0f, 2.0f + fh / 2.0f, fw / 2.0f, fh / 2.0f);

    // The inset comes from the width for both axes; a 24 by 24 lamp gives fw = 20, a ring of
    // radius 10 and a dot of radius 6.8, both centred at 12, 12.
    const float inset = 0.16f * fw;
    const float rx = juce::jmax (fw - 2.0f * inset, 0.0f) / 2.0f;
    const float ry = juce::jmax (fh - 2.0f * inset, 0.0f) / 2.0f;
    dotPath.clear();
    addLampEllipse (dotPath, 2.0f + inset + rx, 2.0f + inset + ry, rx, ry);
}

void LevelIndicator::resized()
{
    resize_guiBounds();
}

void LevelIndicator::paint (juce::Graphics& g)
{
    const auto rim = colorTheme->getColour (6);
    g.fillAll (rim);
    updateLedColor();
    g.setColour (rim.darker (0.9f));
    g.fillPath (ringPath);
    g.setColour (ledColour);
    g.fillPath (dotPath);
}
