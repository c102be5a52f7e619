#include "params/TextBytesSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The JUCE code we compile patched (patches/juce). The VST3 wrapper's patch is tried through
// the built bundle by the headless host's tests.
// Named per file: the test files compile in batches, which share one scope.
namespace jucepatchestest
{
using tarnix::test::repeatedBytes;

// A String made from a UTF-8 pointer whose bytes hold over-long forms ("C0 BC" is '<', "E0 80 BC"
// too) keeps the bytes whole in a buffer large enough for them. Unpatched, JUCE sizes the buffer
// by the decoded characters and copies the bytes past its end: the heap is corrupted, and the
// process aborts when the allocator finds out. So each case runs in a child process. JUCE's
// folder walks, its file browser and its home and working folders make their Strings this way
// from whatever bytes the file system holds.
TEST (JucePatchesDeathTest, AStringFromOverlongUtf8KeepsItsBytesInABufferLargeEnough)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const std::string cases[] = {
        repeatedBytes ("\xc0\xbc", 4000),
        repeatedBytes ("\xe0\x80\xbc", 4000),
        repeatedBytes ("\xf0\x80\x80\xbc", 4000),
        "TB:" + repeatedBytes ("\xe0\x80\xb1", 2000) + " 2 3",
    };
    for (const auto& bytes : cases)
    {
        EXPECT_EXIT (
            {
                bool whole = true;
                for (int round = 0; round < 50; ++round)
                {
                    const juce::String s (juce::CharPointer_UTF8 (bytes.c_str()));
                    const juce::String other (juce::CharPointer_UTF8 ("after"));
                    whole = whole && std::strcmp (s.toRawUTF8(), bytes.c_str()) == 0 && other == "after";
                }
                std::_Exit (whole ? 0 : 1);
            },
            ::testing::ExitedWithCode (0), "")
            << bytes.size() << " bytes";
    }
}

} // namespace jucepatchestest
