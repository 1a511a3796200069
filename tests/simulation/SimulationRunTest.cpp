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
#include <chrono>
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
// allocated: at once, with the old picture kept.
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
        ASSERT_EQ(CheckSimulationSettings(entry, d.figures, 400, 300, d.settings), SettingsCheck::Ok);
        TDravinaBitmap picture;
        ASSERT_TRUE(picture.Create(5, 4, 24));
        RecordedStages progress;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(d.Run(picture, &progress), SimulationOutcome::TooLarge);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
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
        {"three bars", ThreeBars, [](Design&) {}, "4.0", 0x30f3750a2c032811ull},
        {"three bars, random tiling", ThreeBars, [](Design& d) { d.settings.Randomness = 1; }, "4.0", 0x7c8ae265afd39c0cull},
        {"three bars, solid spandex, shearing", ThreeBars,
         [](Design& d) {
             d.settings.Effect = 1;
             d.settings.Intensity = 6;
             d.treatment.Method = 1;
         },
         "4.0", 0xf929e28d179434f1ull},
        {"three bars, wave spandex inverted, loop raising, no optimisation", ThreeBars,
         [](Design& d) {
             d.settings.Effect = 2;
             d.settings.Invert = 1;
             d.settings.Optimize = 0;
             d.treatment.Method = 2;
         },
         "3.0", 0x597d0b7df83b7637ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = c.make();
        c.set(*d);
        d->Check(c.zoom);
        ProgramRandom::Seed(1234);
        TDravinaBitmap picture;
        ASSERT_EQ(d->Run(picture), SimulationOutcome::Rendered);
        EXPECT_EQ(PixelHash(picture), c.hash) << std::hex << "0x" << PixelHash(picture);

        // The same seed gives the same picture again.
        ProgramRandom::Seed(1234);
        TDravinaBitmap again;
        ASSERT_EQ(d->Run(again), SimulationOutcome::Rendered);
        EXPECT_EQ(PixelHash(again), PixelHash(picture));
    }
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

    // A second run over the same picture: its old block, every byte set, is
    // let go of just before the new one of the same size is taken.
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
// by side; without it every tile is the same.
TEST(SimulationRunTest, RandomTilingVariesTheTiles)
{
    for (const bool randomness : {false, true}) {
        SCOPED_TRACE(randomness ? "random" : "plain");
        auto d = ThreeBars();
        d->settings.Randomness = randomness ? 1 : 0;
        d->Check("4.0", 200);
        ProgramRandom::Seed(99);
        TDravinaBitmap picture;
        ASSERT_EQ(d->Run(picture), SimulationOutcome::Rendered);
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
        EXPECT_EQ(tiles.size() > 1, randomness);
    }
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
