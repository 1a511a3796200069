#include "document/YarnCountUnit.h"

#include <array>
#include <cmath>

namespace {

// The diameter constant of each count system, by index.
constexpr std::array<double, 6> kDiameterConstant = {
    674.33, // Tex
    2023.0, // Denier
    26.95,  // Cotton
    21.3,   // Worsted
    13.5,   // Y.S.W.
    16.0,   // Linen
};

} // namespace

int CountUnitIndex(YarnCountUnit unit)
{
    if (!unit.Indirect())
        return unit.Unit() == 0 ? 0 : 1;
    switch (unit.Unit()) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 4;
    default: return 5;
    }
}

double YarnDiameter(std::uint16_t resolution, std::int16_t count, YarnCountUnit unit)
{
    if (count <= 0)
        return 0;
    const double k = kDiameterConstant[static_cast<std::size_t>(CountUnitIndex(unit))];
    const double root = std::sqrt(static_cast<double>(count));
    return unit.Indirect() ? resolution / (root * k) : root * resolution / k;
}
