#include "params/QoSafeXml.h"

#include "platform/QoUtf8.h"

#include <algorithm>
#include <cstring>

namespace qo::safexml
{
namespace
{
// Walks the text the way juce::XmlDocument reads it, with a level counter in place of
// its recursion, to bound the depth that parser would reach. Reading the
// text differently from the parser is what lets a deep nest slip past a counter, so
// every step below follows the parser's own: tags end at '>' or "/>", a quote opens a
// value only after '=', comments and processing instructions are skipped where the
// parser skips them, and an element whose tag goes wrong gets no children while its
// parent reads on from there. Where the parser's reading depends on the locale (a
// non-ASCII character inside a tag) or on an entity it cannot resolve, where XML forbids
// the text (a raw '<' in an attribute value) and where the parser would never return, the
// text is refused instead. It also bounds what makes the parser slow: elements, attributes,
// entity references, the length of each attribute value and of each name.
class LimitsWalk
{
public:
    LimitsWalk (const char* textToRead, size_t numBytes, const Limits& limitsToKeep)
        : s (textToRead), n (numBytes), limits (limitsToKeep)
    {
    }

    // True when the text is within every limit.
    bool run()
    {
        skipSpace (true);
        if (! refused && ! outOfData && at (p) == '<')
        {
            const auto start = readTagStart();
            if (start == Tag::open)
                readChildren();
        }
        return ! refused;
    }

private:
    enum class Tag
    {
        none,   // no element made: the reader backs out of every open level
        closed, // an element with no children
        open    // an element whose children come next
    };

    const char* s;
    size_t n;
    const Limits& limits;
    size_t p = 0;
    bool outOfData = false;
    bool refused = false;
    int level = 0;
    int elements = 0;
    int attributes = 0;
    int entities = 0;

    char at (size_t i) const noexcept { return i < n ? s[i] : 0; }
    bool startsWith (size_t i, const char* prefix) const noexcept
    {
        const auto len = std::strlen (prefix);
        return i + len <= n && std::memcmp (s + i, prefix, len) == 0;
    }
    size_t find (const char* what, size_t from) const noexcept
    {
        const auto len = std::strlen (what);
        for (size_t i = from; i + len <= n; ++i)
            if (std::memcmp (s + i, what, len) == 0)
                return i;
        return n;
    }

    static bool isAsciiSpace (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }
    // Characters whose class the parser asks the C library for, so it depends on the locale.
    static bool isLocaleDependent (char c) noexcept
    {
        const auto u = (unsigned char) c;
        return u >= 0x80 || (u < 0x20 && ! isAsciiSpace (c) && u != 0) || u == 0x7f;
    }
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // Whitespace, comments and processing instructions; inside a tag a character the
    // locale might call whitespace refuses the text.
    void skipSpace (bool inTag)
    {
        for (;;)
        {
            while (isAsciiSpace (at (p)))
                ++p;
            if (p >= n)
            {
                outOfData = true;
                return;
            }
            if (inTag && isLocaleDependent (s[p]))
            {
                refused = true;
                return;
            }
            if (s[p] != '<')
                return;
            if (startsWith (p, "<!--"))
            {
                if (! skipTo ("-->", p + 4))
                    return;
                continue;
            }
            if (at (p + 1) == '?')
            {
                if (! skipTo ("?>", p + 2))
                    return;
                continue;
            }
            return;
        }
    }

    // Moves past the terminator, or marks the input used up (the parser stops there).
    bool skipTo (const char* terminator, size_t from)
    {
        const auto end = find (terminator, from);
        if (end >= n)
        {
            outOfData = true;
            return false;
        }
        p = end + std::strlen (terminator);
        return true;
    }

    size_t endOfName (size_t from)
    {
        const auto start = from;
        while (isNameChar (at (from)))
            if (++from - start > (size_t) limits.nameBytes)
            {
                refused = true;
                return from;
            }
        if (isLocaleDependent (at (from)))
            refused = true;
        // The parser makes an element or attribute of any run of name characters, "-1" or ".x"
        // too: no XML name starts with a digit, '-' or '.', and none of ours does.
        const char first = at (start);
        if (from > start && ((first >= '0' && first <= '9') || first == '-' || first == '.'))
            refused = true;
        return from;
    }

    // The parser reads the five named entities and numeric references; any other would
    // be looked up in a DTD (refused anyway), so such a text is refused here.
    void readEntity()
    {
        if (++entities > limits.entities)
        {
            refused = true;
            return;
        }
        ++p;
        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            size_t k = 0;
            while (name[k] != 0 && (at (p + k) == name[k] || (name[k] != ';' && (at (p + k) | 0x20) == name[k])))
                ++k;
            if (name[k] == 0)
            {
                p += k;
                return;
            }
        }
        const bool hex = at (p) == '#' && (at (p + 1) == 'x' || at (p + 1) == 'X');
        size_t digits = 0;
        juce::uint64 code = 0;
        auto i = p + (hex ? 2 : 1);
        if (at (p) == '#')
            for (;; ++i, ++digits)
            {
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) at (i))
                                      : (at (i) >= '0' && at (i) <= '9' ? at (i) - '0' : -1);
                if (digit < 0)
                    break;
                if (digits < 12)
                    code = code * (hex ? 16u : 10u) + (juce::uint64) digit;
            }
        // The parser writes any number it reads as a character, in as many bytes as it takes:
        // past U+10FFFF that is an over-long or invalid sequence, read back as another character
        // of another length. Only characters a valid text can hold are let through.
        const bool character = code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        if (digits == 0 || digits > (hex ? 8u : 12u) || at (i) != ';' || ! character)
        {
            refused = true;
            return;
        }
        p = i + 1;
    }

    void readQuotedValue()
    {
        const char quote = s[p++];
        const auto start = p;
        for (;;)
        {
            if (p - start > (size_t) limits.valueBytes)
            {
                refused = true;
                return;
            }
            const char c = at (p);
            if (c == 0)
            {
                outOfData = true;
                return;
            }
            if (c == quote)
            {
                ++p;
                return;
            }
            if (c == '<')
            {
                refused = true;
                return;
            }
            if (c == '&')
            {
                readEntity();
                if (refused)
                    return;
            }
            else
            {
                ++p;
            }
        }
    }

    // From a '<' that begins a child: makes the element and reads its tag.
    Tag readTagStart()
    {
        ++p;
        auto nameEnd = endOfName (p);
        if (nameEnd == p && ! refused)
        {
            skipSpace (true);
            nameEnd = endOfName (p);
            if (nameEnd == p)
                return Tag::none;
        }
        if (refused)
            return Tag::none;
        p = nameEnd;
        if (++elements > limits.elements || level + 1 > limits.depth)
        {
            refused = true;
            return Tag::none;
        }

        for (;;)
        {
            skipSpace (true);
            if (refused)
                return Tag::none;
            const char c = at (p);
            if (c == '/' && at (p + 1) == '>')
            {
                p += 2;
                return Tag::closed;
            }
            if (c == '>')
            {
                ++p;
                return Tag::open;
            }
            if (! isNameChar (c))
                return Tag::closed; // an illegal character: the parser keeps the element, childless
            // JUCE's value trees, which a restore makes of a state's children, decode a "base64:"
            // attribute into a block of the size its text names: gigabytes from a few bytes, or
            // an exception. Nothing of ours is written so.
            if (startsWith (p, "base64:"))
            {
                refused = true;
                return Tag::none;
            }
            p = endOfName (p);
            skipSpace (true);
            if (refused)
                return Tag::none;
            if (p >= n)
            {
                outOfData = true;
                return Tag::closed;
            }
            if (s[p++] != '=')
                return Tag::closed; // no '=' after the attribute's name
            skipSpace (true);
            if (refused)
                return Tag::none;
            if (at (p) != '"' && at (p) != '\'')
                return Tag::closed;
            if (++attributes > limits.attributes)
            {
                refused = true;
                return Tag::none;
            }
            readQuotedValue();
            if (refused)
                return Tag::none;
        }
    }

    // The children of the open elements; ends when the root's children end.
    void readChildren()
    {
        level = 1;
        while (level > 0 && ! refused)
        {
            const auto beforeSpace = p;
            skipSpace (false);
            if (outOfData || refused)
                return; // nothing after this can make an element

            if (s[p] == '<')
            {
                if (at (p + 1) == '/')
                {
                    const auto end = find (">", p);
                    if (end < n)
                        p = end + 1;
                    --level;
                }
                else if (startsWith (p, "<![CDATA["))
                {
                    if (++elements > limits.elements)
                    {
                        refused = true;
                        return;
                    }
                    if (! skipTo ("]]>", p + 9))
                        return;
                }
                else
                {
                    const auto tag = readTagStart();
                    if (tag == Tag::none)
                        --level;
                    else if (tag == Tag::open)
                        ++level;
                }
                continue;
            }

            // A processing instruction followed by text: the parser skips the instruction,
            // finds text, goes back to read it as text, stops at the instruction's '<' and
            // starts over, for ever.
            p = beforeSpace;
            if (! readText())
                return;
            if (p == beforeSpace)
            {
                refused = true;
                return;
            }
        }
    }

    // Character data up to the next tag; false when the text ends inside it.
    bool readText()
    {
        for (;;)
        {
            const char c = at (p);
            if (c == 0)
                return false;
            if (c == '<')
            {
                if (! startsWith (p, "<!--"))
                    return true;
                if (! skipTo ("-->", p + 4))
                    return false;
            }
            else if (c == '&')
            {
                readEntity();
                if (refused)
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }
};

// "<!DOCTYPE" or "<!ENTITY" anywhere, in any case. Read as bytes: the parser knows only the
// exact "<!DOCTYPE", and a search through juce::String's case folding took longer than the
// parse of the text.
bool declaresDtd (const char* text, size_t numBytes)
{
    const auto* end = text + numBytes;
    for (auto* p = static_cast<const char*> (std::memchr (text, '<', numBytes)); p != nullptr;
         p = static_cast<const char*> (std::memchr (p + 1, '<', (size_t) (end - p - 1))))
    {
        if (p + 1 == end || p[1] != '!')
            continue;
        for (const char* keyword : { "doctype", "entity" })
        {
            size_t k = 0;
            while (keyword[k] != 0 && p + 2 + k < end && (p[2 + k] | 0x20) == keyword[k])
                ++k;
            if (keyword[k] == 0)
                return true;
        }
    }
    return false;
}

bool withinLimits (const juce::String& text, const Limits& limits)
{
    const auto* utf8 = text.toRawUTF8();
    const auto numBytes = std::strlen (utf8); // the parser stops at the first null too
    // The walk reads bytes; the parser decodes them, an over-long '<' included.
    if (! qo::utf8::isValid (utf8, numBytes))
        return false;
    if (declaresDtd (utf8, numBytes))
        return false;
    return LimitsWalk (utf8, numBytes, limits).run();
}
} // namespace

bool isAcceptable (const juce::String& text, const Limits& limits)
{
    if (text.getNumBytesAsUTF8() > (size_t) limits.textBytes)
        return false;
    return withinLimits (text, limits);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, const Limits& limits)
{
    // A complete document ends with the root's closing '>'; the parser would accept
    // some cut-off texts as elements.
    if (! isAcceptable (text, limits) || ! text.trimEnd().endsWithChar ('>'))
        return {};
    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (document.getLastParseError().isNotEmpty())
        return {};
    return element;
}
} // namespace qo::safexml
