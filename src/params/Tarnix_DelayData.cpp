/*
 * Routes delay parameters by key to atomic fields. createParamMap fills keyRules in step with
 * paramKeys. Each rule says how to convert the value and which field takes it, or which modulation
 * slot and target take it. setParamVal turns a key into its index, and setValueAt applies that
 * index's rule. Until createParamMap has run, keyRules is empty and every store is ignored.
 * Modulation writes also recompute modActive for their target, which the audio thread reads
 * together with the slot arrays.
 */
#include "params/Tarnix_DelayData.h"

#include <cmath>

namespace
{
// Truncation toward zero; values beyond the int range saturate instead of being undefined.
int truncatedToInt (float value) noexcept
{
    // Examples: 3.9 gives 3, -3.9 gives -3 and 3e9 gives 2147483520. setValueAt rejects non-finite
    // values before this clamp.
    constexpr float limit = 2147483520.0f; // largest float below 2^31
    return (int) juce::jlimit (-limit, limit, value);
}

// Exactly 0.5 counts as off.
bool isOn (float value) noexcept { return value > 0.5f; }
} // namespace

Tarnix_DelayData::Tarnix_DelayData()
{
    static const char* const simplValues[] = { "simpl_timel", "simpl_timer", "simpl_offst", "simpl_fb",
                                               "simpl_xfb",   "simpl_hp",    "simpl_lp" };
    int n = 0;
    // The loop order puts the fourteen source keys first, then the fourteen depths, with two slots
    // per value. So entry i (below 14) is slot i % 2 + 1 of value i / 2, which matches
    // slotTarget[i] = i / 2 and the 2t, 2t + 1 slot layout.
    for (const char* kind : { "_modsrc", "_moddep" })
        for (const char* value : simplValues)
            for (const char* slot : { "1", "2" })
                simplModKeys[(size_t) n++] = juce::String (value) + kind + slot;

    clearModulationState();
}

void Tarnix_DelayData::clearModulationState()
{
    for (auto& d : modDepth)
        d.store (0.0f);
    for (auto& s : modSource)
        s.store (0);
    for (auto& a : modActive)
        a.store (false);
}

void Tarnix_DelayData::addKey (const juce::String& key, KeyRule rule)
{
    paramKeys.add (key);
    keyRules.push_back (rule);
}

void Tarnix_DelayData::addModKeys (const juce::String& key, int target)
{
    // Slot indices 2t and 2t + 1 match the layout that updateModActiveStates reads back.
    addKey (key + "_modsrc1", { Rule::modSource, nullptr, nullptr, nullptr, 2 * target, target });
    addKey (key + "_modsrc2", { Rule::modSource, nullptr, nullptr, nullptr, 2 * target + 1, target });
    addKey (key + "_moddep1", { Rule::modDepth, nullptr, nullptr, nullptr, 2 * target, target });
    addKey (key + "_moddep2", { Rule::modDepth, nullptr, nullptr, nullptr, 2 * target + 1, target });
}

void Tarnix_DelayData::addValueWithModKeys (const juce::String& key, std::atomic<float>& field, int target)
{
    addKey (key, { Rule::floatValue, &field });
    addModKeys (key, target);
}

// The int overload gives intValue, so pm_timea and pm_timeb are truncated: 29.7 stores 29.
void Tarnix_DelayData::addValueWithModKeys (const juce::String& key, std::atomic<int>& field, int target)
{
    addKey (key, { Rule::intValue, nullptr, &field });
    addModKeys (key, target);
}

void Tarnix_DelayData::createParamMap()
{
    paramKeys.clear();
    keyRules.clear();
    // The rules hold pointers to this object's own atomics, which are valid only while the object
    // lives.
    keyRules.reserve ((size_t) numKeys);

    addKey ("simpl_timel", { Rule::floatValue, &timeL });
    addKey ("simpl_timel_sync", { Rule::boolSwitch, nullptr, nullptr, &timeLSync });
    addKey ("simpl_timer", { Rule::floatValue, &timeR });
    addKey ("simpl_timer_sync", { Rule::boolSwitch, nullptr, nullptr, &timeRSync });
    addKey ("simpl_offst", { Rule::floatValue, &offset });
    addKey ("simpl_timerng", { Rule::intValue, nullptr, &timeRange });
    addKey ("simpl_pingpong", { Rule::boolSwitch, nullptr, nullptr, &pingPong });
    addKey ("simpl_unlink", { Rule::boolSwitch, nullptr, nullptr, &unlink });
    addKey ("simpl_fb", { Rule::floatValue, &feedback });
    addKey ("simpl_xfb", { Rule::floatValue, &crossFeedback });
    addKey ("simpl_hp", { Rule::floatValue, &highPass });
    addKey ("simpl_lp", { Rule::floatValue, &lowPass });

    // The Simple slots: fourteen sources, then fourteen depths; each key clears its slot.
    for (int i = 0; i < numSimplSlots; ++i)
    {
        addKey (simplModKeys[(size_t) i], { Rule::modSource, nullptr, nullptr, nullptr, i, slotTarget[i] });
        modSource[(size_t) i].store (0);
    }
    for (int i = 0; i < numSimplSlots; ++i)
    {
        addKey (simplModKeys[(size_t) (numSimplSlots + i)],
                { Rule::modDepth, nullptr, nullptr, nullptr, i, slotTarget[i] });
        modDepth[(size_t) i].store (0.0f);
    }

    // Targets 7..23 follow the Simple targets 0..6, one per modulated value, each with its own two
    // slots.
    addValueWithModKeys ("groove_beat", grooveBeat, 7);
    addValueWithModKeys ("groove_shuffle", grooveShuffle, 8);
    addValueWithModKeys ("groove_acc", grooveAccent, 9);

    addKey ("dual_timerng", { Rule::intValue, nullptr, &dualTimeRange });
    addValueWithModKeys ("dual_bal", dualBalance, 10);
    addValueWithModKeys ("dual_fb", dualFeedback, 11);

    addValueWithModKeys ("grain_tune", grainTune, 12);
    addValueWithModKeys ("grain_fine", grainFine, 13);
    addValueWithModKeys ("grain_grainlen", grainLength, 14);
    addValueWithModKeys ("grain_pitchrnd", grainPitchRnd, 15);
    addValueWithModKeys ("grain_panrnd", grainPanRnd, 16);

    addKey ("pm_timemul", { Rule::intValue, nullptr, &pmTimeMul });
    addValueWithModKeys ("pm_timea", pmTimeA, 17);
    addValueWithModKeys ("pm_timeb", pmTimeB, 18);
    addValueWithModKeys ("pm_adjust", pmAdjust, 19);
    addValueWithModKeys ("pm_vola", pmVolA, 20);
    addValueWithModKeys ("pm_volb", pmVolB, 21);
    addValueWithModKeys ("pm_pana", pmPanA, 22);
    addValueWithModKeys ("pm_panb", pmPanB, 23);

    addKey ("pm_hold", { Rule::boolSwitch, nullptr, nullptr, &pmHold });
    addKey ("pm_rev", { Rule::boolSwitch, nullptr, nullptr, &pmReverse });
    addKey ("pm_mode", { Rule::intSwitch, nullptr, &pmMode });
    addKey ("simpl_fbinv", { Rule::floatSwitch, &feedbackInvert });
    addKey ("delaymode", { Rule::intValue, nullptr, &delayMode });

    // 12 plain keys, plus 28 Simple slot keys, plus 17 values with five keys each, plus
    // dual_timerng and pm_timemul, plus the last 5 keys, make 132.
    jassert (paramKeys.size() == numKeys);

    clearModulationState();
    timeL.store (0.5f);
    timeR.store (0.5f);
    timeLSync.store (false);
    timeRSync.store (false);
}

void Tarnix_DelayData::setParamVal (const juce::String& key, float value)
{
    // Host automation can pass NaN or infinity through; a time or an index made from it
    // would be undefined, so the field keeps its value.
    setValueAt (paramKeys.indexOf (key), value);
}

void Tarnix_DelayData::setValueAt (int index, float value) noexcept
{
    // This check comes first so that a NaN never reaches truncatedToInt or the curve mapping.
    if (! std::isfinite (value) || index < 0 || index >= (int) keyRules.size())
        return;

    const auto& k = keyRules[(size_t) index];
    switch (k.rule)
    {
        case Rule::floatValue: k.floatField->store (value); break;
        case Rule::intValue: k.intField->store (truncatedToInt (value)); break;
        case Rule::boolSwitch: k.boolField->store (isOn (value)); break;
        case Rule::floatSwitch: k.floatField->store (isOn (value) ? 1.0f : 0.0f); break;
        case Rule::intSwitch: k.intField->store (isOn (value) ? 1 : 0); break;
        case Rule::modSource:
            modSource[(size_t) k.slot].store (truncatedToInt (value));
            // Both the source and the depth recompute the target, so the result is right whichever
            // of the two arrives last.
            updateModActiveStates (k.target);
            break;
        case Rule::modDepth:
            // The depth is stored already bent by its target's curve: simpl_timel_moddep1 belongs
            // to target 0, which uses table 2.
            modDepth[(size_t) k.slot].store (scurve->mapDepth (value, depthCurveOfTarget[k.target]));
            updateModActiveStates (k.target);
            break;
    }
}

void Tarnix_DelayData::updateModActiveStates (int target)
{
    if (target < 0 || target >= numTargets)
        return;

    auto slotActive = [this] (int slot)
    { return modSource[(size_t) slot].load() >= 1 && modDepth[(size_t) slot].load() != 0.0f; };

    modActive[(size_t) target].store (slotActive (2 * target) || slotActive (2 * target + 1));
}
