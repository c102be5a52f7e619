#pragma once

#include "params/ParamTestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace modknobtest
{
// A processor with the real parameter tree and its undo manager.
struct TreeTest : ::testing::Test
{
    ParamTestProcessor proc;

    juce::AudioProcessorValueTreeState& tree() { return proc.getValueTreeState(); }

    // As a host or preset would set it (plain value), on this (the message) thread.
    void set (const juce::String& id, float plainValue)
    {
        auto* p = tree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    float get (const juce::String& id) { return tree().getRawParameterValue (id)->load(); }

    // Records pending parameter writes in the undo history, as the tree's own timer would.
    void flush() { tree().copyState(); }

    // Every parameterChanged call since the last clear, for ids starting with `stem`.
    int callsFor (const juce::String& stem) const
    {
        int n = 0;
        for (const auto& c : proc.calls)
            n += c.id.startsWith (stem) ? 1 : 0;
        return n;
    }
};

// Runs the message loop until everything posted so far (before this call) has been delivered.
inline void deliverPendingMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    for (int i = 0; i < 2000 && ! reached; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    ASSERT_TRUE (reached);
}

// Popup menus place themselves on a screen: tests that open one run under a display (xvfb-run).
inline bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

inline juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> at = {},
                                    int clicks = 1)
{
    // Distinct times: a slider ignores a second wheel event with the time of the one before.
    static juce::int64 tick = 0;
    const auto now = juce::Time (juce::Time::currentTimeMillis() + 1000 * ++tick);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, now, at, now, clicks, false);
}

inline juce::MouseWheelDetails wheelStep (float deltaY)
{
    juce::MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    wheel.deltaY = deltaY;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    return wheel;
}
} // namespace modknobtest
