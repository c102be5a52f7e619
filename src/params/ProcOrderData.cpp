#include "params/ProcOrderData.h"

#include "params/QoTextInt.h"

namespace
{
bool isOrderSeparator (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

int slotIndexForUnitId (int unitId) noexcept
{
    return unitId <= 0 ? 0 : (unitId >= ProcOrderData::numSlots ? ProcOrderData::numSlots - 1 : unitId - 1);
}
} // namespace

void ProcOrderData::setNewOrderStr (juce::String text)
{
    orderText = text;

    // The prefix is dropped without a test. Every separator ends a token, so two in a
    // row give an empty token (read as 0); an empty rest gives no token at all.
    const auto rest = text.substring (3);
    if (rest.isNotEmpty())
    {
        auto p = rest.getCharPointer();
        for (int slot = 0; slot < numSlots; ++slot)
        {
            auto tokenStart = p;
            while (! p.isEmpty() && ! isOrderSeparator (*p))
                ++p;

            slotOrder[(size_t) slot].store (slotIndexForUnitId (qo::leadingInt (juce::String (tokenStart, p))));

            if (p.isEmpty())
                break;
            ++p; // past the separator: a new token starts, possibly empty
        }
    }

    orderChanged.exchange (true);
}
