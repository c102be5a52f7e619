/*
 * Creates the host parameters and the state tree, and runs the randomiser. makeMyParamState turns
 * each row of paramProfile into a parameter and hangs the "uistate" and "wsshape" children on the
 * state. trigRandomizer sends a section name to rndrstNormal, which moves main rows using
 * randomNormal, and to rndrstMod, which draws modulation sources and depths using randomMod. Both
 * passes reach host rows through rndIndex by position, and they either reset the rows to
 * paramDefaults or step them by a range squared from the section's range row.
 */
#include "params/QoParamBase.h"

#include "params/ProcOrderData.h"

#include <cmath>

namespace
{
// Host parameter rows of the randomiser's sections, by position (see trigRandomizer).
constexpr std::array<int, QoParamBase::numRndIndex> rndIndexTable {
    // 0-11 delay main rows
    2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38,
    // 12-25 delay sources, slot 1 then slot 2 of each value
    4, 5, 10, 11, 15, 16, 24, 25, 29, 30, 34, 35, 39, 40,
    // 26-39 delay depths
    6, 7, 12, 13, 17, 18, 26, 27, 31, 32, 36, 37, 41, 42,
    // 40-41 amp main rows
    43, 48,
    // 42-49 amp: volume sources, pan sources, volume depths, pan depths
    44, 45, 49, 50, 46, 47, 51, 52,
    // 50-55 EQ main rows
    54, 55, 56, 57, 58, 59,
    // 56-67 EQ sources: the three frequencies, then the three gains
    60, 61, 68, 69, 76, 77, 64, 65, 72, 73, 80, 81,
    // 68-79 EQ depths, in the same order
    62, 63, 70, 71, 78, 79, 66, 67, 74, 75, 82, 83,
};
} // namespace

// rndIndex takes its copy of the position table. Setting randomisingValue to false here means it
// holds a boolean from the start.
QoParamBase::QoParamBase (juce::AudioProcessor& processor)
    : QoValueTreeHandler (processor),
      rndIndex (rndIndexTable)
{
    randomMod.setSeedRandomly();
    randomisingValue = false;
}

QoParamBase::~QoParamBase() = default;

juce::AudioProcessorValueTreeState& QoParamBase::getValueTreeState()
{
    return valueTreeState;
}

// Empty base versions of the hooks: as they stand, the rndRstFinished call at the end of each
// randomiser run does nothing here.
void QoParamBase::timerCallback (int) {}
void QoParamBase::rndRstFinished() {}
void QoParamBase::trigWsMode2RndRst (int) {}
void QoParamBase::trigFxUnitRndRst (int, float) {}
void QoParamBase::trigMpeUnitRndRst (int, int, float) {}
void QoParamBase::trigSlfoUnitRndRst (int, int, float) {}

void QoParamBase::makeMyParamState()
{
    // The parameter set is fixed once created: the framework refuses a second set.
    if (! hostParamIds.isEmpty())
    {
        jassertfalse;
        return;
    }

    // Names, ranges and defaults are read at the same index as paramIds, so each of those profile
    // arrays must be at least as long as paramIds.
    const int numRows = paramProfile.paramIds.size();
    hostParamIds.ensureStorageAllocated (numRows);

    for (int i = 0; i < numRows; ++i)
    {
        const auto& id = paramProfile.paramIds.getReference (i);
        const auto& name = paramProfile.paramNames.getReference (i);

        // Every parameter is continuous, non-boolean and generic. Only automatability varies: a
        // row listed in nonAutomatableIndices is created as not automatable.
        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withLabel (name)
                              .withMeta (false)
                              .withAutomatable (! paramProfile.nonAutomatableIndices.contains (i))
                              .withDiscrete (false)
                              .withCategory (juce::AudioProcessorParameter::genericParameter)
                              .withBoolean (false);

        valueTreeState.createAndAddParameter (
            std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (juce::ParameterID { id, 1 },
                                                                            name,
                                                                            paramProfile.paramRanges[i],
                                                                            paramProfile.paramDefaults[i],
                                                                            attributes));
        // The listener is added before the default is pushed, and every id is also recorded in
        // hostParamIds, which is what blocks a second call.
        valueTreeState.addParameterListener (id, this);
        hostParamIds.add (id);

        // Every record receives its default through the normal dispatch.
        parameterChanged (id, paramProfile.paramDefaults[i]);
    }

    // The state root is set once all parameters exist; the two children below are added at fixed
    // indices, "uistate" at 0 and "wsshape" at 1.
    valueTreeState.state = juce::ValueTree ("TARNIX");

    uistateTree = juce::ValueTree ("uistate");
    uistateTree.setProperty ("procorder", ProcOrderData::defaultOrderText, nullptr);
    uistateTree.setProperty ("masterlock", 0, nullptr);
    uistateTree.setProperty ("rndopt_fxtyp", 0, nullptr);
    uistateTree.setProperty ("rndopt_mod", 0, nullptr);
    valueTreeState.state.addChild (uistateTree, 0, nullptr);

    wsshapeTree = juce::ValueTree ("wsshape");
    // Both points carry the type "point1"; readers go by child index.
    const double points[2][2] = { { 0.0, 1.0 }, { 1.0, 0.0 } };
    for (int k = 0; k < 2; ++k)
    {
        juce::ValueTree point ("point1");
        point.setProperty ("xfactor", points[k][0], nullptr);
        point.setProperty ("yfactor", points[k][1], nullptr);
        point.setProperty ("breakflag", true, nullptr);
        wsshapeTree.addChild (point, k, nullptr);
    }
    valueTreeState.state.addChild (wsshapeTree, 1, nullptr);
}

//==============================================================================
namespace
{
// Rows read by the randomiser besides its table.
constexpr int delayModeRow = 0, eqOnOffRow = 53, rangeDelayRow = 119, rangeAmpRow = 120, rangeEqRow = 121;
constexpr int hpRow = 33, lpRow = 38, feedbackRow = 22;

// Positions in rndIndex.
struct PositionSpan
{
    int first, last;
};
// Spans are inclusive and follow the table's comments; for example, delaySources 12 to 25 maps to
// rows 4 through 40.
constexpr PositionSpan delayMain { 0, 11 }, delaySources { 12, 25 }, delayDepths { 26, 39 }, ampMain { 40, 41 },
                       ampMod { 42, 49 }, eqMain { 50, 55 }, eqSources { 56, 67 }, eqDepths { 68, 79 };
// Position 41 is row 48, the amp's second main row; position 40 (row 43) is only ever reset.
constexpr int ampPanPosition = 41;
// Positions 44 and 45 map to rows 49 and 50, and positions 48 and 49 map to rows 51 and 52.
constexpr int ampPanSources[] = { 44, 45 }, ampPanDepths[] = { 48, 49 };

// The list used for "ALL". Both passes act only on "DL", "AMP" and "EQ"; every other name passes
// through them unchanged.
const char* const allSections[] = { "DL", "AMP", "WS", "EQ", "M1", "M2", "M3", "M4", "MCR", "FX1", "FX2", "ORDR" };

float mainRowStep (juce::Random& rng, float current, float range)
{
    if (range == 1.0f)
        return rng.nextFloat();

    const bool up = rng.nextBool();
    const float f = rng.nextFloat();
    return juce::jlimit (0.0f, 1.0f, up ? current + f * range : current - f * range);
}

// The off-full-range step is f squared times range, which favours small moves: f 0.5 with range
// 0.36 moves the depth by 0.09 either way, and the result is clamped to -1 to 1.
float depthStep (juce::Random& rng, float current, float range)
{
    float v;
    if (range == 1.0f)
    {
        v = (rng.nextFloat() - 0.5f) * 2.0f;
    }
    else
    {
        const float a = rng.nextFloat();
        const float f = rng.nextFloat();
        v = a > 0.5f ? current + f * f * range : current - f * f * range;
    }
    return juce::jlimit (-1.0f, 1.0f, v);
}

// Sources 0 to 3 come up twice as often as 4 to 8: the draw is below 13, taken modulo 9.
int sourceDraw (juce::Random& rng)
{
    return rng.nextInt (13) % 9;
}
} // namespace

// Both ends are positions in rndIndex and both are included; each is translated to its host row
// before its default is written.
void QoParamBase::resetPositions (int firstPosition, int lastPosition)
{
    for (int pos = firstPosition; pos <= lastPosition; ++pos)
    {
        const int row = rndIndex[(size_t) pos];
        setValueToValueTree (row, paramDefaults[row]);
    }
}

// Squaring makes low settings fine: a range row of 0.5 gives 0.25. Only a value of exactly 1 gives
// 1, which selects the full-range branch of the step functions.
float QoParamBase::rangeFactor (int rangeRow) const
{
    const float v = getRowValue (rangeRow);
    return v * v;
}

bool QoParamBase::delayModeIsSimple() const
{
    // The mode truncated to an integer is 0; written so that a NaN counts as another mode.
    return std::abs (getRowValue (delayModeRow)) < 1.0f;
}

void QoParamBase::trigRandomizer (juce::String section, int mode)
{
    rndWorkList.clear(); // keeps its storage
    randomisingValue = true;

    // Once rndBusy is set, later calls skip the work until it is cleared again, though rndWorkList
    // is still emptied and randomisingValue still set.
    if (! rndBusy)
    {
        // Only randomMod is reseeded per run; randomNormal continues its own sequence.
        randomMod.setSeedRandomly();

        if (section == "ALL")
        {
            for (auto* name : allSections)
            {
                rndrstNormal (name, mode);
                rndrstMod (name, mode);
            }
        }
        else
        {
            rndrstNormal (section, mode);
            rndrstMod (section, mode);
        }

        rndBusy = true;
    }

    // Every call, also one inside the hold, (re)starts the processor's release.
    rndRstFinished();
}

void QoParamBase::rndrstNormal (juce::String section, int mode)
{
    // Any nonzero mode resets; only 0 randomises.
    const bool reset = mode != 0;

    auto stepRow = [this] (int pos, float range)
    {
        const int row = rndIndex[(size_t) pos];
        setValueToValueTree (row, mainRowStep (randomNormal, getRowValue (row), range));
    };

    if (section == "DL")
    {
        // Outside the simple delay mode, neither a reset nor a randomise touches the delay rows.
        if (! delayModeIsSimple())
            return;
        if (reset)
            return resetPositions (delayMain.first, delayMain.last);

        const float r = rangeFactor (rangeDelayRow);
        // Written as a negation so that a NaN range counts as zero and does nothing.
        if (! (r > 0.0f))
            return;

        for (int pos = delayMain.first; pos <= delayMain.last; ++pos)
        {
            const int row = rndIndex[(size_t) pos];
            // The loop filters move by at most 0.15 even at full range; feedback stays
            // below self-oscillation.
            const float range = (row == hpRow || row == lpRow) ? juce::jmin (r, 0.15f) : r;
            float v = mainRowStep (randomNormal, getRowValue (row), range);
            if (row == feedbackRow)
                v = juce::jmin (v, 0.93f);
            setValueToValueTree (row, v);
        }
    }
    else if (section == "AMP")
    {
        if (reset)
            return resetPositions (ampMain.first, ampMain.last);

        // The volume is never randomised, only reset.
        const float r = rangeFactor (rangeAmpRow);
        if (r > 0.0f)
            stepRow (ampPanPosition, r);
    }
    else if (section == "EQ")
    {
        // With the EQ off, or a NaN on/off value, this pass neither resets nor randomises, unlike
        // the reset in rndrstMod.
        if (! (getRowValue (eqOnOffRow) > 0.5f))
            return;
        if (reset)
            return resetPositions (eqMain.first, eqMain.last);

        const float r = rangeFactor (rangeEqRow);
        if (! (r > 0.0f))
            return;
        for (int pos = eqMain.first; pos <= eqMain.last; ++pos)
            stepRow (pos, r);
    }
}

void QoParamBase::rndrstMod (juce::String section, int mode)
{
    const bool reset = mode != 0;
    // This option gates randomising of modulation rows only; resets ignore it.
    const bool modOption = getRndOptState (1);


    // Slot 2 (an odd position) never gets the source just drawn for slot 1.
    int slot1Source = -1;
    // Each span lists slot 1 at an even position followed by slot 2 at the next odd one, for
    // example 12 and 13 or 44 and 45, so slot1Source always comes from the pair's own first draw.
    // Redrawing ends because nine sources are possible.
    auto drawSource = [this, &slot1Source] (int pos)
    {
        int source = sourceDraw (randomMod);
        if ((pos & 1) != 0)
            while (source == slot1Source)
                source = sourceDraw (randomMod);
        else
            slot1Source = source;
        // The source number, 0 to 8, is written as the row's value directly.
        setValueToValueTree (rndIndex[(size_t) pos], (float) source);
    };
    auto drawDepth = [this] (int pos, float range)
    {
        const int row = rndIndex[(size_t) pos];
        setValueToValueTree (row, depthStep (randomMod, getRowValue (row), range));
    };
    auto randomiseSpans = [&] (PositionSpan sources, PositionSpan depths, float range)
    {
        for (int pos = sources.first; pos <= sources.last; ++pos)
            drawSource (pos);
        for (int pos = depths.first; pos <= depths.last; ++pos)
            drawDepth (pos, range);
    };

    if (section == "DL")
    {
        if (! delayModeIsSimple())
            return;
        // Sources and depths are contiguous positions, so one reset covers 12 to 39.
        if (reset)
            return resetPositions (delaySources.first, delayDepths.last);

        const float r = rangeFactor (rangeDelayRow);
        if (modOption && r > 0.0f)
            randomiseSpans (delaySources, delayDepths, r);
    }
    else if (section == "AMP")
    {
        // The reset covers all eight amp modulation positions, volume included, while randomising
        // touches only the pan pair.
        if (reset)
            return resetPositions (ampMod.first, ampMod.last);

        const float r = rangeFactor (rangeAmpRow);
        if (modOption && r > 0.0f)
        {
            for (int pos : ampPanSources)
                drawSource (pos);
            for (int pos : ampPanDepths)
                drawDepth (pos, r);
        }
    }
    else if (section == "EQ")
    {
        // The reset restores the modulation rows whether the EQ is on or off.
        if (reset)
            return resetPositions (eqSources.first, eqDepths.last);

        const float r = rangeFactor (rangeEqRow);
        // Whether the EQ is on matters here only for randomising.
        if (getRowValue (eqOnOffRow) > 0.5f && modOption && r > 0.0f)
            randomiseSpans (eqSources, eqDepths, r);
    }
}
