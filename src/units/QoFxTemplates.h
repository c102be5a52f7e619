#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Coefficient sets of topology-preserving shelving filters, with the tangent
// and square root taken from small tables. The caller sets sample rate,
// frequency, gain and Q, then calls updateCoef().
template <typename SampleType>
class QoShelfBase
{
public:
    QoShelfBase()
    {
        sqrtTable.initialise ([] (SampleType x) { return std::sqrt (x); }, SampleType (0), SampleType (1), 128);
        tanTable.initialise ([] (SampleType x) { return std::tan (x); }, SampleType (0), SampleType (1), 128);
    }

    void setSampleRate (SampleType rate) noexcept
    {
        sampleRate = rate;
        reciprocalSampleRate = SampleType (1) / rate;
    }
    void setFrequency (SampleType hz) noexcept { frequency = hz; }
    void setGainDb (SampleType db) noexcept { gainDb = db; }
    void setQ (SampleType newQ) noexcept { q = newQ; }

    SampleType sampleRate = SampleType (44100);
    SampleType reciprocalSampleRate = SampleType (0);
    SampleType a1 = 0, a2 = 0, a3 = 0; // normalisers
    SampleType m0 = 0, m1 = 0, m2 = 0; // mix factors
    SampleType gainDb = 0, frequency = SampleType (12000), q = SampleType (1);

protected:
    // A is the square root of the linear gain; t the prewarped tangent; s sqrt(A)
    // (both tables clamp their input to 0..1, so above 0 dB s is 1 and high corners saturate).
    struct Terms
    {
        double A;
        SampleType t, s, k;
    };

    Terms terms() const noexcept
    {
        const double A = std::pow (10.0, (double) gainDb * 0.025);
        const SampleType t = tanTable.processSample (juce::MathConstants<SampleType>::pi * frequency * reciprocalSampleRate);
        const SampleType s = sqrtTable.processSample ((SampleType) A);
        return { A, t, s, SampleType (1) / q };
    }

    void setNormalisers (SampleType g, SampleType k) noexcept
    {
        a1 = SampleType (1) / ((k + g) * g + SampleType (1));
        a2 = a1 * g;
        a3 = a2 * g;
    }

    juce::dsp::LookupTableTransform<SampleType> sqrtTable, tanTable;
};

template <typename SampleType>
class QoLowShelf : public QoShelfBase<SampleType>
{
public:
    void updateCoef() noexcept
    {
        const auto p = this->terms();
        const auto A = (SampleType) p.A;
        this->setNormalisers (p.t / p.s, p.k);
        this->m0 = SampleType (1);
        this->m1 = p.k * A;
        this->m2 = A * A - A;
    }
};

template <typename SampleType>
class QoHighShelf : public QoShelfBase<SampleType>
{
public:
    void updateCoef() noexcept
    {
        const auto p = this->terms();
        const auto A = (SampleType) p.A;
        this->setNormalisers (p.t * p.s, p.k);
        this->m0 = A * A;
        this->m1 = p.k * A * A;
        this->m2 = A - A * A;
    }
};
