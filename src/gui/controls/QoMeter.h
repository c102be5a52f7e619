#pragma once

#include "gui/controls/QoGraphComp.h"
#include "gui/controls/Tarnix_ColorTheme.h"

#include <atomic>

// 16-segment peak meter of one output channel, 3 dB per segment, 0 dBFS at the top of the
// second yellow segment. Fed by the audio thread, analysed on the meter thread, drawn from
// two cached images on the message thread.
class QoMeter : public QoGraphComp
{
public:
    QoMeter();
    ~QoMeter() override;

    void process() override;
    void timerCallback() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;

    void setSegmentColours (juce::Colour low, juce::Colour mid, juce::Colour high);

    int getLitCount() const noexcept { return litCount; }
    float getHeldPeak() const noexcept { return heldPeak.load(); }

private:
    void raiseHeldPeak (float peak) noexcept;
    void decayHeldPeak() noexcept;
    void buildImages();

    juce::SharedResourcePointer<Tarnix_ColorTheme> theme;
    const int redSegments = 2;
    const int yellowSegments = 2;
    const int greenSegments = 12;
    const int totalSegments = 16;
    const float decibelsPerSegment = 3.0f;
    int litCount = 0;                   // message thread
    int windowCounter = 0;              // meter thread
    const int windowLength = 256;
    float windowPeak = 0.0f;            // meter thread
    // Raised on the meter thread, decayed on the message thread.
    std::atomic<float> heldPeak { 0.0f };
    bool repaintFlag = true;            // message thread
    juce::Image litImage, unlitImage;
    juce::Colour unlitColour, backgroundColour;
    juce::Colour greenColour { 0xff7ebeab }, yellowColour { 0xfff8e58c }, redColour { 0xffec6d71 };
    int cachedWidth = 0, cachedHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoMeter)
};
