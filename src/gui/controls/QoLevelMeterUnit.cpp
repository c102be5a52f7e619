#include "gui/controls/QoLevelMeterUnit.h"

QoLevelMeterUnit::QoLevelMeterUnit (QoMeter& left, QoMeter& right)
    : leftMeter (left), rightMeter (right)
{
    meterThread = std::make_unique<juce::TimeSliceThread> ("Meter Thread");

    // Clicks fall through the meters to the unit.
    for (auto* meter : { &leftMeter, &rightMeter })
    {
        addAndMakeVisible (*meter);
        meter->setInterceptsMouseClicks (false, false);
    }

    meterThread->addTimeSliceClient (&leftMeter);
    meterThread->addTimeSliceClient (&rightMeter);
    meterThread->startThread (juce::Thread::Priority::background);

    for (auto* meter : { &leftMeter, &rightMeter })
        meter->setSegmentColours (juce::Colour (0xff7ebeab), juce::Colour (0xfff8e58c), juce::Colour (0xffec6d71));

    setOpaque (true);
}

QoLevelMeterUnit::~QoLevelMeterUnit()
{
    // The thread goes before the component base lets go of the meters, so no analysis runs
    // on a meter that is no longer shown.
    meterThread->stopThread (1000);
    meterThread.reset();
}

void QoLevelMeterUnit::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->getColour (19).darker (0.2f));
}

void QoLevelMeterUnit::resized()
{
    guiBounds = getLocalBounds().reduced (1); // reduced() keeps width and height at 0 or more
    guiBoundsF = guiBounds.toFloat();

    const int w = std::max (0, getWidth() - 2);
    const int h = std::max (0, getHeight() - 2);
    const int e = (int) ((float) w * 0.53f);

    leftMeterArea = { 1, 1, std::max (0, w - e), h };
    rightMeterArea = { e + 1, 1, std::max (0, w - e), h };

    leftMeter.setBounds (leftMeterArea);
    rightMeter.setBounds (rightMeterArea);
}

void QoLevelMeterUnit::updateCompColor() {}
