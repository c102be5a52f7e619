#pragma once

#include "params/Scurve.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>

// Shared store rules for the modulation companions of the engine-side records
// (EQ, amp, master out, ducker). Each modulatable value k owns four consecutive
// keys: _modsrc1, _modsrc2, _moddep1, _moddep2, which go to source 2k, source
// 2k + 1, depth 2k and depth 2k + 1; its flag is active k.
namespace qo::modslots
{
constexpr int companionsPerValue = 4;
constexpr int maxSource = 8;

inline void appendCompanionKeys (juce::StringArray& keys, const juce::String& valueKey)
{
    keys.add (valueKey + "_modsrc1");
    keys.add (valueKey + "_modsrc2");
    keys.add (valueKey + "_moddep1");
    keys.add (valueKey + "_moddep2");
}

template <std::size_t NumValues>
struct Fields
{
    std::array<std::atomic<float>, 2 * NumValues>& depth;
    std::array<std::atomic<int>, 2 * NumValues>& source;
    std::array<std::atomic<bool>, NumValues>& active;
};

template <std::size_t NumValues>
void clearAll (Fields<NumValues> f) noexcept
{
    for (auto& d : f.depth)
        d.store (0.0f);
    for (auto& s : f.source)
        s.store (0);
    for (auto& a : f.active)
        a.store (false);
}

// Stores one companion value; `row` counts from the first companion key of the
// record. The caller has already refused non-finite values. Pan depths arrive
// with bendDepth false and are stored as they come.
template <std::size_t NumValues>
void storeCompanion (Fields<NumValues> f, int row, float value, const Scurve& curves, bool bendDepth) noexcept
{
    const int k = row / companionsPerValue;
    const int slot = 2 * k + (row % 2);

    if (row % companionsPerValue < 2)
        // Sources are 0..8; clamping first keeps the truncation defined for any finite value.
        f.source[(std::size_t) slot].store ((int) juce::jlimit (0.0f, (float) maxSource, value));
    else
        f.depth[(std::size_t) slot].store (bendDepth ? curves.mapDepth (value, 0) : value);

    const auto slotActive = [&f] (int s) {
        return f.source[(std::size_t) s].load() > 0 && f.depth[(std::size_t) s].load() != 0.0f;
    };
    f.active[(std::size_t) k].store (slotActive (2 * k) || slotActive (2 * k + 1));
}
} // namespace qo::modslots
