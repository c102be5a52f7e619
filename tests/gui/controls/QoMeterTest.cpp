/*
 * Tests QoMeter's ballistics, writers and painting through its public calls. A test settles a
 * meter, writes a block through one of the copy calls, lets the analysis slice fold it into the
 * held peak in windows of 256 samples, then runs timer ticks, each of which sets the lit count
 * from the held peak and decays it by 0.9. The writer tests vary how samples reach the buffer: one
 * channel capped at 512, several channels merged by magnitude, or one value written over the valid
 * samples. The paint tests read pixels of 10-pixel segments to check the lit count and the colour
 * table.
 */
#include "MeterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Named per file: the test files compile in batches, which share one scope.
namespace qometertest
{
using metertest::constantBlock;
using metertest::feed;
using metertest::settle;

namespace
{
// Reference ballistics written from the law: 3 dB per segment, 0 dBFS at segment 14,
// level floored at -100 dB, halves to even, nothing below 0.
int expectedLitCount (float heldPeak)
{
    // Decibels of the held peak, with zero or negative peaks sent straight to the -100 dB floor;
    // 0.5 gives -6.02 dB.
    const double level = heldPeak > 0.0f ? std::max (-100.0, 20.0 * std::log10 ((double) heldPeak)) : -100.0;
    // 14 + dB / 3, rounded with halves to even: 0.5 gives 11.99, so 12; exactly -40.5 dB gives
    // 0.5, which rounds to 0; the -100 dB floor gives a negative count, clamped to 0.
    return std::max (0, (int) std::nearbyint (14.0 + level / 3.0));
}

constexpr float aNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float anInf = std::numeric_limits<float>::infinity();
} // namespace

TEST (QoMeterBallistics, FullScalePeakThenSilenceFallsTickByTick)
{
    QoMeter meter;
    settle (meter);
    feed (meter, constantBlock (512, 1.0f));
    // Exact equality holds because the block is constant, so every window's maximum is exactly
    // 1.0.
    ASSERT_EQ (meter.getHeldPeak(), 1.0f);

    std::vector<int> shown;
    for (int tick = 0; tick < 60; ++tick)
    {
        // A tick lights segments from the held peak it finds, then decays it, so tick 1 shows 14
        // for 1.0 and tick 3 shows 13 for 0.81 (-1.83 dB, 13.39).
        meter.timerCallback();
        shown.push_back (meter.getLitCount());
    }

    const std::vector<int> firstTen { 14, 14, 13, 13, 13, 12, 12, 12, 12, 11 };
    EXPECT_EQ (std::vector<int> (shown.begin(), shown.begin() + 10), firstTen);
    // Tick 45 sees 0.9^44, about -40.3 dB, giving 0.58 and one segment; tick 46 sees -41.2 dB,
    // giving 0.27 and none.
    EXPECT_EQ (shown[44], 1) << "tick 45 still lights one segment";
    EXPECT_EQ (shown[45], 0) << "tick 46 is the first with nothing lit";

    // The model repeats the meter's float multiply, so rounding drift in the decay matches tick
    // for tick.
    float model = 1.0f;
    for (int tick = 0; tick < 60; ++tick)
    {
        EXPECT_EQ (shown[(size_t) tick], expectedLitCount (model)) << "tick " << tick + 1;
        model *= 0.9f;
    }
}

TEST (QoMeterBallistics, HeldPeakLevelsLightTheirSegments)
{
    struct Case { float level; int lit; float held; const char* why; };
    // +6.02 dB gives 16.007 and +12.04 dB gives 18.01, so the count goes past the 16 painted
    // segments with no clamp.
    const Case cases[] = {
        { 1.0f, 14, 1.0f, "0 dBFS tops the second yellow segment" },
        { 0.5f, 12, 0.5f, "-6 dBFS lights the greens only" },
        { 2.0f, 16, 2.0f, "+6 dBFS lights every segment" },
        { 4.0f, 18, 4.0f, "no upper limit on the count" },
        { 0.0f, 0, 0.0f, "silence" },
        { -0.5f, 0, 0.0f, "signed maximum: negative samples never raise the meter" },
        { 0.0085f, 0, 0.0085f, "below -40.5 dBFS nothing is lit" },
    };

    for (const auto& c : cases)
    {
        QoMeter meter;
        settle (meter);
        feed (meter, constantBlock (512, c.level));
        EXPECT_EQ (meter.getHeldPeak(), c.held) << c.why;
        meter.timerCallback();
        EXPECT_EQ (meter.getLitCount(), c.lit) << c.why;
        // Exact float comparison: the decay is one multiply by 0.9f of the held value.
        EXPECT_EQ (meter.getHeldPeak(), c.held * 0.9f) << "one tick decays by 0.9: " << c.why;
    }
}

TEST (QoMeterBallistics, HeldPeakRisesOnlyWhenAWindowOf256SamplesIsFull)
{
    QoMeter meter;
    settle (meter);

    // 64-sample blocks: the fourth block completes the window, which holds the largest block maximum.
    const float blockPeaks[] = { 0.2f, 0.7f, 0.3f, 0.1f };
    // The held peak stays 0 until 4 x 64 = 256 samples have arrived; the window then reports 0.7,
    // the largest of its four block maxima.
    const float heldAfter[] = { 0.0f, 0.0f, 0.0f, 0.7f };
    for (int i = 0; i < 4; ++i)
    {
        feed (meter, constantBlock (64, blockPeaks[i]));
        EXPECT_EQ (meter.getHeldPeak(), heldAfter[i]) << "after 64-sample block " << i + 1;
    }

    // A block that ends inside a window keeps its maximum until the boundary.
    feed (meter, constantBlock (200, 0.9f));
    // 200 more samples leave the new window 56 short, so the earlier 0.7 is still held.
    EXPECT_EQ (meter.getHeldPeak(), 0.7f);
    feed (meter, constantBlock (56, 0.0f));
    // The 56 silent samples close the window, whose maximum is the 0.9 from the previous block.
    EXPECT_EQ (meter.getHeldPeak(), 0.9f);

    // 512-sample blocks take their maximum at the first boundary; the second boundary adds 0.
    QoMeter big;
    settle (big);
    feed (big, constantBlock (512, 0.3f));
    EXPECT_EQ (big.getHeldPeak(), 0.3f);
    // The held peak is replaced by 0.6 because that maximum is larger; a smaller later window
    // would not lower it before decay.
    feed (big, constantBlock (512, 0.6f));
    EXPECT_EQ (big.getHeldPeak(), 0.6f);
}

TEST (QoMeterBallistics, LongBlockIsCappedAt512Samples)
{
    QoMeter meter;
    settle (meter);
    auto block = constantBlock (1024, 0.25f);
    // The second half is louder, so a reading of 0.9 would show that samples past the cap were
    // metered.
    std::fill (block.begin() + 512, block.end(), 0.9f);

    feed (meter, block);
    // The single-channel writer stores at most the current capacity and never grows it.
    EXPECT_EQ (meter.getValidCount(), 512);
    EXPECT_EQ (meter.getCapacity(), 512) << "the audio-thread writer never grows the buffer";
    EXPECT_EQ (meter.getHeldPeak(), 0.25f) << "samples past 512 are not metered";
}

TEST (QoMeterBallistics, NonFiniteBlockMaximumCountsAsSilence)
{
    struct Case { std::vector<float> block; const char* why; };
    // One bad sample in an otherwise 0.5 block; the NaN cases show a single NaN silences the whole
    // block, not just its own sample.
    auto withAt = [] (size_t index, float value) {
        auto b = constantBlock (512, 0.5f);
        b[index] = value;
        return b;
    };
    const Case cases[] = {
        { constantBlock (512, aNaN), "all NaN" },
        { constantBlock (512, anInf), "all +inf" },
        { constantBlock (512, -anInf), "all -inf" },
        { withAt (511, anInf), "+inf is the block maximum" },
        { withAt (0, aNaN), "NaN first" },
        { withAt (300, aNaN), "NaN in the middle" },
    };

    for (const auto& c : cases)
    {
        QoMeter meter;
        settle (meter);
        feed (meter, c.block);
        EXPECT_EQ (meter.getHeldPeak(), 0.0f) << c.why;
        meter.timerCallback();
        EXPECT_EQ (meter.getLitCount(), 0) << c.why;

        // A non-finite block leaves no lasting state: the next finite block is metered normally.
        feed (meter, constantBlock (512, 0.5f));
        EXPECT_EQ (meter.getHeldPeak(), 0.5f) << "the next finite block meters again: " << c.why;
    }
}

TEST (QoMeterBallistics, EmptyBlockChangesNothing)
{
    QoMeter meter;
    settle (meter);
    // The open window now holds 64 of its 256 samples, with maximum 0.5.
    feed (meter, constantBlock (64, 0.5f)); // window: 64 of 256 samples, peak 0.5

    // An empty write sets the valid count to 0, so the following slice has nothing to fold in.
    meter.copySamples (nullptr, 0);
    EXPECT_EQ (meter.getValidCount(), 0);
    meter.useTimeSlice();

    // Had the empty block re-analysed the previous 64 samples, 128 more would close the window.
    feed (meter, constantBlock (128, 0.0f));
    // 64 + 128 = 192 samples, still short of 256, so nothing is held yet.
    EXPECT_EQ (meter.getHeldPeak(), 0.0f);
    feed (meter, constantBlock (64, 0.0f));
    // The 256th sample closes the window, and its maximum is the 0.5 written before the empty
    // block.
    EXPECT_EQ (meter.getHeldPeak(), 0.5f);
}

TEST (QoMeterBallistics, NegativeBlockSizeIsTreatedAsEmpty)
{
    QoMeter meter;
    settle (meter);
    const auto block = constantBlock (16, 1.0f);
    // A negative count is handled like 0: nothing stored, nothing analysed.
    meter.copySamples (block.data(), -5);
    EXPECT_EQ (meter.getValidCount(), 0);
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldPeak(), 0.0f);
}

TEST (QoMeterBallistics, WithoutANewBlockTheSliceAnalysesNothing)
{
    QoMeter meter;
    settle (meter);
    feed (meter, constantBlock (128, 0.8f));
    // Re-analysing the same 128 samples would close the window.
    meter.useTimeSlice();
    // Each slice analyses a block at most once; a repeat would have made 256 samples and closed
    // the window at 0.8.
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldPeak(), 0.0f);
    // The slice's return value is the delay before the next call, in milliseconds.
    EXPECT_EQ (meter.useTimeSlice(), 5) << "asks for the next slice in 5 ms";
}

TEST (QoGraphCompWriters, SeveralChannelsKeepTheLargestMagnitudeWithItsSign)
{
    struct Case { std::vector<float> channelValues; float held; const char* why; };
    // Per sample the writer keeps the value with the largest magnitude and its sign, the later
    // channel winning ties; a negative winner then raises nothing, as the analysis takes the
    // signed maximum.
    const Case cases[] = {
        { { 0.6f }, 0.6f, "one channel is copied" },
        { { 0.3f, -0.5f }, 0.0f, "two channels: the louder one, negative, wins" },
        { { 0.6f, -0.4f }, 0.6f, "two channels: the louder one, positive, wins" },
        { { 0.5f, -0.5f }, 0.0f, "two channels, equal magnitudes: the second channel's sample" },
        { { -0.5f, 0.5f }, 0.5f, "two channels, equal magnitudes, other way round" },
        { { 0.2f, -0.7f, 0.4f }, 0.0f, "three channels: the largest magnitude keeps its sign" },
        { { 0.2f, 0.7f, -0.4f }, 0.7f, "three channels: positive largest magnitude" },
    };

    for (const auto& c : cases)
    {
        QoMeter meter;
        settle (meter);
        std::vector<std::vector<float>> data;
        std::vector<float*> pointers;
        for (float v : c.channelValues)
            data.push_back (constantBlock (512, v));
        for (auto& d : data)
            pointers.push_back (d.data());

        // All channels go in one call through an array of channel pointers.
        meter.copySamples (pointers.data(), 512, (int) pointers.size());
        meter.useTimeSlice();
        EXPECT_EQ (meter.getHeldPeak(), c.held) << c.why;
    }
}

TEST (QoGraphCompWriters, SeveralChannelWriterGrowsTheBufferAndKeepsTheValidCount)
{
    QoMeter meter;
    settle (meter);
    auto a = constantBlock (1024, 0.1f);
    auto b = constantBlock (1024, 0.2f);
    float* channels[] = { a.data(), b.data() };

    // The multi-channel writer grows capacity to the block size, yet the valid count reads 512.
    meter.copySamples (channels, 1024, 2);
    EXPECT_EQ (meter.getCapacity(), 1024);
    EXPECT_EQ (meter.getValidCount(), 512);

    // The single-channel writer now takes up to the grown capacity.
    auto longBlock = constantBlock (1024, 0.0f);
    // The peak sits past the old 512 cap, so metering it proves the single-channel writer now uses
    // the grown capacity.
    longBlock[1000] = 0.8f;
    feed (meter, longBlock);
    EXPECT_EQ (meter.getValidCount(), 1024);
    EXPECT_EQ (meter.getHeldPeak(), 0.8f);
}

TEST (QoGraphCompWriters, PeakValueFillsTheValidSamples)
{
    QoMeter meter;
    settle (meter);
    // The value fills the samples already marked valid, here those left by the settled meter.
    meter.copyPeakValue (0.75f);
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldPeak(), 0.75f);

    // With no valid samples the fill has nothing to write, and no tick has run, so 0.75 is still
    // held undecayed.
    meter.copySamples (nullptr, 0);
    meter.copyPeakValue (0.9f);
    meter.useTimeSlice();
    EXPECT_EQ (meter.getHeldPeak(), 0.75f) << "no valid samples: nothing to fill";
}

//==============================================================================
namespace
{
// Expected ARGB values of the meter's painted pixels, compared exactly with no tolerance.
constexpr juce::uint32 background = 0xff60605b;
constexpr juce::uint32 unlit = 0xff484844;
constexpr juce::uint32 green = 0xff7ebeab;
constexpr juce::uint32 yellow = 0xfff8e58c;
constexpr juce::uint32 red = 0xffec6d71;

// Segment i (1 = bottom) of a lit count: its colour from the meter's colour table.
juce::uint32 expectedSegmentColour (int segment, int litCount)
{
    // Segments above the lit count are unlit; 1 to 12 are green, 13 and 14 yellow, 15 and up red.
    if (segment > litCount)
        return unlit;
    return segment <= 12 ? green : segment <= 14 ? yellow : red;
}

juce::Image snapshotWithHeldPeak (QoMeter& meter, float level)
{
    settle (meter);
    feed (meter, constantBlock (512, level));
    // One tick sets the lit count from the held peak before the snapshot is painted.
    meter.timerCallback();
    return meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST (QoMeterPaint, SegmentsShowTheLitCount)
{
    // 161 pixels high: segments are exactly 10 pixels, from y = 150..160 (segment 1) up to 0..10.
    constexpr int w = 24, h = 161;
    struct Case { float level; int lit; const char* name; };
    const Case cases[] = {
        { 0.0f, 0, "meter_lit_00" },
        { 1.0f, 14, "meter_lit_14" },
        { 2.0f, 16, "meter_lit_16" },
        { 4.0f, 18, "meter_lit_18" },
    };

    for (const auto& c : cases)
    {
        QoMeter meter;
        meter.setSize (w, h);
        const auto image = snapshotWithHeldPeak (meter, c.level);
        ASSERT_EQ (meter.getLitCount(), c.lit) << c.name;
        guitest::writePng (image, c.name);

        ASSERT_EQ (image.getWidth(), w);
        ASSERT_EQ (image.getHeight(), h);

        for (int segment = 1; segment <= 16; ++segment)
        {
            // Centre row of a segment: with h - 1 = 160, segment 1 gives 155 and segment 16 gives
            // 5.
            const int middle = (h - 1) - segment * 10 + 5;
            EXPECT_EQ (image.getPixelAt (w / 2, middle).getARGB(), expectedSegmentColour (segment, c.lit))
                << c.name << " segment " << segment;
        }

        // The outline and the separators are in the background colour.
        EXPECT_EQ (image.getPixelAt (0, h / 2).getARGB(), background) << c.name;
        EXPECT_EQ (image.getPixelAt (w - 1, h / 2).getARGB(), background) << c.name;
        EXPECT_EQ (image.getPixelAt (w / 2, 0).getARGB(), background) << c.name;
        EXPECT_EQ (image.getPixelAt (w / 2, h - 1).getARGB(), background) << c.name;
        // Row 120 is the boundary shared by segments 4 and 5, drawn in the background colour.
        EXPECT_EQ (image.getPixelAt (w / 2, (h - 1) - 4 * 10).getARGB(), background) << c.name << " separator above segment 4";
    }
}

TEST (QoMeterPaint, ZeroSizeMeterMakesNoImagesAndDrawsNothing)
{
    QoMeter meter;
    for (auto size : { juce::Point<int> (0, 60), juce::Point<int> (20, 0), juce::Point<int> (0, 0) })
    {
        meter.setSize (size.x, size.y);
        meter.setSegmentColours (juce::Colours::blue, juce::Colours::white, juce::Colours::black);
        settle (meter);
        feed (meter, constantBlock (512, 1.0f));
        meter.timerCallback();

        // A magenta canvas shows any pixel the paint call touches.
        juce::Image canvas (juce::Image::ARGB, 8, 8, true);
        canvas.clear (canvas.getBounds(), juce::Colours::magenta);
        {
            juce::Graphics g (canvas);
            meter.paint (g);
        }
        EXPECT_EQ (canvas.getPixelAt (3, 3), juce::Colours::magenta);
    }

    // Growing again builds the images.
    meter.setSize (24, 161);
    const auto image = meter.createComponentSnapshot (meter.getLocalBounds(), true, 1.0f);
    // Row 155 is segment 1, lit after the earlier loud block, in the bottom colour set while the
    // meter was zero-sized.
    EXPECT_EQ (image.getPixelAt (12, (161 - 1) - 5), juce::Colours::blue) << "the colours set while it had no size";
}

TEST (QoMeterPaint, NewSegmentColoursRebuildTheImages)
{
    QoMeter meter;
    meter.setSize (24, 161);
    meter.setSegmentColours (juce::Colour (0xff112233), juce::Colour (0xff445566), juce::Colour (0xff778899));
    const auto image = snapshotWithHeldPeak (meter, 4.0f);
    // Rows 155, 25 and 5 are the centres of segments 1, 14 and 16, one from each colour band of an
    // 18-lit meter.
    EXPECT_EQ (image.getPixelAt (12, 155).getARGB(), 0xff112233u);
    EXPECT_EQ (image.getPixelAt (12, 25).getARGB(), 0xff445566u);
    EXPECT_EQ (image.getPixelAt (12, 5).getARGB(), 0xff778899u);
}
} // namespace qometertest
