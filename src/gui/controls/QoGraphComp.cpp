/*
 * Implements the hand-over between sample writers and the time-slice analysis. Writers fill the
 * one-channel buffer under the lock and set newData. useTimeSlice then copies the flagged samples
 * into scratch and calls the subclass's process outside the lock. The single-pointer writer only
 * try-locks, caps the block at the current capacity and sets validCount. The multi-channel writer
 * waits for the lock, may grow the buffer, and folds the channels to the sample of largest
 * magnitude.
 */
#include "gui/controls/QoGraphComp.h"

#include <cmath>

QoGraphComp::QoGraphComp()
{
    buffer.clear();
    scratch.clear();
    startTimer (35);
}

QoGraphComp::~QoGraphComp()
{
    stopTimer();
}

void QoGraphComp::copySamples (const float* samples, int numSamples)
{
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked())
        return; // the meter thread is copying; this block is simply not metered

    // With capacity 512, a block of 1000 samples copies its first 512; a null pointer leaves the
    // buffer untouched but marks no samples valid.
    const int n = juce::jlimit (0, capacity, numSamples);
    if (n > 0 && samples != nullptr)
        buffer.copyFrom (0, 0, samples, n);
    validCount = samples != nullptr ? n : 0;
    newData = true;
}

void QoGraphComp::copyPeakValue (float value)
{
    const juce::ScopedLock sl (lock);
    if (validCount > 0)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (0), value, validCount);
    newData = true;
}

void QoGraphComp::copySamples (float** channels, int numSamples, int numChannels)
{
    const int n = juce::jmax (0, numSamples);
    // Every channel pointer is checked before the lock is taken, so a bad call returns without
    // touching the buffer or the flag.
    if (channels == nullptr && numChannels > 0)
        return;
    for (int ch = 0; ch < numChannels; ++ch)
        if (channels[ch] == nullptr)
            return;

    // Growing under the lock keeps a resize from meeting the time-slice thread's copy.
    const juce::ScopedLock sl (lock);
    if (n > capacity)
    {
        capacity = n;
        // Existing samples are kept and the new tail is cleared.
        buffer.setSize (1, capacity, true, true, false);
    }

    if (numChannels == 1)
    {
        if (n > 0)
            buffer.copyFrom (0, 0, channels[0], n);
    }
    else if (numChannels == 2)
    {
        const float* a = channels[0];
        const float* b = channels[1];
        float* dest = buffer.getWritePointer (0);
        for (int i = 0; i < n; ++i)
            dest[i] = std::abs (a[i]) > std::abs (b[i]) ? a[i] : b[i];
    }
    else
    {
        // Covers zero channels and three or more; with zero channels the buffer is left cleared.
        if (! buffer.hasBeenCleared())
            buffer.clear();
        // Taken after the clear: the pointer marks the buffer as holding data again.
        float* dest = buffer.getWritePointer (0);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float* src = channels[ch];
            for (int i = 0; i < n; ++i)
                if (std::abs (src[i]) > std::abs (dest[i]))
                    dest[i] = src[i];
        }
    }
    newData = true;
}

int QoGraphComp::useTimeSlice()
{
    bool haveData = false;
    {
        const juce::ScopedLock sl (lock);
        if (newData)
        {
            // scratch only grows, to the capacity at the time of the slice.
            if (scratch.getNumSamples() < capacity)
                scratch.setSize (1, capacity, false, false, true);
            scratchCount = juce::jlimit (0, capacity, validCount);
            if (scratchCount > 0)
                scratch.copyFrom (0, 0, buffer, 0, 0, scratchCount);
            newData = false;
            haveData = true;
        }
    }

    if (haveData)
        process();

    // The thread calls again after this many milliseconds, whether or not there was data.
    return timeSliceIntervalMs;
}

void QoGraphComp::timerCallback() {}

int QoGraphComp::getCapacity() const
{
    const juce::ScopedLock sl (lock);
    return capacity;
}

int QoGraphComp::getValidCount() const
{
    const juce::ScopedLock sl (lock);
    return validCount;
}
