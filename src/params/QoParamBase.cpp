#include "params/QoParamBase.h"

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

    const int numRows = paramProfile.paramIds.size();
    hostParamIds.ensureStorageAllocated (numRows);

    for (int i = 0; i < numRows; ++i)
    {
        const auto& id = paramProfile.paramIds.getReference (i);
        const auto& name = paramProfile.paramNames.getReference (i);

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
        valueTreeState.addParameterListener (id, this);
        hostParamIds.add (id);

        // Every record receives its default through the normal dispatch.
        parameterChanged (id, paramProfile.paramDefaults[i]);
    }

    valueTreeState.state = juce::ValueTree ("TARNIX");

    uistateTree = juce::ValueTree ("uistate");
    uistateTree.setProperty ("procorder", "TB:1 2 3 4 5 6", nullptr);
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
