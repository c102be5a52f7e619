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

    // The loop works on locals: the lines' float stores could otherwise alias the
    // members, and the compiler would reload them every sample wherever the object
    // is not a local of the caller, which made the yardstick depend on its owner.
    void process (float* left, float* right, int n) noexcept
    {
        float* io[2] = { left, right };
        float* line[2] = { lines[0].data(), lines[1].data() };
        const int whole = (int) delaySamples;
        const float frac = delaySamples - (float) whole;
        const int length = size;
        const float coef = lpCoef, fb = feedback, wet = mix, dry = 1.0f - mix;
        float lp[2] = { lpState[0], lpState[1] };
        int w = write;
        for (int i = 0; i < n; ++i)
        {
            int r0 = w - whole;
            if (r0 < 0)
                r0 += length;
            int r1 = r0 - 1;
            if (r1 < 0)
                r1 += length;
            for (int ch = 0; ch < 2; ++ch)
            {
                const float delayed = line[ch][r0] + frac * (line[ch][r1] - line[ch][r0]);
                lp[ch] = delayed + coef * (lp[ch] - delayed);
                const float in = io[ch][i];
                line[ch][w] = in + fb * lp[ch];
                io[ch][i] = in * dry + delayed * wet;
            }
            if (++w == length)
                w = 0;
        }
        write = w;
        lpState[0] = lp[0];
        lpState[1] = lp[1];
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
