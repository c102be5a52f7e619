#include "platform/QoUtf8.h"
#include "params/TextBytesSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qoutf8test
{
using tarnix::test::rawString;

namespace
{
bool valid (const std::string& bytes)
{
    return qo::utf8::isValid (bytes.data(), bytes.size());
}

// The shortest form of a code point, or the longer form of `length` bytes (an over-long one
// when the code point fits in fewer), written from the bit layout of the standard's Table 3-6.
std::string encode (char32_t c, int length)
{
    std::string s;
    if (length == 1)
        return std::string (1, (char) c);
    const unsigned char leads[] = { 0, 0, 0xc0, 0xe0, 0xf0 };
    s += (char) (leads[length] | (c >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k)
        s += (char) (0x80 | ((c >> (6 * k)) & 0x3f));
    return s;
}

int shortestLength (char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}
} // namespace

// The rows of the Unicode standard's Table 3-7 (well-formed UTF-8 byte sequences) at both ends
// of each range, the bytes just outside them, and the ill-formed examples of section 3.9.
TEST (QoUtf8, WellFormedSequencesOfTheStandardsTable)
{
    struct Row
    {
        const char* what;
        std::string bytes;
        bool wellFormed;
    };
    const Row rows[] = {
        { "empty", "", true },
        { "U+0000", std::string (1, '\0'), true },
        { "U+007F", "\x7f", true },
        { "U+0080: C2 80", "\xc2\x80", true },
        { "U+07FF: DF BF", "\xdf\xbf", true },
        { "U+0800: E0 A0 80", "\xe0\xa0\x80", true },
        { "U+0FFF: E0 BF BF", "\xe0\xbf\xbf", true },
        { "U+1000: E1 80 80", "\xe1\x80\x80", true },
        { "U+CFFF: EC BF BF", "\xec\xbf\xbf", true },
        { "U+D000: ED 80 80", "\xed\x80\x80", true },
        { "U+D7FF: ED 9F BF", "\xed\x9f\xbf", true },
        { "U+E000: EE 80 80", "\xee\x80\x80", true },
        { "U+FFFF: EF BF BF", "\xef\xbf\xbf", true },
        { "U+10000: F0 90 80 80", "\xf0\x90\x80\x80", true },
        { "U+3FFFF: F0 BF BF BF", "\xf0\xbf\xbf\xbf", true },
        { "U+40000: F1 80 80 80", "\xf1\x80\x80\x80", true },
        { "U+FFFFF: F3 BF BF BF", "\xf3\xbf\xbf\xbf", true },
        { "U+100000: F4 80 80 80", "\xf4\x80\x80\x80", true },
        { "U+10FFFF: F4 8F BF BF", "\xf4\x8f\xbf\xbf", true },
        { "over-long '<': C0 BC", "\xc0\xbc", false },
        { "over-long U+007F: C1 BF", "\xc1\xbf", false },
        { "over-long U+07FF: E0 9F BF", "\xe0\x9f\xbf", false },
        { "over-long '<': E0 80 BC", "\xe0\x80\xbc", false },
        { "over-long U+FFFF: F0 8F BF BF", "\xf0\x8f\xbf\xbf", false },
        { "over-long '<': F0 80 80 BC", "\xf0\x80\x80\xbc", false },
        { "surrogate D800: ED A0 80", "\xed\xa0\x80", false },
        { "surrogate DFFF: ED BF BF", "\xed\xbf\xbf", false },
        { "surrogate pair as two (CESU-8)", "\xed\xa0\xbd\xed\xb8\x80", false },
        { "U+110000: F4 90 80 80", "\xf4\x90\x80\x80", false },
        { "F5 lead", "\xf5\x80\x80\x80", false },
        { "FF", "\xff", false },
        { "five-byte form", "\xf8\x88\x80\x80\x80", false },
        { "stray continuation 80", "\x80", false },
        { "stray continuation BF after a letter", "a\xbf", false },
        { "continuation after a complete sequence", "\xc3\xa9\x80", false },
        { "truncated at the end: C2", "ab\xc2", false },
        { "truncated at the end: E1 80", "\xe1\x80", false },
        { "truncated at the end: F1 80 80", "\xf1\x80\x80", false },
        { "truncated before a letter", "\xe1\x80" "a", false },
        { "truncated before a null", std::string ("\xe1\x80\0", 3), false },
        { "second byte out of range: C2 C0", "\xc2\xc0", false },
        { "third byte out of range: E1 80 41", "\xe1\x80\x41", false },
        { "section 3.9's example", "\x61\xf1\x80\x80\xe1\x80\xc2\x62\x80\x63\x80\xbf\x64", false },
        { "mixed scripts", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z", true },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (valid (row.bytes), row.wellFormed) << row.what;
        // Between other characters the verdict is the same: a sequence is judged on its own bytes.
        EXPECT_EQ (valid ("<a>" + row.bytes + "</a>"), row.wellFormed) << row.what << ", inside text";
    }
}

// Every code point in its shortest form is accepted, alone and between letters; every longer
// form of it, every surrogate and every 4-byte form above U+10FFFF is refused, and so is every
// shortest form with its last byte cut off.
TEST (QoUtf8, EveryCodePointInEveryForm)
{
    int refusedShortest = 0, acceptedOther = 0, acceptedCut = 0;
    for (char32_t c = 0; c <= 0x1fffff; ++c)
    {
        const bool surrogate = c >= 0xd800 && c <= 0xdfff;
        const bool inRange = c <= 0x10ffff && ! surrogate;
        const int shortest = shortestLength (c);
        const auto form = encode (c, shortest);
        if (valid (form) != inRange || valid ("x" + form + "y") != inRange)
            ++refusedShortest;
        for (int longer = std::max (shortest + 1, 2); longer <= 4; ++longer)
            if (valid (encode (c, longer)))
                ++acceptedOther;
        if (shortest > 1 && (valid (form.substr (0, form.size() - 1)) || valid (form.substr (0, form.size() - 1) + "y")))
            ++acceptedCut;
    }
    EXPECT_EQ (refusedShortest, 0);
    EXPECT_EQ (acceptedOther, 0);
    EXPECT_EQ (acceptedCut, 0);
}

TEST (QoUtf8, StringsAndFileTexts)
{
    EXPECT_TRUE (qo::utf8::isValid (juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9"))));
    EXPECT_FALSE (qo::utf8::isValid (rawString ("<a>\xc0\xbc")));
    EXPECT_FALSE (qo::utf8::toString ("\xe0\x80\xbc", 3).has_value());
    const auto made = qo::utf8::toString ("caf\xc3\xa9!", 6);
    ASSERT_TRUE (made.has_value());
    EXPECT_EQ (std::string (made->toRawUTF8()), "caf\xc3\xa9!");

    // What a file's text decodes to: UTF-8 bytes of the expected text, or nothing.
    const std::string grin = "\xf0\x9f\x98\x80"; // U+1F600, a surrogate pair in UTF-16
    struct Row
    {
        const char* what;
        std::string bytes;
        std::optional<std::string> text;
    };
    const Row rows[] = {
        { "UTF-8", "<a>\xc3\xa9</a>", std::string ("<a>\xc3\xa9</a>") },
        { "UTF-8 after its mark", "\xef\xbb\xbf<a/>", std::string ("<a/>") },
        { "over-long UTF-8", "<a>\xc0\xbc</a>", std::nullopt },
        { "Windows-1252 byte", "<a>caf\xe9</a>", std::nullopt },
        { "UTF-16 LE", std::string ("\xff\xfe<\0a\0/\0>\0", 10), std::string ("<a/>") },
        { "UTF-16 BE pair", std::string ("\xfe\xff\0<\xd8\x3d\xde\x00\0>", 10), "<" + grin + ">" },
        { "UTF-16 LE pair", std::string ("\xff\xfe<\0\x3d\xd8\x00\xde>\0", 10), "<" + grin + ">" },
        { "UTF-16 lone high surrogate", std::string ("\xff\xfe<\0\x3d\xd8>\0", 8), std::nullopt },
        { "UTF-16 high surrogate at the end", std::string ("\xff\xfe<\0\x3d\xd8", 6), std::nullopt },
        { "UTF-16 lone low surrogate", std::string ("\xff\xfe<\0\x00\xde>\0", 8), std::nullopt },
        { "UTF-16 odd byte count", std::string ("\xff\xfe<\0>", 5), std::nullopt },
    };
    for (const auto& row : rows)
    {
        const auto text = qo::utf8::decodeFileText (row.bytes.data(), row.bytes.size());
        ASSERT_EQ (text.has_value(), row.text.has_value()) << row.what;
        if (text)
        {
            EXPECT_EQ (std::string (text->toRawUTF8()), *row.text) << row.what;
        }
    }
}
} // namespace qoutf8test
