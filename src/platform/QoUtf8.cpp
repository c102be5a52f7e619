/*
 * Checks bytes against the strict UTF-8 rules and only then turns them into a juce::String.
 * isValid walks the bytes one sequence at a time, and toString builds a String only from bytes
 * that pass. decodeFileText picks UTF-8 or UTF-16 from a leading byte-order mark: UTF-8 goes
 * through toString, while UTF-16 surrogates are paired here. Both decoders return nullopt rather
 * than a partly decoded text.
 */
#include "platform/QoUtf8.h"

#include <cstring>
#include <vector>

namespace qo::utf8
{
bool isValid (const char* bytes, size_t numBytes) noexcept
{
    const auto* b = reinterpret_cast<const unsigned char*> (bytes);
    size_t i = 0;
    while (i < numBytes)
    {
        const unsigned lead = b[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The lead byte gives the length; the range of the second byte is what rules out the
        // over-long forms (E0, F0), the surrogates (ED) and the code points above U+10FFFF (F4).
        size_t extra = 0;
        unsigned low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            if (lead == 0xe0)
                low = 0xa0;
            else if (lead == 0xed)
                high = 0x9f;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f;
        }
        else
        {
            return false; // a continuation byte, C0, C1 or F5 to FF
        }

        // numBytes - i <= extra means fewer than extra bytes follow the lead, so a sequence cut
        // off at the end fails; as a subtraction it cannot overflow the way i + extra could, and
        // the loop below may then read b[i + k] for every k up to extra.
        if (numBytes - i <= extra || b[i + 1] < low || b[i + 1] > high)
            return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((b[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

bool isValid (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    // strlen stops at the first null, so any bytes after an embedded null are not checked.
    return isValid (bytes, std::strlen (bytes));
}

std::optional<juce::String> toString (const char* bytes, size_t numBytes)
{
    if (! isValid (bytes, numBytes))
        return std::nullopt;
    if (numBytes == 0)
        return juce::String();
    return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + numBytes));
}

std::optional<juce::String> decodeFileText (const void* data, size_t numBytes)
{
    const auto* b = static_cast<const unsigned char*> (data);
    const bool bigEndian = numBytes >= 2 && b[0] == 0xfe && b[1] == 0xff;
    const bool littleEndian = numBytes >= 2 && b[0] == 0xff && b[1] == 0xfe;
    if (! bigEndian && ! littleEndian)
    {
        const bool utf8Mark = numBytes >= 3 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf;
        const auto skip = utf8Mark ? (size_t) 3 : (size_t) 0;
        return toString (reinterpret_cast<const char*> (b + skip), numBytes - skip);
    }

    if (numBytes % 2 != 0)
        return std::nullopt;
    std::vector<juce::juce_wchar> characters;
    characters.reserve (numBytes / 2);
    // Starts at 2 to skip the mark; the odd-length check above keeps every unit whole.
    for (size_t i = 2; i < numBytes; i += 2)
    {
        const auto unit = [&] (size_t at) {
            return bigEndian ? (unsigned) (b[at] << 8 | b[at + 1]) : (unsigned) (b[at + 1] << 8 | b[at]);
        };
        const auto u = unit (i);
        if (u >= 0xdc00 && u <= 0xdfff)
            return std::nullopt; // a low surrogate with no high one before it
        if (u >= 0xd800 && u <= 0xdbff)
        {
            if (i + 4 > numBytes)
                return std::nullopt;
            const auto low = unit (i + 2);
            if (low < 0xdc00 || low > 0xdfff)
                return std::nullopt;
            // Example: the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            characters.push_back ((juce::juce_wchar) (0x10000 + ((u - 0xd800) << 10) + (low - 0xdc00)));
            i += 2;
            continue;
        }
        characters.push_back ((juce::juce_wchar) u);
    }
    // CharPointer_UTF32 reads up to a null, so the array needs one at its end.
    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}
} // namespace qo::utf8
