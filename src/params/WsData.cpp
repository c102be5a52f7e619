/*
 * Builds the 22 keys: six values, then four companions each for curve, in, mix and out, an order
 * that differs from the order of the value keys.
 */
#include "params/WsData.h"

void WsData::createParamMap()
{
    paramKeys.clear();
    for (auto* key : { "ws_onoff", "ws_in", "ws_mix", "ws_out", "ws_curv", "ws_mode" })
        paramKeys.add (key);

    for (auto* key : { "ws_curv", "ws_in", "ws_mix", "ws_out" })
    {
        const juce::String stem (key);
        paramKeys.add (stem + "_modsrc1");
        paramKeys.add (stem + "_modsrc2");
        paramKeys.add (stem + "_moddep1");
        paramKeys.add (stem + "_moddep2");
    }

    engineSetValue = 1.0;
}
