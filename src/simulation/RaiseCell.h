#pragma once
// The work record of loop raising, one per grid cell.

#include "simulation/LitCell.h"

#include <cstdint>

struct RaiseCell : LitCell {
    // The stitch's loops are raised into pile.
    std::uint8_t IsRaised = 0;
};
