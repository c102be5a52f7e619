/*
 * Holds the Pm mode's tap times. The constructor converts the fixed millisecond list to seconds
 * once, and timeAt clamps any index into the table, so an index outside 0..59 reads the first or
 * last entry.
 */
#include "gui/delaymodes/PmDelayTimeMap.h"

#include <algorithm>

namespace
{
constexpr float timesMs[PmDelayTimeMap::numTimes] = {
    0,   0.5f, 1,   2,   3,   5,   7,   10,  11,  13,  15,  17,  19,  20,  23,  25,  29,  30,  31,  35,
    37,  40,   41,  43,  45,  47,  50,  53,  55,  59,  60,  61,  65,  67,  70,  71,  73,  75,  79,  80,
    83,  85,   90,  95,  97,  100, 105, 110, 113, 115, 120, 125, 128, 135, 155, 175, 195, 215, 235, 256,
};
} // namespace

PmDelayTimeMap::PmDelayTimeMap()
{
    for (int i = 0; i < numTimes; ++i)
        times[(size_t) i] = timesMs[i] / 1000.0f;
}

float PmDelayTimeMap::timeAt (int index) const noexcept
{
    return times[(size_t) std::clamp (index, 0, numTimes - 1)];
}
