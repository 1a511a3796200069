/*
 * Runs the finishing treatment around one simulation run. PrepareTricot stores the view and the
 * grid and fits the course records to the run's course count. For shearing it also disables the
 * treated underlaps at each stitch whose highest underlapping bar is treated. RenderEffect later
 * chooses the shearing or raising painter by the stored method, working on the stored grid, so
 * that grid must still exist when it runs. The helpers map a grid course to its record by
 * wrapping, and read bars outside a record as untreated.
 */
#include "simulation/TreatmentEffect.h"

#include "common/ProgressReport.h"
#include "simulation/LoopRaising.h"
#include "simulation/Shearing.h"
#include "simulation/TileEffect.h"
#include "simulation/Tricot.h"

namespace {

// The values stored in TreatmentData.Method. Any other value reaches the tile refill at the end of
// RenderEffect.
enum : std::int32_t { kMethodNone = 0, kMethodShearing = 1, kMethodRaising = 2 };

} // namespace

const TreatmentData::CourseRecord* CourseRecordOf(const TreatmentData& treatment, std::int64_t course)
{
    if (treatment.Courses.empty())
        return nullptr;
    // Wraps both ways: with 4 records, course 5 uses record 1 and course -1 uses record 3.
    return &treatment.Courses[static_cast<std::size_t>(
        Tricot::FloorMod(course, static_cast<std::int64_t>(treatment.Courses.size())))];
}

bool BarTreated(const TreatmentData::CourseRecord& record, std::int32_t bar)
{
    return bar >= 0 && bar < static_cast<std::int32_t>(record.size()) && record[static_cast<std::size_t>(bar)] != 0;
}

bool DecidingFlag(const Octopus& cell, const TreatmentData::CourseRecord& record)
{
    // Starting at 0 means bar 0 and negative bars never decide. Only a strictly higher bar
    // replaces the choice, so underlaps on bars 2, 5, 5, 3 take the flag of the first bar 5.
    std::int32_t highest = 0;
    bool flag = false;
    for (const UnderlapRecord& underlap : cell.Underlaps)
        if (underlap.Bar > highest) {
            highest = underlap.Bar;
            flag = BarTreated(record, underlap.Bar);
        }
    return flag;
}

void TreatmentEffect::PrepareTricot(TreatmentData& treatment, std::int32_t courseCount, Tricot& grid,
                                    std::uint8_t backView)
{
    BackView = backView;
    Grid = &grid;
    // The back view returns before fitting, so its records stay as they are. The view and grid are
    // still stored, so RenderEffect can see the back view.
    if (BackView != 0 || treatment.Method == kMethodNone)
        return;
    // Raising records are fitted here too, so RenderEffect finds as many records as courses.
    if (static_cast<std::int64_t>(treatment.Courses.size()) != courseCount)
        treatment.SetCourseCount(courseCount);
    // The empty check keeps the dereference of CourseRecordOf below from meeting null.
    if (treatment.Method != kMethodShearing || treatment.Courses.empty())
        return;
    for (std::int32_t i = 0; i < grid.Wales(); ++i)
        for (std::int32_t j = 0; j < grid.Courses(); ++j) {
            Octopus& cell = grid.GetCell(i, j);
            const TreatmentData::CourseRecord& record = *CourseRecordOf(treatment, j);
            // Once a stitch is decided, every treated bar's underlap there is disabled, not only
            // the highest. StitchLength skips disabled underlaps.
            if (cell.Stitch != 1 || !DecidingFlag(cell, record))
                continue;
            for (UnderlapRecord& underlap : cell.Underlaps)
                if (BarTreated(record, underlap.Bar))
                    underlap.Kind = kKindDisabled;
        }
}

RenderResult TreatmentEffect::RenderEffect(const TreatmentData& treatment, TDravinaBitmap& picture,
                                           std::int32_t width, std::int32_t height, IProgressReport* progress) const
{
    if (progress)
        progress->SetPercent(0);
    // Grid is null when PrepareTricot never ran.
    if (BackView != 0 || Grid == nullptr || Grid->Wales() < 2 || Grid->Courses() < 2)
        return RenderResult::Unchanged;
    if (treatment.Method == kMethodNone)
        return RenderResult::Unchanged;
    if (treatment.Method == kMethodShearing)
        return RenderShearing(treatment, *Grid, picture, width, height, progress);
    if (treatment.Method == kMethodRaising)
        return RenderRaising(treatment, *Grid, picture, width, height, progress);
    // A stored method the window does not list adds no finish, but the
    // picture is still refilled with copies of its first tile.
    TileEffect tile;
    // CopyInto runs only after Create succeeds; failure in either reports NoMemory.
    const bool done = tile.Create(picture, width, height, false) && tile.CopyInto(picture);
    if (progress)
        progress->SetPercent(100);
    return done ? RenderResult::Rendered : RenderResult::NoMemory;
}
