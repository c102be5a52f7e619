#pragma once

#include "gui/controls/Tarnix_GuiBase.h"

// The input lamp: dark at silence, green up to -6 dB, yellow up to -2 dB, red above.
// Polls the processor's input-level value every 50 ms on the message thread; the value is
// written there by the processor's hand-over poll, never by the audio thread.
class LevelIndicator : public Tarnix_GuiBase
{
public:
    explicit LevelIndicator (const juce::Value& inputLevel);
    ~LevelIndicator() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void resize_guiBounds() override;
    void timerCallback (int timerID) override;

    // Chooses the lamp colour for the current level; sets ledChanged when it changed.
    void updateLedColor();

    // The lamp colour for a level already limited to 0..1.
    static juce::Colour colourForLevel (float level) noexcept;

    static constexpr int pollMs = 50;

    juce::Path dotPath;
    juce::Path ringPath;
    juce::Colour ledColour { 0xffffffff };
    juce::Value levelValue;
    float lastLevel = -1.0f;
    bool ledChanged = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelIndicator)
};
