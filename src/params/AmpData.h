#pragma once

#include "params/UnitRecord.h"

#include <atomic>

// Volume and pan of the amp unit, written by the engine's dispatch and read by
// the amp on the audio thread.
class AmpData : public UnitRecord<2> // volume, pan
{
public:
    static constexpr int numKeys = 10;

    AmpData();

    std::atomic<float> volume { 0.5f }, pan { 0.5f };
};
