#include "gui/controls/FxKnob.h"

FxKnob::FxKnob()
{
    depthValue1.addListener (this);
    depthValue2.addListener (this);
}

FxKnob::~FxKnob()
{
    depthValue1.removeListener (this);
    depthValue2.removeListener (this);
}

double FxKnob::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    if (fxUnitShared->isBipolar (getName()) && attemptedValue > (double) 0.49f && attemptedValue < (double) 0.51f)
        return 0.5;
    return attemptedValue;
}

void FxKnob::valueChanged (juce::Value&)
{
    repaint();
}
