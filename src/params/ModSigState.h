#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// Four integers reserved for the state of the modulation signals, shared by
// the processor, the modulation handler and the editor without a lock.
struct ModSigState
{
    ModSigState();

    std::array<std::atomic<int32_t>, 4> values;

    ModSigState (const ModSigState&) = delete;
    ModSigState& operator= (const ModSigState&) = delete;
};
