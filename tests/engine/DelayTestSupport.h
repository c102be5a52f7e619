#pragma once

#include "engine/Tarnix_DelayProcBase.h"

namespace tarnix::test
{
// True when every sample of both delay lines reads as zero (a clear may leave old
// samples in memory that no read sees).
inline bool linesAreEmpty (const Tarnix_DelayProcBase& e)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < e.getLineLength(); ++i)
            if (e.sampleAsRead (c, i) != 0.0f)
                return false;
    return true;
}
} // namespace tarnix::test
