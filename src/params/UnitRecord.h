#pragma once

#include "params/ModSlotStore.h"
#include "params/Scurve.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

// The form the engine-side unit records (EQ, amp, master out, ducker) share: a few value
// keys, each with its store rule and field, then four modulation companions per modulated
// value. Written by the parameter dispatch on the thread that changes a parameter, read
// by the units on the audio thread.
template <std::size_t NumModValues>
class UnitRecord
{
public:
    static constexpr int numModValues = (int) NumModValues;

    // Clears and rebuilds the key list (dispatch order) and zeroes the modulation fields.
    void createParamMap()
    {
        paramKeys.clear();
        for (const auto& v : valueKeys)
            paramKeys.add (v.key);
        for (auto* key : modulatedKeys)
            qo::modslots::appendCompanionKeys (paramKeys, key);
        qo::modslots::clearAll (modFields());
    }

    // Position of `key` in the key list, or -1.
    int indexOfKey (const juce::String& key) const { return paramKeys.indexOf (key); }

    // Stores `value` into the field that key index `index` selects. Non-finite values and
    // unknown indices change nothing; returns whether the index was valid.
    bool setValueAt (int index, float value) noexcept
    {
        const int numValues = (int) valueKeys.size();
        if (index < 0 || index >= numValues + qo::modslots::companionsPerValue * numModValues)
            return false;
        if (! std::isfinite (value))
            return true;

        if (index < numValues)
        {
            const auto& v = valueKeys[(size_t) index];
            switch (v.rule)
            {
                case Rule::plain: v.floatField->store (value); break;
                case Rule::onAboveZero: v.boolField->store (value > 0.0f); break;
                case Rule::onAboveHalf: v.boolField->store (value > 0.5f); break;
            }
            return true;
        }

        const int row = index - numValues;
        const bool bend = row / qo::modslots::companionsPerValue != unbentValue;
        qo::modslots::storeCompanion (modFields(), row, value, *scurve, bend);
        return true;
    }

    // Lookup and store in one call; returns whether the key was this record's.
    bool setParam (const juce::String& key, float value)
    {
        const int index = indexOfKey (key);
        return index >= 0 && setValueAt (index, value);
    }

    std::array<std::atomic<float>, 2 * NumModValues> modDepth {};
    std::array<std::atomic<int>, 2 * NumModValues> modSource {};
    std::array<std::atomic<bool>, NumModValues> modActive {};

    juce::SharedResourcePointer<Scurve> scurve;
    juce::StringArray paramKeys;

protected:
    enum class Rule
    {
        plain,       // stored as it comes
        onAboveZero, // a switch: on above 0
        onAboveHalf  // a switch: on above 0.5
    };

    struct ValueKey
    {
        const char* key;
        Rule rule;
        std::atomic<float>* floatField = nullptr;
        std::atomic<bool>* boolField = nullptr;
    };

    UnitRecord() = default;

    // The record's table: value keys in key order, the modulated values in modulation
    // order, and the one modulated value (if any) whose depths are stored unbent.
    void defineKeys (std::initializer_list<ValueKey> values, std::initializer_list<const char*> modulated,
                     int unbent = -1)
    {
        valueKeys.assign (values);
        modulatedKeys.assign (modulated);
        unbentValue = unbent;
        jassert (modulatedKeys.size() == NumModValues);
    }

    qo::modslots::Fields<NumModValues> modFields() noexcept { return { modDepth, modSource, modActive }; }

private:
    std::vector<ValueKey> valueKeys;
    std::vector<const char*> modulatedKeys;
    int unbentValue = -1;

    JUCE_DECLARE_NON_COPYABLE (UnitRecord)
};
