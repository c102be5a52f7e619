#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

// The display values cross from the audio thread; they must not hide a lock.
static_assert (std::atomic<double>::is_always_lock_free);

// Settings and drawn envelope table of one modulation unit's multi-point envelope.
//
// The table crosses from the message thread to the audio thread through two
// fixed buffers: the writer fills the one the reader is not on, then publishes
// it. Nothing is resized or allocated after construction and the reader never
// sees a half-written table.
class MpeData
{
public:
    static constexpr int tableSize = 1024;
    using Table = std::array<float, (size_t) tableSize>;

    enum Index { freeRateIndex, syncedRateIndex, syncIndex, numKeys };

    MpeData() = default;

    // Builds the keys "mod<unit+1>_mpenv_frate", "_mpenv_srate", "_mpenv_sync".
    void createParamMap (int unit);

    // The routing finds the key's index in paramKeys and stores through this.
    // A non-finite value or an unknown index changes nothing.
    void storeValue (int index, float value);

    // Loads the table from JUCE's base-64 block text ("4096." + 5462 characters
    // holding 1024 little-endian floats). Anything else, including an empty text,
    // leaves the table as it was. Non-finite points become 0, the rest are limited to 0..1.
    void setMpEnvTableStateFromString (const juce::String& text);

    // Audio thread: when a new table has been published, copies it into `dest`
    // and returns true. Never waits and never allocates; if a writer keeps
    // republishing during the copy it gives up and tries again next call.
    bool takeNewEnvTable (float* dest) noexcept;

    // Message thread: the last table loaded (all zeros until one is), and whether one was.
    const Table& getEnvTableCopy() const noexcept { return envTableCopy; }
    bool hasEnvTable() const noexcept { return tableLoaded; }

    std::atomic<float> freeRate { 0.5f };
    std::atomic<float> syncedRate { 12.0f };
    std::atomic<bool> sync { false };

    // Raised when a new table has been published; takeNewEnvTable lowers it.
    std::atomic<bool> tableReady { false };
    // Raised while the writer fills a table.
    std::atomic<bool> tableBusy { false };

    // Phase written by the engine on the audio thread; the message thread
    // copies it into updateValue for display.
    std::atomic<double> displayPhase { 0.0 };

    juce::Value updateValue;
    juce::StringArray paramKeys;
    juce::ValueTree envTree;
    juce::Value rndRstMode;

    // Serialises table writers only; the audio thread never takes it.
    juce::CriticalSection tableLock;

private:
    std::array<Table, 2> envTable {};
    std::atomic<int> publishedIndex { 0 };
    std::atomic<int> readingIndex { -1 };
    Table envTableCopy {};
    bool tableLoaded = false;

    JUCE_DECLARE_NON_COPYABLE (MpeData)
};
