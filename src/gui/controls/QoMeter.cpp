/*
 * Turns analysed sample blocks into a segmented level meter. process runs on the time-slice
 * thread: it finds each block's signed maximum and pushes window maxima into the atomic held peak.
 * The message-thread timer converts that peak to a count of lit segments, decays it, and repaints
 * when the count changes or repaintFlag is set. paint only blits lit and unlit images, which
 * resized and setSegmentColours prebuild.
 */
#include "gui/controls/QoMeter.h"

#include <cmath>

QoMeter::QoMeter()
{
    const auto panel = theme->getColour (6);
    unlitColour = panel.darker (0.75f);
    backgroundColour = panel.darker (0.3f);

    if (getWidth() > 0 && getHeight() > 0)
        resized();

    setOpaque (true);
}

QoMeter::~QoMeter() = default;

void QoMeter::process()
{
    const float* samples = getScratchSamples();
    const int n = getScratchCount();

    // Signed maximum: negative samples never raise the meter. A NaN anywhere makes the block's
    // maximum NaN whatever its position, and a non-finite maximum counts as silence.
    float m = 0.0f;
    bool sawNaN = false;
    if (n > 0)
    {
        m = samples[0];
        for (int i = 0; i < n; ++i)
        {
            const float v = samples[i];
            sawNaN = sawNaN || std::isnan (v);
            m = v > m ? v : m;
        }
    }
    if (sawNaN || ! std::isfinite (m))
        m = 0.0f;

    // windowPeak carries the maximum across blocks until a window boundary passes inside the loop;
    // that value then goes to heldPeak, and the next window starts from 0 even if the same block
    // runs on past the boundary.
    windowPeak = std::max (windowPeak, m);
    float x = windowPeak;

    // The held peak takes the window's maximum once per 256 analysed samples.
    for (int i = 0; i < n; ++i)
    {
        if (++windowCounter == windowLength)
        {
            raiseHeldPeak (x);
            windowPeak = 0.0f;
            windowCounter = 0;
            x = 0.0f;
        }
    }
}

void QoMeter::raiseHeldPeak (float peak) noexcept
{
    float current = heldPeak.load();
    // The compare-exchange only ever raises the value: when another writer has stored a larger
    // one, current reloads with it and the loop ends.
    while (peak > current && ! heldPeak.compare_exchange_weak (current, peak))
    {
    }
}

void QoMeter::decayHeldPeak() noexcept
{
    float current = heldPeak.load();
    float next;
    do
    {
        // Each timer tick scales the held peak by 0.9, about -0.92 dB per tick.
        next = current * 0.9f;
        if (next < 0.0f)
            next = 0.0f;
    } while (! heldPeak.compare_exchange_weak (current, next));
}

void QoMeter::timerCallback()
{
    const float held = heldPeak.load();
    const float level = held > 0.0f ? std::max (-100.0f, 20.0f * std::log10 (held)) : -100.0f;
    // A held peak of 1.0 is 0 dB and lights totalSegments - redSegments, so red segments need a
    // peak above 0 dB. Each decibelsPerSegment below 0 dB takes off one segment, and silence reads
    // -100 dB and clamps to zero lit.
    const float segments = (float) (totalSegments - redSegments) + level / decibelsPerSegment;
    const int lit = std::max (0, (int) std::nearbyint (segments));

    // The lit count was taken from the value before this decay.
    decayHeldPeak();

    if (lit != litCount || repaintFlag)
    {
        litCount = lit;
        repaint();
    }
}

void QoMeter::paint (juce::Graphics& g)
{
    if (cachedWidth <= 0 || cachedHeight <= 0)
        return;

    g.fillAll (backgroundColour);

    if (litImage.isValid())
    {
        // With a 200 px image and half the segments lit, litHeight is 100, so the unlit image
        // covers rows 0 to 99.
        const float litHeight = std::nearbyint ((float) litImage.getHeight() * (float) litCount / (float) totalSegments);
        const int top = std::max (0, cachedHeight - (int) litHeight);

        g.drawImage (litImage, 0, 0, cachedWidth, cachedHeight, 0, 0, cachedWidth, cachedHeight);
        if (top > 0)
            g.drawImage (unlitImage, 0, 0, cachedWidth, top, 0, 0, cachedWidth, top);
    }

    repaintFlag = false;
}

void QoMeter::resized()
{
    cachedWidth = getWidth();
    cachedHeight = getHeight();
    buildImages();
}

void QoMeter::moved()
{
    // Sets the flag so the next timer tick repaints even when the lit count is unchanged.
    repaintFlag = true;
}

void QoMeter::setSegmentColours (juce::Colour low, juce::Colour mid, juce::Colour high)
{
    greenColour = low;
    yellowColour = mid;
    redColour = high;

    // An unsized meter keeps the colours for the images built at its first resized.
    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

void QoMeter::buildImages()
{
    repaintFlag = true;

    // A zero-size image is invalid, and the segment height would go negative.
    if (cachedWidth <= 0 || cachedHeight <= 0)
    {
        litImage = {};
        unlitImage = {};
        return;
    }

    const int w = cachedWidth, h = cachedHeight;
    litImage = juce::Image (juce::Image::ARGB, w, h, true);
    unlitImage = juce::Image (juce::Image::ARGB, w, h, true);

    juce::Graphics lit (litImage);
    juce::Graphics unlit (unlitImage);

    // With h = 101 every segment is 100 / totalSegments high; segment i = 1 ends at the bottom
    // row, and the last segment reaches y = 0.
    const float segmentHeight = (float) (h - 1) / (float) totalSegments;
    const float segmentWidth = (float) std::max (0, w - 2);

    for (int i = 1; i <= totalSegments; ++i)
    {
        const float y = (float) (h - 1) - (float) i * segmentHeight;
        const juce::Rectangle<float> segment (1.0f, y, segmentWidth, segmentHeight);

        // Counting from the bottom, the first greenSegments are green, the next yellowSegments are
        // yellow, and the rest are red.
        lit.setColour (i <= greenSegments                    ? greenColour
                       : i <= greenSegments + yellowSegments ? yellowColour
                                                             : redColour);
        lit.fillRect (segment);
        unlit.setColour (unlitColour);
        unlit.fillRect (segment);

        for (auto* g : { &lit, &unlit })
        {
            g->setColour (backgroundColour);
            // A 2 px line in the background colour along the top of each segment separates it from
            // the one above.
            g->drawLine (1.0f, y, (float) (w - 1), y, 2.0f);
        }
    }

    for (auto* g : { &lit, &unlit })
    {
        g->setColour (backgroundColour);
        g->drawRect (0, 0, w, h, 1);
    }
}
