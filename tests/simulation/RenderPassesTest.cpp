// Every pass after the yarn drawing (spandex shading, solid and wave, run-in
// shading, shearing, loop raising) on one small fabric: each keeps a
// repeating picture repeating, and each replaces the random variants of a
// picture with copies of its treated top-left tile.

#include "common/Random.h"
#include "simulation/TreatmentEffect.h"
#include "simulation/Yarnmap.h"

#include "simulation/LappingSamples.h"
#include "simulation/RenderSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using samples::Bgr;

constexpr std::int32_t kTileWidth = 24;
constexpr std::int32_t kTileHeight = 20;

// A spandex bar under a plain bar on a repeat of 4 wales and 4 courses at 6
// x 5 pixels per stitch; the plain bar brightens course 1 by its run-in.
struct Fabric {
    KivLayer layer;
    std::unique_ptr<Tricot> grid;
    TreatmentData treatment;
    TreatmentEffect effect;
};

std::unique_ptr<Fabric> MakeFabric(std::int32_t method)
{
    auto fabric = std::make_unique<Fabric>();
    fabric->layer.Yarns[0]->Material = 3; // the design's own first yarn
    samples::AddYarn(fabric->layer).Colour = 0x2040C0;
    samples::AddBar(fabric->layer, {{1, 0}, {1, 2}, {1, 0}, {1, 2}});
    Kiv& plain = samples::AddBar(fabric->layer, {{1, 0}, {2, 3}, {1, 0}, {2, 3}}, {{1, 1, 1, 0}});
    plain.CourseStates[1].RunInRatio = 110;
    fabric->grid = std::make_unique<Tricot>(4, 4, 6.0, 5.0);
    fabric->grid->PlaceYarns(fabric->layer, BarFlags{0, 1}, nullptr);
    fabric->treatment.Method = method;
    fabric->treatment.Courses = {{0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    fabric->effect.PrepareTricot(fabric->treatment, 2, *fabric->grid, 0);
    fabric->grid->Optimize(1, 1, BarFlags{}, nullptr);
    return fabric;
}

struct Pass {
    const char* name;
    std::function<RenderResult(TDravinaBitmap&)> run;
};

std::vector<Pass> Passes()
{
    const auto shade = [](std::int32_t effect) {
        return [effect](TDravinaBitmap& picture) {
            const auto fabric = MakeFabric(0);
            const auto map = samples::MapOver(*fabric->grid, kTileWidth, kTileHeight);
            return map->ShadeSpandex(picture, effect, 6, 0, nullptr);
        };
    };
    const auto treat = [](std::int32_t method) {
        return [method](TDravinaBitmap& picture) {
            const auto fabric = MakeFabric(method);
            return fabric->effect.RenderEffect(fabric->treatment, picture, kTileWidth, kTileHeight, nullptr);
        };
    };
    return {
        {"solid spandex", shade(1)},
        {"wave spandex", shade(2)},
        {"run-in",
         [](TDravinaBitmap& picture) {
             const auto fabric = MakeFabric(0);
             const auto map = samples::MapOver(*fabric->grid, kTileWidth, kTileHeight);
             return map->ShadeRunIn(picture, BarFlags{0, 1}, nullptr);
         }},
        {"shearing", treat(1)},
        {"loop raising", treat(2)},
    };
}

// A pattern over the tile, lifted by 25 for each variant.
Bgr Pattern(std::int32_t x, std::int32_t y, int variant)
{
    return {std::uint8_t(40 + (x % kTileWidth) * 3 + variant * 25), std::uint8_t(60 + (y % kTileHeight) * 4),
            std::uint8_t(100 - variant * 20)};
}

TEST(RenderPassesTest, RepeatingPictureKeepsRepeating)
{
    for (const Pass& pass : Passes()) {
        SCOPED_TRACE(pass.name);
        ProgramRandom::Seed(7);
        const auto rule = [](std::int32_t x, std::int32_t y) { return Pattern(x, y, 0); };
        auto picture = samples::MakePicture(80, 50, rule);
        EXPECT_EQ(pass.run(*picture), RenderResult::Rendered);
        EXPECT_NE(samples::PixelsOf(*picture), samples::PixelsOf(*samples::MakePicture(80, 50, rule)));
        EXPECT_TRUE(samples::RepeatsTile(*picture, kTileWidth, kTileHeight));
    }
}

// The drawing's random variants do not survive a pass: every tile of the
// picture comes out as the top-left tile (variant 0) would alone, with the
// generator in the same state.
TEST(RenderPassesTest, EveryTileBecomesTheTreatedFirstTile)
{
    const auto variant = [](std::int32_t x, std::int32_t y) { return (x / kTileWidth + 2 * (y / kTileHeight)) % 3; };
    for (const Pass& pass : Passes()) {
        SCOPED_TRACE(pass.name);
        ProgramRandom::Seed(11);
        auto picture = samples::MakePicture(80, 50, [&](std::int32_t x, std::int32_t y) {
            return Pattern(x, y, variant(x, y));
        });
        EXPECT_EQ(pass.run(*picture), RenderResult::Rendered);
        ProgramRandom::Seed(11);
        auto alone = samples::MakePicture(kTileWidth, kTileHeight, [&](std::int32_t x, std::int32_t y) {
            return Pattern(x, y, 0);
        });
        EXPECT_EQ(pass.run(*alone), RenderResult::Rendered);
        std::string wrong; // the first pixel unlike the first tile's
        for (std::int32_t y = 0; y < picture->Height && wrong.empty(); ++y)
            for (std::int32_t x = 0; x < picture->Width && wrong.empty(); ++x)
                if (samples::PixelOf(*picture, x, y) != samples::PixelOf(*alone, x % kTileWidth, y % kTileHeight))
                    wrong = std::to_string(x) + ", " + std::to_string(y);
        EXPECT_EQ(wrong, "");
    }
}

} // namespace
