#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// The order of the six processing units as the state and the order strip carry it:
// "TB:" followed by unit ids 1 to 6 separated by blanks.
class ProcOrderData
{
public:
    static constexpr int numSlots = 6;
    // The longest order text a restore keeps: "TB:" and six short ids are 14 characters, and
    // JUCE's writer may make 10 bytes of each character a longer text holds. A longer one is
    // no order list; the default order applies, as when a state gives none.
    static constexpr int maxOrderTextChars = 64;
    // Units 1 to 6 in turn: a new instance's order, and the one "Initialize All Param Values" and
    // a state without a usable order list give.
    static constexpr const char* defaultOrderText = "TB:1 2 3 4 5 6";

    ProcOrderData() = default;

    // Stores the text and turns its first six tokens into slot indices 0 to 5. The
    // text comes from presets, pasted text and host chunks: tokens past the sixth are
    // ignored, and slots without a token keep their earlier values.
    void setNewOrderStr (juce::String text);

    std::atomic<bool> orderChanged { false };
    std::array<std::atomic<int>, numSlots> slotOrder { { { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 } } };
    juce::String orderText { defaultOrderText };

private:
    JUCE_DECLARE_NON_COPYABLE (ProcOrderData)
};
