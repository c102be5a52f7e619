#include "params/MpeData.h"

#include "params/RecordStore.h"

#include <cstring>
#include <thread>

namespace
{
const char* const mpeSuffixes[MpeData::numKeys] = { "_mpenv_frate", "_mpenv_srate", "_mpenv_sync" };

constexpr int tableBytes = MpeData::tableSize * 4;
constexpr int tableChars = (tableBytes * 8 + 5) / 6; // JUCE writes ceil(bits / 6) characters

// JUCE's own alphabet for MemoryBlock's base-64 text: '.' is 0, '+' is 63.
int base64Digit (juce::juce_wchar c) noexcept
{
    if (c == '.') return 0;
    if (c >= 'A' && c <= 'Z') return 1 + (int) (c - 'A');
    if (c >= 'a' && c <= 'z') return 27 + (int) (c - 'a');
    if (c >= '0' && c <= '9') return 53 + (int) (c - '0');
    if (c == '+') return 63;
    return -1;
}

// Decodes exactly one table's worth of bytes. We never let JUCE's reader see
// outside text: it allocates whatever size the prefix names.
bool decodeTableText (const juce::String& text, MpeData::Table& out)
{
    const auto trimmed = text.trim();
    const int dot = trimmed.indexOfChar ('.');
    if (dot < 0 || trimmed.substring (0, dot) != juce::String (tableBytes))
        return false;
    if (trimmed.length() - dot - 1 != tableChars)
        return false;

    uint8_t bytes[tableBytes] = {};
    uint32_t bits = 0;
    int numBits = 0, byteIndex = 0;

    auto p = trimmed.getCharPointer() + (dot + 1);
    for (int i = 0; i < tableChars; ++i)
    {
        const int digit = base64Digit (p.getAndAdvance());
        if (digit < 0)
            return false;

        // Bits run least significant first, six per character.
        bits |= (uint32_t) digit << numBits;
        numBits += 6;
        while (numBits >= 8 && byteIndex < tableBytes)
        {
            bytes[byteIndex++] = (uint8_t) (bits & 0xff);
            bits >>= 8;
            numBits -= 8;
        }
    }
    if (byteIndex != tableBytes)
        return false;

    for (int i = 0; i < MpeData::tableSize; ++i)
    {
        const uint32_t word = (uint32_t) bytes[4 * i] | ((uint32_t) bytes[4 * i + 1] << 8)
                              | ((uint32_t) bytes[4 * i + 2] << 16) | ((uint32_t) bytes[4 * i + 3] << 24);
        float v;
        std::memcpy (&v, &word, sizeof (v));
        out[(size_t) i] = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    }
    return true;
}
} // namespace

void MpeData::createParamMap (int unit)
{
    paramKeys.clear();
    for (auto* suffix : mpeSuffixes)
        paramKeys.add (qo::record::makeKey ("mod", unit, suffix));
}

void MpeData::storeValue (int index, float value)
{
    if (! qo::record::isUsable (value))
        return;

    switch (index)
    {
        case freeRateIndex:   freeRate = value; break;
        case syncedRateIndex: syncedRate = value; break;
        case syncIndex:       sync = value > 0.5f; break;
        default: break;
    }
}

void MpeData::setMpEnvTableStateFromString (const juce::String& text)
{
    if (text.isEmpty())
        return;

    Table decoded;
    if (! decodeTableText (text, decoded))
        return;

    const juce::ScopedLock writerLock (tableLock);

    tableBusy = true;
    tableReady = false;

    // Fill the buffer that is not published. A reader that started on it before
    // the last publish may still be copying: its copy is a few microseconds,
    // and this is never the audio thread, so wait it out.
    const int target = 1 - publishedIndex.load();
    while (readingIndex.load() == target)
        std::this_thread::yield();

    envTable[(size_t) target] = decoded;
    envTableCopy = decoded;
    publishedIndex.store (target);
    tableLoaded = true;

    tableReady = true;
    tableBusy = false;
}

bool MpeData::takeNewEnvTable (float* dest) noexcept
{
    if (! tableReady.exchange (false))
        return false;

    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const int index = publishedIndex.load();
        readingIndex.store (index);

        // Still published after we announced ourselves: no writer can start on it now.
        if (publishedIndex.load() == index)
        {
            std::memcpy (dest, envTable[(size_t) index].data(), sizeof (Table));
            readingIndex.store (-1);
            return true;
        }
        readingIndex.store (-1);
    }

    tableReady = true;
    return false;
}
