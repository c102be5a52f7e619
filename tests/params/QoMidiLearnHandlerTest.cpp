/*
 * Tests QoMidiLearnHandler. It starts with no learning, no timer and empty key lists, and
 * `prepare` fills `learnableKeys`. `findLearnableKey` resolves a component to its own learnable ID
 * or its parent's. `createLearnMenu` builds a fixed four-entry menu that shows the key's position
 * in `assignedKeys`. The timer callback ends learning, and a right-click on an unlearnable
 * top-level control changes nothing.
 */
#include "params/QoMidiLearnHandler.h"

#include <gtest/gtest.h>

// Named per file: the test files compile in batches, which share one scope.
namespace qomidilearnhandlertest
{
namespace
{
// `prepare` runs in the constructor because the key lists are empty until it is called.
struct PreparedHandler
{
    PreparedHandler() { handler.prepare(); }
    QoMidiLearnHandler handler;
};

// Flattens a menu's items into their texts, writing separators as "|". It can also collect each
// item's enabled flag, and it fails the test if any item is ticked.
juce::StringArray menuTexts (const juce::PopupMenu& menu, juce::Array<bool>* enabled = nullptr)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        texts.add (item.isSeparator ? juce::String ("|") : item.text);
        if (enabled != nullptr)
            enabled->add (item.isEnabled);
        EXPECT_FALSE (item.isTicked) << item.text;
    }
    return texts;
}
} // namespace

TEST (QoMidiLearnHandler, StartsInertWithEmptyLists)
{
    QoMidiLearnHandler handler;
    EXPECT_FALSE (handler.isLearning);
    EXPECT_FALSE (handler.isTimerRunning());
    EXPECT_TRUE (handler.assignedKeys.isEmpty());
    EXPECT_TRUE (handler.learnableKeys.isEmpty());
}

TEST (QoMidiLearnHandler, KeyListHolds454DistinctKeysWithTheRepeatedUnitFamily)
{
    PreparedHandler prepared;
    const auto& keys = prepared.handler.learnableKeys;

    // Unit 1's family twice, and its "_lfo_wave" twice in each pass.
    EXPECT_EQ (keys.size(), 625);
    // `removeDuplicates(false)` compares case-sensitively, so only exact repeats of a key are
    // dropped.
    juce::StringArray distinct (keys);
    distinct.removeDuplicates (false);
    EXPECT_EQ (distinct.size(), 454);

    int lfoWave = 0;
    for (auto& k : keys)
        lfoWave += k == "mod1_lfo_wave" ? 1 : 0;
    EXPECT_EQ (lfoWave, 4);
}

TEST (QoMidiLearnHandler, KeyListMembersFromEveryGroup)
{
    PreparedHandler prepared;
    const auto& keys = prepared.handler.learnableKeys;

    // Distinct keys per group, counted by prefix from the group's own description.
    struct Group
    {
        const char* prefix;
        int distinctCount;
    };
    // seqrow counts 176 + 18 = 194. With the others the sum is 194+5+3+3+1+3+12+169+64 = 454. No
    // key can start with two of these prefixes, so a total equal to the distinct count means every
    // key belongs to exactly one group.
    const Group groups[] = {
        { "seqrow", 176 + 18 }, { "seq1set_", 5 }, { "seq2set_", 3 }, { "seq3set_", 3 },
        { "scale_mode", 1 },    { "nscale_", 3 },  { "cscale_b", 12 }, { "mod1_", 169 },
        { "modmtrx_u", 64 },
    };
    juce::StringArray distinct (keys);
    distinct.removeDuplicates (false);
    int total = 0;
    for (const auto& g : groups)
    {
        int n = 0;
        for (auto& k : distinct)
            n += k.startsWith (g.prefix) ? 1 : 0;
        EXPECT_EQ (n, g.distinctCount) << g.prefix;
        total += n;
    }
    EXPECT_EQ (total, distinct.size());

    const char* present[] = {
        "seqrow1_stp_ptch1", "seqrow3_stp_onoff16", "seqrow2_stp_val9", "seqrow1_onoff", "seqrow3_seqsize",
        "seq1set_swing", "seq1set_transp_prepost", "seq3set_tar_main", "scale_mode", "nscale_rootshft",
        "cscale_b1", "cscale_b12", "mod1_engine", "mod1_smth", "mod1_lfo_phase", "mod1_dlfo_stp32",
        "mod1_dlfo_phase", "mod1_plfo_wp8", "mod1_plfo_raterngonoff", "mod1_slfo_stepratemode",
        "mod1_slfo_lk16", "mod1_slfo_m2_r16", "mod1_sah_srcwave", "mod1_sah_dstsmth", "modmtrx_u1_src",
        "modmtrx_u8_dstdep",
    };
    for (auto* k : present)
        EXPECT_TRUE (keys.contains (k)) << k;

    // Host parameters, this system's own spelling of two unit-1 keys, other units, and keys
    // one past each loop's end.
    const char* absent[] = {
        "simpl_fb", "master_in", "mod1_lfo_ph", "mod1_sah_smth", "mod2_lfo_rate", "mod3_engine",
        "mod4_slfo_w1", "seqrow1_stp_ptch17", "seqrow4_onoff", "cscale_b13", "mod1_dlfo_stp33",
        "mod1_plfo_wp9", "mod1_slfo_w17", "modmtrx_u9_src", "seq1set_goct1", "",
    };
    for (auto* k : absent)
        EXPECT_FALSE (keys.contains (k)) << k;
}

TEST (QoMidiLearnHandler, LearnableKeyComesFromTheControlOrItsParent)
{
    PreparedHandler prepared;
    auto& handler = prepared.handler;

    // `child` sits inside `parent`, while `loose` has no parent. Its ID alone decides whether it
    // is learnable.
    juce::Component parent, child, loose;
    parent.setComponentID ("seq1set_swing");
    child.setComponentID ("knobInside");
    parent.addChildComponent (child);
    loose.setComponentID ("simpl_fb");

    // The child's own ID is not learnable, so the lookup falls back to the parent's key.
    EXPECT_EQ (handler.findLearnableKey (child), juce::String ("seq1set_swing"));
    EXPECT_EQ (handler.findLearnableKey (parent), juce::String ("seq1set_swing"));
    EXPECT_TRUE (handler.findLearnableKey (loose).isEmpty());  // top level, not learnable

    // A learnable ID on the child wins over the parent's.
    child.setComponentID ("cscale_b3");
    EXPECT_EQ (handler.findLearnableKey (child), juce::String ("cscale_b3"));

    // Neither the child nor its parent carries a learnable key, so nothing is found.
    parent.setComponentID ("simpl_fb");
    child.setComponentID ("");
    EXPECT_TRUE (handler.findLearnableKey (child).isEmpty());
}

TEST (QoMidiLearnHandler, LearnMenuShowsUnassignedController)
{
    PreparedHandler prepared;
    auto& handler = prepared.handler;

    juce::Array<bool> enabled;
    const auto texts = menuTexts (handler.createLearnMenu ("seq1set_swing"), &enabled);

    // The fourth entry only displays the binding and is disabled. "---" shows that the key is not
    // in `assignedKeys`.
    ASSERT_EQ (texts, juce::StringArray ({ "Midi Learn", "Midi UnLearn", "|", "Assigned CC: ---" }));
    EXPECT_TRUE (enabled[0]);
    EXPECT_TRUE (enabled[1]);
    EXPECT_FALSE (enabled[3]);
}

TEST (QoMidiLearnHandler, LearnMenuShowsTheBindingsPosition)
{
    QoMidiLearnHandler handler;
    handler.prepare();
    // The CC shown is the key's index in `assignedKeys`. cscale_b1 was added first, so it shows 0,
    // and seq1set_swing shows 1.
    handler.assignedKeys.add ("cscale_b1");
    handler.assignedKeys.add ("seq1set_swing");

    EXPECT_EQ (menuTexts (handler.createLearnMenu ("seq1set_swing"))[3], juce::String ("Assigned CC: 1"));
    EXPECT_EQ (menuTexts (handler.createLearnMenu ("cscale_b1"))[3], juce::String ("Assigned CC: 0"));
}

TEST (QoMidiLearnHandler, TimerCallbackStopsAndClearsLearning)
{
    QoMidiLearnHandler handler;
    handler.isLearning = true;
    // The long interval keeps the timer from firing by itself, so only the direct `timerCallback`
    // call below acts.
    handler.startTimer (100000);

    handler.timerCallback();

    EXPECT_FALSE (handler.isLearning);
    EXPECT_FALSE (handler.isTimerRunning());
}

TEST (QoMidiLearnHandler, RightClickOnUnlearnableTopLevelControlDoesNothing)
{
    PreparedHandler prepared;
    juce::Component loose;
    loose.setComponentID ("simpl_fb");

    const auto now = juce::Time::getCurrentTime();
    // A right-button event whose event component and originator are both `loose`.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {},
                              juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                              juce::MouseInputSource::defaultTiltY, &loose, &loose, now, {}, now, 1, false);

    prepared.handler.handleRightClick (e, loose.getLocalBounds());

    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());  // no menu was opened
    // Learning was not started, so no timer runs and no key was assigned.
    EXPECT_FALSE (prepared.handler.isLearning);
    EXPECT_FALSE (prepared.handler.isTimerRunning());
    EXPECT_TRUE (prepared.handler.assignedKeys.isEmpty());
}
} // namespace qomidilearnhandlertest
