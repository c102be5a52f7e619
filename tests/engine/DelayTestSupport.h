#pragma once

#include "engine/Tarnix_DelayProcBase.h"

namespace tarnix::test
{
// True when every sample of both delay lines is zero.
inline bool linesAreEmpty (const Tarnix_DelayProcBase& e)
{
    const auto& lines = e.getDelayLines();
    for (size_t c = 0; c < lines.getNumChannels(); ++c)
        for (size_t i = 0; i < lines.getNumSamples(); ++i)
            if (lines.getSample ((int) c, (int) i) != 0.0f)
                return false;
    return true;
}
} // namespace tarnix::test
