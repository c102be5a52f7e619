#include "params/QoValueTreeHandler.h"

#include "params/QoTextInt.h"

#include <cmath>

QoValueTreeHandler::QoValueTreeHandler (juce::AudioProcessor& processor)
    // undoManager is built after the tree object, which only stores its address.
    : valueTreeState (processor, &undoManager)
{
}

QoValueTreeHandler::~QoValueTreeHandler() = default;

void QoValueTreeHandler::setValueToValueTree (int index, float value)
{
    // Rows and values come from callers that walk the table; anything else is ignored
    // rather than handed to the host as an invalid index or a NaN.
    if (! juce::isPositiveAndBelow (index, hostParamIds.size()) || ! std::isfinite (value))
        return;

    // Values past the range are clamped to it here: the range's own conversion asserts on them.
    if (auto* parameter = valueTreeState.getParameter (hostParamIds[index]))
    {
        const auto& range = parameter->getNormalisableRange();
        parameter->setValueNotifyingHost (range.convertTo0to1 (juce::jlimit (range.start, range.end, value)));
    }
}

float QoValueTreeHandler::getRowValue (int index) const
{
    if (! juce::isPositiveAndBelow (index, hostParamIds.size()))
        return 0.0f;

    if (auto* raw = valueTreeState.getRawParameterValue (hostParamIds[index]))
        return raw->load();

    return 0.0f;
}

bool QoValueTreeHandler::readUiStateFlag (const juce::Identifier& property) const
{
    return qo::leadingInt (uistateTree.getProperty (property).toString()) == 1;
}

bool QoValueTreeHandler::getMasterLockState() const
{
    return readUiStateFlag ("masterlock");
}

bool QoValueTreeHandler::getRndOptState (int optionIndex) const
{
    return readUiStateFlag (optionIndex == 0 ? "rndopt_fxtyp" : "rndopt_mod");
}
