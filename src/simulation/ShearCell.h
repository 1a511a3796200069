#pragma once
// The work record of shearing, one per grid cell.

#include "document/DocumentLimits.h"
#include "simulation/QuadCell.h"

#include <array>
#include <cstdint>

class Yarn;

struct ShearCell : QuadCell {
    // At least one underlap of this stitch is cut.
    std::uint8_t IsSheared = 0;
    // Per bar the yarn of its cut underlap here, or null.
    std::array<const Yarn*, kMaxBarCount> CutYarns{};
};
