#pragma once

#include "params/UnitRecord.h"

#include <atomic>

// Master input, mix and output values, written by the engine's dispatch and read
// by the block path once per block. master_lim and master_byp are not keys here.
class MasterOutData : public UnitRecord<3> // input, mix, output
{
public:
    static constexpr int numKeys = 15;

    MasterOutData();

    std::atomic<float> inGain { 0.5f }, mix { 0.5f }, outGain { 0.5f };
};
