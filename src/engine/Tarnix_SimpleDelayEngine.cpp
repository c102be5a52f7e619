#include "engine/Tarnix_SimpleDelayEngine.h"

#include "platform/QoVecOps.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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

#if JUCE_USE_SSE_INTRINSICS
// The saturator on four lanes: the same float operations as saturate, lane by lane.
inline __m128 saturateLanes (__m128 in) noexcept
{
    // Constants as aligned memory operands: broadcasting them in the loop costs more than the math.
    struct alignas (16) Lanes
    {
        float v[4];
        __m128 get() const noexcept { return _mm_load_ps (v); }
    };
    static const Lanes lo { { -1.0e8f, -1.0e8f, -1.0e8f, -1.0e8f } }, hi { { 1.0e8f, 1.0e8f, 1.0e8f, 1.0e8f } },
        sign { { -0.0f, -0.0f, -0.0f, -0.0f } }, one { { 1.0f, 1.0f, 1.0f, 1.0f } },
        n0 { { 2.4555075f, 2.4555075f, 2.4555075f, 2.4555075f } },
        n2 { { 0.89322984f, 0.89322984f, 0.89322984f, 0.89322984f } },
        n3 { { 0.82122666f, 0.82122666f, 0.82122666f, 0.82122666f } },
        d0 { { 2.4450665f, 2.4450665f, 2.4450665f, 2.4450665f } },
        d1 { { 0.8146427f, 0.8146427f, 0.8146427f, 0.8146427f } };

    const __m128 x = _mm_min_ps (_mm_max_ps (in, lo.get()), hi.get());
    const __m128 a = _mm_andnot_ps (sign.get(), x);
    const __m128 x2 = _mm_mul_ps (x, x);
    __m128 num = _mm_add_ps (n0.get(), _mm_mul_ps (n0.get(), a));
    num = _mm_add_ps (num, _mm_mul_ps (n2.get(), x2));
    num = _mm_add_ps (num, _mm_mul_ps (_mm_mul_ps (n3.get(), a), x2));
    const __m128 inner = _mm_mul_ps (a, _mm_add_ps (one.get(), _mm_mul_ps (d1.get(), a)));
    const __m128 den = _mm_add_ps (d0.get(), _mm_mul_ps (inner, _mm_add_ps (x2, d0.get())));
    return _mm_div_ps (_mm_mul_ps (x, num), den);
}
#endif

// The saturator on two values at once.
inline void saturatePair (float& first, float& second) noexcept
{
#if JUCE_USE_SSE_INTRINSICS
    alignas (16) float out[4];
    _mm_store_ps (out, saturateLanes (_mm_setr_ps (first, second, 0.0f, 0.0f)));
    first = out[0];
    second = out[1];
#else
    first = saturate (first);
    second = saturate (second);
#endif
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

struct Tarnix_SimpleDelayEngine::LineKernel
{
    float* start;
    int length; // N
    int write;  // index of the next sample to write
    float rate;
    ReadCache cache;
    float highPassState, lowPassState, highPassG, lowPassG;

    // Distance in samples, kept inside the line.
    static float distance (float seconds, float rate, int length) noexcept
    {
        float d = seconds * rate;
        if (! (d >= 0.0f))
            d = 0.0f;
        return std::min (d, (float) length);
    }

    // Whole samples of a distance. At N the older neighbour would be the newest sample: stay at N - 1.
    static int wholeOf (float d, int length) noexcept { return juce::jlimit (1, length - 1, (int) std::floor (d)); }

    void setTime (float seconds) noexcept
    {
        if (seconds == cache.seconds)
            return;
        const float d = distance (seconds, rate, length);
        cache.fraction = std::min (d - std::floor (d), 1.0f);
        cache.whole = wholeOf (d, length);
        cache.seconds = seconds;
    }

    // Index of the sample written `whole` samples ago.
    int readIndex() const noexcept
    {
        const int index = write - cache.whole;
        return index < 0 ? index + length : index;
    }

    // Interpolated read, from the sample written j ago towards the one j + 1 ago.
    float read() const noexcept
    {
        const int index = readIndex();
        const float x0 = start[index];
        const float x1 = start[index == 0 ? length - 1 : index - 1];
        return x0 + (x1 - x0) * cache.fraction;
    }

    // High-pass (input minus the one-pole's low-pass), then low-pass: the value the line stores.
    float filter (float input) noexcept
    {
        const float h = input - LoopFilter::lowPass (input, highPassState, highPassG);
        return LoopFilter::lowPass (h, lowPassState, lowPassG);
    }

    void writeSample (float input) noexcept
    {
        start[write] = filter (input);
        if (++write == length)
            write = 0;
    }
};

Tarnix_SimpleDelayEngine::LineKernel Tarnix_SimpleDelayEngine::loadLine (int c) const noexcept
{
    return { lineStart[c],
             lineLength,
             (int) (writePos[c] - lineStart[c]),
             sampleRateF,
             readCache[c],
             highPassFilter->s[c],
             lowPassFilter->s[c],
             highPassFilter->G,
             lowPassFilter->G };
}

void Tarnix_SimpleDelayEngine::storeLine (int c, const LineKernel& line) noexcept
{
    writePos[c] = lineStart[c] + line.write;
    readCache[c] = line.cache;
    highPassFilter->s[c] = line.highPassState;
    lowPassFilter->s[c] = line.lowPassState;
}

namespace
{
// A non-finite sample would stay in the feedback loop for good: it enters as
// silence. x - x is 0 exactly for finite x, which keeps the loop vectorisable.
inline void silenceNonFinite (float* samples, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = samples[i] - samples[i] == 0.0f ? samples[i] : 0.0f;
}

// The per-sample rules of the three forms. Each takes the values read from the
// lines for sample i, returns the lines' inputs in w and writes the block's output.
struct PlainStereo
{
    float* left;
    float* right;
    float pf, x, loopGain;

    void operator() (int i, const float* a, float* w) const noexcept
    {
        float q0 = pf * ((1.0f - x) * a[0] + x * a[1]);
        float q1 = pf * ((1.0f - x) * a[1] + x * a[0]);
        saturatePair (q0, q1);
        w[0] = (left[i] + q0) * loopGain;
        w[1] = (right[i] + q1) * loopGain;
        left[i] = a[0];
        right[i] = a[1];
    }

#if JUCE_USE_SSE_INTRINSICS
    // The same on two lanes (lane 0 left, lane 1 right): what enters the saturator, from
    // the reads a and the same reads swapped, and what the loop adds to it.
    __m128 feedbackLanes (__m128 a, __m128 swapped) const noexcept
    {
        return _mm_mul_ps (_mm_set1_ps (pf), _mm_add_ps (_mm_mul_ps (_mm_set1_ps (1.0f - x), a),
                                                         _mm_mul_ps (_mm_set1_ps (x), swapped)));
    }
    __m128 inputLanes (int i) const noexcept { return _mm_setr_ps (left[i], right[i], 0.0f, 0.0f); }
#endif
};

struct PlainMono
{
    float* mono;
    float pf, loopGain;

    void operator() (int i, const float* a, float* w) const noexcept
    {
        w[0] = (mono[i] + saturate (pf * a[0])) * loopGain;
        mono[i] = a[0];
    }
};

struct PingPong
{
    float* left;
    float* right;
    float pf, p, loopGain;

    void operator() (int i, const float* a, float* w) const noexcept
    {
        const float mono = (left[i] + right[i]) * 0.707f;
        // The input enters the left line; each echo crosses over, one feedback gain per round trip.
        float qLeft = pf * a[1], qRight = p * a[0];
        saturatePair (qLeft, qRight);
        w[0] = (mono + qLeft) * loopGain;
        w[1] = qRight * loopGain;
        left[i] = a[0];
        right[i] = a[1];
    }

#if JUCE_USE_SSE_INTRINSICS
    __m128 feedbackLanes (__m128, __m128 swapped) const noexcept
    {
        return _mm_mul_ps (_mm_setr_ps (pf, p, 0.0f, 0.0f), swapped);
    }
    // The right line takes no input: adding -0 leaves every value as it is, +0 and -0 included.
    __m128 inputLanes (int i) const noexcept { return _mm_setr_ps ((left[i] + right[i]) * 0.707f, -0.0f, 0.0f, 0.0f); }
#endif
};

#if JUCE_USE_SSE_INTRINSICS
// A stereo form (plain or ping-pong) over a stretch in which no index wraps: the two
// lines side by side in one register (lane 0 left, lane 1 right), each lane doing the
// scalar form's operations in the scalar form's order.
struct StereoRun
{
    const float* read[2]; // sample written `whole` ago, per line
    float* write[2];
    float fraction[2];
    float highPassState[2], lowPassState[2];
    float highPassG, lowPassG;
};

template <typename Stage>
inline void runTwoLanes (const Stage& stage, int first, int count, StereoRun& r) noexcept
{
    const __m128 fraction = _mm_setr_ps (r.fraction[0], r.fraction[1], 0.0f, 0.0f);
    const __m128 loopGain = _mm_set1_ps (stage.loopGain);
    const __m128 hpG = _mm_set1_ps (r.highPassG), lpG = _mm_set1_ps (r.lowPassG);
    __m128 hpS = _mm_setr_ps (r.highPassState[0], r.highPassState[1], 0.0f, 0.0f);
    __m128 lpS = _mm_setr_ps (r.lowPassState[0], r.lowPassState[1], 0.0f, 0.0f);
    alignas (16) float lanes[4];

    for (int k = 0; k < count; ++k)
    {
        const int i = first + k;
        const __m128 x0 = _mm_setr_ps (r.read[0][k], r.read[1][k], 0.0f, 0.0f);
        const __m128 x1 = _mm_setr_ps (r.read[0][k - 1], r.read[1][k - 1], 0.0f, 0.0f);
        const __m128 a = _mm_add_ps (x0, _mm_mul_ps (_mm_sub_ps (x1, x0), fraction));
        const __m128 other = _mm_shuffle_ps (a, a, _MM_SHUFFLE (3, 2, 0, 1));
        const __m128 q = saturateLanes (stage.feedbackLanes (a, other));
        const __m128 w = _mm_mul_ps (_mm_add_ps (stage.inputLanes (i), q), loopGain);

        const __m128 v = _mm_mul_ps (_mm_sub_ps (w, hpS), hpG);
        const __m128 hpY = _mm_add_ps (hpS, v);
        hpS = _mm_add_ps (hpY, v);
        const __m128 h = _mm_sub_ps (w, hpY);
        const __m128 v2 = _mm_mul_ps (_mm_sub_ps (h, lpS), lpG);
        const __m128 y = _mm_add_ps (lpS, v2);
        lpS = _mm_add_ps (y, v2);

        _mm_store_ps (lanes, y);
        r.write[0][k] = lanes[0];
        r.write[1][k] = lanes[1];
        _mm_store_ps (lanes, a);
        stage.left[i] = lanes[0];
        stage.right[i] = lanes[1];
    }

    _mm_store_ps (lanes, hpS);
    r.highPassState[0] = lanes[0];
    r.highPassState[1] = lanes[1];
    _mm_store_ps (lanes, lpS);
    r.lowPassState[0] = lanes[0];
    r.lowPassState[1] = lanes[1];
}
#endif
} // namespace

template <int numLines, typename SampleStage>
void Tarnix_SimpleDelayEngine::runLines (const SampleStage& stage, int n, int steadyFrom) noexcept
{
    const float* times[2] = { workBuffer.getChannelPointer (0),
                              rightOwnTime ? workBuffer.getChannelPointer (1) : workBuffer.getChannelPointer (0) };
    LineKernel lines[2] = { loadLine (0), loadLine (numLines - 1) };
    float a[2] {}, w[2] {};

    // After a clear, the old samples this chunk's reads reach become silence first.
    for (int c = 0; c < numLines; ++c)
        if (hasStaleSamples (c) && n > 0)
        {
            const auto [shortest, longest] = std::minmax_element (times[c], times[c] + n);
            const auto whole = [&] (float seconds)
            { return LineKernel::wholeOf (LineKernel::distance (seconds, sampleRateF, lineLength), lineLength); };
            zeroStaleReach (c, lines[c].write, whole (*shortest), whole (*longest), n);
        }

    auto oneSample = [&] (int i)
    {
        for (int c = 0; c < numLines; ++c)
        {
            lines[c].setTime (times[c][i]);
            a[c] = lines[c].read();
        }
        stage (i, a, w);
        for (int c = 0; c < numLines; ++c)
            lines[c].writeSample (w[c]);
    };

    // While the delay times glide, every sample finds its own read position.
    int i = 0;
    for (; i < std::min (steadyFrom, n); ++i)
        oneSample (i);

    // Then the times hold: run stretches in which no index wraps around the line.
    if (i < n)
        for (int c = 0; c < numLines; ++c)
            lines[c].setTime (times[c][i]);

    while (i < n)
    {
        int run = n - i;
        int readAt[2] {};
        bool wraps = false;
        for (int c = 0; c < numLines; ++c)
        {
            readAt[c] = lines[c].readIndex();
            wraps = wraps || readAt[c] == 0;
            run = std::min ({ run, lines[c].length - lines[c].write, lines[c].length - readAt[c] });
        }
        if (wraps)
        {
            oneSample (i++);
            continue;
        }

#if JUCE_USE_SSE_INTRINSICS
        if constexpr (numLines == 2 && (std::is_same_v<SampleStage, PlainStereo> || std::is_same_v<SampleStage, PingPong>))
        {
            StereoRun r { { lines[0].start + readAt[0], lines[1].start + readAt[1] },
                          { lines[0].start + lines[0].write, lines[1].start + lines[1].write },
                          { lines[0].cache.fraction, lines[1].cache.fraction },
                          { lines[0].highPassState, lines[1].highPassState },
                          { lines[0].lowPassState, lines[1].lowPassState },
                          lines[0].highPassG,
                          lines[0].lowPassG };
            runTwoLanes (stage, i, run, r);
            for (int c = 0; c < 2; ++c)
            {
                lines[c].highPassState = r.highPassState[c];
                lines[c].lowPassState = r.lowPassState[c];
            }
            i += run;
        }
        else
#endif
        for (int k = 0; k < run; ++k, ++i)
        {
            for (int c = 0; c < numLines; ++c)
            {
                const float* at = lines[c].start + readAt[c] + k;
                a[c] = at[0] + (at[-1] - at[0]) * lines[c].cache.fraction;
            }
            stage (i, a, w);
            for (int c = 0; c < numLines; ++c)
                lines[c].start[lines[c].write + k] = lines[c].filter (w[c]);
        }
        for (int c = 0; c < numLines; ++c)
        {
            lines[c].write += run;
            if (lines[c].write == lines[c].length)
                lines[c].write = 0;
        }
    }

    for (int c = 0; c < numLines; ++c)
    {
        storeLine (c, lines[c]);
        countWritten (c, n);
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
        silenceLines();
        data.clearRequest.store (false);
    }
    // An empty block (hosts send them) moves no time: no smoothing step, no line access.
    if (numSamples == 0)
        return;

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

    // The loop runs at a quarter of the level and the echoes come out at 4.25 times it.
    float* io[2] = { nullptr, nullptr };
    for (int c = 0; c < numChannels; ++c)
    {
        io[c] = block.getChannelPointer ((size_t) c);
        qo::vec::scale (io[c], io[c], 0.25f, numSamples);
        silenceNonFinite (io[c], numSamples);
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
        const int steadyFrom = std::max (timeSmoother.processConstant (workBuffer.getChannelPointer (0), tL, n, 0),
                                         timeSmoother.processConstant (workBuffer.getChannelPointer (1), rightInput, n, 1));

        if (pingPong)
        {
            PingPong stage { io[0] + start, io[1] + start, p * f, p, loopGain };
            runLines<2> (stage, n, steadyFrom);
        }
        else if (numChannels == 2)
        {
            PlainStereo stage { io[0] + start, io[1] + start, p * f, x, loopGain };
            runLines<2> (stage, n, steadyFrom);
        }
        else
        {
            PlainMono stage { io[0] + start, p * f, loopGain };
            runLines<1> (stage, n, steadyFrom);
        }
    }

    for (int c = 0; c < numChannels; ++c)
        qo::vec::scale (io[c], io[c], 4.25f, numSamples);
}

void Tarnix_SimpleDelayEngine::reset()
{
    silenceLines();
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
