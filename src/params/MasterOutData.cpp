/*
 * Registers the master input, mix and output keys, all plain and modulatable.
 */
#include "params/MasterOutData.h"

MasterOutData::MasterOutData()
{
    defineKeys ({ { "master_in", Rule::plain, &inGain },
                  { "master_mix", Rule::plain, &mix },
                  { "master_out", Rule::plain, &outGain } },
                { "master_in", "master_mix", "master_out" });
}
