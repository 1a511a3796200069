#pragma once
// A design as New assembles it, with fixed machine figures whatever the test
// machine's Environment.ini says, for tests that compute from a design.

#include "document/KivLayer.h"
#include "document/MainData.h"

#include <cstddef>

namespace samples {

// Gauge 28, 20 courses per cm, 105 inch; `bars` bars of `courses` courses in
// the header and in the layer (bars are added, never removed).
inline void SetNewDesign(MainData& design, KivLayer& layer, int bars, int courses)
{
    design.Gauge = 28;
    design.Cpc = 20.0;
    design.Width = 105.0;
    design.Bar = bars;
    design.Course = courses;
    while (layer.Bars.size() < static_cast<std::size_t>(bars))
        layer.AddBar();
    layer.SetCourseCount(courses);
}

// Bar `index` of the layer.
inline Kiv& BarOf(KivLayer& layer, int index)
{
    return *layer.Bars[static_cast<std::size_t>(index)];
}

} // namespace samples
