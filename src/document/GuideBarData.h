#pragma once
// The guide-bar window's run-in settings, stored with the design: two leading
// values that are only kept, and per bar the yarn-diameter formula, the
// no-tension and brightness-by-run-in flags and an in/out description.

#include <array>
#include <cstdint>
#include <string>

class GuideBarData {
public:
    static constexpr int kBars = 6;

    GuideBarData() { Reset(); }
    void Reset();
    // The bar's formula; the reset value for an index outside the six bars.
    std::int32_t FormulaOf(int bar) const
    {
        return bar >= 0 && bar < kBars ? Formula[static_cast<std::size_t>(bar)] : 2;
    }

    double StoredDouble = 40.0;
    std::int32_t StoredInt = 20;
    std::array<std::int32_t, kBars> Formula{};     // 0 = d1, 1 = d2, 2 = d3
    std::array<std::uint8_t, kBars> NoTension{};
    std::array<std::uint8_t, kBars> ShowRunin{};
    std::array<std::string, kBars> InOutDescription;
};
