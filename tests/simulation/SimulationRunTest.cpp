// A whole simulation run without a window: the sizes it computes, the
// pictures it refuses before allocating, the stages it reports, and golden
// pictures of two small designs (a hash of every pixel with the generator
// seeded), plain, with random tiling, with spandex shading and with a
// treatment.

#include "common/Random.h"
#include "common/StringTable.h"
#include "document/MainData.h"
#include "pictures/DravinaBitmap.h"
#include "simulation/SimulationRun.h"
#include "simulation/SimulationSettings.h"

#include "simulation/LappingSamples.h"
#include "simulation/RenderSamples.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

namespace {

// The stages a run reports, in order, and every percentage.
class RecordedStages : public IProgressReport {
public:
    void SetTitle(const std::string& title) override { Titles.push_back(title); }
    void SetPercent(std::int32_t percent) override { Percents.push_back(percent); }
    std::vector<std::string> Titles;
    std::vector<std::int32_t> Percents;
};

const SimulationProgressTitles kTitles{"placing", "solving", "drawing", "spandex", "run-in", "treatment"};

// A designed yarn whose 4-column picture varies along its rows, so that the
// random tiling's variants differ.
Yarn PictureYarn()
{
    Yarn yarn;
    yarn.Designed = 1;
    yarn.Count = 150;
    yarn.Resolution = 160;
    yarn.CountUnit.Value = 0x01;
    constexpr std::int32_t kColumns = 4;
    yarn.Picture.resize(static_cast<std::size_t>(kColumns) * Yarn::kPictureBytesPerColumn);
    for (std::int32_t row = 0; row < Yarn::kPictureRows; ++row)
        for (std::int32_t column = 0; column < kColumns; ++column) {
            std::uint8_t* texel = yarn.Picture.data() + (row * kColumns + column) * 3;
            texel[0] = static_cast<std::uint8_t>(60 + row * 1.5);
            texel[1] = static_cast<std::uint8_t>(200 - row);
            texel[2] = static_cast<std::uint8_t>(40 + column * 30);
        }
    return yarn;
}

// One design with its settings, run as the window runs it.
struct Design {
    KivLayer layer;
    GuideBarData guideBar;
    TreatmentData treatment;
    SimulationData settings;
    SimulationDesignFigures figures{28, 42.0, 0, 0};

    // The settings check for a view of `box` x `box` pixels.
    void Check(const std::string& zoom, std::int32_t box = 60)
    {
        // The figures as the window takes them from the design.
        MainData header;
        header.Gauge = 28;
        header.Width = 42.0;
        header.Course = layer.GetCourseCount();
        figures = DesignFiguresOf(header, layer);
        SimulationSettingsEntry entry;
        entry.Zoom = zoom;
        entry.Width = "42";
        entry.Density = "20";
        entry.Fuzz = std::to_string(settings.Fuzz);
        entry.BackView = settings.BackView != 0;
        entry.BackgroundColor = settings.BackgroundColor;
        ASSERT_EQ(CheckSimulationSettings(entry, figures, box, box, settings), SettingsCheck::Ok);
    }

    SimulationOutcome Run(TDravinaBitmap& picture, IProgressReport* progress = nullptr)
    {
        const SimulationJob job{layer, guideBar, treatment, settings, figures.RepeatWales, figures.Courses};
        return RunSimulation(job, picture, progress, kTitles);
    }
};

// A tricot bar in white and a locknit bar threaded red and blue, 4 courses.
std::unique_ptr<Design> TwoBars()
{
    auto d = std::make_unique<Design>();
    d->layer.Yarns[0]->Colour = 0xF0F0F0;
    samples::AddYarn(d->layer).Colour = 0x2020D0;
    samples::AddYarn(d->layer).Colour = 0xD02020;
    samples::AddBar(d->layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}});
    samples::AddBar(d->layer, {{1, 0}, {2, 3}, {1, 0}, {2, 3}}, {{1, 1, 1, 0}, {2, 1, 1, 0}});
    return d;
}

// Three bars and two colours: a pillar in a designed yarn, a satin in green
// and a spandex tricot; course 1 of the satin is treated, and the satin
// brightens course 2 by its run-in.
std::unique_ptr<Design> ThreeBars()
{
    auto d = std::make_unique<Design>();
    *d->layer.Yarns[0] = PictureYarn();
    samples::AddYarn(d->layer).Colour = 0x30A030;
    Yarn& spandex = samples::AddYarn(d->layer);
    spandex.Material = 3;
    spandex.Count = 20;
    samples::AddBar(d->layer, {{0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}});
    Kiv& satin = samples::AddBar(d->layer, {{1, 0}, {3, 4}, {1, 0}, {3, 4}, {2, 1}, {2, 3}}, {{1, 1, 1, 0}});
    satin.CourseStates[2].RunInRatio = 115;
    samples::AddBar(d->layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}, {1, 0}, {1, 2}}, {{2, 1, 1, 0}});
    d->guideBar.ShowRunin[1] = 1;
    d->treatment.Courses = {{0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    return d;
}

// FNV-1a over every pixel, row by row, without the rows' padding.
std::uint64_t PixelHash(const TDravinaBitmap& picture)
{
    std::uint64_t hash = 1469598103934665603ull;
    const ImageRecord* r = picture.GetHandle();
    for (std::int32_t y = 0; y < picture.Height; ++y)
        hash = samples::BytesHash(r->row(y), static_cast<std::size_t>(picture.Width) * 3, hash);
    return hash;
}

// The design rendered with the generator seeded.
std::unique_ptr<TDravinaBitmap> Render(Design& d, const char* zoom, unsigned seed = 1234)
{
    d.Check(zoom);
    ProgramRandom::Seed(seed);
    auto picture = std::make_unique<TDravinaBitmap>();
    EXPECT_EQ(d.Run(*picture), SimulationOutcome::Rendered);
    return picture;
}

struct Tile {
    std::int32_t width = 0, height = 0;
};

Tile TileOf(const Design& d)
{
    const SimulationSize size = SimulationSizeOf(d.settings, d.figures.RepeatWales, d.figures.Courses);
    return {static_cast<std::int32_t>(size.TileWidth), static_cast<std::int32_t>(size.TileHeight)};
}

// A pixel of a strongly coloured yarn: the channel (0 blue, 1 green, 2 red)
// stands out of both others by more than 60 levels. Shading multiplies the
// three channels alike, so it keeps this.
bool OfHue(const samples::Bgr& p, int channel)
{
    for (int other = 0; other < 3; ++other)
        if (other != channel && p[channel] <= p[other] + 60)
            return false;
    return true;
}

// Where across the tile the pixels of a hue gather: the circular mean of
// their columns (the tile wraps), in pixels from the tile's left edge;
// -1 when there are none.
double HueColumn(const TDravinaBitmap& picture, Tile tile, int channel)
{
    constexpr double kTurn = 2 * 3.14159265358979323846;
    double sx = 0, sy = 0;
    int n = 0;
    for (std::int32_t y = 0; y < tile.height; ++y)
        for (std::int32_t x = 0; x < tile.width; ++x)
            if (OfHue(samples::PixelOf(picture, x, y), channel)) {
                sx += std::cos(kTurn * x / tile.width);
                sy += std::sin(kTurn * x / tile.width);
                ++n;
            }
    if (n == 0)
        return -1;
    const double angle = std::atan2(sy, sx);
    return (angle < 0 ? angle + kTurn : angle) * tile.width / kTurn;
}

// The distance of two columns across a wrapping tile.
double ColumnDistance(double a, double b, std::int32_t width)
{
    const double d = std::fmod(std::abs(a - b), width);
    return std::min(d, width - d);
}

// The rows of the picture in which two pictures of one size differ by more
// than `tolerance` levels in some byte, as grid rows of the tile (grid y
// counts up from the tile's bottom row, course 0).
std::set<std::int32_t> GridRowsChanged(const TDravinaBitmap& a, const TDravinaBitmap& b, Tile tile,
                                       int tolerance, int* largest = nullptr)
{
    std::set<std::int32_t> rows;
    int most = 0;
    for (std::int32_t y = 0; y < a.Height; ++y)
        for (std::int32_t x = 0; x < a.Width; ++x) {
            const samples::Bgr p = samples::PixelOf(a, x, y), q = samples::PixelOf(b, x, y);
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(int(p[c]) - int(q[c]));
                most = std::max(most, diff);
                if (diff > tolerance)
                    rows.insert(tile.height - 1 - y % tile.height);
            }
        }
    if (largest)
        *largest = most;
    return rows;
}

TEST(SimulationRunTest, SizesAreComputedIn64Bits)
{
    SimulationData data;
    data.PixelsPerWale = 14.877142857142857;
    data.PixelsPerCourse = 8.2;
    data.HorzRepeats = 3;
    data.VertRepeats = 4;
    SimulationSize size = SimulationSizeOf(data, 8, 16);
    EXPECT_EQ(size.TileWidth, 119);
    EXPECT_EQ(size.TileHeight, 131);
    EXPECT_EQ(size.PictureWidth, 357);
    EXPECT_EQ(size.PictureHeight, 524);
    EXPECT_EQ(size.Pixels(), 357 * 524);
    EXPECT_EQ(size.Cells, 128);
    EXPECT_TRUE(size.WithinLimits());

    // Zoom 100.9 at one course per cm on 5,000 courses: a tile 20 million
    // pixels high, far beyond 32 bits as a picture.
    data.PixelsPerWale = 100.9 * 104.14 / 28;
    data.PixelsPerCourse = 100.9 * 41;
    data.HorzRepeats = 2;
    data.VertRepeats = 1;
    size = SimulationSizeOf(data, 12, 5000);
    EXPECT_EQ(size.TileHeight, 20684500);
    EXPECT_EQ(size.PictureWidth, 2 * 4503);
    EXPECT_EQ(size.Pixels(), std::int64_t{9006} * 20684500);
    EXPECT_FALSE(size.WithinLimits());

    // Sizes beyond 64 bits are held at the largest value.
    data.PixelsPerWale = 1e30;
    size = SimulationSizeOf(data, 12, 5000);
    EXPECT_EQ(size.TileWidth, INT64_MAX);
    EXPECT_EQ(size.PictureWidth, INT64_MAX);
    EXPECT_FALSE(size.WithinLimits());
}

TEST(SimulationRunTest, TheLimitsArePixelsOfThePictureAndCellsOfTheGrid)
{
    const struct {
        const char* name;
        SimulationSize size;
        bool within;
    } cases[] = {
        {"at the pixel limit", {100, 100, 20000, 30000, 100}, true},
        {"a pixel beyond", {100, 100, 20000, 30000 + 1, 100}, false},
        {"at the cell limit", {100, 100, 100, 100, 30'000'000}, true},
        {"a cell beyond", {100, 100, 100, 100, 30'000'001}, false},
        {"tile under a pixel", {0, 100, 0, 100, 10}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.size.WithinLimits(), c.within) << c.name;
}

// The settings' maximum on the largest design is refused before anything is
// allocated or computed: no stage starts, and the old picture is kept.
TEST(SimulationRunTest, APictureBeyondTheLimitsIsRefusedAtOnceAndKeepsTheOldPicture)
{
    for (const bool wideRepeat : {false, true}) {
        SCOPED_TRACE(wideRepeat ? "grid beyond the cell limit" : "picture beyond the pixel limit");
        Design d;
        for (int b = 0; b < 6; ++b)
            samples::AddBar(d.layer, samples::Laps(5000, {1, 0}), {{0, wideRepeat ? 7000 : 12, 1, 0}});
        d.figures = {28, 42.0, 5000, RepeatWalesOf(d.layer)};
        SimulationSettingsEntry entry{wideRepeat ? "1" : "100.9", wideRepeat ? "42" : "42",
                                      wideRepeat ? "100" : "1", "0", false, 0x808080};
        EXPECT_EQ(CheckSimulationSettings(entry, d.figures, 400, 300, d.settings), SettingsCheck::Ok);
        TDravinaBitmap picture;
        EXPECT_TRUE(picture.Create(5, 4, 24));
        RecordedStages progress;
        EXPECT_EQ(d.Run(picture, &progress), SimulationOutcome::TooLarge);
        EXPECT_TRUE(NeedsMemoryMessage(SimulationOutcome::TooLarge));
        EXPECT_EQ(picture.Width, 5);
        EXPECT_EQ(picture.Height, 4);
        EXPECT_TRUE(progress.Titles.empty());
    }
}

TEST(SimulationRunTest, ReportsItsStagesInOrderAndEndsEachAt100)
{
    auto d = TwoBars();
    d->Check("4.0");
    TDravinaBitmap picture;
    RecordedStages progress;
    ASSERT_EQ(d->Run(picture, &progress), SimulationOutcome::Rendered);
    EXPECT_FALSE(NeedsMemoryMessage(SimulationOutcome::Rendered));
    EXPECT_EQ(progress.Titles,
              (std::vector<std::string>{"placing", "solving", "drawing", "spandex", "run-in", "treatment"}));
    EXPECT_NE(std::find(progress.Percents.begin(), progress.Percents.end(), 100), progress.Percents.end());
}

TEST(SimulationRunTest, ThePictureIsTheRepeatTileTimesTheRepeatsThatFillTheView)
{
    auto d = TwoBars();
    d->Check("4.0", 60);
    TDravinaBitmap picture;
    ASSERT_EQ(d->Run(picture), SimulationOutcome::Rendered);
    // 2 wales of 14.88 pixels, 4 courses of 8.2 pixels.
    EXPECT_EQ(picture.Width, 29 * 3);
    EXPECT_EQ(picture.Height, 32 * 2);
    EXPECT_EQ(picture.BitsPerPixel, 24);
    EXPECT_TRUE(samples::RepeatsTile(picture, 29, 32));
    // Yarn covers much of the fabric: most pixels are not the background.
    std::size_t background = 0;
    for (const samples::Bgr& p : samples::PixelsOf(picture))
        background += p == samples::Bgr{0x80, 0x80, 0x80};
    EXPECT_LT(background, static_cast<std::size_t>(picture.Width * picture.Height) / 2);
}

// Zoom 4 makes a wale 14.88 pixels and a course 8.2 pixels wide; a repeat of
// two wales and four courses is drawn into a tile of 29 x 32 whole pixels.
// The stitch grid is spaced by the tile, so that one repeat of it is exactly
// one tile: a yarn leaving the tile meets its copy in the next tile without a
// step of three quarters of a pixel at every seam.
TEST(SimulationRunTest, TheStitchGridRepeatsWithTheTile)
{
    SimulationData data;
    data.PixelsPerWale = 4 * 104.14 / 28;
    data.PixelsPerCourse = 4 * 41 / 20.0;
    data.HorzRepeats = 3;
    data.VertRepeats = 2;
    const SimulationSize size = SimulationSizeOf(data, 2, 4);
    ASSERT_EQ(size.TileWidth, 29);
    ASSERT_EQ(size.TileHeight, 32);
    const GridSpacing spacing = GridSpacingOf(size, 2, 4);
    EXPECT_DOUBLE_EQ(spacing.Wale, 14.5);
    EXPECT_DOUBLE_EQ(spacing.Course, 8.0);
}

// A fully threaded bar repeats after one wale. The run-in brightness, the
// spandex shade and the treatment work on a grid of two wales or more, so
// such a design is simulated over two repeats: its settings from the
// guide-bar and treatment windows still show.
TEST(SimulationRunTest, AOneWaleRepeatStillShowsRunInSpandexAndTreatment)
{
    const auto make = [] {
        auto d = std::make_unique<Design>();
        d->layer.Yarns[0]->Colour = 0xF0F0F0;
        Yarn& spandex = samples::AddYarn(d->layer);
        spandex.Material = 3;
        spandex.Count = 20;
        samples::AddBar(d->layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}});
        samples::AddBar(d->layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}}, {{1, 1, 1, 0}});
        return d;
    };
    const auto render = [&](const std::function<void(Design&)>& set) {
        auto d = make();
        set(*d);
        d->Check("4.0");
        EXPECT_EQ(RepeatWalesOf(d->layer), 1);
        ProgramRandom::Seed(99);
        TDravinaBitmap picture;
        EXPECT_EQ(d->Run(picture), SimulationOutcome::Rendered);
        return PixelHash(picture);
    };
    const std::uint64_t plain = render([](Design&) {});
    const struct {
        const char* name;
        std::function<void(Design&)> set;
    } cases[] = {
        {"run-in brightness",
         [](Design& d) {
             d.layer.Bars[1]->CourseStates[1].RunInRatio = 80;
             d.guideBar.ShowRunin[1] = 1;
         }},
        {"solid spandex", [](Design& d) { d.settings.Effect = 1; }},
        {"loop raising",
         [](Design& d) {
             d.treatment.Method = 2;
             d.treatment.Courses = {{0, 1, 0, 0, 0, 0}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(render(c.set), plain);
    }
}

// The hashes are tripwires: any change of a drawn pixel trips them, and the
// checks above say what the pictures must show. Floating-point work may round
// differently under another compiler or optimisation level, and a deliberate
// change of the rendering changes them too. To renew one, run this test, take
// the hash it prints, save that picture (TDravinaBitmap::SaveToFile) and look
// at it: renew only when the picture is right and the checks above pass.
TEST(SimulationRunTest, GoldenPictures)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Design>()> make;
        std::function<void(Design&)> set;
        const char* zoom;
        std::uint64_t hash;
    } cases[] = {
        {"two bars", TwoBars, [](Design&) {}, "4.0", 0xb267776faa8f42e3ull},
        {"two bars, back view, fuzz", TwoBars,
         [](Design& d) {
             d.settings.BackView = 1;
             d.settings.Fuzz = 20;
         },
         "2.5", 0x116f89f14105adbbull},
        {"three bars", ThreeBars, [](Design&) {}, "4.0", 0x2b9e3cd1fb57c83bull},
        {"three bars, random tiling", ThreeBars, [](Design& d) { d.settings.Randomness = 1; }, "4.0", 0xcd0c98e9aa794e21ull},
        {"three bars, solid spandex, shearing", ThreeBars,
         [](Design& d) {
             d.settings.Effect = 1;
             d.settings.Intensity = 6;
             d.treatment.Method = 1;
         },
         "4.0", 0x8356ce99fd496825ull},
        {"three bars, wave spandex inverted, loop raising, no optimisation", ThreeBars,
         [](Design& d) {
             d.settings.Effect = 2;
             d.settings.Invert = 1;
             d.settings.Optimize = 0;
             d.treatment.Method = 2;
         },
         "3.0", 0x1bb9f288bd8b97cbull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = c.make();
        c.set(*d);
        d->Check(c.zoom);
        ProgramRandom::Seed(1234);
        TDravinaBitmap picture;
        EXPECT_EQ(d->Run(picture), SimulationOutcome::Rendered);
        EXPECT_EQ(PixelHash(picture), c.hash) << std::hex << "0x" << PixelHash(picture);

        // The same seed gives the same picture again.
        ProgramRandom::Seed(1234);
        TDravinaBitmap again;
        EXPECT_EQ(d->Run(again), SimulationOutcome::Rendered);
        EXPECT_EQ(PixelHash(again), PixelHash(picture));
    }
}

// What the golden pictures must show, beside their hashes.

// Two bars, front and back: the picture is one tile repeated; the locknit's
// red yarn (first needle) and blue yarn (second needle) loop in neighbouring
// wales of the two-wale repeat, so their pixels gather half a tile apart; and
// the back view shows the front's wales mirrored across the tile.
TEST(SimulationRunTest, GoldenTwoBarsShowEachThreadedColourInItsWale)
{
    constexpr int kRed = 2, kBlue = 0;
    auto front = TwoBars();
    const auto plain = Render(*front, "4.0");
    const Tile tile = TileOf(*front);
    ASSERT_EQ(tile.width, 29);
    EXPECT_TRUE(samples::RepeatsTile(*plain, tile.width, tile.height));
    const double red = HueColumn(*plain, tile, kRed), blue = HueColumn(*plain, tile, kBlue);
    ASSERT_GE(red, 0);
    ASSERT_GE(blue, 0);
    EXPECT_NEAR(ColumnDistance(red, blue, tile.width), tile.width / 2.0, tile.width / 8.0);
    // The white tricot shows too.
    const auto pixels = samples::PixelsOf(*plain);
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(),
                            [](const samples::Bgr& p) { return p[0] > 0xC0 && p[1] > 0xC0 && p[2] > 0xC0; }));

    // The back view with fuzz (golden) against the front with the same fuzz
    // and seed: the same fabric seen from behind, so the background shows
    // through at the mirror places of each tile (column x of the front is
    // column width - 1 - x of the back).
    auto back = TwoBars();
    back->settings.BackView = 1;
    back->settings.Fuzz = 20;
    const auto backPicture = Render(*back, "2.5");
    auto fuzzed = TwoBars();
    fuzzed->settings.Fuzz = 20;
    const auto frontPicture = Render(*fuzzed, "2.5");
    const Tile small = TileOf(*back);
    EXPECT_TRUE(samples::RepeatsTile(*backPicture, small.width, small.height));
    const double backRed = HueColumn(*backPicture, small, kRed), backBlue = HueColumn(*backPicture, small, kBlue);
    ASSERT_GE(backRed, 0);
    ASSERT_GE(backBlue, 0);
    EXPECT_NEAR(ColumnDistance(backRed, backBlue, small.width), small.width / 2.0, small.width / 8.0);
    const samples::Bgr grey{0x80, 0x80, 0x80};
    int shows = 0;
    for (std::int32_t y = 0; y < small.height; ++y)
        for (std::int32_t x = 0; x < small.width; ++x) {
            const bool behind = samples::PixelOf(*backPicture, small.width - 1 - x, y) == grey;
            ASSERT_EQ(behind, samples::PixelOf(*frontPicture, x, y) == grey) << x << ", " << y;
            shows += behind ? 1 : 0;
        }
    EXPECT_GT(shows, 0);
}

// Three bars: the picture is one tile repeated and shows the satin's green.
// The satin's run-in brightens course 2 only: against the same design without
// the brightness flag, bytes move by more than the shading's random term (at
// most 2 levels) only in the quads that have a corner in course 2, which lie
// between the points of courses 1 and 3.
TEST(SimulationRunTest, GoldenThreeBarsBrightenOnlyTheCourseOfTheRunIn)
{
    auto flagged = ThreeBars();
    const auto shaded = Render(*flagged, "4.0");
    const Tile tile = TileOf(*flagged);
    EXPECT_TRUE(samples::RepeatsTile(*shaded, tile.width, tile.height));
    const auto pixels = samples::PixelsOf(*shaded);
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](const samples::Bgr& p) { return OfHue(p, 1); }));

    auto unflagged = ThreeBars();
    unflagged->guideBar.ShowRunin[1] = 0;
    const auto unshaded = Render(*unflagged, "4.0");
    const SimulationSize size = SimulationSizeOf(flagged->settings, flagged->figures.RepeatWales, 6);
    const double course = GridSpacingOf(size, flagged->figures.RepeatWales, 6).Course;
    int largest = 0;
    const std::set<std::int32_t> rows = GridRowsChanged(*shaded, *unshaded, tile, 2, &largest);
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(largest, 10);
    EXPECT_GE(*rows.begin(), static_cast<std::int32_t>(1 * course));
    EXPECT_LE(*rows.rbegin(), static_cast<std::int32_t>(3 * course));

    // Random tiling (golden): each tile of the picture is one of the eight
    // variants, and each shows the satin.
    auto random = ThreeBars();
    random->settings.Randomness = 1;
    const auto varied = Render(*random, "4.0");
    std::set<std::uint64_t> variants;
    for (std::int32_t top = 0; top + tile.height <= varied->Height; top += tile.height)
        for (std::int32_t left = 0; left + tile.width <= varied->Width; left += tile.width) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tile.width) * tile.height * 3);
            varied->GetRectRows(bytes.data(), tile.width * 3, {left, top, left + tile.width, top + tile.height});
            variants.insert(samples::BytesHash(bytes.data(), bytes.size()));
            bool green = false;
            for (std::size_t i = 0; i + 2 < bytes.size() && !green; i += 3)
                green = OfHue({bytes[i], bytes[i + 1], bytes[i + 2]}, 1);
            EXPECT_TRUE(green) << left << ", " << top;
        }
    EXPECT_LE(variants.size(), 8u);
}

// The treated course 1 flags only the satin, the second of three bars. A stitch's
// treatment is decided by the highest bar underlapping there, and the spandex
// tricot above the satin underlaps at every stitch with its flag clear: so
// shearing cuts nothing and leaves the picture exactly as untreated, and loop
// raising raises nothing, leaving only its faint random relief (lights of
// about 0.82 to 1.16). Flagging the spandex bar too raises course 1's stitches
// to a lit plateau (about 1.4).
TEST(SimulationRunTest, GoldenTreatmentsFollowTheDecidingBar)
{
    const auto render = [](int method, bool spandexFlagged, const std::function<void(Design&)>& set,
                           const char* zoom) {
        auto d = ThreeBars();
        set(*d);
        d->treatment.Method = method;
        if (spandexFlagged)
            d->treatment.Courses[1][2] = 1;
        auto picture = Render(*d, zoom);
        return std::make_pair(std::move(picture), TileOf(*d));
    };
    const auto solid = [](Design& d) {
        d.settings.Effect = 1;
        d.settings.Intensity = 6;
    };
    const auto [sheared, shearedTile] = render(1, false, solid, "4.0");
    const auto [untreated, untreatedTile] = render(0, false, solid, "4.0");
    EXPECT_TRUE(samples::RepeatsTile(*sheared, shearedTile.width, shearedTile.height));
    EXPECT_EQ(PixelHash(*sheared), PixelHash(*untreated));

    const auto wave = [](Design& d) {
        d.settings.Effect = 2;
        d.settings.Invert = 1;
        d.settings.Optimize = 0;
    };
    const auto [raised, raisedTile] = render(2, false, wave, "3.0");
    const auto [flat, flatTile] = render(0, false, wave, "3.0");
    const auto [plateau, plateauTile] = render(2, true, wave, "3.0");
    EXPECT_TRUE(samples::RepeatsTile(*raised, raisedTile.width, raisedTile.height));
    // The largest ratio of a byte to its untreated value (bytes of 40 or more).
    const TDravinaBitmap& flatPicture = *flat;
    const auto brightest = [&](const TDravinaBitmap& picture) {
        double most = 0;
        for (std::int32_t y = 0; y < picture.Height; ++y)
            for (std::int32_t x = 0; x < picture.Width; ++x) {
                const samples::Bgr p = samples::PixelOf(picture, x, y), q = samples::PixelOf(flatPicture, x, y);
                for (int c = 0; c < 3; ++c)
                    if (q[c] >= 40)
                        most = std::max(most, double(p[c]) / q[c]);
            }
        return most;
    };
    EXPECT_LT(brightest(*raised), 1.2);
    EXPECT_GT(brightest(*plateau), 1.3);
}

// The picture is stored with its rows' padding (a row of 87 pixels holds
// 87 x 3 = 261 bytes and is padded to 264): those 3 bytes of every row are
// 0, even when the run before left other bytes in the memory the new picture
// takes, so two renders of one design are the same bytes.
TEST(SimulationRunTest, TheRowsPaddingIsZeroAndTwoRendersAreTheSameBytes)
{
    auto d = TwoBars();
    d->Check("4.0", 60);
    TDravinaBitmap first;
    ProgramRandom::Seed(7);
    ASSERT_EQ(d->Run(first), SimulationOutcome::Rendered);
    const ImageRecord& r = *first.GetHandle();
    ASSERT_EQ(first.Width, 87);
    ASSERT_EQ(r.bytesPerRow, 264);
    const std::vector<std::uint8_t> bytes(r.row(0), r.row(0) + r.byteSize());

    // A second run over a picture of the same size, every byte of it set:
    // the run draws over it in place.
    TDravinaBitmap again;
    ASSERT_EQ(d->Run(again), SimulationOutcome::Rendered);
    ImageRecord& old = *again.GetHandle();
    std::fill(old.row(0), old.row(0) + old.byteSize(), std::uint8_t{0xA5});
    ProgramRandom::Seed(7);
    ASSERT_EQ(d->Run(again), SimulationOutcome::Rendered);
    const ImageRecord& second = *again.GetHandle();
    ASSERT_EQ(second.byteSize(), r.byteSize());
    for (std::int32_t y = 0; y < again.Height; ++y)
        for (std::int64_t x = 261; x < 264; ++x)
            ASSERT_EQ(second.row(y)[x], 0) << "row " << y << ", byte " << x;
    EXPECT_EQ(std::vector<std::uint8_t>(second.row(0), second.row(0) + second.byteSize()), bytes);
}

// Random tiling with a designed yarn puts different variants of the tile side
// by side; without it every tile is the same. A shading pass (here the
// run-in shading of the design's second bar) replaces the variants with
// copies of the shaded top-left tile.
TEST(SimulationRunTest, RandomTilingVariesTheTiles)
{
    const struct {
        const char* name;
        bool randomness;
        bool runInShading;
        bool varied;
    } cases[] = {
        {"plain", false, false, false},
        {"random", true, false, true},
        {"random, shaded", true, true, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        auto d = ThreeBars();
        d->settings.Randomness = t.randomness ? 1 : 0;
        d->guideBar.ShowRunin[1] = t.runInShading ? 1 : 0;
        d->Check("4.0", 200);
        ProgramRandom::Seed(99);
        TDravinaBitmap picture;
        const SimulationOutcome outcome = d->Run(picture);
        EXPECT_EQ(outcome, SimulationOutcome::Rendered);
        if (outcome != SimulationOutcome::Rendered)
            continue;
        const SimulationSize size = SimulationSizeOf(d->settings, d->figures.RepeatWales, d->figures.Courses);
        const auto w = static_cast<std::int32_t>(size.TileWidth);
        const auto h = static_cast<std::int32_t>(size.TileHeight);
        std::set<std::uint64_t> tiles;
        for (std::int32_t c = 0; c < d->settings.HorzRepeats; ++c)
            for (std::int32_t r = 0; r < d->settings.VertRepeats; ++r) {
                std::vector<std::uint8_t> tile(static_cast<std::size_t>(w) * h * 3);
                picture.GetRectRows(tile.data(), w * 3, {c * w, r * h, (c + 1) * w, (r + 1) * h});
                tiles.insert(samples::BytesHash(tile.data(), tile.size()));
            }
        EXPECT_EQ(tiles.size() > 1, t.varied);
    }
}

// Six bars over 12 wales and 720 courses, each threaded full with its own
// yarn: a tricot, a locknit, a satin raised every fourth course, a pillar, an
// in-lay and a spandex tricot, so that loops, underlaps, floats and in-lay
// chains all spread over many wales and courses, and the grid is large
// enough for the work to be shared among 8 threads.
std::unique_ptr<Design> SixBars()
{
    auto d = std::make_unique<Design>();
    const std::vector<samples::Laps> laps = {{{1, 0}, {1, 2}},
                                             {{1, 0}, {2, 3}},
                                             {{1, 0}, {3, 3}, {3, 4}, {1, 1}},
                                             {{0, 1}, {1, 0}},
                                             {{0, 0}, {3, 3}},
                                             {{1, 0}, {1, 2}}};
    const TColor colours[] = {0xF0F0F0, 0x2020D0, 0x30A030, 0xD02020, 0x20C0C0, 0x202020};
    d->layer.Yarns.clear();
    for (std::size_t b = 0; b < laps.size(); ++b) {
        Yarn& yarn = samples::AddYarn(d->layer);
        yarn.Colour = colours[b];
        yarn.Material = b == 5 ? 3 : 0;
        samples::Laps courses;
        for (std::size_t c = 0; c < 720; ++c)
            courses.push_back(laps[b][c % laps[b].size()]);
        Kiv& bar = samples::AddBar(d->layer, courses, {{static_cast<std::int32_t>(b), 12, 1, 0}});
        for (std::size_t c = 0; c < 720; ++c) {
            bar.RaiseFlags[c] = b == 2 && c % 4 == 1;
            bar.CourseStates[c].RunInRatio = c % 10 == 0 ? 95 : 100;
        }
    }
    d->guideBar.ShowRunin[0] = 1;
    return d;
}

// The work shared by several threads and the blocks a run keeps for the next
// change no pixel: a run on 8 threads after runs of other designs (whose
// kept blocks hold other segments and tiles, larger and smaller) draws the
// bytes of a first run on one thread.
TEST(SimulationRunTest, ThreadsAndKeptBlocksDrawTheSameBytesAsOneThreadFromNothing)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Design>()> make;
        std::function<void(Design&)> set;
    } cases[] = {
        {"six bars", SixBars, [](Design&) {}},
        {"six bars, back view, fuzz, spandex", SixBars,
         [](Design& d) {
             d.settings.BackView = 1;
             d.settings.Fuzz = 20;
             d.settings.Effect = 1;
         }},
        {"three bars, random tiling", ThreeBars, [](Design& d) { d.settings.Randomness = 1; }},
    };
    const auto bytesOf = [](const TDravinaBitmap& picture) {
        const ImageRecord& r = *picture.GetHandle();
        return std::vector<std::uint8_t>(r.row(0), r.row(0) + r.byteSize());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = c.make();
        c.set(*d);
        d->Check("4.0", 200);
        const SimulationJob job{d->layer, d->guideBar, d->treatment, d->settings, d->figures.RepeatWales,
                                d->figures.Courses, 0, 1};
        ReleaseSimulationBuffers();
        TDravinaBitmap alone;
        ProgramRandom::Seed(5);
        const SimulationOutcome outcome = RunSimulation(job, alone, nullptr, kTitles);
        EXPECT_EQ(outcome, SimulationOutcome::Rendered);
        if (outcome != SimulationOutcome::Rendered)
            continue;
        const std::vector<std::uint8_t> expected = bytesOf(alone);

        SimulationJob shared = job;
        shared.Workers = 8;
        TDravinaBitmap picture;
        for (const char* before : {"8.0", "2.0"}) {
            SCOPED_TRACE(before);
            auto other = TwoBars();
            other->Check(before, 200);
            EXPECT_EQ(other->Run(picture), SimulationOutcome::Rendered);
            ProgramRandom::Seed(5);
            if (RunSimulation(shared, picture, nullptr, kTitles) == SimulationOutcome::Rendered)
                EXPECT_EQ(bytesOf(picture), expected);
            else
                ADD_FAILURE() << "not rendered";
        }
        // Again over its own picture and blocks.
        ProgramRandom::Seed(5);
        if (RunSimulation(shared, picture, nullptr, kTitles) == SimulationOutcome::Rendered)
            EXPECT_EQ(bytesOf(picture), expected);
        else
            ADD_FAILURE() << "not rendered again";
    }
    ReleaseSimulationBuffers();
}

TEST(SimulationRunTest, ProgressTitlesAreTheWindowsTexts12To19)
{
    testenv::ScratchFolder folder;
    {
        std::ofstream out(folder.file("English.kdw"));
        out << "[Simulation]\nLength=21\n";
        for (int i = 0; i < 21; ++i)
            out << i << "=t" << i << '\n';
    }
    TStringTable texts;
    ASSERT_TRUE(texts.Load(folder.path(), "English", "Simulation"));
    const SimulationProgressTitles titles = ProgressTitlesOf(texts);
    EXPECT_EQ(titles.Placing, "t12");
    EXPECT_EQ(titles.Solving, "t13");
    EXPECT_EQ(titles.Drawing, "t14");
    EXPECT_EQ(titles.Spandex, "t17");
    EXPECT_EQ(titles.RunIn, "t19");
    EXPECT_EQ(titles.Treatment, "t15");
}

} // namespace
