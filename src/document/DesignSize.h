#pragma once
// The size of a design: its bar and course counts, kept alike in the header
// and in the layer and held within the design's limits (DocumentLimits.h).
// The bar and course fields of the main window, New and the design-file
// reader all size a design through these.

#include "document/KivLayer.h"
#include "document/MainData.h"

#include <cstdint>

// Gives the design `bars` bars, held within the limits, and returns the count
// applied. Missing bars are added at the end, after which every bar gets the
// header's course count; surplus bars go from the end, the first ones stay.
std::int32_t SetDesignBarCount(MainData& header, KivLayer& layer, std::int32_t bars);

// Gives every bar `courses` courses, held within the limits, and returns the
// count applied.
std::int32_t SetDesignCourseCount(MainData& header, KivLayer& layer, std::int32_t courses);
