/*
 * Tests the shading steps one by one and then the whole passes on pictures. SpandexWeight reads a
 * cell's overlap records. The solid and wave elevations, spandex light and run-in marks, heights
 * and light work on a CellBlock<ShadeCell> that Block or Take prepares. Yarnmap's ShadeSpandex and
 * ShadeRunIn are checked for leaving a picture and its progress alone when there is nothing to
 * shade. They are also checked for lifting or darkening a grey picture, and for refusing a picture
 * of the wrong depth. Spandex, Plain and Loop supply shared yarns and overlap records.
 */
#include "simulation/Shading.h"

#include "simulation/Yarnmap.h"

#include "simulation/LappingSamples.h"
#include "simulation/RenderSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using samples::Bgr;

// A function-local static, built once by the lambda, so every record that points at it sees the
// same yarn for the whole test run.
Yarn* Spandex()
{
    static Yarn yarn = [] {
        Yarn y;
        y.Material = 3;
        return y;
    }();
    return &yarn;
}

Yarn* Plain()
{
    static Yarn yarn;
    return &yarn;
}

OverlapRecord Loop(std::int32_t bar, Yarn* yarn)
{
    return {yarn, bar, 100, 1, 0};
}

TEST(ShadingTest, SpandexWeightCountsTheOtherBarsAboveTheSpandexBars)
{
    struct Case {
        const char* name;
        std::vector<OverlapRecord> loops;
        bool spandex;
        std::int32_t weight;
    };
    // The weight counts distinct bars of non-spandex loops above the highest spandex bar, in any
    // order. Plain loops on bars 2, 3 and 3 over spandex on bar 1 give 2, since bar 3 counts once;
    // without spandex the answer is false with weight 0.
    const Case cases[] = {
        {"no loop", {}, false, 0},
        {"plain loop only", {Loop(0, Plain())}, false, 0},
        {"spandex alone", {Loop(0, Spandex())}, true, 0},
        {"two bars above",
         {Loop(0, Plain()), Loop(1, Spandex()), Loop(2, Plain()), Loop(3, Plain()), Loop(3, Plain())},
         true,
         2},
        {"above the highest spandex bar",
         {Loop(1, Spandex()), Loop(3, Spandex()), Loop(2, Plain()), Loop(4, Plain())},
         true,
         1},
        {"a plain loop before the spandex counts", {Loop(3, Plain()), Loop(2, Spandex())}, true, 1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Tricot grid(1, 1, 1, 1);
        samples::SetRecords(grid, {{0, 0, t.loops, {}, {}}});
        // Starting at -1 shows that SpandexWeight writes the weight even when it returns false.
        std::int32_t weight = -1;
        EXPECT_EQ(SpandexWeight(grid.GetCell(0, 0), weight), t.spandex);
        EXPECT_EQ(weight, t.weight);
    }
}

// One wale of eight courses, or a 3 x 3 block, with the given spandex cells.
CellBlock<ShadeCell> Block(std::int32_t wales, std::int32_t courses, const std::vector<std::pair<int, int>>& spandex)
{
    CellBlock<ShadeCell> cells;
    // EXPECT rather than ASSERT, since gtest's fatal assertions only compile in functions
    // returning void.
    EXPECT_TRUE(cells.Take(wales, courses));
    for (const auto& [i, j] : spandex) {
        cells.At(i, j).IsStitch = 1;
        cells.At(i, j).HasSpandex = 1;
    }
    return cells;
}

TEST(ShadingTest, SolidElevationsRiseWithIntensityAndWeight)
{
    // With intensity 4, the spandex cell of weight 2 rises to 3.4, a plain stitch to 1 and a cell
    // without a stitch stays at 0; the last argument 1 negates every elevation.
    CellBlock<ShadeCell> cells = Block(3, 1, {{0, 0}});
    cells.At(0, 0).Weight = 2;
    cells.At(1, 0).IsStitch = 1;
    SetSolidElevations(cells, 4, 0);
    EXPECT_DOUBLE_EQ(cells.At(0, 0).Elevation, 3.4);
    EXPECT_EQ(cells.At(1, 0).Elevation, 1.0);
    EXPECT_EQ(cells.At(2, 0).Elevation, 0.0);
    SetSolidElevations(cells, 4, 1);
    EXPECT_DOUBLE_EQ(cells.At(0, 0).Elevation, -3.4);
    EXPECT_EQ(cells.At(1, 0).Elevation, -1.0);
    EXPECT_EQ(cells.At(2, 0).Elevation, 0.0);
}

// The walks multiply by the steps from the spandex stitch: up the wale 1 to
// 7 at courses 4 to 7 and 0 to 2, down it 1 to 7 at courses 2 to 0 and 7 to
// 4. A wale or course without spandex is not walked.
TEST(ShadingTest, WaveCountersAreTheStepsFromTheNearestSpandexStitch)
{
    // The counters wrap around the wale. Course 0 lies 5 steps up from the spandex at course 3, by
    // way of 7, and 3 steps down, so its elevation of 1 becomes 5 x 3 = 15.
    CellBlock<ShadeCell> wale = Block(1, 8, {{0, 3}});
    for (std::int32_t j = 0; j < 8; ++j)
        wale.At(0, j).Elevation = 1;
    WalkWave(wale);
    const double upTimesDown[8] = {5 * 3, 6 * 2, 7 * 1, 0, 1 * 7, 2 * 6, 3 * 5, 4 * 4};
    for (std::int32_t j = 0; j < 8; ++j)
        EXPECT_EQ(wale.At(0, j).Elevation, upTimesDown[j]) << j;

    // The walks wrap across wales as well: wale 1 is one step right of the spandex and two steps
    // left around the block's edge.
    CellBlock<ShadeCell> square = Block(3, 3, {{0, 0}});
    for (std::int32_t i = 0; i < 3; ++i)
        for (std::int32_t j = 0; j < 3; ++j)
            square.At(i, j).Elevation = 1;
    WalkWave(square);
    EXPECT_EQ(square.At(0, 0).Elevation, 0.0);
    EXPECT_EQ(square.At(1, 0).Elevation, 2.0); // right 1, left 2
    EXPECT_EQ(square.At(2, 0).Elevation, 2.0);
    EXPECT_EQ(square.At(0, 2).Elevation, 2.0); // up 2, down 1
    EXPECT_EQ(square.At(1, 1).Elevation, 1.0); // neither its wale nor its course has spandex

    SetWaveElevations(wale, 5);
    EXPECT_DOUBLE_EQ(wale.At(0, 7).Elevation, 2 * 0.5); // fourth root of 16
    EXPECT_EQ(wale.At(0, 3).Elevation, 0.0);
}

TEST(ShadingTest, SpandexLightComesFromTheFixedDirection)
{
    // All cells start flat; the checks compare the light with closed forms, and a surface turned
    // away from the light gets exactly 0.
    CellBlock<ShadeCell> cells = Block(2, 2, {});
    SetSpandexLight(cells);
    EXPECT_NEAR(cells.At(1, 1).Light, 1.5 * 30 / std::sqrt(1189.0), 1e-12); // flat: about 1.305
    cells.At(1, 0).Elevation = 1; // rising toward the next wale
    SetSpandexLight(cells);
    EXPECT_NEAR(cells.At(0, 0).Light, 1.5 * (8 + 30) / std::sqrt(2.0 * 1189), 1e-12);
    cells.At(0, 0).Elevation = 10; // falling steeply to the next wale: turned away
    cells.At(0, 1).Elevation = 10;
    cells.At(1, 0).Elevation = 0;
    SetSpandexLight(cells);
    EXPECT_EQ(cells.At(0, 0).Light, 0.0);
}

TEST(ShadingTest, RunInHeightsAndLightFollowTheBrightnessFrontAndBack)
{
    const auto grid = samples::StitchGrid(3, 1, 4, 4);
    grid->GetCell(0, 0).Brightness = 25;
    grid->GetCell(1, 0).Brightness = -4;
    grid->GetCell(2, 0).Stitch = 0;
    grid->GetCell(2, 0).Brightness = 8;
    CellBlock<ShadeCell> cells;
    ASSERT_TRUE(cells.Take(3, 1));
    // Brightness 25 is held to 10, -4 is kept, and a cell without a stitch gets 0 whatever its
    // brightness.
    MarkRunInStitches(cells, *grid);
    EXPECT_EQ(cells.At(0, 0).Weight, 10);
    EXPECT_EQ(cells.At(1, 0).Weight, -4);
    EXPECT_EQ(cells.At(2, 0).Weight, 0);
    struct Case {
        std::uint8_t back;
        double light[3];
    };
    // The expected light equals (15 plus or minus half the weight) / 15, plus on the front and
    // minus on the back. Weight 10 gives 20/15 in front and 10/15 behind; the cell without a
    // stitch stays at 1.
    for (const Case& t : {Case{0, {20.0 / 15, 13.0 / 15, 1.0}}, Case{1, {10.0 / 15, 17.0 / 15, 1.0}}}) {
        SetRunInElevations(cells, t.back);
        SetRunInLight(cells);
        for (std::int32_t i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(cells.At(i, 0).Light, t.light[i]) << int(t.back) << " " << i;
    }
}

std::unique_ptr<TDravinaBitmap> Grey(std::int32_t width, std::int32_t height, std::uint8_t level)
{
    return samples::MakePicture(width, height, [=](std::int32_t, std::int32_t) { return Bgr{level, level, level}; });
}

TEST(ShadingTest, NothingToShadeLeavesPictureAndProgressAlone)
{
    const auto grid = samples::StitchGrid(4, 4, 6, 5);
    grid->GetCell(1, 1).Brightness = 10;
    const auto narrow = samples::StitchGrid(1, 4, 6, 5);
    const auto flat = samples::StitchGrid(4, 4, 6, 5);
    BarFlags all{1, 1, 1, 1, 1, 1};
    struct Case {
        const char* name;
        std::function<RenderResult(TDravinaBitmap&, IProgressReport*)> pass;
    };
    const auto wide = samples::MapOver(*grid, 24, 20);
    const auto oneWale = samples::MapOver(*narrow, 6, 20);
    const auto plain = samples::MapOver(*flat, 24, 20);
    // Each case leaves nothing to shade: no effect, a single wale, no bar flags, or no brightness.
    // So each must report Unchanged, send no progress and keep every pixel.
    const Case cases[] = {
        {"effect 0", [&](auto& p, auto* r) { return wide->ShadeSpandex(p, 0, 4, 0, r); }},
        {"spandex on one wale", [&](auto& p, auto* r) { return oneWale->ShadeSpandex(p, 1, 4, 0, r); }},
        {"run-in on one wale", [&](auto& p, auto* r) { return oneWale->ShadeRunIn(p, all, r); }},
        {"run-in without flags", [&](auto& p, auto* r) { return wide->ShadeRunIn(p, BarFlags{}, r); }},
        {"run-in without brightness", [&](auto& p, auto* r) { return plain->ShadeRunIn(p, all, r); }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        auto picture = Grey(48, 40, 90);
        samples::RecordedProgress progress;
        EXPECT_EQ(t.pass(*picture, &progress), RenderResult::Unchanged);
        EXPECT_TRUE(progress.Percents.empty());
        EXPECT_EQ(samples::PixelsOf(*picture), samples::PixelsOf(*Grey(48, 40, 90)));
    }
}

// Every stitch at brightness 10 lifts the whole picture by a third in the
// front view and takes a third away in the back view; the small random term
// moves the light by less than 0.007. Only the last bar asks for it.
TEST(ShadingTest, RunInBrightensTheFrontAndDarkensTheBack)
{
    const auto grid = samples::StitchGrid(4, 4, 6, 5);
    for (std::size_t k = 0; k < grid->CellCount(); ++k)
        grid->CellAt(k).Brightness = 10;
    const BarFlags lastBar{0, 0, 0, 0, 0, 1};
    for (const std::uint8_t back : {0, 1}) {
        SCOPED_TRACE(back ? "back" : "face");
        auto picture = Grey(30, 25, 90);
        samples::RecordedProgress progress;
        const auto map = samples::MapOver(*grid, 24, 20, back);
        EXPECT_EQ(map->ShadeRunIn(*picture, lastBar, &progress), RenderResult::Rendered);
        EXPECT_FALSE(progress.Percents.empty());
        if (!progress.Percents.empty()) {
            EXPECT_EQ(progress.Percents.front(), 0);
            EXPECT_EQ(progress.Percents.back(), 100);
        }
        // Grey 90 times 20/15 is 120 and times 10/15 is 60; the random term may move a pixel one
        // lower, so each first channel must lie in 119 to 120 or 59 to 60.
        const int low = back ? 59 : 119;
        std::vector<int> outside; // the grey of every pixel shaded otherwise
        for (const Bgr& pixel : samples::PixelsOf(*picture))
            if (pixel[0] < low || pixel[0] > low + 1)
                outside.push_back(pixel[0]);
        EXPECT_EQ(outside, std::vector<int>{});
    }
}

TEST(ShadingTest, PictureThatCannotBeShadedIsKeptAndRefused)
{
    const auto grid = samples::StitchGrid(4, 4, 6, 5);
    // An 8-bit picture, unlike the 24-bit ones MakePicture makes; ShadeSpandex answers NoMemory,
    // still ends its progress at 100 and leaves pixel (3, 3) at 0.
    TDravinaBitmap indexed;
    ASSERT_TRUE(indexed.Create(24, 20, 8));
    samples::RecordedProgress progress;
    EXPECT_EQ(samples::MapOver(*grid, 24, 20)->ShadeSpandex(indexed, 1, 4, 0, &progress), RenderResult::NoMemory);
    EXPECT_EQ(progress.Percents.back(), 100);
    EXPECT_EQ(indexed.GetPixel(3, 3), 0u);
}

} // namespace
