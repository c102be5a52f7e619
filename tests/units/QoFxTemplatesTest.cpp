/*
 * Checks the low and high shelf templates against coefficient terms written out in double. Each
 * test sets sample rate, frequency, gain and Q, calls updateCoef and then reads a1..a3 and m0..m2.
 * A table covers the clamps on the tan argument and on boosts. A default-constructed high shelf is
 * checked for its starting field values.
 */
#include "units/QoFxTemplates.h"

#include <gtest/gtest.h>

#include <cmath>

// Named per file: the test files compile in batches, which share one scope.
namespace qofxtemplatestest
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Shelf terms written out: A = 10^(dB/40), g from tan and sqrt(A) with both inputs clamped to 0..1.
struct Expected
{
    double a1, a2, a3, m0, m1, m2;
};

Expected shelf (bool highShelf, double rate, double hz, double db, double q)
{
    const double A = std::pow (10.0, db * 0.025);
    // The tan argument is capped at 1, e.g. 20 kHz at 44.1 kHz gives 1.425, which is cut to 1.
    const double t = std::tan (std::min (pi * hz / rate, 1.0));
    // A boost has A above 1 and so uses sqrt(1); a cut uses sqrt(A), which moves g.
    const double s = std::sqrt (std::min (A, 1.0));
    const double k = 1.0 / q;
    const double g = highShelf ? t * s : t / s;
    const double a1 = 1.0 / ((k + g) * g + 1.0);
    if (highShelf)
        return { a1, a1 * g, a1 * g * g, A * A, k * A * A, A - A * A };
    // Worked, low shelf at -18 dB and Q 0.7: A = 0.3548, m1 = A / 0.7 = 0.5069 and m2 = A^2 - A =
    // -0.2289.
    return { a1, a1 * g, a1 * g * g, 1.0, k * A, A * A - A };
}

template <typename Shelf>
void check (Shelf& f, const Expected& e, const char* what)
{
    // The filter computes in float; the a terms get 2e-3 and the m terms 1e-5.
    EXPECT_NEAR (f.a1, e.a1, 2e-3) << what;
    EXPECT_NEAR (f.a2, e.a2, 2e-3) << what;
    EXPECT_NEAR (f.a3, e.a3, 2e-3) << what;
    EXPECT_NEAR (f.m0, e.m0, 1e-5) << what;
    EXPECT_NEAR (f.m1, e.m1, 1e-5) << what;
    EXPECT_NEAR (f.m2, e.m2, 1e-5) << what;
}
} // namespace

TEST (QoShelves, EngineSettingsAt44k)
{
    QoLowShelf<float> low;
    low.setSampleRate (44100.0f);
    low.setFrequency (3000.0f);
    low.setGainDb (-18.0f);
    low.setQ (0.7f);
    low.updateCoef();
    check (low, shelf (false, 44100.0, 3000.0, -18.0, 0.7), "low");
    // Worked values of the mix factors.
    EXPECT_NEAR (low.m1, 0.50687623, 1e-6);
    EXPECT_NEAR (low.m2, -0.22892083, 1e-6);

    QoHighShelf<float> high;
    high.setSampleRate (44100.0f);
    high.setFrequency (6000.0f);
    high.setGainDb (-18.0f);
    high.setQ (0.707f);
    high.updateCoef();
    check (high, shelf (true, 44100.0, 6000.0, -18.0, 0.707), "high");
}

TEST (QoShelves, TablesClampBoostsAndHighCorners)
{
    struct Row
    {
        bool high;
        double rate, hz, db, q;
    };
    // Rows cover the tan cap (20 kHz at 44.1 kHz), a boost on the low shelf where sqrt(A) is
    // capped, and a 1 kHz sample rate.
    const Row rows[] = { { false, 44100.0, 20000.0, -6.0, 1.0 }, { true, 44100.0, 16000.0, 6.0, 0.5 },
                         { false, 48000.0, 500.0, 12.0, 2.0 },    { true, 1000.0, 100.0, -30.0, 0.707 } };
    for (const auto& r : rows)
    {
        const auto e = shelf (r.high, r.rate, r.hz, r.db, r.q);
        if (r.high)
        {
            QoHighShelf<float> f;
            f.setSampleRate ((float) r.rate);
            f.setFrequency ((float) r.hz);
            f.setGainDb ((float) r.db);
            f.setQ ((float) r.q);
            f.updateCoef();
            check (f, e, "high row");
        }
        else
        {
            QoLowShelf<float> f;
            f.setSampleRate ((float) r.rate);
            f.setFrequency ((float) r.hz);
            f.setGainDb ((float) r.db);
            f.setQ ((float) r.q);
            f.updateCoef();
            check (f, e, "low row");
        }
    }
}

TEST (QoShelves, ConstructionValues)
{
    // A default-constructed high shelf holds 44.1 kHz, a 12 kHz corner, Q 1 and 0 dB, with
    // reciprocalSampleRate and a1 at 0.
    QoHighShelf<float> f;
    EXPECT_EQ (f.sampleRate, 44100.0f);
    EXPECT_EQ (f.reciprocalSampleRate, 0.0f);
    EXPECT_EQ (f.frequency, 12000.0f);
    EXPECT_EQ (f.q, 1.0f);
    EXPECT_EQ (f.gainDb, 0.0f);
    EXPECT_EQ (f.a1, 0.0f);
}
} // namespace qofxtemplatestest
