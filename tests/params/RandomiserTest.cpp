/*
 * Tests the section randomiser through ParamTestProcessor against a table of cases. Each case
 * scrambles every randomisable row, writes the guard rows and the mod option, then triggers a
 * randomise (mode 0) or a reset (other modes) and compares snapshots of all 122 host rows. Rows
 * outside the case's group mask must stay bit-identical. Changed rows must stay in bounds and
 * within the squared range in mode 0, and must land on their defaults in a reset. The other tests
 * check the hold that rndBusy and the release timer job keep, the source distribution, unknown
 * sections, and writes reaching the processor.
 */
#include <gtest/gtest.h>

#include "ParamTestProcessor.h"

#include <cmath>
#include <set>
#include <vector>

// Named per file: the test files compile in batches, which share one scope.
namespace randomisertest
{
namespace
{
// Row groups the randomiser works on, by host parameter row.
enum Group : unsigned
{
    none = 0,
    dlMain = 1u << 0,
    dlMod = 1u << 1,
    ampVol = 1u << 2,
    ampPan = 1u << 3,
    ampVolMod = 1u << 4,
    ampPanMod = 1u << 5,
    eqMain = 1u << 6,
    eqMod = 1u << 7,
    // Covers bits 0 to 7 exactly, so everything & ~eqMain drops only the EQ main rows.
    everything = 0xffu,
};

// Expands a group mask into host rows, with groups taken in bit order; bits above 0xff are ignored
// and none gives an empty list. For example, dlMod adds seven spans of four rows each, such as 4
// to 7 and 39 to 42, which is 28 rows.
std::vector<int> rowsOf (unsigned groups)
{
    std::vector<int> rows;
    auto addSpan = [&rows] (int first, int last)
    {
        for (int r = first; r <= last; ++r)
            rows.push_back (r);
    };
    if (groups & dlMain)
        for (int row : { 2, 3, 8, 9, 14, 19, 20, 21, 22, 28, 33, 38 })
            rows.push_back (row);
    if (groups & dlMod)
        for (int first : { 4, 10, 15, 24, 29, 34, 39 })
            addSpan (first, first + 3);
    if (groups & ampVol)
        rows.push_back (43);
    if (groups & ampPan)
        rows.push_back (48);
    if (groups & ampVolMod)
        addSpan (44, 47);
    if (groups & ampPanMod)
        addSpan (49, 52);
    if (groups & eqMain)
        addSpan (54, 59);
    if (groups & eqMod)
        addSpan (60, 83);
    return rows;
}

// Guard and range rows lie outside every group, so scramble never touches them and applyGuards
// alone sets them.
constexpr int delayModeRow = 0, eqOnOffRow = 53, rangeAllRow = 118, rangeDlRow = 119, rangeAmpRow = 120, rangeEqRow = 121;

// One table row: the section name and mode passed to trigRandomizer, the rndopt_mod value, the
// guard row values, and the rows expected to move.
struct Case
{
    const char* section;
    int mode;
    int modOption;
    float range;      // the section's range parameter (all three for "ALL")
    float rangeAll;   // rnd_range_all, which the randomiser does not read
    float delayMode;
    float eqOn;
    unsigned changes; // rows that a randomise may change, or that a reset restores
};

// The table's expectations: a range of 0 in mode 0 moves nothing; a nonzero delay mode blocks DL,
// and in "ALL" drops the DL rows; EQ off blocks an EQ randomise, but a reset still restores eqMod.
// AMP in mode 0 touches pan rows only, and unknown or lower-case names change nothing.
const Case cases[] = {
    // section  mode opt range  all  dmode eq   rows
    { "DL",     0,   0,  1.0f,  1.0f, 0.0f, 0.0f, dlMain },
    { "DL",     0,   1,  1.0f,  1.0f, 0.0f, 0.0f, dlMain | dlMod },
    { "DL",     0,   1,  0.6f,  1.0f, 0.0f, 0.0f, dlMain | dlMod },
    { "DL",     0,   1,  0.0f,  1.0f, 0.0f, 0.0f, none },
    { "DL",     0,   1,  1.0f,  1.0f, 1.0f, 0.0f, none },
    { "DL",     1,   0,  1.0f,  1.0f, 0.0f, 0.0f, dlMain | dlMod },
    { "DL",     1,   1,  0.0f,  1.0f, 0.0f, 0.0f, dlMain | dlMod },
    { "DL",     1,   1,  1.0f,  1.0f, 3.0f, 0.0f, none },
    { "AMP",    0,   0,  1.0f,  1.0f, 0.0f, 0.0f, ampPan },
    { "AMP",    0,   1,  1.0f,  1.0f, 0.0f, 0.0f, ampPan | ampPanMod },
    { "AMP",    0,   1,  0.5f,  1.0f, 0.0f, 0.0f, ampPan | ampPanMod },
    { "AMP",    0,   1,  0.0f,  1.0f, 0.0f, 0.0f, none },
    { "AMP",    1,   0,  0.0f,  1.0f, 0.0f, 0.0f, ampVol | ampPan | ampVolMod | ampPanMod },
    { "EQ",     0,   1,  1.0f,  1.0f, 0.0f, 0.0f, none },
    { "EQ",     0,   0,  1.0f,  1.0f, 0.0f, 1.0f, eqMain },
    { "EQ",     0,   1,  0.7f,  1.0f, 0.0f, 1.0f, eqMain | eqMod },
    { "EQ",     0,   1,  0.0f,  1.0f, 0.0f, 1.0f, none },
    { "EQ",     1,   0,  1.0f,  1.0f, 0.0f, 0.0f, eqMod },
    { "EQ",     1,   0,  1.0f,  1.0f, 0.0f, 1.0f, eqMain | eqMod },
    { "ALL",    0,   0,  1.0f,  1.0f, 0.0f, 1.0f, dlMain | ampPan | eqMain },
    { "ALL",    0,   0,  1.0f,  0.0f, 0.0f, 1.0f, dlMain | ampPan | eqMain },
    { "ALL",    0,   1,  1.0f,  1.0f, 0.0f, 0.0f, dlMain | dlMod | ampPan | ampPanMod },
    { "ALL",    0,   1,  1.0f,  1.0f, 2.0f, 1.0f, ampPan | ampPanMod | eqMain | eqMod },
    { "ALL",    1,   1,  0.0f,  1.0f, 0.0f, 1.0f, everything },
    { "ALL",    1,   0,  1.0f,  1.0f, 0.0f, 0.0f, everything & ~eqMain },
    { "WS",     0,   1,  1.0f,  1.0f, 0.0f, 1.0f, none },
    { "FX1",    1,   1,  1.0f,  1.0f, 0.0f, 1.0f, none },
    { "ORDR",   0,   1,  1.0f,  1.0f, 0.0f, 1.0f, none },
    { "dl",     0,   1,  1.0f,  1.0f, 0.0f, 1.0f, none },
    { "",       1,   1,  1.0f,  1.0f, 0.0f, 1.0f, none },
};

// True when id ends with either suffix.
bool endsWith (const juce::String& id, const char* a, const char* b)
{
    return id.endsWith (a) || id.endsWith (b);
}

// Reads rows 0 to 121 in order, range rows included, so two snapshots compare element by element.
std::vector<float> snapshot (const ParamTestProcessor& proc)
{
    std::vector<float> v;
    for (int r = 0; r < 122; ++r)
        v.push_back (proc.value (r));
    return v;
}

// Puts every randomiser row at a random legal value, so that changes and resets show.
void scramble (ParamTestProcessor& proc, juce::Random& rng)
{
    // The draws come from the caller's seeded rng, and convertFrom0to1 maps each uniform draw into
    // that row's own range.
    for (int row : rowsOf (everything))
    {
        const auto& range = proc.paramProfile.paramRanges.getReference (row);
        proc.setValueToValueTree (row, range.convertFrom0to1 (rng.nextFloat()));
    }
}

void applyGuards (ParamTestProcessor& proc, const Case& c)
{
    proc.setValueToValueTree (delayModeRow, c.delayMode);
    proc.setValueToValueTree (eqOnOffRow, c.eqOn);
    proc.setValueToValueTree (rangeAllRow, c.rangeAll);
    const bool all = juce::String (c.section) == "ALL";
    // Any name other than DL or AMP falls through to the EQ range row, so "WS" writes c.range
    // there. For "AMP" with range 0.5, the AMP range row gets 0.5 and the DL and EQ rows get 1.0.
    const int sectionRange = juce::String (c.section) == "DL" ? rangeDlRow
                           : juce::String (c.section) == "AMP" ? rangeAmpRow
                           : rangeEqRow;
    for (int row : { rangeDlRow, rangeAmpRow, rangeEqRow })
        proc.setValueToValueTree (row, (all || row == sectionRange) ? c.range : 1.0f);
    proc.uistateTree.setProperty ("rndopt_mod", c.modOption, nullptr);
}

void release (ParamTestProcessor& proc)
{
    // Runs the release job directly, in place of waiting out its 200 ms timer.
    proc.timerCallback (ParamTestProcessor::releaseJob);
}
} // namespace

TEST (Randomiser, SectionsModesOptionsRangesAndGuards)
{
    constexpr int runs = 40;
    constexpr float eps = 1e-5f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("section \"") + c.section + "\" mode " + juce::String (c.mode) + " opt "
                      + juce::String (c.modOption) + " range " + juce::String (c.range) + " delaymode "
                      + juce::String (c.delayMode) + " eq " + juce::String (c.eqOn));

        ParamTestProcessor proc;
        // A fixed seed makes each case's scrambled starting values repeat from run to run.
        juce::Random rng (12345);
        const auto& ids = proc.paramProfile.paramIds;
        const auto listed = rowsOf (c.changes);
        const std::set<int> mayChange (listed.begin(), listed.end());
        std::set<int> changedOnce;
        // The allowed move in mode 0 is the square of the range: 0.6 gives 0.36 and 0.5 gives
        // 0.25.
        const float r = c.range * c.range;

        for (int run = 0; run < runs; ++run)
        {
            scramble (proc, rng);
            applyGuards (proc, c);
            const auto before = snapshot (proc);

            proc.trigRandomizer (c.section, c.mode);
            const auto after = snapshot (proc);

            // Straight after a trigger the hold is up; only the release job lowers it.
            EXPECT_TRUE (proc.rndBusy);
            EXPECT_TRUE ((bool) proc.randomisingValue.getValue());
            release (proc);
            EXPECT_FALSE (proc.rndBusy);

            for (int row = 0; row < 122; ++row)
            {
                SCOPED_TRACE (ids[row]);
                const float b = before[(size_t) row], a = after[(size_t) row];
                if (mayChange.count (row) == 0)
                {
                    // Exact equality: even a rounding change on an unlisted row fails.
                    EXPECT_EQ (a, b);
                    continue;
                }
                if (a != b)
                    changedOnce.insert (row);

                if (c.mode != 0)
                {
                    EXPECT_FLOAT_EQ (a, proc.paramDefaults[row]);
                    continue;
                }

                // Source rows hold whole numbers 0 to 8. The slot 2 source is compared with the
                // row just before it, the slot 1 source in each span of four.
                if (endsWith (ids[row], "_modsrc1", "_modsrc2"))
                {
                    EXPECT_EQ (a, std::round (a));
                    EXPECT_GE (a, 0.0f);
                    EXPECT_LE (a, 8.0f);
                    if (ids[row].endsWith ("_modsrc2"))
                    {
                        EXPECT_NE (a, after[(size_t) row - 1]) << "slot 2 repeats slot 1";
                    }
                }
                else if (endsWith (ids[row], "_moddep1", "_moddep2"))
                {
                    EXPECT_GE (a, -1.0f);
                    EXPECT_LE (a, 1.0f);
                    if (r < 1.0f)
                    {
                        // Applies only when r < 1; at full range a depth may land anywhere in -1
                        // to 1.
                        EXPECT_LE (std::abs (a - b), r + eps);
                    }
                }
                else
                {
                    EXPECT_GE (a, 0.0f);
                    EXPECT_LE (a, 1.0f); // also simpl_timerng: never Long
                    const auto& range = proc.paramProfile.paramRanges.getReference (row);
                    // Stepped rows (interval > 0) skip the move limit, since rounding to a step
                    // can exceed it.
                    const bool stepped = range.interval > 0.0f;
                    // Rows 33 and 38 are held to at most 0.15, even at full range: r = 1 gives a
                    // limit of 0.15, and r = 0.36 gives 0.15 as well.
                    const float limit = (row == 33 || row == 38) ? std::min (r, 0.15f) : r;
                    if (! stepped && limit < 1.0f)
                    {
                        EXPECT_LE (std::abs (a - b), limit + eps);
                    }
                    if (row == 22)
                    {
                        // Row 22 never rises above 0.93.
                        EXPECT_LE (a, 0.93f + eps);
                    }
                }
            }
        }

        // Every listed row moves in some run (stepped main rows only at full range,
        // where a small step may stay on the same whole number).
        for (int row : mayChange)
        {
            const auto& range = proc.paramProfile.paramRanges.getReference (row);
            const bool steppedMain = range.interval > 0.0f && ! endsWith (ids[row], "_modsrc1", "_modsrc2");
            // Stepped main rows are checked only at r == 1, so a 0.6 range skips them; a reset
            // checks every listed row, and a change needs the scramble to have moved the row off
            // its default at least once in 40 runs.
            if (c.mode != 0 || ! steppedMain || r == 1.0f)
            {
                EXPECT_EQ (changedOnce.count (row), 1u) << ids[row] << " never changed";
            }
        }
    }
}

TEST (Randomiser, SourcesFavourTheFirstFour)
{
    ParamTestProcessor proc;
    proc.uistateTree.setProperty ("rndopt_mod", 1, nullptr);
    int low = 0, total = 0;
    // 200 runs over seven rows give 1400 draws, with no scramble in between.
    for (int run = 0; run < 200; ++run)
    {
        proc.trigRandomizer ("DL", 0);
        proc.timerCallback (ParamTestProcessor::releaseJob);
        for (int row : { 4, 10, 15, 24, 29, 34, 39 }) // slot 1 sources, free of the slot-2 rule
        {
            low += proc.value (row) < 4.0f ? 1 : 0;
            ++total;
        }
    }
    // A draw below 13 taken modulo 9 puts 8 of 13 on sources 0 to 3 (a plain draw below 9: 4 of 9).
    const double share = (double) low / total;
    // The bounds sit around 8/13 ≈ 0.615, while a plain uniform draw gives 4/9 ≈ 0.444 and fails.
    EXPECT_GT (share, 0.56);
    EXPECT_LT (share, 0.675);
}

TEST (Randomiser, CallsInsideTheHoldDoNothingAndRestartIt)
{
    ParamTestProcessor proc;
    // EQ on is set because, per the table, an EQ randomise with EQ off changes nothing.
    proc.setValueToValueTree (53, 1.0f);
    // Pre-fills the work list so the test can see a trigger empty it while keeping its capacity.
    proc.rndWorkList.assign ({ 1, 2, 3 });
    const auto allocated = proc.rndWorkList.capacity();

    proc.trigRandomizer ("EQ", 0);
    EXPECT_TRUE (proc.rndWorkList.empty());
    EXPECT_EQ (proc.rndWorkList.capacity(), allocated); // emptied, storage kept
    EXPECT_EQ (proc.releaseStarts, 1);
    EXPECT_TRUE (proc.isTimerRunning (ParamTestProcessor::releaseJob));
    EXPECT_EQ (proc.getTimerInterval (ParamTestProcessor::releaseJob), 200);

    const auto held = snapshot (proc);
    // Both calls fall inside the hold: no row moves, but each restarts the release, which brings
    // releaseStarts to 3.
    proc.trigRandomizer ("EQ", 1);
    proc.trigRandomizer ("ALL", 0);
    EXPECT_EQ (snapshot (proc), held);
    EXPECT_EQ (proc.releaseStarts, 3); // each call restarts the release
    EXPECT_TRUE (proc.rndBusy);

    release (proc);
    EXPECT_FALSE (proc.rndBusy);
    EXPECT_FALSE ((bool) proc.randomisingValue.getValue());
    EXPECT_FALSE (proc.isTimerRunning (ParamTestProcessor::releaseJob));

    // Once the hold is released, an EQ reset restores EQ main rows 54 to 59 to their defaults.
    proc.trigRandomizer ("EQ", 1);
    for (int row = 54; row <= 59; ++row)
        EXPECT_FLOAT_EQ (proc.value (row), proc.paramDefaults[row]);
}

TEST (Randomiser, UnknownSectionsStillHoldAndSignal)
{
    ParamTestProcessor proc;
    const auto start = snapshot (proc);
    // An unknown section changes no row but still raises the hold and starts the release once.
    proc.trigRandomizer ("MCR", 0);
    EXPECT_EQ (snapshot (proc), start);
    EXPECT_TRUE (proc.rndBusy);
    EXPECT_TRUE ((bool) proc.randomisingValue.getValue());
    EXPECT_EQ (proc.releaseStarts, 1);
}

TEST (Randomiser, RandomiseReachesTheProcessorThroughTheParameterTree)
{
    ParamTestProcessor proc;
    // Clears the recorded parameter calls, so only this randomise's writes are checked.
    proc.calls.clear();
    proc.trigRandomizer ("AMP", 0);
    ASSERT_FALSE (proc.calls.empty());
    // Only amp_pan, row 48 in the ampPan group, may be written, and its last recorded value must
    // match the row.
    for (const auto& call : proc.calls)
        EXPECT_EQ (call.id, "amp_pan");
    EXPECT_EQ (proc.calls.back().value, proc.value (48));
}
} // namespace randomisertest
