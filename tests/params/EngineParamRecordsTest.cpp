/*
 * Tests the EQ, amp, master-out, ducker and waveshaper records. createParamMap lists the plain
 * keys first, then four companion keys (two sources, two depths) for each modulated key. setParam
 * and setValueAt store a value by name or index: switches use thresholds, sources are truncated
 * and capped, and most depths are bent through a curve. Tables of cases give each record a fresh
 * Records and read one field back. Other tests cover rebuilds without duplicates, the construction
 * values, the per-key active flag, non-finite input and refused indices.
 */
#include "params/AmpData.h"
#include "params/DuckData.h"
#include "params/EqData.h"
#include "params/MasterOutData.h"
#include "params/WsData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace engineparamrecordstest
{
namespace
{
// The depth curve straight from its formula, sign kept.
float bent (float d)
{
    // The curve maps 0 to 0 and 1 to 1. For d = 0.5 it gives about 3*0.203 - 2*0.102 = 0.406, the
    // value the depth rows compare against.
    const double m = std::abs ((double) d);
    const double t = 3.0 * std::pow (m, 2.3) - 2.0 * std::pow (m, 3.3);
    return (float) (d < 0 ? -t : t);
}

// Appends modsrc1, modsrc2, moddep1 and moddep2 for each modulated key, after all the plain keys.
// It follows the order of the modulated list, which for the EQ puts gains before frequencies.
std::vector<std::string> withCompanions (std::vector<std::string> keys, std::initializer_list<const char*> modulated)
{
    for (auto* k : modulated)
        for (auto* s : { "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
            keys.push_back (std::string (k) + s);
    return keys;
}

std::vector<std::string> toStd (const juce::StringArray& a)
{
    std::vector<std::string> v;
    for (auto& s : a)
        v.push_back (s.toStdString());
    return v;
}

// Builds all four key lists in the constructor, so every test starts from records whose setParam
// and indexOfKey can already find their keys.
struct Records
{
    Records()
    {
        eq.createParamMap();
        amp.createParamMap();
        master.createParamMap();
        duck.createParamMap();
    }

    EqData eq;
    AmpData amp;
    MasterOutData master;
    DuckData duck;
};
} // namespace

TEST (EngineParamRecords, KeyListsInDispatchOrder)
{
    Records r;
    EXPECT_EQ (toStd (r.eq.paramKeys),
               withCompanions ({ "eq_onoff", "eq_low_freq", "eq_low_gain", "eq_mid_freq", "eq_mid_gain", "eq_high_freq", "eq_high_gain" },
                               { "eq_low_gain", "eq_mid_gain", "eq_high_gain", "eq_low_freq", "eq_mid_freq", "eq_high_freq" }));
    EXPECT_EQ (toStd (r.amp.paramKeys), withCompanions ({ "amp_vol", "amp_pan" }, { "amp_vol", "amp_pan" }));
    EXPECT_EQ (toStd (r.master.paramKeys),
               withCompanions ({ "master_in", "master_mix", "master_out" }, { "master_in", "master_mix", "master_out" }));
    EXPECT_EQ (toStd (r.duck.paramKeys),
               withCompanions ({ "ducker_onoff", "ducker_sc", "ducker_sens", "ducker_atk", "ducker_rel" },
                               { "ducker_sens", "ducker_atk", "ducker_rel" }));

    EXPECT_EQ (r.eq.paramKeys.size(), EqData::numKeys);
    // The EQ has 7 plain keys, then six groups of four. eq_high_freq is the sixth group and starts
    // at 7+20 = 27, so its moddep2 is at 30.
    EXPECT_EQ (r.eq.indexOfKey ("eq_high_freq_moddep2"), 30);
    // The ducker has 5 plain keys, then sens at 5-8 and atk at 9-12, so rel starts at 13.
    EXPECT_EQ (r.duck.indexOfKey ("ducker_rel_modsrc1"), 13);
    // modKeyTexts holds the 24 companion keys in the same order that paramKeys has from index 7.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ (r.eq.modKeyTexts[(size_t) i], r.eq.paramKeys[7 + i]);

    // Lookup is exact: keys owned by no record, a key in the wrong case and the empty string all
    // give -1.
    for (auto* id : { "master_lim", "master_byp", "EQ_ONOFF", "" })
    {
        EXPECT_EQ (r.eq.indexOfKey (id), -1) << id;
        EXPECT_EQ (r.amp.indexOfKey (id), -1) << id;
        EXPECT_EQ (r.master.indexOfKey (id), -1) << id;
        EXPECT_EQ (r.duck.indexOfKey (id), -1) << id;
    }
}

TEST (EngineParamRecords, SecondBuildGivesSameListWithoutDuplicates)
{
    Records r;
    const auto first = toStd (r.duck.paramKeys);
    // A rebuild must replace each list. If any key were doubled, the set sizes below would fall
    // short of the list sizes.
    r.eq.createParamMap();
    r.amp.createParamMap();
    r.master.createParamMap();
    r.duck.createParamMap();
    EXPECT_EQ (toStd (r.duck.paramKeys), first);

    for (const juce::StringArray* keys : { &r.eq.paramKeys, &r.amp.paramKeys, &r.master.paramKeys, &r.duck.paramKeys })
    {
        std::set<juce::String> unique (keys->begin(), keys->end());
        EXPECT_EQ ((int) unique.size(), keys->size());
    }
    // Each size is the plain keys plus four per modulated key: EQ 7+24, amp 2+8, master 3+12,
    // ducker 5+12.
    EXPECT_EQ (r.eq.paramKeys.size(), 31);
    EXPECT_EQ (r.amp.paramKeys.size(), 10);
    EXPECT_EQ (r.master.paramKeys.size(), 15);
    EXPECT_EQ (r.duck.paramKeys.size(), 17);
}

TEST (EngineParamRecords, ConstructionValues)
{
    Records r;
    EXPECT_FLOAT_EQ (r.master.inGain, 0.5f);
    EXPECT_FLOAT_EQ (r.master.mix, 0.5f);
    EXPECT_FLOAT_EQ (r.master.outGain, 0.5f);
    EXPECT_FLOAT_EQ (r.duck.sensitivity, 0.5f);
    EXPECT_FLOAT_EQ (r.duck.attack, 0.5f);
    EXPECT_FLOAT_EQ (r.duck.release, 0.5f);
    EXPECT_FALSE (r.duck.isOn);
    EXPECT_FALSE (r.duck.sideChain);
    // EQ and amp start at the host defaults that the first push will bring anyway.
    for (auto* f : { &r.eq.lowFreq, &r.eq.lowGain, &r.eq.midFreq, &r.eq.midGain, &r.eq.highFreq, &r.eq.highGain,
                     &r.amp.volume, &r.amp.pan })
        EXPECT_FLOAT_EQ (*f, 0.5f);
    EXPECT_FALSE (r.eq.isOn);

    // Every companion slot starts cleared: depth 0, source 0 and not active.
    auto allClear = [] (auto& rec) {
        for (auto& d : rec.modDepth)
            EXPECT_EQ (d.load(), 0.0f);
        for (auto& s : rec.modSource)
            EXPECT_EQ (s.load(), 0);
        for (auto& a : rec.modActive)
            EXPECT_FALSE (a.load());
    };
    allClear (r.eq);
    allClear (r.amp);
    allClear (r.master);
    allClear (r.duck);
}

// One row: a key and a value offered to the records, the field to read back and the value it must hold.
struct StoreCase
{
    const char* what;
    const char* key;
    float value;
    std::function<float (Records&)> field;
    float expected;
};

TEST (EngineParamRecords, StoreTable)
{
    // The rows pin each store law. The EQ switch is on above 0, and the ducker switches are on
    // only above 0.5. Sources are truncated (2.9 gives 2) and capped, so 1e30 gives 8. Depths are
    // bent through the curve, except amp pan depths, which are stored as given. Slots are numbered
    // 2*k+(s-1), with k the key's place in the modulated list: eq_mid_freq is k=4, so its moddep2
    // lands in 9.
    const StoreCase cases[] = {
        { "eq switch on above 0", "eq_onoff", 0.5f, [] (Records& r) { return (float) r.eq.isOn; }, 1.0f },
        { "eq switch off at 0", "eq_onoff", 0.0f, [] (Records& r) { return (float) r.eq.isOn; }, 0.0f },
        { "eq switch tiny", "eq_onoff", 0.001f, [] (Records& r) { return (float) r.eq.isOn; }, 1.0f },
        { "ducker switch off at 0.5", "ducker_onoff", 0.5f, [] (Records& r) { return (float) r.duck.isOn; }, 0.0f },
        { "ducker switch on above 0.5", "ducker_onoff", 0.51f, [] (Records& r) { return (float) r.duck.isOn; }, 1.0f },
        { "side chain off at 0.5", "ducker_sc", 0.5f, [] (Records& r) { return (float) r.duck.sideChain; }, 0.0f },
        { "side chain on at 1", "ducker_sc", 1.0f, [] (Records& r) { return (float) r.duck.sideChain; }, 1.0f },
        { "knob unchanged", "eq_mid_gain", 0.3f, [] (Records& r) { return r.eq.midGain.load(); }, 0.3f },
        { "high freq knob", "eq_high_freq", 0.9f, [] (Records& r) { return r.eq.highFreq.load(); }, 0.9f },
        { "amp volume", "amp_vol", 0.25f, [] (Records& r) { return r.amp.volume.load(); }, 0.25f },
        { "amp pan", "amp_pan", 0.1f, [] (Records& r) { return r.amp.pan.load(); }, 0.1f },
        { "master in", "master_in", 0.0f, [] (Records& r) { return r.master.inGain.load(); }, 0.0f },
        { "master mix", "master_mix", 0.8f, [] (Records& r) { return r.master.mix.load(); }, 0.8f },
        { "master out", "master_out", 1.0f, [] (Records& r) { return r.master.outGain.load(); }, 1.0f },
        { "ducker sens", "ducker_sens", 0.7f, [] (Records& r) { return r.duck.sensitivity.load(); }, 0.7f },
        { "ducker atk", "ducker_atk", 0.2f, [] (Records& r) { return r.duck.attack.load(); }, 0.2f },
        { "ducker rel", "ducker_rel", 0.6f, [] (Records& r) { return r.duck.release.load(); }, 0.6f },
        { "source truncated", "eq_low_gain_modsrc1", 2.9f, [] (Records& r) { return (float) r.eq.modSource[0]; }, 2.0f },
        { "slot 2 source", "eq_high_freq_modsrc2", 8.0f, [] (Records& r) { return (float) r.eq.modSource[11]; }, 8.0f },
        { "depth -1", "eq_low_gain_moddep1", -1.0f, [] (Records& r) { return r.eq.modDepth[0].load(); }, -1.0f },
        { "depth 0.5 bent", "eq_low_gain_moddep1", 0.5f, [] (Records& r) { return r.eq.modDepth[0].load(); }, bent (0.5f) },
        { "depth -0.5 bent", "eq_mid_freq_moddep2", -0.5f, [] (Records& r) { return r.eq.modDepth[9].load(); }, bent (-0.5f) },
        { "pan depth as is", "amp_pan_moddep1", 0.3f, [] (Records& r) { return r.amp.modDepth[2].load(); }, 0.3f },
        { "pan depth 2 as is", "amp_pan_moddep2", -0.5f, [] (Records& r) { return r.amp.modDepth[3].load(); }, -0.5f },
        { "volume depth bent", "amp_vol_moddep2", 0.5f, [] (Records& r) { return r.amp.modDepth[1].load(); }, bent (0.5f) },
        { "master mix depth", "master_mix_moddep2", 0.7f, [] (Records& r) { return r.master.modDepth[3].load(); }, bent (0.7f) },
        { "ducker rel source", "ducker_rel_modsrc1", 4.0f, [] (Records& r) { return (float) r.duck.modSource[4]; }, 4.0f },
        { "ducker atk depth", "ducker_atk_moddep1", 0.25f, [] (Records& r) { return r.duck.modDepth[2].load(); }, bent (0.25f) },
        { "huge source kept defined", "master_in_modsrc1", 1.0e30f, [] (Records& r) { return (float) r.master.modSource[0]; }, 8.0f },
    };

    for (const auto& c : cases)
    {
        // Each row gets fresh Records. The || chain stops at the first record that accepts the
        // key, and the row fails if none does.
        Records r;
        const bool taken = r.eq.setParam (c.key, c.value) || r.amp.setParam (c.key, c.value)
                           || r.master.setParam (c.key, c.value) || r.duck.setParam (c.key, c.value);
        EXPECT_TRUE (taken) << c.what;
        EXPECT_NEAR (c.field (r), c.expected, 2e-4) << c.what;
    }
}

TEST (EngineParamRecords, ActiveFlagFollowsSourcesAndDepths)
{
    Records r;
    r.eq.setParam ("eq_low_gain_moddep1", 0.5f);
    // modActive is indexed per modulated key, not per slot. It turns on only once that key has a
    // nonzero source and a nonzero depth.
    EXPECT_FALSE (r.eq.modActive[0]) << "depth without source";
    r.eq.setParam ("eq_low_gain_modsrc1", 2.9f);
    EXPECT_TRUE (r.eq.modActive[0]);
    r.eq.setParam ("eq_low_gain_modsrc1", 0.0f);
    EXPECT_FALSE (r.eq.modActive[0]) << "source 0 clears even with a depth";

    r.amp.setParam ("amp_pan_moddep1", 0.3f);
    r.amp.setParam ("amp_pan_modsrc1", 1.0f);
    EXPECT_TRUE (r.amp.modActive[1]);
    // Pan is the second modulated amp key, so its flag is index 1, and volume's flag stays false.
    EXPECT_FALSE (r.amp.modActive[0]);

    r.master.setParam ("master_mix_moddep2", 0.7f);
    r.master.setParam ("master_mix_modsrc2", 3.0f);
    EXPECT_TRUE (r.master.modActive[1]);
    r.master.setParam ("master_mix_modsrc2", 0.0f);
    EXPECT_FALSE (r.master.modActive[1]);

    r.duck.setParam ("ducker_sens_modsrc2", 5.0f);
    r.duck.setParam ("ducker_sens_moddep2", -0.2f);
    EXPECT_TRUE (r.duck.modActive[0]);
    r.duck.setParam ("ducker_sens_moddep2", 0.0f);
    EXPECT_FALSE (r.duck.modActive[0]);
    // A depth of 0 on slot 2 stores 0 exactly and drops the flag, even though the source is still
    // 5.
    EXPECT_EQ (r.duck.modDepth[1].load(), 0.0f);
}

TEST (EngineParamRecords, NonFiniteValuesNeverReachAField)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (float v : bad)
    {
        Records r;
        // Known settings are made first, so any field overwritten by a non-finite value would show
        // in the checks below.
        r.eq.setParam ("eq_onoff", 1.0f);
        r.eq.setParam ("eq_low_gain_modsrc1", 3.0f);
        r.eq.setParam ("eq_low_gain_moddep1", 0.5f);
        r.duck.setParam ("ducker_onoff", 1.0f);

        for (auto& key : r.eq.paramKeys)
            EXPECT_TRUE (r.eq.setParam (key, v)) << "a valid key is still taken";
        for (auto& key : r.amp.paramKeys)
            r.amp.setParam (key, v);
        for (auto& key : r.master.paramKeys)
            r.master.setParam (key, v);
        for (auto& key : r.duck.paramKeys)
            r.duck.setParam (key, v);

        EXPECT_TRUE (r.eq.isOn);
        EXPECT_TRUE (r.duck.isOn);
        EXPECT_FLOAT_EQ (r.eq.lowGain, 0.5f);
        EXPECT_FLOAT_EQ (r.amp.pan, 0.5f);
        EXPECT_FLOAT_EQ (r.master.mix, 0.5f);
        EXPECT_FLOAT_EQ (r.duck.release, 0.5f);
        EXPECT_EQ (r.eq.modSource[0].load(), 3);
        EXPECT_NEAR (r.eq.modDepth[0].load(), bent (0.5f), 2e-4);
        EXPECT_TRUE (r.eq.modActive[0]);
        for (auto& d : r.amp.modDepth)
            EXPECT_EQ (d.load(), 0.0f);
    }
}

TEST (EngineParamRecords, IndexSetterRefusesUnknownIndices)
{
    Records r;
    // Valid indices run from 0 to size-1, so -1 and each record's own size are refused.
    EXPECT_FALSE (r.eq.setValueAt (-1, 1.0f));
    EXPECT_FALSE (r.eq.setValueAt (31, 1.0f));
    EXPECT_FALSE (r.amp.setValueAt (10, 1.0f));
    EXPECT_FALSE (r.master.setValueAt (15, 1.0f));
    EXPECT_FALSE (r.duck.setValueAt (17, 1.0f));
    // Keys belonging to other records are refused by name as well.
    EXPECT_FALSE (r.eq.setParam ("ws_onoff", 1.0f));
    EXPECT_FALSE (r.duck.setParam ("fx_unit1_knob1", 1.0f));
    // Index 30 is eq_high_freq_moddep2, which lands in modDepth 11 and is bent like any other EQ
    // depth.
    EXPECT_TRUE (r.eq.setValueAt (30, 0.4f));
    EXPECT_NEAR (r.eq.modDepth[11].load(), bent (0.4f), 2e-4);
}

TEST (WsData, KeysAndConstructionValues)
{
    WsData ws;
    // WsData builds nothing at construction: it has no keys and a void engineSetValue until
    // createParamMap runs.
    EXPECT_TRUE (ws.paramKeys.isEmpty());
    EXPECT_TRUE (ws.engineSetValue.getValue().isVoid());
    EXPECT_TRUE (ws.isOn);
    EXPECT_EQ (ws.inGain.load(), 0.0f);
    EXPECT_EQ (ws.mix.load(), 0.0f);
    EXPECT_EQ (ws.outGain.load(), 0.0f);
    EXPECT_EQ (ws.curve.load(), 1.0f);
    EXPECT_EQ (ws.mode.load(), 0.0f);
    EXPECT_FALSE (ws.auxSwitch1);
    EXPECT_FALSE (ws.auxSwitch2);

    ws.createParamMap();
    ws.createParamMap();
    EXPECT_EQ (toStd (ws.paramKeys),
               withCompanions ({ "ws_onoff", "ws_in", "ws_mix", "ws_out", "ws_curv", "ws_mode" },
                               { "ws_curv", "ws_in", "ws_mix", "ws_out" }));
    // Six plain keys plus four companions for each of the four modulated keys gives 22.
    EXPECT_EQ (ws.paramKeys.size(), 22);
    // The build sets engineSetValue to 1.0 but leaves rndRstValue and spareValue void.
    EXPECT_TRUE (ws.engineSetValue.getValue().isDouble());
    EXPECT_EQ ((double) ws.engineSetValue.getValue(), 1.0);
    EXPECT_TRUE (ws.rndRstValue.getValue().isVoid());
    EXPECT_TRUE (ws.spareValue.getValue().isVoid());
}
} // namespace engineparamrecordstest
