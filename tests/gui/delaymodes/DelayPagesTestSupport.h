#pragma once

#include "engine/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// What a hidden delay page must never move: every host parameter, every field of the delay
// record and its clear request.
namespace delaypagestest
{
inline std::vector<double> stateOf (TarnixAudioProcessor& p)
{
    std::vector<double> s;
    for (auto* param : p.getParameters())
        s.push_back (param->getValue());

    auto& d = p.delayData;
    for (const auto* f : { &d.timeL, &d.timeR, &d.offset, &d.feedback, &d.dualFeedback, &d.feedbackInvert,
                           &d.crossFeedback, &d.highPass, &d.lowPass, &d.grooveBeat, &d.grooveShuffle,
                           &d.grooveAccent, &d.dualBalance, &d.grainLength, &d.grainTune, &d.grainFine,
                           &d.grainPitchRnd, &d.grainPanRnd, &d.pmAdjust, &d.pmVolA, &d.pmVolB, &d.pmPanA,
                           &d.pmPanB })
        s.push_back (f->load());
    for (const auto* f : { &d.delayMode, &d.timeRange, &d.pmTimeMul, &d.pmTimeA, &d.pmTimeB, &d.pmMode,
                           &d.dualTimeRange })
        s.push_back (f->load());
    for (const auto* f : { &d.pmHold, &d.pmReverse, &d.timeLSync, &d.timeRSync, &d.pingPong, &d.unlink,
                           &d.clearRequest })
        s.push_back (f->load() ? 1.0 : 0.0);
    for (const auto& f : d.modDepth)
        s.push_back (f.load());
    for (const auto& f : d.modSource)
        s.push_back (f.load());
    for (const auto& f : d.modActive)
        s.push_back (f.load() ? 1.0 : 0.0);
    return s;
}

// Every button below `root` clicked twice and every slider moved to three values, as a user
// would (clicks through the button, slider moves with their notification).
inline void operateEverything (juce::Component& root)
{
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        if (auto* b = dynamic_cast<juce::Button*> (&c))
        {
            b->triggerClick();
            b->triggerClick();
        }
        if (auto* s = dynamic_cast<juce::Slider*> (&c))
        {
            const auto range = s->getRange();
            for (double f : { 1.0, 0.37, 0.0 })
                s->setValue (range.getStart() + f * range.getLength(), juce::sendNotificationSync);
        }
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (root);
}

inline void drainMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}
} // namespace delaypagestest
