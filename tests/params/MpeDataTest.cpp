/*
 * Tests MpeData's envelope table, which arrives as JUCE base64 text, is validated, has its points
 * clamped to 0..1 and is handed to the engine through takeNewEnvTable. A good text raises
 * tableReady and one take clears it; a bad text leaves the stored table and the flag untouched.
 * Other tests cover the routed rate and sync values, and a reader thread copying while a writer
 * keeps loading must only ever see whole tables.
 */
#include "params/MpeData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace mpedatatest
{
namespace
{
// JUCE's own writer produces the texts a saved state carries.
juce::String encodeFloats (const std::vector<float>& values)
{
    // MemoryBlock::toBase64Encoding writes the byte count, a full stop, then the body, so 1024
    // floats give the count 4096.
    juce::MemoryBlock block (values.data(), values.size() * sizeof (float));
    return block.toBase64Encoding();
}

std::vector<float> ramp()
{
    std::vector<float> v (1024);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = (float) i / 1023.0f;
    return v;
}

// Compares raw bytes, so the check is exact for every point.
bool tableEquals (const MpeData::Table& t, const std::vector<float>& v)
{
    return std::memcmp (t.data(), v.data(), sizeof (MpeData::Table)) == 0;
}
} // namespace

TEST (MpeData, LoadsAValidTableIntoBothCopies)
{
    MpeData d;
    EXPECT_FALSE (d.tableReady.load());
    EXPECT_FALSE (d.hasEnvTable());

    const auto values = ramp();
    d.setMpEnvTableStateFromString (encodeFloats (values));

    EXPECT_TRUE (d.hasEnvTable());
    EXPECT_TRUE (d.tableReady.load());
    EXPECT_FALSE (d.tableBusy.load());
    EXPECT_TRUE (tableEquals (d.getEnvTableCopy(), values));

    std::vector<float> engineSide (1024, -1.0f);
    ASSERT_TRUE (d.takeNewEnvTable (engineSide.data()));
    EXPECT_EQ (engineSide, values);
    EXPECT_FALSE (d.tableReady.load());
    // Each load can be taken only once, because the first take clears tableReady.
    EXPECT_FALSE (d.takeNewEnvTable (engineSide.data())) << "nothing new until the next load";
}

TEST (MpeData, ClampsPointsAndZeroesNonFiniteOnes)
{
    auto values = ramp();
    values[0] = 0.5f;
    values[1] = -0.2f;
    values[2] = 1.5f;
    values[3] = std::numeric_limits<float>::quiet_NaN();
    values[4] = std::numeric_limits<float>::infinity();
    values[5] = -std::numeric_limits<float>::infinity();
    values[1023] = 7.0f;

    MpeData d;
    d.setMpEnvTableStateFromString (encodeFloats (values));
    const auto& t = d.getEnvTableCopy();
    // Out-of-range points clamp to the nearest bound, while NaN and both infinities become 0
    // rather than a bound.
    const float expected[] = { 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (t[i], expected[i]) << "point " << i;
    EXPECT_EQ (t[6], values[6]);
    EXPECT_EQ (t[1023], 1.0f);
}

TEST (MpeData, MalformedTextsLeaveTheTableAsItWas)
{
    const auto valid = encodeFloats (ramp());
    // The body after the full stop, reused to build texts in which the size prefix or the body is
    // wrong by one detail.
    const auto body = valid.fromFirstOccurrenceOf (".", false, false);

    const juce::String texts[] = {
        "",
        "-1.",
        "2000000000.",
        "4096.",
        "4096" + body,                              // no full stop
        "4096." + body.dropLastCharacters (1),      // one character short
        "4096." + body + "A",                       // one character too many
        "4095." + body,                             // size disagrees
        "04096." + body,
        "4096." + body.replaceSection (100, 1, "*"), // outside the alphabet
        encodeFloats (std::vector<float> (512, 0.5f)), // a short block
        encodeFloats (std::vector<float> (2048, 0.5f)),
        "not base64 at all",
    };

    for (const auto& text : texts)
    {
        MpeData d;
        std::vector<float> previous (1024, 0.25f);
        // A known table is loaded and drained first, so a refused text would show either by
        // changing the copy or by raising tableReady again.
        d.setMpEnvTableStateFromString (encodeFloats (previous));
        std::vector<float> sink (1024);
        d.takeNewEnvTable (sink.data());

        d.setMpEnvTableStateFromString (text);
        EXPECT_TRUE (tableEquals (d.getEnvTableCopy(), previous)) << text.substring (0, 20);
        EXPECT_FALSE (d.tableReady.load()) << text.substring (0, 20);
        EXPECT_FALSE (d.tableBusy.load());
        EXPECT_FALSE (d.takeNewEnvTable (sink.data()));
    }
}

TEST (MpeData, StoresRoutedValues)
{
    MpeData d;
    d.createParamMap (0);
    EXPECT_EQ (d.freeRate.load(), 0.5f);
    EXPECT_EQ (d.syncedRate.load(), 12.0f);

    // Sync turns on only above 0.5, so 0.5 itself is off.
    d.storeValue (d.paramKeys.indexOf ("mod1_mpenv_sync"), 0.5f);
    EXPECT_FALSE (d.sync.load()) << "0.5 is off";
    d.storeValue (d.paramKeys.indexOf ("mod1_mpenv_sync"), 0.51f);
    EXPECT_TRUE (d.sync.load());
    d.storeValue (d.paramKeys.indexOf ("mod1_mpenv_srate"), 20.0f);
    EXPECT_EQ (d.syncedRate.load(), 20.0f);
    d.storeValue (d.paramKeys.indexOf ("mod1_mpenv_frate"), std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (d.freeRate.load(), 0.5f);
    // Neither index -1 nor index 3 may change the free rate.
    d.storeValue (-1, 0.3f);
    d.storeValue (3, 0.3f);
    EXPECT_EQ (d.freeRate.load(), 0.5f);
}

// A reader on another thread must only ever see whole tables, whatever the writer does.
TEST (MpeData, ReaderNeverSeesATornTable)
{
    MpeData d;
    // Two uniform tables: any copy whose points differ from its first point has mixed the two.
    const juce::String texts[] = { encodeFloats (std::vector<float> (1024, 0.25f)),
                                   encodeFloats (std::vector<float> (1024, 0.75f)) };
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, copies { 0 };

    std::thread reader ([&] {
        std::vector<float> t (1024);
        while (! done.load())
        {
            if (! d.takeNewEnvTable (t.data()))
                continue;
            ++copies;
            for (float v : t)
                if (v != t[0])
                {
                    ++torn;
                    break;
                }
        }
    });

    // 2000 alternating loads give the reader many chances to copy in the middle of a write.
    for (int i = 0; i < 2000; ++i)
        d.setMpEnvTableStateFromString (texts[i % 2]);
    done = true;
    reader.join();

    EXPECT_EQ (torn.load(), 0);
    // At least one copy must have been taken, or a zero torn count would prove nothing.
    EXPECT_GT (copies.load(), 0);
}
} // namespace mpedatatest
