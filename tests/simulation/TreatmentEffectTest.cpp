/*
 * Tests the treatment effect, which applies a stored finishing method first to a stitch grid and
 * then to its rendered picture. PrepareTricot fits the per-course flag records to the bar's course
 * count; for method 1 it also marks the flagged underlaps of decided stitches as disabled.
 * RenderEffect then strews fibres of the cut yarns over the first tile and refills the picture
 * with that tile, or in the back view leaves grid and picture untouched. Free helpers decide the
 * flag, pick records, corners and yarns, and mark raised cells for method 2.
 */
#include "simulation/TreatmentEffect.h"

#include "simulation/LoopRaising.h"
#include "simulation/Shearing.h"

#include "simulation/LappingSamples.h"
#include "simulation/RenderSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using samples::Bgr;
using Record = TreatmentData::CourseRecord;

// Builds an underlap record at the given bar with every other field value-initialised. Callers set
// only what a test reads: the yarn, the kind and the course the underlap ends at.
UnderlapRecord Underlap(std::int32_t bar, Yarn* yarn = nullptr, std::uint8_t kind = kKindOrdinary,
                        std::int32_t targetCourse = 0)
{
    UnderlapRecord r{};
    r.Yarn = yarn;
    r.Bar = bar;
    r.TargetCourse = targetCourse;
    r.Kind = kind;
    return r;
}

// Pairs a method number with its per-course records; each record holds one flag for each of bars 0
// to 5.
TreatmentData Treatment(std::int32_t method, std::vector<Record> courses)
{
    TreatmentData t;
    t.Method = method;
    t.Courses = std::move(courses);
    return t;
}

TEST(TreatmentEffectTest, DecidingFlagIsTheFlagOfTheHighestUnderlappingBar)
{
    struct Case {
        const char* name;
        std::vector<UnderlapRecord> underlaps;
        Record record;
        bool flag;
    };
    // Only the highest bar among the cell's underlaps is looked at, whatever order they come in. A
    // cell whose underlaps are all of bar 0 gives false even with bar 0's flag set, and so does a
    // cell with none.
    const Case cases[] = {
        {"no underlap", {}, {1, 1, 1, 1, 1, 1}, false},
        {"bar 0 only", {Underlap(0), Underlap(0)}, {1, 1, 1, 1, 1, 1}, false},
        {"bar 2 flagged, bar 4 not", {Underlap(2), Underlap(4)}, {0, 0, 1, 0, 0, 0}, false},
        {"bar 4 flagged, bar 2 not", {Underlap(2), Underlap(4)}, {0, 0, 0, 0, 1, 0}, true},
        {"highest first", {Underlap(4), Underlap(2)}, {0, 0, 0, 0, 1, 0}, true},
        {"bar 5", {Underlap(5)}, {0, 0, 0, 0, 0, 1}, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // A one-cell grid holding only the case's underlaps.
        Tricot grid(1, 1, 1, 1);
        samples::SetRecords(grid, {{0, 0, {}, t.underlaps, {}}});
        EXPECT_EQ(DecidingFlag(grid.GetCell(0, 0), t.record), t.flag);
    }
}

// Underlaps of bars 2 and 4 at every stitch of a 2 x 4 grid.
std::unique_ptr<Tricot> TwoBarGrid()
{
    auto grid = samples::StitchGrid(2, 4, 6, 5);
    // Bar 2's underlap is listed before bar 4's in every cell, the order KindsOf reads them in.
    std::vector<samples::CellRecords> cells;
    for (std::int32_t j = 0; j < 4; ++j)
        for (std::int32_t i = 0; i < 2; ++i)
            cells.push_back({i, j, {}, {Underlap(2), Underlap(4)}, {}});
    samples::SetRecords(*grid, cells);
    return grid;
}

// The kinds of bar 2's and bar 4's underlaps at wale 0, course by course.
std::vector<std::pair<int, int>> KindsOf(const Tricot& grid)
{
    std::vector<std::pair<int, int>> kinds;
    for (std::int32_t j = 0; j < grid.Courses(); ++j) {
        const Octopus& cell = grid.GetCell(0, j);
        // Underlaps[0] is taken as bar 2 and Underlaps[1] as bar 4, as TwoBarGrid lists them.
        kinds.emplace_back(cell.Underlaps[0].Kind, cell.Underlaps[1].Kind);
    }
    return kinds;
}

// Shearing cuts, at a stitch whose deciding flag is set, every underlap of a
// flagged bar. Unless the view is the back or the method none, the records
// are first fitted to the current bar's course count (zero records appended,
// or dropped from the end); grid course j then uses record j mod their count.
TEST(TreatmentEffectTest, ShearingDisablesTheFlaggedUnderlapsOfDecidedStitches)
{
    using Kinds = std::vector<std::pair<int, int>>;
    constexpr int on = kKindOrdinary, off = kKindDisabled;
    // Flags bars 2 and 4. Bar 4 is the deciding one, and since it is set, both underlaps are cut.
    const Record both = {0, 0, 1, 0, 1, 0};
    struct Case {
        const char* name;
        TreatmentData treatment;
        std::int32_t courseCount;
        std::uint8_t backView;
        std::size_t records; // after the preparation
        Kinds kinds;
    };
    // In the first case course 0 uses record 0, whose bar 4 flag decides and cuts only bar 4's
    // underlap, because bar 2 is clear. Course 1 uses the empty record, and courses 2 and 3 repeat
    // the pair. With seven records and a course count of 7 nothing is fitted, and the four grid
    // courses use records 0 to 3, so only course 1 is cut.
    const Case cases[] = {
        {"bar 4 in the first of two records", Treatment(1, {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}}), 2, 0, 2,
         {{on, off}, {on, on}, {on, off}, {on, on}}},
        {"bars 2 and 4", Treatment(1, {both}), 1, 0, 1, {{off, off}, {off, off}, {off, off}, {off, off}}},
        {"bar 2 only: the deciding bar 4 is clear", Treatment(1, {{0, 0, 1, 0, 0, 0}}), 1, 0, 1,
         {{on, on}, {on, on}, {on, on}, {on, on}}},
        {"more records than courses", Treatment(1, {{}, both, {}, {}, {}, {}, {}}), 7, 0, 7,
         {{on, on}, {off, off}, {on, on}, {on, on}}},
        // Records 0 and 1 stay: courses 0 to 3 use records 0, 1, 0, 1.
        {"a course count of 2 drops records from the end", Treatment(1, {{}, both, {}, {}, {}, {}, {}}), 2, 0, 2,
         {{on, on}, {off, off}, {on, on}, {off, off}}},
        // Records: both, 0, 0; courses 0 to 3 use records 0, 1, 2, 0.
        {"a course count of 3 appends zero records", Treatment(1, {both}), 3, 0, 3,
         {{off, off}, {on, on}, {on, on}, {off, off}}},
        {"back view: kept as it is", Treatment(1, {both}), 3, 1, 1, {{on, on}, {on, on}, {on, on}, {on, on}}},
        {"none: kept as it is", Treatment(0, {both}), 3, 0, 1, {{on, on}, {on, on}, {on, on}, {on, on}}},
        {"loop raising: fitted, nothing cut", Treatment(2, {both}), 3, 0, 3,
         {{on, on}, {on, on}, {on, on}, {on, on}}},
        {"no records", Treatment(1, {}), 0, 0, 0, {{on, on}, {on, on}, {on, on}, {on, on}}},
        {"zero records appended", Treatment(1, {}), 4, 0, 4, {{on, on}, {on, on}, {on, on}, {on, on}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const auto grid = TwoBarGrid();
        TreatmentData treatment = t.treatment;
        TreatmentEffect effect;
        // Fits the records in place and cuts the grid; the effect keeps the grid pointer and the
        // view it was given.
        effect.PrepareTricot(treatment, t.courseCount, *grid, t.backView);
        EXPECT_EQ(effect.Grid, grid.get());
        EXPECT_EQ(effect.BackView, t.backView);
        EXPECT_EQ(treatment.Courses.size(), t.records);
        EXPECT_EQ(KindsOf(*grid), t.kinds);
        // Where records were appended, the last one must carry all-zero flags.
        if (t.records > t.treatment.Courses.size()) {
            EXPECT_EQ(treatment.Courses.back(), Record{});
        }
    }
}

TEST(TreatmentEffectTest, FloatsKeepTheStitchesOfTheirWaleDown)
{
    // Two wales and ten courses. Each entry is an underlap of bar 1, of the given float kind,
    // ending at the given course.
    auto grid = samples::StitchGrid(2, 10, 6, 5);
    samples::SetRecords(*grid, {{1, 3, {}, {Underlap(1, nullptr, kKindLastFloat, 7)}, {}},
                                {0, 8, {}, {Underlap(1, nullptr, kKindLastForced, 11)}, {}},
                                {0, 1, {}, {Underlap(1, nullptr, kKindFirstFloat, 5)}, {}}});
    CellBlock<RaiseCell> cells;
    ASSERT_TRUE(cells.Take(2, 10));
    // Method 2 with bar 1 flagged marks as raised only the stitches that have an underlap of bar
    // 1.
    MarkRaising(cells, *grid, Treatment(2, {{0, 1, 0, 0, 0, 0}}));
    // Only stitches with an underlap of bar 1 are raised.
    EXPECT_EQ(cells.At(1, 3).IsRaised, 1);
    EXPECT_EQ(cells.At(1, 4).IsRaised, 0);
    for (std::int32_t j = 0; j < 10; ++j)
        for (std::int32_t i = 0; i < 2; ++i)
            cells.At(i, j).IsRaised = 1;
    // Every cell is raised first, so only the lowering done here shows. A last float lowers its
    // wale from its own course up to the course before its target: wale 1 from 3 to 6 for target
    // 7, and wale 0 from 8 through 10 for target 11, where course 10 wraps to course 0. The first
    // float at wale 0, course 1, lowers nothing.
    KeepFloatsDown(cells, *grid);
    for (std::int32_t j = 0; j < 10; ++j) {
        EXPECT_EQ(cells.At(1, j).IsRaised, j >= 3 && j <= 6 ? 0 : 1) << "wale 1 course " << j;
        EXPECT_EQ(cells.At(0, j).IsRaised, j == 8 || j == 9 || j == 0 ? 0 : 1) << "wale 0 course " << j;
    }
}

TEST(TreatmentEffectTest, RaisedPlateauIsLitBrighterThanTheFlatGround)
{
    CellBlock<RaiseCell> cells;
    ASSERT_TRUE(cells.Take(3, 3));
    const double facing = 30 / std::sqrt(1025.0);
    SetRaisingLight(cells);
    // On fresh cells with nothing raised, the centre's light is 1.5 times the facing term less
    // 0.4.
    EXPECT_NEAR(cells.At(1, 1).Light, -0.4 + 1.5 * facing, 1e-12); // about 1.0
    for (std::int32_t i = 0; i < 3; ++i)
        for (std::int32_t j = 0; j < 3; ++j) {
            cells.At(i, j).IsStitch = 1;
            cells.At(i, j).IsRaised = 1;
        }
    // With every cell a raised stitch, elevations are set before the light is computed again. The
    // plateau's centre then loses the -0.4, which lifts it from about 1.0 to about 1.4.
    SetRaisingElevations(cells);
    SetRaisingLight(cells);
    EXPECT_NEAR(cells.At(1, 1).Light, 1.5 * facing, 1e-12); // about 1.4
}

// A pixel where only one corner cell is sheared (and weighs everything)
// receives a fibre for 65 of the 100 draws; with all four sheared and equal
// weights, for 95.
TEST(TreatmentEffectTest, FibreChanceGrowsWithTheShearedCorners)
{
    struct Case {
        const char* name;
        std::array<bool, 4> sheared;
        double u, v;
        int fibres;
    };
    const Case cases[] = {
        {"one corner", {true, false, false, false}, 0, 0, 65},
        {"four corners", {true, true, true, true}, 5, 4, 95},
        {"the sheared corner weighs nothing", {false, false, false, true}, 0, 0, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // FibreWeights fills one weight per corner of the 10 x 8 quad at the point u, v; when it
        // returns false no draws are made and the count stays 0. A draw counts when
        // ChooseFibreCorner returns a corner, that is, a value of 0 or more.
        std::array<double, 4> weights{};
        const int sheared = static_cast<int>(std::count(t.sheared.begin(), t.sheared.end(), true));
        int fibres = 0;
        if (FibreWeights(t.sheared, t.u, t.v, 10, 8, weights))
            for (int draw = 0; draw < 100; ++draw)
                fibres += ChooseFibreCorner(weights, sheared, draw) >= 0 ? 1 : 0;
        EXPECT_EQ(fibres, t.fibres);
    }
    // With weights 0.1 and 0.9 and two sheared corners, draw 0 picks corner 0 and draw 10 already
    // picks corner 1.
    const std::array<double, 4> nearSecond = {0.1, 0.9, 0, 0};
    EXPECT_EQ(ChooseFibreCorner(nearSecond, 2, 0), 0);
    EXPECT_EQ(ChooseFibreCorner(nearSecond, 2, 10), 1);
}

// A sheared stitch whose cut underlap carries no yarn has nothing to draw
// from: its pixels keep their colour and the draw ends.
TEST(TreatmentEffectTest, ShearedStitchWithoutCutYarnDrawsNothing)
{
    ShearCell cell;
    cell.IsSheared = 1;
    // With no cut yarn stored there is nothing to return. With only slot 3 filled, each of ten
    // picks returns that yarn.
    EXPECT_EQ(PickCutYarn(cell), nullptr);
    Yarn yarn;
    cell.CutYarns[3] = &yarn;
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(PickCutYarn(cell), &yarn);

    // Every stitch has an underlap of bar 1 but no yarn, and bar 1 is flagged, so the stitches are
    // sheared with nothing to strew.
    auto grid = samples::StitchGrid(2, 2, 6, 5);
    std::vector<samples::CellRecords> cells;
    for (std::int32_t j = 0; j < 2; ++j)
        for (std::int32_t i = 0; i < 2; ++i)
            cells.push_back({i, j, {}, {Underlap(1)}, {}});
    samples::SetRecords(*grid, cells);
    TreatmentEffect effect;
    TreatmentData treatment = Treatment(1, {{0, 1, 0, 0, 0, 0}});
    effect.PrepareTricot(treatment, 1, *grid, 0);
    auto picture = samples::MakePicture(12, 10, [](std::int32_t, std::int32_t) { return Bgr{9, 9, 9}; });
    // The picture is a single 12 x 10 tile in one colour, so neither fibres nor the refill can
    // change a pixel.
    EXPECT_EQ(effect.RenderEffect(treatment, *picture, 12, 10, nullptr), RenderResult::Rendered);
    for (const Bgr& pixel : samples::PixelsOf(*picture))
        EXPECT_EQ(pixel, (Bgr{9, 9, 9}));
}

// Fibres take the cut yarn's colour, each pixel shifted by one offset of -32
// to 31; stitches without flags receive none, but the picture is still
// refilled with copies of its first tile.
TEST(TreatmentEffectTest, ShearingStrewsFibresOfTheCutYarns)
{
    Yarn red;
    red.Colour = 0x0000C0; // red in the low byte
    auto grid = samples::StitchGrid(2, 2, 6, 5);
    std::vector<samples::CellRecords> cells;
    for (std::int32_t j = 0; j < 2; ++j)
        for (std::int32_t i = 0; i < 2; ++i)
            cells.push_back({i, j, {}, {Underlap(1, &red)}, {}});
    samples::SetRecords(*grid, cells);
    // Each pixel encodes its own position, so a refilled pixel shows where it was copied from.
    const auto rule = [](std::int32_t x, std::int32_t y) { return Bgr{std::uint8_t(x), std::uint8_t(y), 0}; };

    TreatmentData unflagged = Treatment(1, {{0, 0, 0, 0, 0, 0}});
    TreatmentEffect effect;
    effect.PrepareTricot(unflagged, 1, *grid, 0);
    auto picture = samples::MakePicture(30, 25, rule);
    EXPECT_EQ(effect.RenderEffect(unflagged, *picture, 12, 10, nullptr), RenderResult::Rendered);
    // Without flags nothing is cut. Pixel x, y of the 30 x 25 picture must equal pixel x mod 12, y
    // mod 10 of the first tile; for example, (25, 13) takes (1, 3).
    EXPECT_EQ(samples::PixelsOf(*picture), samples::PixelsOf(*samples::MakePicture(30, 25, [&](std::int32_t x,
                                                                                                 std::int32_t y) {
                  return rule(x % 12, y % 10);
              })));

    TreatmentData flagged = Treatment(1, {{0, 1, 0, 0, 0, 0}});
    // The same effect is prepared again, now with bar 1 flagged. The picture already holds the
    // refilled tiles, and its first 12 x 10 pixels still follow the rule.
    effect.PrepareTricot(flagged, 1, *grid, 0);
    samples::RecordedProgress progress;
    EXPECT_EQ(effect.RenderEffect(flagged, *picture, 12, 10, &progress), RenderResult::Rendered);
    EXPECT_EQ(progress.Percents.front(), 0);
    EXPECT_EQ(progress.Percents.back(), 100);
    int fibres = 0;
    for (std::int32_t y = 0; y < 10; ++y)
        for (std::int32_t x = 0; x < 12; ++x) {
            const Bgr pixel = samples::PixelOf(*picture, x, y);
            // Only the first tile is checked, and a pixel that still follows the rule is counted
            // as having no fibre.
            if (pixel == rule(x, y))
                continue;
            ++fibres;
            // The red byte is the yarn's 0xC0 plus the offset. Blue and green start at 0, so they
            // show the offset cut at zero: an offset of -5 gives 0, and 7 gives 7.
            const int offset = int(pixel[2]) - 0xC0;
            EXPECT_TRUE(offset >= -32 && offset <= 31) << offset;
            EXPECT_EQ(pixel[0], std::max(0, offset));
            EXPECT_EQ(pixel[1], std::max(0, offset));
        }
    // Every pixel lies in a quad of four sheared corners: 95 % receive one.
    EXPECT_GT(fibres, 100);
    // 95 % of the tile's 120 pixels is 114, which lies inside these bounds.
    EXPECT_LT(fibres, 120);
}

TEST(TreatmentEffectTest, BackViewLeavesGridAndPictureAlone)
{
    // The grid is made once, so the second method's check also shows that the first left every
    // underlap ordinary.
    const auto grid = TwoBarGrid();
    const auto rule = [](std::int32_t x, std::int32_t y) { return Bgr{std::uint8_t(x * 7), std::uint8_t(y * 5), 77}; };
    for (const std::int32_t method : {1, 2}) {
        SCOPED_TRACE(method);
        TreatmentData treatment = Treatment(method, {{1, 1, 1, 1, 1, 1}});
        TreatmentEffect effect;
        effect.PrepareTricot(treatment, 1, *grid, 1);
        auto picture = samples::MakePicture(24, 40, rule);
        samples::RecordedProgress progress;
        // In the back view RenderEffect reports Unchanged, and progress reports only the starting
        // 0.
        EXPECT_EQ(effect.RenderEffect(treatment, *picture, 12, 20, &progress), RenderResult::Unchanged);
        EXPECT_EQ(progress.Percents, std::vector<std::int32_t>{0});
        EXPECT_EQ(samples::PixelsOf(*picture), samples::PixelsOf(*samples::MakePicture(24, 40, rule)));
        EXPECT_EQ(KindsOf(*grid), (std::vector<std::pair<int, int>>(4, {kKindOrdinary, kKindOrdinary})));
    }
}

// A stored method the treatment window does not list adds no finish and cuts
// nothing; the picture is only refilled with copies of its first tile.
TEST(TreatmentEffectTest, AnUnlistedMethodOnlyRefillsThePicture)
{
    const auto rule = [](std::int32_t x, std::int32_t y) { return Bgr{std::uint8_t(x * 7), std::uint8_t(y * 5), 77}; };
    for (const std::int32_t method : {3, -1}) {
        SCOPED_TRACE(method);
        const auto grid = TwoBarGrid();
        TreatmentData treatment = Treatment(method, {{1, 1, 1, 1, 1, 1}});
        TreatmentEffect effect;
        effect.PrepareTricot(treatment, 1, *grid, 0);
        EXPECT_EQ(KindsOf(*grid), (std::vector<std::pair<int, int>>(4, {kKindOrdinary, kKindOrdinary})));
        auto picture = samples::MakePicture(24, 40, rule);
        EXPECT_EQ(effect.RenderEffect(treatment, *picture, 12, 20, nullptr), RenderResult::Rendered);
        // The tile is 12 x 20, so the 24 x 40 picture becomes four copies of its top-left quarter.
        const auto firstTile = [&](std::int32_t x, std::int32_t y) { return rule(x % 12, y % 20); };
        EXPECT_EQ(samples::PixelsOf(*picture), samples::PixelsOf(*samples::MakePicture(24, 40, firstTile)));
    }
}

TEST(TreatmentEffectTest, RecordsRepeatFromTheFirst)
{
    const TreatmentData treatment = Treatment(1, {{1}, {2}, {3}});
    // Three records repeat: course 4 uses record 4 mod 3 = 1, course 3 uses record 0, and course
    // -1 wraps back to record 2.
    EXPECT_EQ((*CourseRecordOf(treatment, 4))[0], 2);
    EXPECT_EQ((*CourseRecordOf(treatment, 3))[0], 1);
    EXPECT_EQ((*CourseRecordOf(treatment, -1))[0], 3);
    // Without records there is none to point to.
    EXPECT_EQ(CourseRecordOf(Treatment(1, {}), 0), nullptr);
    // Bar numbers outside 0 to 5 are never treated, even with every flag set.
    EXPECT_FALSE(BarTreated({1, 1, 1, 1, 1, 1}, 6));
    EXPECT_FALSE(BarTreated({1, 1, 1, 1, 1, 1}, -1));
}

} // namespace
