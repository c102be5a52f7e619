#include "params/QoSafeXml.h"

#include "engine/ProcessorTestSupport.h"
#include "gui/editor/PresetFiles.h"
#include "params/TextBytesSupport.h"
#include "platform/ScopedHomeFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <pthread.h>
#include <sys/mman.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qosafexmltest
{
using tarnix::test::rawString;
using tarnix::test::repeatedBytes;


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

// A nest with an empty element inside its deepest level.
juce::String withLeaf (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + "<a/>" + juce::String::repeatedString ("</a>", depth);
}

// A whole nest of 3000 levels in a root, its tags written with these forms of '<' and '>'.
juce::String overlongNest (const std::string& lt, const std::string& gt)
{
    return rawString ("<R>" + repeatedBytes (lt + "b" + gt, 3000) + repeatedBytes (lt + "/b" + gt, 3000) + "</R>");
}

// Element levels of a parsed tree (text nodes are not elements).
int treeDepth (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, treeDepth (*child));
    return deepest + 1;
}

// How much stack JUCE's parser uses on a text, whether or not it keeps the tree: the parser
// recurses once per level, so this measures the depth it reached even when a parse error
// makes it throw the tree away. The parse runs on a thread whose stack is pre-filled with
// a pattern; the lowest byte that changed is the high-water mark.
class ParserStackUse
{
public:
    ParserStackUse()
    {
        memory = mmap (nullptr, stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        std::memset (memory, pattern, stackBytes);
    }
    ~ParserStackUse() { munmap (memory, stackBytes); }

    size_t measure (const juce::String& text)
    {
        Job job { &text };
        pthread_attr_t attributes;
        pthread_attr_init (&attributes);
        pthread_attr_setstack (&attributes, memory, stackBytes);
        pthread_t thread;
        if (pthread_create (&thread, &attributes, &Job::run, &job) != 0)
            return stackBytes;
        pthread_join (thread, nullptr);
        pthread_attr_destroy (&attributes);

        const auto* bytes = static_cast<const unsigned char*> (memory);
        size_t lowest = 0;
        while (lowest < stackBytes && bytes[lowest] == pattern)
            ++lowest;
        std::memset (static_cast<unsigned char*> (memory) + lowest, pattern, stackBytes - lowest);
        return stackBytes - lowest;
    }

private:
    static constexpr size_t stackBytes = 8 << 20;
    static constexpr unsigned char pattern = 0xa5;

    struct Job
    {
        const juce::String* text;
        static void* run (void* self)
        {
            juce::XmlDocument document (*static_cast<Job*> (self)->text);
            document.getDocumentElement();
            return nullptr;
        }
    };

    void* memory = nullptr;
};

juce::String processorState()
{
    juce::ScopedJuceInitialiser_GUI gui;
    tarnix::test::HostedProcessor host;
    auto state = host.processor->getXmlStateForSaveingPreset();
    // Values a user can type: quotes, '>', '<', '&' and non-ASCII letters in an attribute.
    state.setAttribute ("presetName", juce::String (juce::CharPointer_UTF8 ("Tom's \"wide\" <dub> & echo -> \xc3\xa9t\xc3\xa9")));
    return state.toString();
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
        { "values with quotes, '>' and entities", "<R a='say \"hi\"' b=\"x > y &amp; &lt;z&gt; &#233; &#xE9;\">t &quot;u&apos; &AMP;</R>", true },
        { "comment, CDATA and instruction", "<R><!-- <a><a> --><![CDATA[ <b><b> & ]]><?pi <c> ?><x/></R>", true },
        { "at the depth limit", nested (qo::safexml::maxDepth), true },
        { "self-closing at the depth limit", withLeaf (qo::safexml::maxDepth - 1), true },
        { "self-closing one level deeper", withLeaf (qo::safexml::maxDepth), false },
        { "one level deeper", nested (qo::safexml::maxDepth + 1), false },
        { "deep nesting hidden by quoted />", nested (5000, "<a x=\"/>\">"), false },
        { "deep nesting with self-closing siblings", nested (100, "<a><b/>"), false },
        // A quote with no '=' before it opens no value for the parser, which reads on.
        { "stray quote in a tag", "<R><a \"><b>" + nested (3000, "<b>", "</b>") + "</R>", false },
        { "stray apostrophe in a tag", "<R><a '><b>" + nested (3000, "<b>", "</b>") + "</R>", false },
        { "stray quote before a name", "<R><a \"x=\"1\"><b>" + nested (3000) + "\"</R>", false },
        { "quote after a value", "<R><a x=\"1\"\"><b>" + nested (3000) + "\"</R>", false },
        { "quote with no '='", "<R><a x \"1\"><b>" + nested (3000) + "\"</R>", false },
        { "'=' with no quote", "<R><a x=1 \"><b>" + nested (3000) + "\"</R>", false },
        { "'<' in an attribute value", "<R a=\"<b>\"/>", false },
        { "entity swallowing closing tags", "<R>" + juce::String::repeatedString ("<a>&x</a>;", 3000) + "</R>", false },
        { "comment opener inside a value", "<R><a x=\"<!--\">" + nested (3000) + "<a y=\"-->\"/></a></R>", false },
        { "unknown entity", "<R>&nbsp;</R>", false },
        // The parser loops for ever on these (it skips the instruction, then rereads it as text).
        { "instruction before text", "<R><?x?>text</R>", false },
        { "instruction between texts", "<R>a<?x?>b</R>", false },
        { "instruction before an element", "<R><?x?><a/></R>", true },
        // The parser would make elements and attributes with names no XML name can have.
        { "tag name starting with '-'", "<R><-->a></-->a></R>", false },
        { "tag name starting with a digit", "<R><1a/></R>", false },
        { "attribute name starting with '.'", "<R .a=\"1\"/>", false },
        { "names with digits, '-' and '.' inside", "<R a-1.b=\"1\"><x_2.y-z/></R>", true },
        { "non-ASCII inside a tag", juce::String (juce::CharPointer_UTF8 ("<R\xe3\x80\x80" "a=\"1\"/>")), false },
        { "doctype", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false },
        { "doctype in lower case", "<!doctype r><r/>", false },
        { "not xml", "hello world", false },
        { "empty", "", false },
        { "cut off inside an attribute", "<TARNIXFREE a=\"1.0\" b=\"0.5", false },
        { "unclosed element", "<R><child/>", false },
        { "comment holding tags", "<r><!-- <a><a><a> --></r>", true },
        // The parser decodes over-long forms: "C0 BC" is '<', "C0 BE" is '>'.
        { "nest of 2-byte over-long forms", overlongNest ("\xc0\xbc", "\xc0\xbe"), false },
        { "nest of 3-byte over-long forms", overlongNest ("\xe0\x80\xbc", "\xe0\x80\xbe"), false },
        { "nest of 4-byte over-long forms", overlongNest ("\xf0\x80\x80\xbc", "\xf0\x80\x80\xbe"), false },
        { "over-long quotes in a value", rawString ("<R a=\"x\xc0\xa2 b=\xc0\xa2y\"/>"), false },
        { "surrogate in a value", rawString ("<R a=\"\xed\xa0\x80\"/>"), false },
        { "code point above U+10FFFF in text", rawString ("<R>\xf4\x90\x80\x80</R>"), false },
        { "non-ASCII in values and text", juce::String (juce::CharPointer_UTF8 ("<R a=\"\xc3\xa9\xe2\x82\xac\">\xf0\x9f\x98\x80</R>")), true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (qo::safexml::parse (c.text) != nullptr, c.parses) << c.what;
        if (! c.parses && c.text.length() > 3000)
        {
            EXPECT_FALSE (qo::safexml::isAcceptable (c.text)) << c.what;
        }
    }
}

TEST (QoSafeXml, RefusesOversizedText)
{
    juce::String big ("<r a=\"");
    big << juce::String::repeatedString ("x", qo::safexml::maxTextBytes) << "\"/>";
    EXPECT_FALSE (qo::safexml::isAcceptable (big));
    EXPECT_EQ (qo::safexml::parse (big), nullptr);
}

TEST (QoSafeXml, SavedProcessorStatePasses)
{
    const auto text = processorState();
    const auto element = qo::safexml::parse (text);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("presetName"),
               juce::String (juce::CharPointer_UTF8 ("Tom's \"wide\" <dub> & echo -> \xc3\xa9t\xc3\xa9")));
}

// Valid states and deep nests with quotes, '<', "/>", '=', comments, CDATA sections and
// processing instructions put in at random places, and multi-byte pieces: over-long forms of
// the characters that shape a tag, surrogates, code points above U+10FFFF and valid non-ASCII
// characters, put in between any two bytes. Whatever the gate lets through, JUCE's parser must
// not go deeper than the limit: neither in the tree it returns, nor in the stack it uses (which
// counts the levels of a tree it throws away after an error).
TEST (QoSafeXml, NoAcceptedTextParsesDeeperThanTheLimit)
{
    constexpr unsigned seed = 20260528;
    constexpr int textsPerSeedText = 300;

    const auto bytesOf = [] (const juce::String& text) { return text.toStdString(); };
    // A nest written with over-long forms of '<' and '>': flat text to a reader of bytes.
    const auto overlongNest = [] (const std::string& open, const std::string& close) {
        return "<R>" + repeatedBytes (open + "b" + close, 2000) + "</R>";
    };
    std::vector<std::string> seeds { bytesOf (processorState()),
                                     bytesOf (nested (qo::safexml::maxDepth)),
                                     bytesOf (nested (qo::safexml::maxDepth - 2, "<a x=\"1\" y='2'>")),
                                     bytesOf (nested (2000)),
                                     bytesOf (nested (2000, "<a x=\"1\">")),
                                     bytesOf (nested (2000, "<a><b/>")),
                                     bytesOf (nested (2000, "<a x=\"/>\">")),
                                     bytesOf ("<R>" + juce::String::repeatedString ("<a>t</a>", 500) + "</R>"),
                                     bytesOf ("<R>" + nested (1000, "<a><!-- c -->", "</a>") + "</R>"),
                                     bytesOf ("<R>" + nested (1000, "<a><![CDATA[x]]>", "</a>") + "</R>"),
                                     overlongNest ("\xc0\xbc", "\xc0\xbe"),
                                     overlongNest ("\xe0\x80\xbc", "\xe0\x80\xbe"),
                                     overlongNest ("\xf0\x80\x80\xbc", "\xf0\x80\x80\xbe") };
    std::vector<std::string> pieces { "\"", "'", "<", "/>", "=", "<!--", "-->", "<![CDATA[", "]]>", "<?", "?>", "</",
                                      ">", "<a>", "<a ", "</a>", "&", "&amp;", "&x;", " x=\"", "<!", "\"<b>", "<?x?>",
                                      "<!-- <a> -->", "<a x=\"", "=\"" };
    // Over-long forms of 2, 3 and 4 bytes of what shapes a tag.
    for (const char c : { '<', '>', '"', '=', '/', ' ' })
    {
        const auto u = (unsigned char) c;
        const auto high = (char) (0x80 | (u >> 6)), low = (char) (0x80 | (u & 0x3f));
        pieces.push_back ({ (char) (0xc0 | (u >> 6)), low });
        pieces.push_back ({ (char) 0xe0, high, low });
        pieces.push_back ({ (char) 0xf0, (char) 0x80, high, low });
    }
    for (const char* multiByte : { "\xed\xa0\x80", "\xed\xbf\xbf", "\xed\xa0\xbd\xed\xb8\x80", "\xf4\x90\x80\x80",
                                   "\xc3\xa9", "\xe2\x82\xac", "\xef\xbf\xbd", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf" })
        pieces.push_back (multiByte);

    ParserStackUse stack;
    // The stack a clean parse of a nest at the limit uses, with room for what an error
    // path adds at the deepest point (far less than the levels a real gap would let in).
    const auto atLimit = stack.measure (nested (qo::safexml::maxDepth + 8, "<a x=\"1\">"));
    const auto muchDeeper = stack.measure (nested (qo::safexml::maxDepth + 200, "<a x=\"1\">"));
    ASSERT_GT (muchDeeper, atLimit);

    std::mt19937 random (seed);
    int accepted = 0, total = 0, trees = 0, acceptedWithMultiByte = 0;
    for (const auto& start : seeds)
    {
        for (int t = 0; t < textsPerSeedText; ++t)
        {
            auto bytes = start;
            const int insertions = 1 + (int) (random() % 4);
            bool multiByte = false;
            for (int k = 0; k < insertions; ++k)
            {
                const auto at = (size_t) (random() % (bytes.size() + 1));
                const auto& piece = pieces[random() % pieces.size()];
                multiByte = multiByte || (unsigned char) piece[0] >= 0x80;
                bytes.insert (at, piece);
            }
            ++total;
            const auto text = rawString (bytes);
            if (! qo::safexml::isAcceptable (text))
                continue;
            ++accepted;
            acceptedWithMultiByte += multiByte ? 1 : 0;
            SCOPED_TRACE (text.substring (0, 300));
            if (const auto tree = juce::XmlDocument (text).getDocumentElement())
            {
                ++trees;
                EXPECT_LE (treeDepth (*tree), qo::safexml::maxDepth);
            }
            EXPECT_LE (stack.measure (text), atLimit);
            if (HasFailure())
                return;
        }
    }
    // Most texts from the deep nests are refused, as they must be, and so is every text given
    // an over-long form or a surrogate; the shallow ones must give enough accepted texts (and
    // parsed trees) for the property to say something, some of them with a valid multi-byte
    // character put in.
    EXPECT_GT (accepted, total / 20) << accepted << " of " << total;
    EXPECT_GT (trees, total / 50) << trees << " trees";
    EXPECT_GT (acceptedWithMultiByte, accepted / 20) << acceptedWithMultiByte << " of " << accepted;
}
} // namespace qosafexmltest

namespace qosafexmltest
{
namespace
{
juce::String times (const juce::String& piece, int count) { return juce::String::repeatedString (piece, count); }

// count attributes with distinct names, each with an empty value.
juce::String attributes (int count, const juce::String& prefix = "a")
{
    juce::String s;
    for (int i = 0; i < count; ++i)
        s << " " << prefix << i << "=\"\"";
    return s;
}
} // namespace

// Each count that makes JUCE's parser slow, at its bound and one past it; the numbers an
// entity may name; binary value-tree attributes.
TEST (QoSafeXml, CountsAndValuesThatMakeTheParserSlowOrWrong)
{
    using qo::safexml::maxAttributes;
    using qo::safexml::maxElements;
    using qo::safexml::maxEntities;
    using qo::safexml::maxNameBytes;
    using qo::safexml::maxValueBytes;
    const juce::String e (juce::CharPointer_UTF8 ("\xc3\xa9"));
    struct Case
    {
        const char* what;
        juce::String text;
        bool accepted;
    };
    const Case cases[] = {
        { "value at the length bound", "<R a=\"" + times ("x", maxValueBytes) + "\"/>", true },
        { "value one byte longer", "<R a=\"" + times ("x", maxValueBytes + 1) + "\"/>", false },
        { "value of two-byte characters at the bound", "<R a='" + times (e, maxValueBytes / 2) + "'/>", true },
        { "one byte more", "<R a='" + times (e, maxValueBytes / 2) + "x'/>", false },
        { "entities in values at the bound", "<R a=\"" + times ("&lt;", maxEntities / 2) + "\" b=\"" + times ("&#233;", maxEntities / 2) + "\"/>", true },
        { "one entity more", "<R a=\"" + times ("&lt;", maxEntities / 2) + "\" b=\"" + times ("&#233;", maxEntities / 2) + "&amp;\"/>", false },
        { "entities in text at the bound", "<R>" + times ("&amp;", maxEntities) + "</R>", true },
        { "one entity more in text", "<R>" + times ("&amp;", maxEntities + 1) + "</R>", false },
        { "entities in text and values", "<R a=\"" + times ("&quot;", maxEntities / 2) + "\">" + times ("&#10;", maxEntities / 2 + 1) + "</R>", false },
        { "elements at the bound", "<R>" + times ("<a/>", maxElements - 1) + "</R>", true },
        { "one element more", "<R>" + times ("<a/>", maxElements) + "</R>", false },
        { "CDATA sections count as elements", "<R>" + times ("<a/>", maxElements - 2) + "<![CDATA[x]]></R>", true },
        { "one CDATA section more", "<R>" + times ("<a/>", maxElements - 2) + "<![CDATA[x]]><![CDATA[y]]></R>", false },
        { "attributes at the bound", "<R" + attributes (maxAttributes / 2) + "><c" + attributes (maxAttributes / 2) + "/></R>", true },
        { "one attribute more", "<R" + attributes (maxAttributes / 2) + "><c" + attributes (maxAttributes / 2 + 1) + "/></R>", false },
        { "binary value-tree attribute", "<R><wsshape base64:x=\"2000000000.\"/></R>", false },
        { "binary attribute with a negative size", "<R><mpe1><p base64:v=\"-1.\"/></mpe1></R>", false },
        { "'base64:' in a value or inside a name", "<R a=\"base64:4.\" xbase64:y=\"1\" base64=\"2\"/>", true },
        { "tag name at the name bound", "<R><" + times ("t", maxNameBytes) + "/></R>", true },
        { "tag name one byte longer", "<R><" + times ("t", maxNameBytes + 1) + "/></R>", false },
        { "root tag one byte longer", "<" + times ("R", maxNameBytes + 1) + "/>", false },
        { "attribute name at the name bound", "<R " + times ("a", maxNameBytes) + "=\"1\"/>", true },
        { "attribute name one byte longer", "<R><c " + times ("a", maxNameBytes + 1) + "=\"1\"/></R>", false },
        { "value-tree point name one byte longer", "<R><wsshape><" + times ("p", maxNameBytes + 1) + "/></wsshape></R>", false },
        { "highest character", "<R a=\"&#x10FFFF;&#1114111;\"/>", true },
        { "around the surrogates", "<R a=\"&#xD7FF;&#xE000;&#55295;\">&#57344;</R>", true },
        { "lowest characters", "<R a=\"&#1;&#x1;&#000000000009;\"/>", true },
        { "past the highest", "<R a=\"&#x110000;\"/>", false },
        { "past the highest in decimal", "<R a=\"&#1114112;\"/>", false },
        { "eight hex digits", "<R a=\"&#xFFFFFFFF;\"/>", false },
        { "a number that is a lead byte once written", "<R a=\"TB:&#x80000000;1\"/>", false },
        { "first surrogate", "<R a=\"&#xD800;\"/>", false },
        { "last surrogate in text", "<R>&#xdfff;</R>", false },
        { "surrogate in decimal", "<R>&#55296;</R>", false },
        { "zero", "<R a=\"&#0;\"/>", false },
        { "zero in hex", "<R a=\"&#x0000;\"/>", false },
        { "twelve decimal digits past the highest", "<R a=\"&#999999999999;\"/>", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (qo::safexml::isAcceptable (c.text), c.accepted) << c.what;
        EXPECT_EQ (qo::safexml::parse (c.text) != nullptr, c.accepted) << c.what;
    }
}

// The DOCTYPE and ENTITY declarations are found as bytes: anywhere, in any case, and a
// keyword cut off by the end of the text is not one.
TEST (QoSafeXml, DeclarationsFoundAnywhereInAnyCase)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        { "in a comment, mixed case", "<R><!-- <!dOcTyPe r> --></R>", false },
        { "entity in a comment", "<R><!-- <!EnTiTy x 'y'> --></R>", false },
        { "after the root", "<R/><!DOCTYPE r>", false },
        { "before the root, after a '<'", "<<!DOCTYPE r><R/>", false },
        { "keyword cut short", "<R><!-- <!DOCTYP --></R>", true },
        { "blank before the keyword", "<R><!-- <! DOCTYPE --></R>", true },
        { "no '!'", "<R><!-- <DOCTYPE --></R>", true },
        { "'<!' at the very end", "<R/><!", true },
        { "keyword cut off by the end", "<R/><!doctyp", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (qo::safexml::isAcceptable (c.text), c.accepted) << c.what;
}
} // namespace qosafexmltest

namespace qosafexmltest
{
namespace
{
// Every element and attribute name of a tree.
void collectNames (const juce::XmlElement& element, juce::StringArray& names)
{
    if (element.isTextElement())
        return;
    names.add (element.getTagName());
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    for (auto* child : element.getChildIterator())
        collectNames (*child, names);
}
} // namespace

// The name bound keeps everything of ours readable: every name in a host chunk, a preset's
// entry, the children and tables a restore reads and the settings file fits it.
TEST (QoSafeXml, EveryNameOfOursFitsTheNameBound)
{
    qo::test::ScopedHomeFolder scopedHome;
    ASSERT_TRUE (scopedHome.created);
    juce::ScopedJuceInitialiser_GUI gui;
    tarnix::test::HostedProcessor host;
    auto& processor = *host.processor;

    struct Text
    {
        const char* what;
        juce::String text;
        qo::safexml::Limits limits {};
    };
    std::vector<Text> texts;

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 9u);
    texts.push_back ({ "host chunk", juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8) });
    texts.push_back ({ "preset entry", presetfiles::stateText (processor.getXmlStateForSaveingPreset()) });

    auto state = processor.getXmlStateForSaveingPreset();
    state.addChildElement (processor.wsshapeTree.createXml().release());
    for (int unit = 1; unit <= 4; ++unit)
    {
        auto* envelope = state.createNewChildElement ("mpe" + juce::String (unit));
        envelope->addChildElement (processor.wsshapeTree.getChild (0).createXml().release());
        state.setAttribute ("mpetblstr" + juce::String (unit), "1.");
    }
    texts.push_back ({ "state with the children and tables a restore reads", state.toString() });

    processor.window_scalefactor = 1.5f;
    processor.updateAndSaveSettingFile();
    texts.push_back ({ "settings file", processor.settingsFiles.getUserSettings()->getFile().loadFileAsString(),
                       PluginSettingState::settingsFileLimits });

    juce::StringArray names;
    for (const auto& t : texts)
    {
        SCOPED_TRACE (t.what);
        EXPECT_NE (qo::safexml::parse (t.text, t.limits), nullptr);
        const auto element = juce::parseXML (t.text);
        ASSERT_NE (element, nullptr);
        const auto before = names.size();
        collectNames (*element, names);
        EXPECT_GT (names.size(), before + 3);
    }
    // Every host parameter is among them.
    for (const auto& id : processor.hostParamIds)
        EXPECT_TRUE (names.contains (id)) << id;

    juce::String longest;
    for (const auto& name : names)
        if (name.getNumBytesAsUTF8() > longest.getNumBytesAsUTF8())
            longest = name;
    EXPECT_LE (longest.getNumBytesAsUTF8(), (size_t) qo::safexml::maxNameBytes) << longest;
}
} // namespace qosafexmltest
