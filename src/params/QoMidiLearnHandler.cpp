/*
 * Builds the list of parameter keys a MIDI controller could be bound to, and, from a right-click,
 * finds the clicked control's key and shows a learn popup for it. prepare fills learnableKeys,
 * which findLearnableKey searches when handleRightClick runs; createLearnMenu reads assignedKeys
 * to label the bound controller. The timer only clears isLearning.
 */
#include "params/QoMidiLearnHandler.h"

namespace
{
// The keys of one modulation unit. The list keeps the family's original build: "_lfo_wave"
// appears twice, which is harmless because the list is only searched.
void appendModUnitKeys (juce::StringArray& keys, const juce::String& unit)
{
    // Every key of the family starts with this prefix, so unit "1" gives keys such as
    // "mod1_engine" and "mod1_lfo_rate".
    const juce::String m = "mod" + unit;

    keys.add (m + "_engine");
    keys.add (m + "_smth");

    keys.add (m + "_lfo_wave");
    keys.add (m + "_lfo_wave");
    keys.add (m + "_lfo_rate");
    keys.add (m + "_lfo_sync");
    keys.add (m + "_lfo_phase");

    // The step number is appended with no separator: "mod1_dlfo_stp1" up to "mod1_dlfo_stp32".
    for (int i = 1; i <= 32; ++i)
        keys.add (m + "_dlfo_stp" + juce::String (i));
    for (auto* s : { "_dlfo_size", "_dlfo_interp", "_dlfo_rate", "_dlfo_sync", "_dlfo_phase" })
        keys.add (m + s);

    for (int i = 1; i <= 8; ++i)
        keys.add (m + "_plfo_wp" + juce::String (i));
    for (auto* s : { "_plfo_raterngonoff", "_plfo_raterngmin", "_plfo_raterngmax", "_plfo_phrngonoff",
                     "_plfo_phrngmin", "_plfo_phrngmax", "_plfo_rate", "_plfo_sync", "_plfo_phase" })
        keys.add (m + s);

    for (auto* s : { "_slfo_wave", "_slfo_spd", "_slfo_start", "_slfo_size", "_slfo_swg", "_slfo_stepratemode" })
        keys.add (m + s);
    // The step is the outer loop, so all six stems of step 1 ("mod1_slfo_w1", "mod1_slfo_vl1",
    // ...) come before any of step 2, giving 96 keys.
    for (int step = 1; step <= 16; ++step)
        for (auto* s : { "_slfo_w", "_slfo_vl", "_slfo_lk", "_slfo_on", "_slfo_m1_r", "_slfo_m2_r" })
            keys.add (m + s + juce::String (step));

    for (auto* s : { "_sah_srcwave", "_sah_srcrate", "_sah_srcsync", "_sah_srcph", "_sah_dstrate",
                     "_sah_dstsync", "_sah_dstsmth" })
        keys.add (m + s);
}
} // namespace

void QoMidiLearnHandler::prepare()
{
    auto& keys = learnableKeys;

    // Eleven stems times 16 steps give 176 keys, each stem followed directly by its step, e.g.
    // "seqrow1_stp_ptch1" or "seqrow3_stp_onoff16".
    for (int step = 1; step <= 16; ++step)
        for (auto* stem : { "seqrow1_stp_ptch", "seqrow1_stp_oct", "seqrow1_stp_vel", "seqrow1_stp_gate",
                            "seqrow1_stp_prob", "seqrow1_stp_tie", "seqrow1_stp_mute", "seqrow2_stp_val",
                            "seqrow2_stp_onoff", "seqrow3_stp_val", "seqrow3_stp_onoff" })
            keys.add (stem + juce::String (step));

    // Row-wide settings of the three sequencer rows, e.g. "seqrow2_seqdir".
    for (int row = 1; row <= 3; ++row)
        for (auto* s : { "_onoff", "_clkcurv", "_seqdir", "_seqspd", "_seqstrt", "_seqsize" })
            keys.add ("seqrow" + juce::String (row) + s);

    for (auto* k : { "seq1set_goct", "seq1set_transp", "seq1set_transp_prepost", "seq1set_kbrange",
                     "seq1set_swing", "seq2set_min", "seq2set_rng", "seq2set_tar_main", "seq3set_min",
                     "seq3set_rng", "seq3set_tar_main" })
        keys.add (k);

    for (auto* k : { "scale_mode", "nscale_root", "nscale_rootshft", "nscale_scale" })
        keys.add (k);

    for (int i = 1; i <= 12; ++i)
        keys.add ("cscale_b" + juce::String (i));

    // The family is appended twice, both times for unit 1.
    appendModUnitKeys (keys, "1");
    appendModUnitKeys (keys, "1");

    for (int slot = 1; slot <= 8; ++slot)
        for (auto* s : { "_src", "_srcmin", "_srcmax", "_dstmain", "_dstseq", "_dstmidi", "_dstcc", "_dstdep" })
            keys.add ("modmtrx_u" + juce::String (slot) + s);
}

// The timer fires once because it stops itself, so a learn window lasts one timer period and then
// isLearning goes back to false.
void QoMidiLearnHandler::timerCallback()
{
    stopTimer();
    isLearning = false;
}

// The match is exact and case-sensitive, and only the component and its direct parent are tried: a
// control nested two levels below a keyed component gets no key.
juce::String QoMidiLearnHandler::findLearnableKey (const juce::Component& clicked) const
{
    const auto ownId = clicked.getComponentID();
    if (learnableKeys.contains (ownId))
        return ownId;

    if (auto* parent = clicked.getParentComponent())
    {
        const auto parentId = parent->getComponentID();
        if (learnableKeys.contains (parentId))
            return parentId;
    }

    return {};
}

juce::PopupMenu QoMidiLearnHandler::createLearnMenu (const juce::String& key) const
{
    // A key's position in assignedKeys is its controller number, so a key at index 7 shows
    // "Assigned CC: 7"; a key bound twice shows its lowest index, and an unbound one shows "---".
    const int cc = assignedKeys.indexOf (key);
    const juce::String ccText = cc < 0 ? juce::String ("---") : juce::String (cc);

    juce::PopupMenu menu;
    menu.addItem (1, "Midi Learn", true, false);
    menu.addItem (2, "Midi UnLearn", true, false);
    menu.addSeparator();
    // Disabled, so this line only reports the binding and cannot be picked.
    menu.addItem (3, "Assigned CC: " + ccText, false, false);
    return menu;
}

void QoMidiLearnHandler::handleRightClick (const juce::MouseEvent& e, juce::Rectangle<int>)
{
    // The component that first received the click, not one it was relayed to.
    auto* clicked = e.originalComponent;
    if (clicked == nullptr)
        return;

    const auto key = findLearnableKey (*clicked);
    // A component with no learnable key gets no popup at all.
    if (key.isEmpty())
        return;

    // The target component places the popup at the clicked control rather than at the mouse.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (78)
                             .withStandardItemHeight (35)
                             .withMaximumNumColumns (4)
                             .withTargetComponent (clicked);

    // Learning is not part of this plug-in: whatever is chosen changes nothing.
    createLearnMenu (key).showMenuAsync (options, [] (int) {});
}
