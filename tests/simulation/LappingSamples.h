#pragma once
// Small lapping designs for the stitch grid tests.

#include "document/KivLayer.h"
#include "simulation/Tricot.h"

#include <memory>
#include <utility>
#include <vector>

namespace samples {

using Laps = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Appends a bar lapping `laps` course by course (one chain link each),
// threaded as given: by default every needle carries yarn 0.
inline Kiv& AddBar(KivLayer& layer, const Laps& laps, std::vector<WaleState> threading = {{0, 1, 1, 0}})
{
    Kiv& bar = *layer.AddBar();
    bar.SetCourseCount(static_cast<int>(laps.size()));
    for (std::size_t k = 0; k < laps.size(); ++k)
        bar.ChainLinks[k] = {laps[k].first, laps[k].second, 0};
    bar.Threading = std::move(threading);
    return bar;
}

inline Yarn& AddYarn(KivLayer& layer)
{
    layer.Yarns.push_back(std::make_unique<Yarn>());
    return *layer.Yarns.back();
}

// Places the layer into a fresh grid of unit wale and half-unit course
// spacing.
inline std::unique_ptr<Tricot> Place(KivLayer& layer, std::int32_t wales, std::int32_t courses,
                                     const BarFlags& brightness = {})
{
    auto grid = std::make_unique<Tricot>(wales, courses, 1.0, 0.5);
    grid->PlaceYarns(layer, brightness, nullptr);
    return grid;
}

} // namespace samples
