#pragma once

#include "params/UnitRecord.h"

#include <atomic>

// Ducker settings, written by the engine's dispatch and read by the ducking step
// of the block path.
class DuckData : public UnitRecord<3> // sensitivity, attack, release
{
public:
    static constexpr int numKeys = 17;

    DuckData();

    std::atomic<float> sensitivity { 0.5f }, attack { 0.5f }, release { 0.5f };
    std::atomic<bool> isOn { false }, sideChain { false };
};
