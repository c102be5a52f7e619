#include "params/QoSafeXml.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qosafexmltest
{
namespace
{
juce::String nested (int depth, const juce::String& open = "<a>", const juce::String& close = "</a>")
{
    juce::String s;
    for (int i = 0; i < depth; ++i)
        s << open;
    for (int i = 0; i < depth; ++i)
        s << close;
    return s;
}
} // namespace

TEST (QoSafeXml, AcceptsOrdinaryStatesAndRefusesHostileOnes)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool parses;
    };
    const Case cases[] = {
        { "state element", "<?xml version=\"1.0\"?> <TARNIXFREE a=\"1.0\" b=\"x/>y\"/>", true },
        { "children", "<R><wsshape><p x=\"1\"/></wsshape><mpe1/></R>", true },
        { "at the depth limit", nested (qo::safexml::maxDepth), true },
        { "one level deeper", nested (qo::safexml::maxDepth + 1), false },
        { "deep nesting hidden by quoted />", nested (5000, "<a x=\"/>\">"), false },
        { "deep nesting with self-closing siblings", nested (100, "<a><b/>"), false },
        { "doctype", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false },
        { "doctype in lower case", "<!doctype r><r/>", false },
        { "not xml", "hello world", false },
        { "empty", "", false },
        { "cut off inside an attribute", "<TARNIXFREE a=\"1.0\" b=\"0.5", false },
        { "unclosed element", "<R><child/>", false },
        { "comment holding tags", "<r><!-- <a><a><a> --></r>", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qo::safexml::parse (c.text) != nullptr, c.parses) << c.what;
}

TEST (QoSafeXml, RefusesOversizedText)
{
    juce::String big ("<r a=\"");
    big << juce::String::repeatedString ("x", qo::safexml::maxTextBytes) << "\"/>";
    EXPECT_FALSE (qo::safexml::isAcceptable (big));
    EXPECT_EQ (qo::safexml::parse (big), nullptr);
}
} // namespace qosafexmltest
