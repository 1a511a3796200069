/*
 * Keeps (key, total) pairs in Items up to Count, found by a linear scan. Append grows Items by
 * doubling, to at least 4 and at most INT_MAX, and Maximum scans for the largest total and then
 * resets Count without clearing Items.
 */
#include "kit/MaxValue.h"

#include <algorithm>
#include <climits>

void TMaxValue::SetSize(std::int32_t n)
{
    Capacity = std::max(n, 0);
    Items.assign(static_cast<std::size_t>(Capacity), TMaxValueData{});
    Count = 0;
}

void TMaxValue::Append(std::int32_t key, std::int32_t amount)
{
    for (std::int32_t i = 0; i < Count; ++i) {
        if (Items[i].Key == key) {
            // Totals wrap around on overflow rather than being undefined.
            Items[i].Amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(Items[i].Amount)
                                                        + static_cast<std::uint32_t>(amount));
            return;
        }
    }
    if (Count == Capacity) {
        if (Capacity == INT_MAX)
            return;
        // Example: a capacity of 0 grows to 4, then 8, 16 and so on; past INT_MAX / 2 it jumps to
        // INT_MAX, and at INT_MAX new keys are dropped.
        Capacity = Capacity > INT_MAX / 2 ? INT_MAX : std::max(2 * Capacity, 4);
        Items.resize(static_cast<std::size_t>(Capacity));
    }
    Items[Count] = {key, amount};
    ++Count;
}

std::int32_t TMaxValue::Maximum()
{
    if (Count == 0)
        return 0;
    std::int32_t best = 0;
    for (std::int32_t i = 1; i < Count; ++i)
        if (Items[i].Amount > Items[best].Amount)
            best = i;
    Count = 0;
    return Items[best].Key;
}
