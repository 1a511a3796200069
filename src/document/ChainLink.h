#pragma once
// One course of a bar's lapping.

#include <cstdint>

struct ChainLink {
    std::int32_t a = 0; // first position of the overlap, as a gap number
    std::int32_t b = 0; // second position of the overlap
    std::int32_t c = 0; // derived from a, b and the next course's a
};

// Chain links are stored as three i32 back to back; the section routines copy
// whole lists in one block.
static_assert(sizeof(ChainLink) == 12);
