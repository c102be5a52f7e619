#include "params/QoSafeXml.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qo::safexml
{
namespace
{
// Nesting depth of the elements, reading tags, quoted attribute values, comments and
// CDATA sections, so that no quoted "/>" or commented tag can hide a level.
bool depthWithinLimit (const juce::String& text)
{
    const auto s = text.toStdString();
    const size_t n = s.size();
    int depth = 0;
    size_t i = 0;
    auto skipPast = [&] (const char* terminator) {
        const auto end = s.find (terminator, i);
        i = end == std::string::npos ? n : end + std::strlen (terminator);
    };

    while (i < n)
    {
        if (s[i] != '<')
        {
            ++i;
            continue;
        }
        if (s.compare (i, 4, "<!--") == 0)
        {
            skipPast ("-->");
            continue;
        }
        if (s.compare (i, 9, "<![CDATA[") == 0)
        {
            skipPast ("]]>");
            continue;
        }
        if (i + 1 < n && (s[i + 1] == '?' || s[i + 1] == '!'))
        {
            skipPast (">");
            continue;
        }
        const bool closing = i + 1 < n && s[i + 1] == '/';
        // Walk to the end of the tag, honouring quotes.
        char quote = 0;
        char lastSignificant = 0;
        ++i;
        for (; i < n; ++i)
        {
            const char c = s[i];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
            else if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                lastSignificant = c;
        }
        ++i;
        if (closing)
            depth = std::max (0, depth - 1);
        else if (lastSignificant != '/' && ++depth > maxDepth)
            return false;
    }
    return true;
}
} // namespace

bool isAcceptable (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > (size_t) maxTextBytes)
        return false;
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return false;
    return depthWithinLimit (text);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // A complete document ends with the root's closing '>'; the parser would accept
    // some cut-off texts as elements.
    if (! isAcceptable (text) || ! text.trimEnd().endsWithChar ('>'))
        return {};
    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    if (document.getLastParseError().isNotEmpty())
        return {};
    return element;
}
} // namespace qo::safexml
