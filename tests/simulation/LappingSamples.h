#pragma once
// Small lapping designs for the stitch grid tests.

#include "common/ProgressReport.h"
#include "document/KivLayer.h"
#include "simulation/Tricot.h"

#include <memory>
#include <ostream>
#include <string>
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

// Unwrapped grid indices, as records and links give their other end.
struct Indices {
    std::int32_t wale, course;
    bool operator==(const Indices&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Indices& at)
{
    return out << "(" << at.wale << ", " << at.course << ")";
}

template <class Record>
Indices TargetOf(const Record& r)
{
    return {r.TargetWale, r.TargetCourse};
}

// Keeps every percentage a computation reports.
class RecordedProgress : public IProgressReport {
public:
    void SetTitle(const std::string&) override {}
    void SetPercent(std::int32_t percent) override { Percents.push_back(percent); }
    std::vector<std::int32_t> Percents;
};

} // namespace samples
