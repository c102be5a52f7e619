/*
 * Registers the ducker's two switches and three plain values, naming sensitivity, attack and
 * release as the modulatable ones.
 */
#include "params/DuckData.h"

// Each switch entry passes nullptr for the float target and points at a bool field instead.
DuckData::DuckData()
{
    // The ducker switches count as on only above 0.5.
    defineKeys ({ { "ducker_onoff", Rule::onAboveHalf, nullptr, &isOn },
                  { "ducker_sc", Rule::onAboveHalf, nullptr, &sideChain },
                  { "ducker_sens", Rule::plain, &sensitivity },
                  { "ducker_atk", Rule::plain, &attack },
                  { "ducker_rel", Rule::plain, &release } },
                { "ducker_sens", "ducker_atk", "ducker_rel" });
}
