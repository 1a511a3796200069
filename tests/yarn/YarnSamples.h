#pragma once
// Small builders of count units and plies shared by the yarn tests and the
// yarn picture benchmark.

#include "yarn/YarnData.h"

#include <cstdint>
#include <vector>

namespace yarnsamples {

inline YarnCountUnit Unit(std::uint8_t code)
{
    YarnCountUnit unit;
    unit.Value = code;
    return unit;
}

// A ply of `type` in `colours`, with `values` as its shares (melange) or
// lengths (rainbow) in order.
inline TInfor Ply(std::uint8_t type, std::vector<std::uint32_t> colours, std::vector<std::int16_t> values = {})
{
    TInfor ply;
    ply.YarnType = type;
    ply.ColorCount = static_cast<std::int32_t>(colours.size());
    for (std::size_t c = 0; c < colours.size(); ++c)
        ply.Colors[c] = colours[c];
    ply.ValueCount = static_cast<std::int32_t>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        ply.Values.push_back({static_cast<std::int16_t>(i), values[i]});
    return ply;
}

} // namespace yarnsamples
