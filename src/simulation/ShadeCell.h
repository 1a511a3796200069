#pragma once
// The work record of the spandex and run-in shading passes, one per grid
// cell.

#include "simulation/LitCell.h"

#include <cstdint>

struct ShadeCell : LitCell {
    // Spandex pass: a spandex yarn loops at this stitch.
    std::uint8_t HasSpandex = 0;
    // Spandex pass: how many bars above the spandex bars loop here with other
    // yarn. Run-in pass: the stitch's run-in brightness, -10 to 10.
    std::int32_t Weight = 0;
};
