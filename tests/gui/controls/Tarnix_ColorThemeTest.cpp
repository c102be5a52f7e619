/*
 * Checks the shared colour palette: derived shades must match the hand-rounded values, a set of
 * base colours must hold fixed ARGB values, and once the last holder lets go, the next holder must
 * get a new object with the same colours.
 */
#include "gui/controls/Tarnix_ColorTheme.h"

#include <gtest/gtest.h>

TEST (Tarnix_ColorTheme, DerivedShadesFollowTheFrameworkRounding)
{
    juce::SharedResourcePointer<Tarnix_ColorTheme> theme;
    // Worked by hand: 0xcb/1.05 = 193.3 -> 0xc1, 0xbf/1.05 = 181.9 -> 0xb5;
    // 255 - (255 - 0xcb)/1.1 = 207.7 -> 0xcf, 255 - (255 - 0xbf)/1.1 = 196.8 -> 0xc4.
    for (int i = 48; i <= 54; ++i)
        EXPECT_EQ (theme->getColour (i).getARGB(), 0xffc1c1b5u) << "colour " << i;
    // Colour 55 is the lighter of the two derived shades, so it must equal the second hand-worked
    // value.
    EXPECT_EQ (theme->getColour (55).getARGB(), 0xffcfcfc4u);
    // Compares two palette entries directly, so colour 55 must stay equal to colour 41.
    EXPECT_EQ (theme->getColour (55), theme->getColour (41));
}

TEST (Tarnix_ColorTheme, ColoursOthersDependOn)
{
    juce::SharedResourcePointer<Tarnix_ColorTheme> theme;
    struct Case { int index; juce::uint32 argb; };
    // Fixed ARGB values, each checked by index; colour 42 has zero alpha, which the transparency
    // check below relies on.
    const Case cases[] = {
        { 0, 0xff3cb37a }, { 3, 0xffcbcbbf }, { 6, 0xff7e7e77 }, { 19, 0xff8e8e88 },
        { 33, 0xff00a1e9 }, { 40, 0xfffcc800 }, { 42, 0x00909090 }, { 44, 0xffe74236 }, { 47, 0xffffffff },
    };
    for (const auto& c : cases)
        EXPECT_EQ (theme->getColour (c.index).getARGB(), c.argb) << "colour " << c.index;

    EXPECT_TRUE (theme->getColour (42).isTransparent()) << "the empty-slot colour draws nothing";
}

TEST (Tarnix_ColorTheme, LastHolderDeletesAndTheNextBuildsAnEqualPalette)
{
    std::vector<juce::uint32> first;
    const Tarnix_ColorTheme* firstObject = nullptr;
    {
        // Two pointers in one scope share a single object, so the count is 2 and both addresses
        // match.
        juce::SharedResourcePointer<Tarnix_ColorTheme> a, b;
        EXPECT_EQ (&a.get(), &b.get());
        EXPECT_EQ (a.getReferenceCount(), 2);
        firstObject = &a.get();
        for (int i = 0; i < Tarnix_ColorTheme::numColours; ++i)
            first.push_back (a->getColour (i).getARGB());
    }
    // The inner scope has ended and the count has dropped to zero, so this pointer's count of 1
    // shows a newly built object.
    juce::SharedResourcePointer<Tarnix_ColorTheme> again;
    EXPECT_EQ (again.getReferenceCount(), 1) << "a new object, not a survivor";
    juce::ignoreUnused (firstObject);
    // Compares each entry with the value saved from the first object, so the rebuilt palette must
    // be identical.
    for (int i = 0; i < Tarnix_ColorTheme::numColours; ++i)
        EXPECT_EQ (again->getColour (i).getARGB(), first[(size_t) i]) << "colour " << i;
}
