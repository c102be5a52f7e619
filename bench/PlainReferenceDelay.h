#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The yardstick for every benchmark: a plain stereo delay with two lines, a
// linearly interpolated read, feedback through a one-pole low-pass and a dry/wet
// mix. It does the least work a usable delay does.
class PlainReferenceDelay
{
public:
    void prepare (double sampleRate, int /*maxBlock*/, double maxSeconds = 4.0)
    {
        rate = sampleRate;
        size = (int) std::ceil (maxSeconds * sampleRate) + 2;
        for (auto& l : lines)
            l.assign ((size_t) size, 0.0f);
        write = 0;
        lpState[0] = lpState[1] = 0.0f;
        setParams (delaySeconds, feedback, lowpassHz, mix);
    }

    void setParams (float delaySecondsIn, float feedbackIn, float lowpassHzIn, float mixIn)
    {
        delaySeconds = delaySecondsIn;
        feedback = feedbackIn;
        lowpassHz = lowpassHzIn;
        mix = mixIn;
        delaySamples = std::clamp ((float) (delaySeconds * rate), 1.0f, (float) (size - 2));
        lpCoef = (float) std::exp (-2.0 * 3.14159265358979 * lowpassHz / rate);
    }

    void process (float* left, float* right, int n) noexcept
    {
        float* io[2] = { left, right };
        const int whole = (int) delaySamples;
        const float frac = delaySamples - (float) whole;
        for (int i = 0; i < n; ++i)
        {
            int r0 = write - whole;
            if (r0 < 0)
                r0 += size;
            int r1 = r0 - 1;
            if (r1 < 0)
                r1 += size;
            for (int ch = 0; ch < 2; ++ch)
            {
                auto& line = lines[ch];
                const float delayed = line[(size_t) r0] + frac * (line[(size_t) r1] - line[(size_t) r0]);
                lpState[ch] = delayed + lpCoef * (lpState[ch] - delayed);
                const float in = io[ch][i];
                line[(size_t) write] = in + feedback * lpState[ch];
                io[ch][i] = in * (1.0f - mix) + delayed * mix;
            }
            if (++write == size)
                write = 0;
        }
    }

private:
    double rate = 48000.0;
    int size = 1;
    int write = 0;
    std::vector<float> lines[2];
    float delaySeconds = 0.375f, feedback = 0.5f, lowpassHz = 8000.0f, mix = 0.5f;
    float delaySamples = 1.0f, lpCoef = 0.0f;
    float lpState[2] {};
};
