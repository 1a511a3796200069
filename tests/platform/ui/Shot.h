#pragma once
// What a control shows now, pixel by pixel: each pixel as its stored blue +
// green * 256 + red * 65536, as picture tests read 24-bit pixels.

#include "platform/ui/Control.h"

#include <cstdint>
#include <vector>

namespace testui {

struct Shot {
    explicit Shot(const platform::Control& c) : width(c.width()), height(c.height()), rows(c.grabBgr()) {}
    std::uint32_t at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFFu;
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return rows[i] | (std::uint32_t(rows[i + 1]) << 8) | (std::uint32_t(rows[i + 2]) << 16);
    }
    int width, height;
    std::vector<std::uint8_t> rows;
};

} // namespace testui
