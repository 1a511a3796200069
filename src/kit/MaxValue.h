#pragma once
// TMaxValue counts amounts per key and tells the key with the largest total.
// One run appends, Maximum answers and empties the counter for the next run.
// It is sized with SetSize for the keys a caller expects and grows when more
// distinct keys arrive.

#include <cstdint>
#include <vector>

struct TMaxValueData {
    std::int32_t Key = 0;
    std::int32_t Amount = 0;
};

class TMaxValue {
public:
    std::vector<TMaxValueData> Items;
    std::int32_t Capacity = 0;
    std::int32_t Count = 0;

    // A fresh zero-filled array of n entries (none for n of 0 or less); Count 0.
    void SetSize(std::int32_t n);
    // Adds amount to the key's total, or appends the key with that amount.
    void Append(std::int32_t key, std::int32_t amount);
    // The key of the first entry with the largest total (ties: the earliest);
    // 0 when nothing was appended. Count is 0 afterwards.
    std::int32_t Maximum();
};
