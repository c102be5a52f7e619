/*
 * Checks the three-band EQ engine against a double-precision reference built from the cookbook
 * shelf and peaking biquads. EqRig owns the parameter store and the engine, switches the EQ on and
 * prepares it. It then feeds mono signals, copied to every channel, through the engine in blocks
 * and hands back channel 0. probeDb and amplitudeOf turn that output into a level in dB for one
 * sine. The tests cover the frequency law, the per-call gain ramp, the on/off crossfade and its
 * reversal, channel limits, bypassed contexts and the series order of the bands, and each test
 * builds its own rig so no state carries over.
 */
#include "units/Qo3BandEQ_Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace qo3bandeqtest
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Biquad coefficients in cookbook order with a0 left unnormalised; magnitudeDb and Direct both
// divide by it.
struct Biquad
{
    double b0, b1, b2, a0, a1, a2;

    // Evaluates H at z^-1 = e^(-j w), with w = 2 pi hz / rate, and returns 20 log10 |H|; for a
    // peaking band probed at its own centre this gives the set gain, e.g. +16 dB.
    double magnitudeDb (double hz, double rate) const
    {
        // z1 stands for z^-1 on the unit circle and z2 for z^-2, so numerator and denominator are
        // plain polynomials in them.
        const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * hz / rate);
        const auto z2 = z1 * z1;
        return 20.0 * std::log10 (std::abs ((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2)));
    }
};

// Audio EQ Cookbook (R. Bristow-Johnson), A = 10^(dB/40), alpha = sin(w0) / (2Q).
Biquad cookbook (int band, double f0, double q, double db, double rate)
{
    // A is the square root of the linear gain: 32.0 * gain - 16.0 dB with gain 1 gives +16 dB and
    // A = 10^0.4, about 2.512.
    const double A = std::pow (10.0, db / 40.0);
    const double w0 = 2.0 * pi * f0 / rate, c = std::cos (w0), alpha = std::sin (w0) / (2.0 * q);
    const double sa = 2.0 * std::sqrt (A) * alpha;
    // Band 0 is the cookbook low shelf, band 1 the peaking filter and any other value the high
    // shelf, in the engine's low, mid, high order.
    switch (band)
    {
        case 0:
            return { A * ((A + 1) - (A - 1) * c + sa), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - sa),
                     (A + 1) + (A - 1) * c + sa,       -2 * ((A - 1) + (A + 1) * c),    (A + 1) + (A - 1) * c - sa };
        case 1: return { 1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A };
        default:
            return { A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - sa),
                     (A + 1) - (A - 1) * c + sa,       2 * ((A - 1) - (A + 1) * c),      (A + 1) - (A - 1) * c - sa };
    }
}

// Band frequency law written out: min * (max/min)^x, at least 20 Hz.
double bandHz (double minHz, double maxHz, double x) { return std::max (20.0, minHz * std::pow (maxHz / minHz, x)); }

// Lower end of each band's frequency sweep in Hz, indexed like gainKeys and freqKeys.
const double bandMin[] = { 25.0, 220.0, 1500.0 };
// Upper end per band; the high band's top is 0.499 of the sample rate capped at 20 kHz, e.g. 15968
// Hz at 32 kHz and 20000 Hz at 44.1 kHz.
double bandMax (int band, double rate)
{
    return band == 0 ? 500.0 : band == 1 ? 5500.0 : std::min (0.499 * rate, 20000.0);
}
// Fixed Q per band used by the reference; the tests set no Q parameter.
const double bandQ[] = { 0.75, 0.36, 0.75 };
// Parameter names indexed by band number 0..2, the same index the cookbook switch uses.
const char* const gainKeys[] = { "eq_low_gain", "eq_mid_gain", "eq_high_gain" };
const char* const freqKeys[] = { "eq_low_freq", "eq_mid_freq", "eq_high_freq" };

// data is declared before eq, so it is constructed first and can be handed to eq's constructor.
struct EqRig
{
    explicit EqRig (double sampleRate = 44100.0, int size = 512, int numChannels = 2)
        : eq (data), rate (sampleRate), blockSize (size), channels (numChannels)
    {
        // The map is created and eq_onoff set before prepare, so prepare already sees the switch
        // on.
        data.createParamMap();
        data.setParam ("eq_onoff", 1.0f);
        eq.prepare ({ rate, (juce::uint32) blockSize, (juce::uint32) channels });
    }

    // Runs `signal` through the EQ in blocks of `size`; returns channel 0.
    std::vector<float> run (const std::vector<float>& signal, int size = 0)
    {
        // A size of 0 or less falls back to the rig's block size.
        size = size > 0 ? size : blockSize;
        // out starts as a copy so it has the input's length; each block then overwrites its part.
        std::vector<float> out (signal);
        // buf is allocated once at the full block size; a shorter last block is processed as a
        // sub-block of its first n samples.
        juce::AudioBuffer<float> buf (channels, size);
        for (size_t pos = 0; pos < signal.size(); pos += (size_t) size)
        {
            // n is the full size except on the tail, e.g. 1500 samples in blocks of 512 end with a
            // block of 476.
            const int n = (int) std::min ((size_t) size, signal.size() - pos);
            juce::dsp::AudioBlock<float> block (buf);
            auto sub = block.getSubBlock (0, (size_t) n);
            // Every channel gets the same samples, so only channel 0 needs reading back.
            for (int ch = 0; ch < channels; ++ch)
                std::copy (signal.begin() + (long) pos, signal.begin() + (long) pos + n, sub.getChannelPointer ((size_t) ch));
            eq.process (juce::dsp::ProcessContextReplacing<float> (sub));
            std::copy (sub.getChannelPointer (0), sub.getChannelPointer (0) + n, out.begin() + (long) pos);
        }
        return out;
    }

    // 64 calls of 32 silent samples: more calls than a band ramp needs (17 or 19 in the ramp
    // test), and the silence lets filter states decay toward zero.
    void settle() { run (std::vector<float> (64 * 32, 0.0f), 32); }

    EqData data;
    Qo3BandEQ eq;
    double rate;
    int blockSize, channels;
};

// Sine starting at phase 0 with peak amp, sample i taken at time i / rate.
std::vector<float> sine (double hz, double rate, int n, float amp = 0.5f)
{
    std::vector<float> s ((size_t) n);
    for (int i = 0; i < n; ++i)
        s[(size_t) i] = amp * (float) std::sin (2.0 * pi * hz * i / rate);
    return s;
}

// Amplitude of the `hz` component over the last `window` samples (whole cycles for integer hz and a 1 s window).
double amplitudeOf (const std::vector<float>& x, double hz, double rate, int window)
{
    double s = 0, c = 0;
    // Measures only the tail, so earlier samples absorb filter transients; window must not exceed
    // x.size().
    const size_t start = x.size() - (size_t) window;
    for (int i = 0; i < window; ++i)
    {
        // Phase uses the absolute sample index to stay aligned with a sine generated from index 0,
        // though the magnitude does not depend on that alignment.
        const double ph = 2.0 * pi * hz * (double) (start + (size_t) i) / rate;
        s += x[start + (size_t) i] * std::sin (ph);
        c += x[start + (size_t) i] * std::cos (ph);
    }
    // Correlating with sin and cos and scaling by 2 / window gives the peak amplitude, e.g. a pure
    // 0.5 sine over whole cycles gives s = 0.25 * window, c = 0 and a result of 0.5.
    return 2.0 / window * std::sqrt (s * s + c * c);
}

// Plays 1.5 s of a 0.5-amplitude sine and measures the last second, so half a second of settling
// comes first; the dB is relative to the input amplitude.
double probeDb (EqRig& rig, double hz, int blockSize = 0)
{
    const int window = (int) rig.rate;
    const auto out = rig.run (sine (hz, rig.rate, window + window / 2), blockSize);
    return 20.0 * std::log10 (amplitudeOf (out, hz, rig.rate, window) / 0.5);
}

// Largest jump between neighbouring samples in [from, to), used as a click measure; from is lifted
// to 1 so x[i - 1] stays in range, and to must not exceed x.size().
double maxStep (const std::vector<float>& x, size_t from, size_t to)
{
    double m = 0;
    for (size_t i = std::max<size_t> (from, 1); i < to; ++i)
        m = std::max (m, (double) std::abs (x[i] - x[i - 1]));
    return m;
}
} // namespace

// Each row sets one band's gain and frequency on a fresh rig and compares a sine probe with the
// cookbook magnitude at the same frequency.
TEST (Qo3BandEQ, SineProbesFollowTheCookbook)
{
    struct Row
    {
        int band;
        float gain, freq;
        double probeHz;
        // Default tolerance 0.05 dB; a row may widen it.
        double toleranceDb = 0.05;
    };
    const Row rows[] = {
        { 0, 1.0f, 0.5f, 40.0 },   { 0, 1.0f, 0.5f, 112.0 },  { 0, 0.0f, 0.0f, 30.0, 0.1 } /* float coefficients at a 25 Hz corner */,    { 0, 0.25f, 1.0f, 700.0 },
        { 1, 1.0f, 0.5f, 1100.0 }, { 1, 0.0f, 0.5f, 1100.0 }, { 1, 0.8f, 0.2f, 3000.0 },  { 1, 0.3f, 1.0f, 400.0 },
        { 2, 1.0f, 0.5f, 12000.0 }, { 2, 0.0f, 0.5f, 5477.0 }, { 2, 0.9f, 0.0f, 1000.0 }, { 2, 0.1f, 1.0f, 19000.0 },
    };
    for (const auto& r : rows)
    {
        // A new rig per row, so ramps and filter states from earlier rows cannot leak in.
        EqRig rig;
        rig.data.setParam (gainKeys[r.band], r.gain);
        rig.data.setParam (freqKeys[r.band], r.freq);
        // settle lets the gain and frequency ramps finish before probing.
        rig.settle();

        // Worked: band 0 with freq 0.5 gives 25 * (500 / 25)^0.5, about 111.8 Hz.
        const double f0 = bandHz (bandMin[r.band], bandMax (r.band, rig.rate), r.freq);
        // The gain value 0..1 maps linearly to -16..+16 dB, so 0.25 gives -8 dB and 0.5 gives 0
        // dB.
        const double expected = cookbook (r.band, f0, bandQ[r.band], 32.0 * r.gain - 16.0, rig.rate).magnitudeDb (r.probeHz, rig.rate);
        EXPECT_NEAR (probeDb (rig, r.probeHz), expected, r.toleranceDb)
            << "band " << r.band << " gain " << r.gain << " freq " << r.freq << " probe " << r.probeHz;
    }
}

// Runs with the default band settings; after settling, every output sample must match the input
// within 1e-4.
TEST (Qo3BandEQ, FlatBandsPassTheSignal)
{
    EqRig rig;
    rig.settle();
    const auto in = sine (997.0, rig.rate, 4096);
    const auto out = rig.run (in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR (out[i], in[i], 1e-4) << i;
}

// Checks frequencyFor against the law without running audio, and checks that the high band's top
// follows the sample rate across a second prepare.
TEST (Qo3BandEQ, FrequencyLawAndHighBandLimit)
{
    EqData d;
    Qo3BandEQ eq (d);
    eq.prepare ({ 44100.0, 512, 2 });
    EXPECT_NEAR (eq.frequencyFor (Qo3BandEQ::low, 0.0f), 25.0, 1e-3);
    EXPECT_NEAR (eq.frequencyFor (Qo3BandEQ::low, 1.0f), 500.0, 1e-2);
    // Worked: 25 * sqrt(20) = 111.80, 220 * sqrt(25) = 1100 and 1500 * sqrt(20000 / 1500) =
    // 5477.2.
    EXPECT_NEAR (eq.frequencyFor (Qo3BandEQ::low, 0.5f), 111.8, 0.05);
    EXPECT_NEAR (eq.frequencyFor (Qo3BandEQ::mid, 0.5f), 1100.0, 0.1);
    EXPECT_NEAR (eq.frequencyFor (Qo3BandEQ::high, 0.5f), 5477.2, 0.5);
    EXPECT_FLOAT_EQ (eq.getRange (Qo3BandEQ::high).maxHz, 20000.0f);
    eq.prepare ({ 32000.0, 512, 2 });
    // 0.499 * 32000 = 15968 Hz, which is below the 20 kHz cap.
    EXPECT_NEAR (eq.getRange (Qo3BandEQ::high).maxHz, 15968.0f, 0.01);
}

TEST (Qo3BandEQ, BandRampReachesTargetAfterItsNumberOfCalls)
{
    // 0.4 ms in blocks: 17 calls at 44.1 kHz, 19 at 48 kHz, whatever the block size.
    for (auto [rate, calls] : { std::pair { 44100.0, 17 }, std::pair { 48000.0, 19 } })
    {
        // Checks the call just before the ramp ends and the call at which it ends.
        for (int lastCall : { calls - 1, calls })
        {
            EqRig rig (rate);
            rig.settle();
            // The ramp length is counted in process calls, not in samples.
            EXPECT_EQ (rig.eq.getBandRampLength(), calls);
            rig.data.setParam ("eq_low_gain", 1.0f);
            // lastCall - 1 short silent calls advance the ramp; the number of samples per call
            // does not matter.
            for (int i = 1; i < lastCall; ++i)
                rig.run (std::vector<float> (7, 0.0f), 7);

            // The probe block is call `lastCall`: it filters with that call's ramp step.
            const double y = 0.5 + 0.5 * lastCall / calls;
            // Worked: at 44.1 kHz with lastCall 16, y = 0.5 + 0.5 * 16 / 17 = 0.9706, i.e. +15.06
            // dB, against +16 dB when lastCall is 17; the formula starts from a low gain of 0.5.
            const double f0 = bandHz (25.0, 500.0, 0.5);
            const double expected = cookbook (0, f0, 0.75, 32.0 * y - 16.0, rate).magnitudeDb (40.0, rate);
            const int window = (int) rate;
            // One 2 s block uses a single ramp step throughout, and only its second second is
            // measured.
            const auto out = rig.run (sine (40.0, rate, window * 2), window * 2);
            EXPECT_NEAR (20.0 * std::log10 (amplitudeOf (out, 40.0, rate, window) / 0.5), expected, 0.03)
                << rate << " call " << lastCall;
        }
    }
}

// With block sizes below the fade length and above it, turning the EQ off must fade to silence,
// switch, and fade the raw signal back in without clicks, and turning it on again must stay
// click-free.
TEST (Qo3BandEQ, SwitchingIsClickFreeAndFadesThroughSilence)
{
    for (int blockSize : { 512, 64, 3000 })
    {
        EqRig rig (44100.0, blockSize);
        rig.data.setParam ("eq_low_gain", 1.0f); // +16 dB on the probe
        rig.settle();

        // 2205 samples is 50 ms at 44.1 kHz.
        const int fade = rig.eq.getSwitchRampLength();
        ASSERT_EQ (fade, 2205);
        const auto in = sine (100.0, rig.rate, 44100);
        // 8192 samples of the 100 Hz sine with the EQ on; the step measure starts at 4096 to skip
        // the start of the signal.
        auto onPart = rig.run (std::vector<float> (in.begin(), in.begin() + 8192));
        const double steadyOn = maxStep (onPart, 4096, onPart.size());

        rig.data.setParam ("eq_onoff", 0.0f);
        auto offPart = rig.run (std::vector<float> (in.begin() + 8192, in.end()));
        // steadyOff is the raw sine's largest step, the level that the unfiltered output reaches
        // after the switch.
        const double steadyOff = maxStep (in, 1, in.size());

        // Whole fade-out, switch, fade-in: no step larger than the louder steady state makes.
        EXPECT_LT (maxStep (offPart, 0, (size_t) (2 * fade + blockSize)), 1.02 * std::max (steadyOn, steadyOff)) << blockSize;
        // Silence at the switch, unfiltered full level after the fade-in.
        EXPECT_LT (std::abs (offPart[(size_t) fade - 1]), 1e-6) << blockSize;
        // From sample 2 * fade + 1 on, the output is the raw input at offset 8192 + i.
        for (size_t i = (size_t) (2 * fade + 1); i < offPart.size(); ++i)
            ASSERT_NEAR (offPart[i], in[8192 + i], 1e-6) << blockSize << " " << i;
        // Once the fade-in is done, the engine reports that it is not filtering.
        EXPECT_FALSE (rig.eq.isFiltering());

        // Switching back on with the full second of input covers another fade-out and fade-in.
        rig.data.setParam ("eq_onoff", 1.0f);
        auto back = rig.run (in);
        EXPECT_LT (maxStep (back, 0, back.size()), 1.02 * std::max (steadyOn, steadyOff)) << blockSize;
        EXPECT_TRUE (rig.eq.isFiltering());
    }
}

// A fade-out interrupted after 1000 of 2205 samples must reverse from the level it reached, and
// the EQ must never leave the filtering state.
TEST (Qo3BandEQ, ReversingBeforeTheFadeEndsGlidesBackFromTheLevelReached)
{
    EqRig rig (44100.0, 100);
    rig.settle();
    // Constant 1.0 with the default bands, which pass the signal unchanged, makes each output
    // sample equal the fade gain.
    const std::vector<float> ones (1000, 1.0f);
    rig.data.setParam ("eq_onoff", 0.0f);
    auto down = rig.run (ones); // 1000 of 2205 fade-out samples
    const float reached = down.back();
    // Worked: 1 - 1000 / 2205 = 0.5465, within 2e-3.
    EXPECT_NEAR (reached, 1.0 - 1000.0 / 2205.0, 2e-3);
    rig.data.setParam ("eq_onoff", 1.0f);
    auto up = rig.run (std::vector<float> (2205, 1.0f));
    EXPECT_TRUE (rig.eq.isFiltering()) << "never switched";
    // The reverse glide covers the remaining distance in 2205 equal steps, so the first sample
    // rises by (1 - reached) / 2205.
    EXPECT_NEAR (up[0], reached + (1.0 - reached) / 2205.0, 2e-3);
    EXPECT_NEAR (up.back(), 1.0f, 1e-4);
}

// The engine is prepared for one channel but handed four; channels 1..3 must come back unchanged
// at 0.25.
TEST (Qo3BandEQ, NeverRunsMoreChannelsThanPrepared)
{
    EqData d;
    d.createParamMap();
    d.setParam ("eq_onoff", 1.0f);
    // +16 dB on the mid band would make any filtering of an extra channel show in its samples.
    d.setParam ("eq_mid_gain", 1.0f);
    Qo3BandEQ eq (d);
    eq.prepare ({ 44100.0, 256, 1 });

    juce::AudioBuffer<float> buf (4, 256);
    // 40 rounds are more than the 17 calls the gain ramp takes at 44.1 kHz.
    for (int round = 0; round < 40; ++round)
    {
        for (int ch = 0; ch < 4; ++ch)
            juce::FloatVectorOperations::fill (buf.getWritePointer (ch), 0.25f, 256);
        juce::dsp::AudioBlock<float> block (buf);
        eq.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    for (int ch = 1; ch < 4; ++ch)
        EXPECT_EQ (buf.getSample (ch, 100), 0.25f) << ch;
}

// With isBypassed set and no switch pending, a boosted high band must leave a 9 kHz sine bit-exact
// on channel 1.
TEST (Qo3BandEQ, BypassedContextOnlyKeepsTheSwitchFade)
{
    EqRig rig;
    rig.data.setParam ("eq_high_gain", 1.0f);
    rig.settle();
    juce::AudioBuffer<float> buf (2, 512);
    const auto in = sine (9000.0, rig.rate, 512);
    for (int ch = 0; ch < 2; ++ch)
        std::copy (in.begin(), in.end(), buf.getWritePointer (ch));
    juce::dsp::AudioBlock<float> block (buf);
    juce::dsp::ProcessContextReplacing<float> ctx (block);
    ctx.isBypassed = true;
    rig.eq.process (ctx);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (buf.getSample (1, i), in[(size_t) i]);
}

// A bypassed stretch passes the input unchanged while every band's state keeps
// following it; the bands run in series on each channel independently.
// Reference: the cookbook biquads in double.
TEST (Qo3BandEQ, BandsRunInSeriesAndFollowTheInputWhileBypassed)
{
    // Three bands with different settings at 48 kHz are compared with per-channel chains of Direct
    // biquads; rounds 3..5 are bypassed, and the rounds after them check that the engine's band
    // states kept tracking the input.
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    EqRig rig (rate, block);
    const float gains[] = { 0.8f, 0.3f, 0.65f }, freqs[] = { 0.4f, 0.6f, 0.5f };
    for (int b = 0; b < 3; ++b)
    {
        rig.data.setParam (gainKeys[b], gains[b]);
        rig.data.setParam (freqKeys[b], freqs[b]);
    }
    rig.settle(); // ramps done, states back at zero after the silence

    struct Direct
    {
        Biquad c;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run (double x)
        {
            // Divides by a0 on each sample instead of normalising the coefficients once, which
            // gives the same response.
            const double y = (c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2) / c.a0;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    // One three-band chain per channel, so each channel keeps its own state.
    std::vector<Direct> chain[2];
    for (auto& channel : chain)
        for (int b = 0; b < 3; ++b)
            channel.push_back ({ cookbook (b, bandHz (bandMin[b], bandMax (b, rate), freqs[b]), bandQ[b],
                                           32.0 * gains[b] - 16.0, rate) });

    // A fixed seed feeds the same noise on every run.
    juce::Random rng (7);
    juce::AudioBuffer<float> buf (2, block);
    for (int round = 0; round < 12; ++round)
    {
        // Rounds 3, 4 and 5 are bypassed; rounds 0..2 and 6..11 are filtered.
        const bool bypassedRound = round >= 3 && round < 6;
        std::vector<float> in[2];
        // Channel 0 gets noise up to 0.25 and channel 1 up to 0.1, so swapped channels would show;
        // each sample is written into the engine's buffer and kept for the reference in one
        // expression.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                in[ch].push_back (buf.getWritePointer (ch)[i] = (ch == 0 ? 0.5f : 0.2f) * (rng.nextFloat() - 0.5f));

        juce::dsp::AudioBlock<float> audio (buf);
        juce::dsp::ProcessContextReplacing<float> ctx (audio);
        ctx.isBypassed = bypassedRound;
        rig.eq.process (ctx);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                // A bypassed band passes its input on, so each one then follows the raw input.
                const double x = in[ch][(size_t) i];
                double y = x;
                // In a bypassed round each band is fed x, so its state follows the raw input;
                // otherwise the bands chain in series.
                for (auto& band : chain[ch])
                    y = band.run (bypassedRound ? x : y);
                // Bypassed rounds must pass the input exactly; filtered rounds, including those
                // right after the bypass, match the double reference within 1e-4.
                if (bypassedRound)
                    ASSERT_EQ (buf.getSample (ch, i), in[ch][(size_t) i]) << round << " " << ch << " " << i;
                else
                    ASSERT_NEAR (buf.getSample (ch, i), y, 1e-4) << round << " " << ch << " " << i;
            }
    }
}
} // namespace qo3bandeqtest
