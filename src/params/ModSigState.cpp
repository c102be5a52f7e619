/*
 * Zeroes the four shared values before any reader sees them.
 */
#include "params/ModSigState.h"

ModSigState::ModSigState()
{
    for (auto& v : values)
        v = 0;
}
