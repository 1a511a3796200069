#pragma once
// The largest design the simulation meets: 6 bars of 5,000 courses, each
// threaded full over the repeat with its own yarn.

#include "document/DocumentLimits.h"
#include "document/KivLayer.h"

#include <array>
#include <memory>
#include <vector>

namespace bench {

struct Lapping {
    std::vector<ChainLink> links; // repeated over the courses
    std::uint8_t material;
};

// A tricot, a locknit, a satin with raised courses, a pillar stitch, an in-lay
// and a spandex tricot: loops, underlaps of one to three needles, floats and
// in-lay chains all take part.
inline const std::array<Lapping, 6> kLargestDesignBars = {{
    {{{1, 0, 0}, {1, 2, 0}}, 0},
    {{{1, 0, 0}, {2, 3, 0}}, 0},
    {{{1, 0, 0}, {3, 3, 0}, {3, 4, 0}, {1, 1, 0}}, 0},
    {{{0, 1, 0}, {1, 0, 0}}, 0},
    {{{0, 0, 0}, {3, 3, 0}}, 0},
    {{{1, 0, 0}, {1, 2, 0}}, 3},
}};

inline void FillLargestDesign(KivLayer& layer, std::int32_t wales)
{
    layer.Yarns.clear();
    layer.Bars.clear();
    for (std::size_t b = 0; b < kLargestDesignBars.size(); ++b) {
        auto yarn = std::make_unique<Yarn>();
        yarn->Material = kLargestDesignBars[b].material;
        layer.Yarns.push_back(std::move(yarn));
        Kiv& bar = *layer.AddBar();
        bar.SetCourseCount(kMaxCourseCount);
        bar.Threading.assign(1, WaleState{static_cast<std::int32_t>(b), wales, 1, 0});
        const auto& links = kLargestDesignBars[b].links;
        for (std::size_t c = 0; c < bar.ChainLinks.size(); ++c) {
            bar.ChainLinks[c] = links[c % links.size()];
            bar.RaiseFlags[c] = b == 2 && c % 4 == 1;
            bar.CourseStates[c].RunInRatio = c % 10 == 0 ? 95 : 100;
        }
    }
}

} // namespace bench
