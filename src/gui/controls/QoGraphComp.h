#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A component fed with samples from the audio thread and analysed on a time-slice thread.
//
// Hand-over: writers put samples into `buffer` under `lock`; the audio-thread writer only
// try-locks and drops the block when the lock is busy. The time-slice thread takes the lock just
// long enough to copy the flagged samples into its own scratch buffer and clear the flag, then
// analyses the copy with the lock released, so a block written meanwhile is flagged anew.
class QoGraphComp : public juce::Component,
                    public juce::TimeSliceClient,
                    public juce::Timer
{
public:
    QoGraphComp();
    ~QoGraphComp() override;

    // Analyses the samples handed over by the last slice (getScratchSamples()); time-slice thread.
    virtual void process() = 0;
    // Audio-thread writer: never waits, never allocates; a block longer than the capacity is cut.
    virtual void copySamples (const float* samples, int numSamples);
    // Sets the last written samples to one value. Takes the lock: not for the audio thread.
    virtual void copyPeakValue (float value);
    // Writer from several channels. It may grow the buffer: not for the audio thread.
    virtual void copySamples (float** channels, int numSamples, int numChannels);

    int useTimeSlice() override;
    void timerCallback() override;

    int getCapacity() const;
    int getValidCount() const;

protected:
    const float* getScratchSamples() const noexcept { return scratch.getReadPointer (0); }
    int getScratchCount() const noexcept { return scratchCount; }

private:
    static constexpr int initialCapacity = 512;

    juce::CriticalSection lock;
    bool newData = true;
    const int timeSliceIntervalMs = 5;
    int capacity = initialCapacity;
    int validCount = initialCapacity;
    juce::AudioBuffer<float> buffer { 1, initialCapacity };

    // Owned by the time-slice thread: filled under the lock, read outside it.
    juce::AudioBuffer<float> scratch { 1, initialCapacity };
    int scratchCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoGraphComp)
};
