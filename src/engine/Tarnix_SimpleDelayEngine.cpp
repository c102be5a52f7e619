#include "engine/Tarnix_SimpleDelayEngine.h"

#include "platform/QoVecOps.h"

#include <cmath>

namespace
{
// Beats x 60 per note value, "4/1" first; divided by the tempo it gives seconds.
constexpr float noteValues[28] = { 960.0f, 720.0f,  639.36f, 480.0f, 360.0f, 319.68f, 240.0f, 180.0f, 159.84f, 120.0f,
                                   90.0f,  79.92f,  60.0f,   45.0f,  39.96f, 30.0f,   22.5f,  19.98f, 15.0f,   11.25f,
                                   9.99f,  7.5f,    5.625f,  4.995f, 3.75f,  2.8125f, 2.4975f, 1.875f };

constexpr float minSyncedTime = 0.03f;
constexpr float maxSyncedTime = 4.0f;

// Rational approximation of exp; the time law is tuned to it, inexact far from 0 included.
inline float fastExp (float x) noexcept
{
    const float x2 = x * x, x3 = x2 * x, x4 = x2 * x2;
    return (1680.0f + 840.0f * x + 180.0f * x2 + 20.0f * x3 + x4) / (1680.0f - 840.0f * x + 180.0f * x2 - 20.0f * x3 + x4);
}

// Odd soft clipper close to tanh. Beyond 1e8 it is flat to float precision, and
// limiting there keeps its fourth powers from overflowing into NaN.
inline float saturate (float x) noexcept
{
    x = std::min (std::max (x, -1.0e8f), 1.0e8f);
    const float a = std::abs (x), x2 = x * x;
    return x * (2.4555075f + 2.4555075f * a + 0.89322984f * x2 + 0.82122666f * a * x2)
           / (2.4450665f + a * (1.0f + 0.8146427f * a) * (x2 + 2.4450665f));
}

// Right/left time ratio for an offset value 0..1: 0.7 at 0, 1 at 0.5, 1.3 at 1.
inline float offsetRatioFromValue (float o) noexcept
{
    if (o > 0.5f)
    {
        const float t = 2.0f * o - 1.0f;
        return 1.0f + 0.29999995f * (t * t * t);
    }
    return 0.7f + 0.3f * std::pow (2.0f * o, 0.3333f);
}
} // namespace

template <typename FloatType>
FloatType getSynceDelayTime (FloatType value, FloatType bpm)
{
    const FloatType index = FloatType (27) - std::floor (value * FloatType (27.9999));
    if (std::isnan (index))
        return FloatType (0);
    return FloatType (noteValues[(int) juce::jlimit (FloatType (0), FloatType (27), index)]) / bpm;
}

template float getSynceDelayTime<float> (float, float);

Tarnix_SimpleDelayEngine::Tarnix_SimpleDelayEngine (Tarnix_DelayData& d) : Tarnix_DelayProcBase (d) {}

Tarnix_SimpleDelayEngine::~Tarnix_SimpleDelayEngine() = default;

void Tarnix_SimpleDelayEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    const double sr = spec.sampleRate;
    sampleRateF = (float) sr;

    // 5.1 s in single precision, multiplied in double: one sample short of 5.1 x rate at 44.1 and 48 kHz.
    allocateDelayLines (std::max (3, (int) (sr * (double) 5.1f)));
    allocateWorkBuffer ((int) spec.maximumBlockSize);
    timeSmoother.prepare (sr);

    const float filterRate = (float) std::max (1000.0, sr);
    lowPassFilter = std::make_unique<LoopFilter> (filterRate, 10.0f);
    highPassFilter = std::make_unique<LoopFilter> (filterRate, 10.0f);

    gainSmoother.reset (sr, 0.001);
    feedbackSmoother.reset (sr, 0.0005);
    crossFeedbackSmoother.reset (sr, 0.0005);
    polaritySmoother.reset (sr, 0.001);
    highPassSmoother.reset (sr, 0.0005);
    lowPassSmoother.reset (sr, 0.0005);

    lowPassRange[0] = 250.0f;
    lowPassRange[1] = std::max (250.0f, std::min (17000.0f, (float) (sr / 2.0)));
    highPassRange[0] = 35.0f;
    highPassRange[1] = 1400.0f;

    for (auto& c : readCache)
        c.seconds = -1.0f;
    timeRanges[0] = { 0.03f, 0.3f };
    timeRanges[1] = { 0.1f, 1.0f };
    timeRanges[2] = { 0.8f, 3.2f };
    firstBlock = true;
}

float Tarnix_SimpleDelayEngine::timeFromValue (float value, bool sync, const Range& range) const noexcept
{
    if (sync)
    {
        const float t = getSynceDelayTime (value, bpm);
        return t < minSyncedTime ? minSyncedTime : std::min (t, maxSyncedTime);
    }
    const float lnMin = std::log (range.min), lnMax = std::log (range.max);
    return fastExp (lnMin + (lnMax - lnMin) * value);
}

float Tarnix_SimpleDelayEngine::keptInLine (float seconds) const noexcept
{
    if (std::isnan (seconds))
        return minSyncedTime;
    return juce::jlimit (0.0f, (float) lineLength / sampleRateF, seconds);
}

float Tarnix_SimpleDelayEngine::offsetModulation (int numSamples) const noexcept
{
    float m = 0.0f;
    for (int slot = 4; slot <= 5; ++slot)
    {
        const int source = data.modSource[(size_t) slot].load();
        const float depth = data.modDepth[(size_t) slot].load();
        if (source >= 1 && depth != 0.0f && (size_t) source <= modSignalBlock.getNumChannels())
        {
            const int n = (int) std::min ((size_t) numSamples, modSignalBlock.getNumSamples());
            m += depth * qo::vec::max (modSignalBlock.getChannelPointer ((size_t) (source - 1)), n);
        }
    }
    return juce::jlimit (-0.999999f, 0.999999f, m);
}

float Tarnix_SimpleDelayEngine::nextLoopGain() noexcept
{
    if (gainSmoother.isSmoothing())
    {
        const float v = gainSmoother.getNextValue();
        if (gainSmoother.isSmoothing())
            return v;
    }
    // A dip that has reached its bottom holds for this block and then ramps back to 1.
    const float target = gainSmoother.getTargetValue();
    if (target != 1.0f)
    {
        gainSmoother.setTargetValue (1.0f);
        return target;
    }
    return 1.0f;
}

void Tarnix_SimpleDelayEngine::setCutoffFromValue (LoopFilter& filter, float value, const float* range) noexcept
{
    // Every path limits the value: at the range's top the low-pass would sit at half the
    // sample rate, where the float tangent turns the loop filter unstable.
    const float u = std::isnan (value) ? 0.00001f : juce::jlimit (0.00001f, 0.999999f, value);
    const float lnLo = std::log (range[0]), lnHi = std::log (range[1]);
    filter.setCutoff (std::exp (lnLo + (lnHi - lnLo) * u));
}

inline float Tarnix_SimpleDelayEngine::readLine (int channel, float seconds) noexcept
{
    auto& cache = readCache[channel];
    if (seconds != cache.seconds)
    {
        float d = seconds * sampleRateF;
        if (! (d >= 0.0f))
            d = 0.0f;
        d = std::min (d, (float) lineLength);
        const float whole = std::floor (d);
        cache.fraction = std::min (d - whole, 1.0f);
        // At N whole samples the older neighbour would be the newest sample: stay at N - 1.
        cache.whole = juce::jlimit (1, lineLength - 1, (int) whole);
        cache.seconds = seconds;
    }

    float* const start = lineStart[channel];
    auto index = (writePos[channel] - start) - cache.whole;
    if (index < 0)
        index += lineLength;
    const float x0 = start[index];
    const float x1 = index == 0 ? start[lineLength - 1] : start[index - 1];
    return x0 + (x1 - x0) * cache.fraction;
}

inline void Tarnix_SimpleDelayEngine::writeLine (int channel, float input) noexcept
{
    const float h = input - highPassFilter->processLowPass (input, channel);
    *writePos[channel] = lowPassFilter->processLowPass (h, channel);
    if (++writePos[channel] == lineEnd[channel])
        writePos[channel] = lineStart[channel];
}

void Tarnix_SimpleDelayEngine::processPlain (float* const* io, int numChannels, int start, int n, float loopGain,
                                             float p, float f, float x) noexcept
{
    const float* work0 = workBuffer.getChannelPointer (0);
    const float* rightTimes = rightOwnTime ? workBuffer.getChannelPointer (1) : work0;
    const float pf = p * f;

    if (numChannels == 2)
    {
        float* left = io[0] + start;
        float* right = io[1] + start;
        for (int i = 0; i < n; ++i)
        {
            const float a0 = readLine (0, work0[i]);
            const float a1 = readLine (1, rightTimes[i]);
            const float q0 = saturate (pf * ((1.0f - x) * a0 + x * a1));
            const float q1 = saturate (pf * ((1.0f - x) * a1 + x * a0));
            writeLine (0, (left[i] + q0) * loopGain);
            left[i] = a0;
            writeLine (1, (right[i] + q1) * loopGain);
            right[i] = a1;
        }
    }
    else
    {
        float* mono = io[0] + start;
        for (int i = 0; i < n; ++i)
        {
            const float a0 = readLine (0, work0[i]);
            writeLine (0, (mono[i] + saturate (pf * a0)) * loopGain);
            mono[i] = a0;
        }
    }
}

void Tarnix_SimpleDelayEngine::processPingPong (float* const* io, int start, int n, float loopGain, float p,
                                                float f) noexcept
{
    const float* work0 = workBuffer.getChannelPointer (0);
    const float* rightTimes = rightOwnTime ? workBuffer.getChannelPointer (1) : work0;
    const float pf = p * f;
    float* left = io[0] + start;
    float* right = io[1] + start;

    for (int i = 0; i < n; ++i)
    {
        const float mono = (left[i] + right[i]) * 0.707f;
        const float aL = readLine (0, work0[i]);
        const float aR = readLine (1, rightTimes[i]);
        // The input enters the left line; each echo crosses over, one feedback gain per round trip.
        writeLine (0, (mono + saturate (pf * aR)) * loopGain);
        writeLine (1, saturate (p * aL) * loopGain);
        left[i] = aL;
        right[i] = aR;
    }
}

void Tarnix_SimpleDelayEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    juce::ScopedNoDenormals noDenormals;

    auto& block = context.getOutputBlock();
    const int numChannels = (int) std::min (block.getNumChannels(), (size_t) 2);
    const int numSamples = (int) block.getNumSamples();

    if (data.clearRequest.load())
    {
        clearDelayLineBuf();
        data.clearRequest.store (false);
    }

    const bool syncL = data.timeLSync.load();
    const bool syncR = data.timeRSync.load();
    const float valueL = data.timeL.load();
    const float valueR = data.timeR.load();
    const float o = juce::jlimit (0.0f, 1.0f, data.offset.load());
    unlinked = data.unlink.load();
    const Range& range = timeRanges[juce::jlimit (0, 2, data.timeRange.load())];

    const float tL = keptInLine (timeFromValue (valueL, syncL, range));
    if (tL != lastTimeL)
    {
        lastTimeL = tL;
        gainSmoother.setTargetValue (0.7f);
    }

    const bool offsetModulated = data.modActive[2].load();
    float tR;
    if (unlinked)
    {
        tR = keptInLine (timeFromValue (valueR, syncR, range));
        pingPongState = false;
    }
    else
    {
        float r = offsetRatioFromValue (o);
        if (offsetModulated)
        {
            const float m = offsetModulation (numSamples);
            r = juce::jlimit (0.7f, 1.3f, r + (m < 0.0f ? o : 1.0f - o) * m * 0.1f);
        }
        pingPongState = data.pingPong.load();
        tR = keptInLine (tL * r);
        offsetRatio = r;
    }

    if (tR != lastTimeR)
    {
        lastTimeR = tR;
        if (! offsetModulated)
            gainSmoother.setTargetValue (0.75f);
    }

    if (firstBlock)
    {
        timeSmoother.setStages (0, lastTimeL);
        timeSmoother.setStages (1, tR);
    }

    feedbackSmoother.setTargetValue (juce::jlimit (0.01f, 1.0f, data.feedback.load()));
    polaritySmoother.setTargetValue (data.feedbackInvert.load() != 0.0f ? 0.0f : 2.0f);
    crossFeedbackSmoother.setTargetValue (juce::jlimit (0.01f, 1.0f, data.crossFeedback.load()));
    highPassSmoother.setTargetValue (juce::jlimit (0.01f, 1.0f, data.highPass.load()));
    lowPassSmoother.setTargetValue (juce::jlimit (0.01f, 1.0f, data.lowPass.load()));

    auto updateFilter = [this] (juce::SmoothedValue<float>& smoother, LoopFilter& filter, const float* cutoffRange)
    {
        if (smoother.isSmoothing())
            setCutoffFromValue (filter, smoother.getNextValue(), cutoffRange);
        else if (firstBlock)
            setCutoffFromValue (filter, smoother.getTargetValue(), cutoffRange);
    };
    updateFilter (highPassSmoother, *highPassFilter, highPassRange);
    updateFilter (lowPassSmoother, *lowPassFilter, lowPassRange);
    firstBlock = false;

    float* io[2] = { nullptr, nullptr };
    for (int c = 0; c < numChannels; ++c)
    {
        io[c] = block.getChannelPointer ((size_t) c);
        // A non-finite sample would stay in the feedback loop for good: it enters as silence.
        for (int i = 0; i < numSamples; ++i)
            io[c][i] = std::isfinite (io[c][i]) ? io[c][i] * 0.25f : 0.0f;
    }

    const float loopGain = nextLoopGain();
    blockLoopGain = loopGain;

    const float x = crossFeedbackSmoother.getNextValue();
    const float p = juce::jlimit (-1.0f, 1.0f, polaritySmoother.getNextValue() - 1.0f);
    const float f = 1.08f * std::pow (feedbackSmoother.getNextValue(), 0.75f);

    // Both lines read a fixed time per block; a longer block than announced runs in
    // work-buffer-sized pieces, which gives the same result.
    const float rightInput = unlinked ? tR : tL * offsetRatio;
    rightOwnTime = unlinked || offsetRatio != 1.0f;
    const int chunk = (int) workBuffer.getNumSamples();
    const bool pingPong = numChannels == 2 && pingPongState;

    for (int start = 0; start < numSamples && numChannels > 0; start += chunk)
    {
        const int n = std::min (chunk, numSamples - start);
        timeSmoother.processConstant (workBuffer.getChannelPointer (0), tL, n, 0);
        timeSmoother.processConstant (workBuffer.getChannelPointer (1), rightInput, n, 1);

        if (pingPong)
            processPingPong (io, start, n, loopGain, p, f);
        else
            processPlain (io, numChannels, start, n, loopGain, p, f, x);
    }

    for (int c = 0; c < numChannels; ++c)
        qo::vec::scale (io[c], io[c], 4.25f, numSamples);
}

void Tarnix_SimpleDelayEngine::reset()
{
    clearDelayLineBuf();
    highPassSmoother.setCurrentAndTargetValue (highPassSmoother.getTargetValue());
    lowPassSmoother.setCurrentAndTargetValue (lowPassSmoother.getTargetValue());
    gainSmoother.setCurrentAndTargetValue (1.0f);

    if (highPassFilter == nullptr || lowPassFilter == nullptr)
        return;
    setCutoffFromValue (*highPassFilter, highPassSmoother.getTargetValue(), highPassRange);
    setCutoffFromValue (*lowPassFilter, lowPassSmoother.getTargetValue(), lowPassRange);
    highPassFilter->clearStates();
    lowPassFilter->clearStates();
}

void Tarnix_SimpleDelayEngine::setCurParamState (std::array<float, 5> a, std::array<float, 4> b)
{
    if (b[3] > 0.0f)
    {
        highPassSmoother.setCurrentAndTargetValue (a[3]);
        lowPassSmoother.setCurrentAndTargetValue (1.0f);
    }
    else
    {
        highPassSmoother.setCurrentAndTargetValue (0.0f);
        lowPassSmoother.setCurrentAndTargetValue (a[3]);
    }

    if (highPassFilter != nullptr && lowPassFilter != nullptr)
    {
        setCutoffFromValue (*highPassFilter, highPassSmoother.getTargetValue(), highPassRange);
        setCutoffFromValue (*lowPassFilter, lowPassSmoother.getTargetValue(), lowPassRange);
        highPassFilter->clearStates();
        lowPassFilter->clearStates();
    }

    // Fade the loop in from silence.
    gainSmoother.setCurrentAndTargetValue (0.0f);
    gainSmoother.setTargetValue (1.0f);
}
