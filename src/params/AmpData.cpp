#include "params/AmpData.h"

AmpData::AmpData()
{
    // Pan depths are stored as they arrive; every other depth is bent.
    constexpr int panValue = 1;
    defineKeys ({ { "amp_vol", Rule::plain, &volume }, { "amp_pan", Rule::plain, &pan } }, { "amp_vol", "amp_pan" },
                panValue);
}
