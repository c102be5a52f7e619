/*
 * Tests the parameter base through ParamTestProcessor. That processor records each value pushed to
 * it in `calls`, as an id, a value and whether the state was ready. The tests cover the default
 * push at construction, the host parameters built from the 122-row table and the layout of the
 * state tree. They also cover the uistate flag readers, the snapping of stepped rows, the clamping
 * and guards of `setValueToValueTree`, undo of host changes and the randomiser's starting state.
 */
#include <gtest/gtest.h>

#include "ParamTestProcessor.h"

#include <cmath>
#include <limits>

// Construction pushes exactly one value per row, in table order, each while `stateReady` is still
// false. Only after that does `paramStateReady` become true.
TEST (QoParamBase, EveryDefaultIsPushedOnceInRowOrderBeforeTheStateIsReady)
{
    ParamTestProcessor proc;
    const auto& profile = proc.paramProfile;

    ASSERT_EQ (proc.calls.size(), 122u);
    for (int i = 0; i < 122; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (proc.calls[(size_t) i].id, profile.paramIds[i]);
        EXPECT_EQ (proc.calls[(size_t) i].value, profile.paramDefaults[i]);
        EXPECT_FALSE (proc.calls[(size_t) i].stateReady);
    }
    EXPECT_TRUE (proc.paramStateReady.load());
}

TEST (QoParamBase, HostParametersFollowTheTable)
{
    ParamTestProcessor proc;
    const auto& profile = proc.paramProfile;
    const auto& params = proc.getParameters();

    ASSERT_EQ (proc.hostParamIds.size(), 122);
    ASSERT_EQ (params.size(), 122);
    for (int i = 0; i < 122; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (proc.hostParamIds[i], profile.paramIds[i]);
        // Every parameter must be a RangedAudioParameter. Its index must equal its row, and both
        // its name and its label are the table name.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->paramID, proc.hostParamIds[i]);
        EXPECT_EQ (p->getParameterIndex(), i);
        EXPECT_EQ (p->getName (100), profile.paramNames[i]);
        EXPECT_EQ (p->getLabel(), profile.paramNames[i]);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->isDiscrete());
        EXPECT_FALSE (p->isBoolean());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_FLOAT_EQ (proc.value (i), profile.paramDefaults[i]);
    }
    // The state tree maps the ID "delaymix" to the object at index 1.
    EXPECT_EQ (proc.getValueTreeState().getParameter ("delaymix"), params[1]);
}

TEST (QoParamBase, StateTreeLayout)
{
    ParamTestProcessor proc;
    const auto root = proc.valueTreeState.state;

    // The root holds the uistate tree, then the wsshape tree, then one child per host parameter.
    ASSERT_TRUE (root.hasType ("TARNIX"));
    ASSERT_EQ (root.getNumChildren(), 2 + 122);

    const auto ui = root.getChild (0);
    EXPECT_TRUE (ui.hasType ("uistate"));
    EXPECT_EQ (ui, proc.uistateTree);
    // The four uistate properties must appear in this order, with the order text as a string and
    // the flags as ints set to 0.
    ASSERT_EQ (ui.getNumProperties(), 4);
    EXPECT_EQ (ui.getPropertyName (0).toString(), "procorder");
    EXPECT_EQ (ui.getPropertyName (1).toString(), "masterlock");
    EXPECT_EQ (ui.getPropertyName (2).toString(), "rndopt_fxtyp");
    EXPECT_EQ (ui.getPropertyName (3).toString(), "rndopt_mod");
    EXPECT_TRUE (ui["procorder"].isString());
    EXPECT_EQ (ui["procorder"].toString(), "TB:1 2 3 4 5 6");
    for (auto* name : { "masterlock", "rndopt_fxtyp", "rndopt_mod" })
    {
        EXPECT_TRUE (ui[name].isInt()) << name;
        EXPECT_EQ ((int) ui[name], 0) << name;
    }

    const auto ws = root.getChild (1);
    EXPECT_TRUE (ws.hasType ("wsshape"));
    EXPECT_EQ (ws, proc.wsshapeTree);
    ASSERT_EQ (ws.getNumChildren(), 2);
    // The default shape has two points, (0,1) and (1,0), each with `breakflag` true.
    const double expected[2][2] = { { 0.0, 1.0 }, { 1.0, 0.0 } };
    for (int k = 0; k < 2; ++k)
    {
        const auto point = ws.getChild (k);
        EXPECT_TRUE (point.hasType ("point1")) << k;
        EXPECT_TRUE (point["xfactor"].isDouble());
        EXPECT_TRUE (point["yfactor"].isDouble());
        EXPECT_TRUE (point["breakflag"].isBool());
        EXPECT_EQ ((double) point["xfactor"], expected[k][0]);
        EXPECT_EQ ((double) point["yfactor"], expected[k][1]);
        EXPECT_TRUE ((bool) point["breakflag"]);
    }

    // The framework's own children, one per host parameter.
    juce::StringArray seen;
    // The parameter children start at index 2. Both lists are sorted before comparing, so their
    // order is not checked.
    for (int i = 2; i < root.getNumChildren(); ++i)
    {
        const auto child = root.getChild (i);
        EXPECT_TRUE (child.hasType ("PARAM"));
        seen.add (child["id"].toString());
    }
    seen.sort (false);
    auto ids = proc.hostParamIds;
    ids.sort (false);
    EXPECT_EQ (seen, ids);

    // Building the tree pushed nothing beyond the defaults.
    EXPECT_EQ (proc.calls.size(), 122u);
}

// The uistate flags are read as the leading integer of their text.
TEST (QoParamBase, MasterLockAndOptionReadersShareOneRule)
{
    struct Case
    {
        juce::var value;
        bool missing;
        bool expected;
    };
    // A flag is true only when its leading integer is 1. "1.9" and "01x" read as 1, while "x1" and
    // "" read as 0. A missing property reads false, and so do texts past the int range.
    const Case cases[] = {
        { 1, false, true },
        { "1", false, true },
        { "1.9", false, true },
        { 1.0, false, true },
        { true, false, true },
        { " 1", false, true },
        { "+1", false, true },
        { "01x", false, true },
        { 0, false, false },
        { 2, false, false },
        { -1, false, false },
        { "x1", false, false },
        { "", false, false },
        { "99999999999", false, false },
        { "-2147483649", false, false },
        { {}, true, false },
    };

    ParamTestProcessor proc;
    const char* properties[] = { "masterlock", "rndopt_fxtyp", "rndopt_mod" };
    // All three readers are taken together, so each case also checks that the other two stay
    // false.
    auto readers = [&proc] { return std::array<bool, 3> { proc.getMasterLockState(), proc.getRndOptState (0), proc.getRndOptState (1) }; };

    for (int prop = 0; prop < 3; ++prop)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (properties[prop]) + " = " + c.value.toString() + (c.missing ? " (missing)" : ""));
            // Every property is reset to 0 before each case, so only the property under test can
            // make a reader true.
            for (auto* p : properties)
                proc.uistateTree.setProperty (p, 0, nullptr);

            if (c.missing)
                proc.uistateTree.removeProperty (properties[prop], nullptr);
            else
                proc.uistateTree.setProperty (properties[prop], c.value, nullptr);

            const auto got = readers();
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ (got[(size_t) r], r == prop ? c.expected : false) << "reader " << r;
        }
    }

    // Any non-zero option index asks for the modulation option.
    proc.uistateTree.setProperty ("rndopt_mod", 1, nullptr);
    proc.uistateTree.setProperty ("rndopt_fxtyp", 0, nullptr);
    // Any index other than 0 reads `rndopt_mod`, here 1, while index 0 reads `rndopt_fxtyp`, which
    // is 0.
    EXPECT_TRUE (proc.getRndOptState (7));
    EXPECT_TRUE (proc.getRndOptState (-1));
    EXPECT_FALSE (proc.getRndOptState (0));
}

// Stepped rows report whole numbers, as the framework snaps them.
TEST (QoParamBase, SteppedRowsSnapToTheNearestStep)
{
    ParamTestProcessor proc;
    struct Case
    {
        int row;
        float normalised;
        float plain;
    };
    // The plain values are normalised × range, rounded. Row 4 spans 0..8, so 0.3 gives 2.4 and
    // rounds to 2. Row 0 spans 0..5, so 0.5 gives 2.5 and rounds up to 3. Row 3 switches at 0.5,
    // and rows 2 and 6 stay continuous.
    const Case cases[] = {
        { 4, 0.5f, 4.0f },     // source
        { 4, 0.3f, 2.0f },     // 2.4
        { 4, 0.32f, 3.0f },    // 2.56
        { 4, 1.0f, 8.0f },
        { 6, 0.5f, 0.0f },     // depth, continuous
        { 6, 0.3f, -0.4f },
        { 19, 1.0f, 2.0f },    // triple
        { 19, 0.74f, 1.0f },   // 1.48
        { 19, 0.76f, 2.0f },   // 1.52
        { 0, 0.5f, 3.0f },     // mode: 2.5 rounds up
        { 0, 0.42f, 2.0f },    // 2.1
        { 3, 0.49f, 0.0f },    // switch
        { 3, 0.5f, 1.0f },
        { 3, 0.51f, 1.0f },
        { 3, 0.0f, 0.0f },
        { 2, 0.37f, 0.37f },   // continuous
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("row " + std::to_string (c.row) + " n " + std::to_string (c.normalised));
        auto* p = proc.getParameters()[c.row];
        p->setValueNotifyingHost (0.999f * (1.0f - c.normalised)); // move away first
        p->setValueNotifyingHost (c.normalised);
        EXPECT_NEAR (proc.value (c.row), c.plain, 1e-6f);
        ASSERT_FALSE (proc.calls.empty());
        // The last push must carry the snapped value for this row's ID, not the raw normalised
        // one.
        EXPECT_EQ (proc.calls.back().id, proc.hostParamIds[c.row]);
        EXPECT_NEAR (proc.calls.back().value, c.plain, 1e-6f);
    }
}

TEST (QoParamBase, SetValueToValueTreeClampsNotifiesAndRestoresDefaults)
{
    ParamTestProcessor proc;
    // Cleared so that only the four writes below are counted.
    proc.calls.clear();

    proc.setValueToValueTree (19, 5.0f);      // above the triple range
    EXPECT_EQ (proc.value (19), 2.0f);
    proc.setValueToValueTree (6, -3.0f);      // below the depth range
    EXPECT_EQ (proc.value (6), -1.0f);
    proc.setValueToValueTree (10, 6.0f);
    EXPECT_EQ (proc.value (10), 6.0f);
    proc.setValueToValueTree (2, 0.8f);
    EXPECT_FLOAT_EQ (proc.value (2), 0.8f);

    // Each write pushed once, after construction, so `stateReady` is true. Row 19 is
    // "simpl_timerng" and row 6 is "simpl_timel_moddep1".
    ASSERT_EQ (proc.calls.size(), 4u);
    EXPECT_EQ (proc.calls[0].id, "simpl_timerng");
    EXPECT_EQ (proc.calls[0].value, 2.0f);
    EXPECT_TRUE (proc.calls[0].stateReady);
    EXPECT_EQ (proc.calls[1].id, "simpl_timel_moddep1");
    EXPECT_EQ (proc.calls[1].value, -1.0f);

    for (int row : { 19, 6, 10, 2 })
    {
        // Writing the table defaults back must restore each row.
        proc.setValueToValueTree (row, proc.paramDefaults[row]);
        EXPECT_FLOAT_EQ (proc.value (row), proc.paramDefaults[row]) << row;
    }

    // Rows outside the table and non-finite values change nothing.
    proc.calls.clear();
    proc.setValueToValueTree (-1, 0.0f);
    proc.setValueToValueTree (122, 0.0f);
    proc.setValueToValueTree (2, std::numeric_limits<float>::quiet_NaN());
    proc.setValueToValueTree (2, std::numeric_limits<float>::infinity());
    EXPECT_TRUE (proc.calls.empty());
    // Row 2 still holds its default, so neither NaN nor infinity was written.
    EXPECT_FLOAT_EQ (proc.value (2), proc.paramDefaults[2]);
}

TEST (QoParamBase, ParameterChangesFromTheHostAreUndoable)
{
    ParamTestProcessor proc;
    auto* p = proc.getValueTreeState().getParameter ("amp_pan");
    ASSERT_NE (p, nullptr);

    // Opening a transaction before the gesture groups the change into one undoable step.
    proc.undoManager.beginNewTransaction();
    p->beginChangeGesture();
    p->setValueNotifyingHost (0.9f);
    p->endChangeGesture();
    proc.valueTreeState.copyState(); // flushes the parameter values into the tree
    EXPECT_TRUE (proc.undoManager.canUndo());
    proc.undoManager.undo();
    // Undo returns amp_pan, row 48, to 0.5, the value it held before the change.
    EXPECT_FLOAT_EQ (proc.value (48), 0.5f);
}

TEST (QoParamBase, RandomiserStateAtConstruction)
{
    ParamTestProcessor proc;
    EXPECT_FALSE (proc.rndBusy);
    EXPECT_TRUE (proc.randomisingValue.getValue().isBool());
    EXPECT_FALSE ((bool) proc.randomisingValue.getValue());
    EXPECT_TRUE (proc.rndWorkList.empty());
    // The randomiser starts idle with an empty work list. Its twelve index slots start at these
    // rows.
    const int expectedStart[] = { 2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38 };
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (proc.rndIndex[(size_t) k], expectedStart[k]);
}
