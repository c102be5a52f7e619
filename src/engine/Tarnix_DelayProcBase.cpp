#include "engine/Tarnix_DelayProcBase.h"

#include "platform/QoVecOps.h"

#include <algorithm>
#include <cmath>

Tarnix_DelayProcBase::LoopFilter::LoopFilter (float sampleRate, float cutoffHz)
    : fs (sampleRate), invFs (1.0f / sampleRate)
{
    setCutoff (cutoffHz);
}

void Tarnix_DelayProcBase::LoopFilter::setCutoff (float cutoffHz) noexcept
{
    cutoff = cutoffHz;
    const float g = std::tan (2.0f * juce::MathConstants<float>::pi * cutoffHz * invFs * 0.5f) * (2.0f * fs) * invFs
                    * 0.5f;
    G = g / (1.0f + g);
}

void Tarnix_DelayProcBase::DelayTimeSmoother::prepare (double rate) noexcept
{
    sampleRate = rate;
    s1[0] = s1[1] = s2[0] = s2[1] = 0.0f;
    sensitivity = 1.4f;
    const float t = std::tan (juce::MathConstants<float>::pi * wc);
    g0 = 2.0f * t / (1.0f + t);
}

int Tarnix_DelayProcBase::DelayTimeSmoother::processConstant (float* dest, float x, int n, int channel) noexcept
{
    // Once a step leaves both stages unchanged, every later step with the same
    // input does too: the rest of the block is that value, bit for bit.
    int i = 0;
    while (i < n)
    {
        const float before1 = s1[channel], before2 = s2[channel];
        dest[i++] = processSample (x, channel);
        if (s1[channel] == before1 && s2[channel] == before2)
            break;
    }
    qo::vec::fill (dest + i, s2[channel], n - i);
    return std::max (i - 1, 0);
}

Tarnix_DelayProcBase::Tarnix_DelayProcBase (Tarnix_DelayData& d) : data (d) {}

Tarnix_DelayProcBase::~Tarnix_DelayProcBase() = default;

void Tarnix_DelayProcBase::parameterChanged (int, float) {}

void Tarnix_DelayProcBase::setCurParamState (std::array<float, 5>, std::array<float, 4>) {}

void Tarnix_DelayProcBase::clearDelayLineBuf() noexcept
{
    delayLines.clear();
    freshSamples[0] = freshSamples[1] = lineLength;
}

void Tarnix_DelayProcBase::silenceLines() noexcept
{
    freshSamples[0] = freshSamples[1] = 0;
}

float Tarnix_DelayProcBase::sampleAsRead (int c, int index) const noexcept
{
    if (lineLength <= 0 || ! juce::isPositiveAndBelow (c, 2) || ! juce::isPositiveAndBelow (index, lineLength))
        return 0.0f;
    // The sample at the write index is the oldest: lineLength samples ago.
    const int write = (int) (writePos[c] - lineStart[c]);
    const int age = write - index > 0 ? write - index : write - index + lineLength;
    return age > freshSamples[c] ? 0.0f : lineStart[c][index];
}

void Tarnix_DelayProcBase::zeroStaleReach (int c, int write, int minWhole, int maxWhole, int n) noexcept
{
    // Distances counted back from the write index at the block's start: sample i of the
    // block reads i samples later, and its interpolation also reads one further back.
    // What lies n or fewer back from a read is written in this block before it is read.
    const int oldest = std::min (maxWhole + 1, lineLength);
    const int newest = std::max ({ minWhole - n + 1, freshSamples[c] + 1, 1 });
    if (newest > oldest)
        return;

    // Distance d is at index write - d, wrapped: one or two contiguous stretches.
    float* line = lineStart[c];
    const int from = write - oldest, to = write - newest; // inclusive, may be negative
    if (from >= 0)
        std::fill (line + from, line + to + 1, 0.0f);
    else if (to < 0)
        std::fill (line + from + lineLength, line + to + 1 + lineLength, 0.0f);
    else
    {
        std::fill (line + from + lineLength, line + lineLength, 0.0f);
        std::fill (line, line + to + 1, 0.0f);
    }
}

void Tarnix_DelayProcBase::allocateDelayLines (int length)
{
    delayLines = juce::dsp::AudioBlock<float> (lineMemory, 2, (size_t) length, 16);
    lineLength = length - 1;
    for (int c = 0; c < 2; ++c)
    {
        lineStart[c] = delayLines.getChannelPointer ((size_t) c);
        lineEnd[c] = lineStart[c] + lineLength;
        writePos[c] = lineStart[c] + lineLength - 1;
    }
    clearDelayLineBuf();
}

void Tarnix_DelayProcBase::allocateWorkBuffer (int maxBlockSize)
{
    workBuffer = juce::dsp::AudioBlock<float> (workMemory, 2, (size_t) std::max (maxBlockSize, 1), 16);
    workBuffer.clear();
}
