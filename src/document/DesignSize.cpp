/*
 * Sets a design's bar and course counts in the header and the layer together, clamping each to the
 * design limits.
 */
#include "document/DesignSize.h"

#include "document/DocumentLimits.h"

std::int32_t SetDesignBarCount(MainData& header, KivLayer& layer, std::int32_t bars)
{
    header.Bar = LimitBarCount(bars);
    const auto count = static_cast<std::size_t>(header.Bar);
    // Course counts are reapplied only when bars are added, since a new bar starts with no
    // courses; removing bars leaves the rest as they are.
    if (layer.Bars.size() < count) {
        while (layer.Bars.size() < count)
            layer.AddBar();
        layer.SetCourseCount(header.Course);
    }
    while (layer.Bars.size() > count)
        layer.DeleteBar(static_cast<int>(layer.Bars.size()) - 1);
    return header.Bar;
}

std::int32_t SetDesignCourseCount(MainData& header, KivLayer& layer, std::int32_t courses)
{
    header.Course = LimitCourseCount(courses);
    layer.SetCourseCount(header.Course);
    return header.Course;
}
