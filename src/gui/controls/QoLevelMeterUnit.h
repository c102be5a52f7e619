#pragma once

#include "gui/controls/QoMeter.h"
#include "gui/controls/Tarnix_GuiBase.h"

#include <memory>

// Shows the processor's two output meters side by side and runs the "Meter Thread" that
// analyses them while the editor is open. The meters belong to the processor and outlive the unit.
class QoLevelMeterUnit : public Tarnix_GuiBase
{
public:
    QoLevelMeterUnit (QoMeter& left, QoMeter& right);
    ~QoLevelMeterUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateCompColor() override;

    // The thread that analyses the meters while the unit exists (for tests to inspect).
    const juce::TimeSliceThread& getMeterThread() const noexcept { return *meterThread; }

private:
    juce::Rectangle<int> leftMeterArea, rightMeterArea;
    QoMeter& leftMeter;
    QoMeter& rightMeter;
    std::unique_ptr<juce::TimeSliceThread> meterThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoLevelMeterUnit)
};
