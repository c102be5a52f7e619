#pragma once

#include <juce_dsp/juce_dsp.h>

// Base of every block-processing unit: prepare with the host's processing setup, process a
// block in place, reset. Units that have nothing to process or reset keep the
// empty defaults.
class QoProcBase : public juce::dsp::ProcessorBase
{
public:
    QoProcBase() = default;
    ~QoProcBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override = 0;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoProcBase)
};
