#pragma once
// The finishing treatment in the simulation run: shearing cuts the treated
// underlaps out of the stitch grid before the geometry is solved and strews
// pile fibres in the cut yarns' colours over the picture at the end; loop
// raising lights a relief that lifts the treated stitches. Neither does
// anything for the back view.
//
// The treatment window owns one of these and calls PrepareTricot after yarn
// placement and RenderEffect after the shading passes of the same run; the
// grid stored in between belongs to the run. Before a run uses the records
// they are fitted to the current bar's course count (zero records appended or
// records dropped from the end), as the treatment window fits them before it
// draws; grid course j then uses record j mod their count.

#include "document/TreatmentData.h"
#include "simulation/RenderResult.h"

#include <cstdint>

class IProgressReport;
class Octopus;
class TDravinaBitmap;
class Tricot;

class TreatmentEffect {
public:
    // Stores the view and the grid. Unless the view is the back or the method
    // is none, fits the records to `courseCount`; for shearing then disables
    // the cut underlaps.
    void PrepareTricot(TreatmentData& treatment, std::int32_t courseCount, Tricot& grid, std::uint8_t backView);
    // Paints the finish into a copy of the picture's top-left tile (width and
    // height are the repeat tile's size in pixels) and refills the picture
    // with it, for any method but none. Unchanged for the back view, a grid
    // of fewer than 2 wales or courses, or the method none.
    RenderResult RenderEffect(const TreatmentData& treatment, TDravinaBitmap& picture, std::int32_t width,
                              std::int32_t height, IProgressReport* progress) const;

    std::uint8_t BackView = 0;
    Tricot* Grid = nullptr; // not owned
};

// The record of grid course j: j mod the number of records; null when there
// are none.
const TreatmentData::CourseRecord* CourseRecordOf(const TreatmentData& treatment, std::int64_t course);
// Whether the record treats the bar; bars outside the record are not treated.
bool BarTreated(const TreatmentData::CourseRecord& record, std::int32_t bar);
// The flag, in the course's record, of the highest bar underlapping at the
// stitch; clear when no underlap belongs to a bar above bar 0.
bool DecidingFlag(const Octopus& cell, const TreatmentData::CourseRecord& record);
