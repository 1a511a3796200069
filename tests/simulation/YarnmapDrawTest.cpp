#include "simulation/Yarnmap.h"

#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"
#include "simulation/LappingSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bgr = std::array<std::uint8_t, 3>;

constexpr TColor kGrey = 0x808080;
constexpr TColor kRed = 0x0000FF;
const Bgr kGreyPixel = {128, 128, 128};

std::unique_ptr<TDravinaBitmap> NewPicture(std::int32_t width, std::int32_t height, TColor fill = kGrey)
{
    auto picture = std::make_unique<TDravinaBitmap>();
    EXPECT_TRUE(picture->Create(width, height, 24));
    picture->FillRect(fill, {0, 0, width, height});
    return picture;
}

Bgr PixelAt(TDravinaBitmap& picture, std::int32_t x, std::int32_t y)
{
    const std::uint8_t* p = picture.GetHandle()->row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

std::vector<std::uint8_t> Pixels(TDravinaBitmap& picture)
{
    const ImageRecord& r = *picture.GetHandle();
    std::vector<std::uint8_t> all;
    for (std::int32_t y = 0; y < r.height; ++y)
        all.insert(all.end(), r.row(y), r.row(y) + 3 * r.width);
    return all;
}

Yarn PlainYarn(TColor colour = kRed)
{
    Yarn yarn;
    yarn.Colour = static_cast<std::int32_t>(colour);
    return yarn;
}

// A designed yarn of 150 denier whose picture, `columns` wide at 160 pixels
// per inch, gives each texel from its column and row.
template <class Texel>
Yarn PictureYarn(std::int32_t columns, Texel texel)
{
    Yarn yarn = PlainYarn();
    yarn.Designed = 1;
    yarn.Count = 150;
    yarn.Resolution = 160;
    yarn.CountUnit.Value = 0x01;
    yarn.Picture.resize(static_cast<std::size_t>(columns) * Yarn::kPictureBytesPerColumn);
    for (std::int32_t row = 0; row < Yarn::kPictureRows; ++row)
        for (std::int32_t column = 0; column < columns; ++column) {
            const Bgr bgr = texel(column, row);
            std::copy(bgr.begin(), bgr.end(), yarn.Picture.begin() + (row * columns + column) * 3);
        }
    return yarn;
}

// Opaque texels that differ from column to column and row to row.
Bgr Gradient(std::int32_t column, std::int32_t row)
{
    return {static_cast<std::uint8_t>((column * 7 + row) % 200), static_cast<std::uint8_t>(row),
            static_cast<std::uint8_t>(column % 200)};
}

class RecordedStages : public samples::RecordedProgress {
public:
    void SetTitle(const std::string& title) override { Titles.push_back(title); }
    std::vector<std::string> Titles;
};

TEST(YarnmapDrawTest, PlainPixelShading)
{
    const RGBQUAD red{0, 0, 255, 0};
    const RGBQUAD light{250, 250, 250, 0};
    const struct {
        const char* name;
        bool colorOnColor;
        std::uint8_t pixel;
        RGBQUAD colour;
        double edge, highlight, transparency, r;
        Bgr result;
    } cases[] = {
        // 1 - transparency of the colour on the axis, plus 96 x highlight.
        {"axis", false, 100, red, 1, 0.3, 0.3, 0, {58, 58, 237}},
        // Half the colour at the edge, minus 48 x (highlight + 1).
        {"edge", false, 100, red, 1, 0.3, 0.3, 1, {0, 0, 115}},
        {"partly covered edge pixel", false, 100, red, 0.25, 0.3, 0.3, 0.8, {29, 29, 133}},
        {"highlight beyond white", false, 250, light, 1, 0.3, 0.3, 0, {255, 255, 255}},
        {"colour on colour, axis", true, 100, red, 1, 0, 0, 0, {0, 0, 255}},
        {"colour on colour, edge", true, 100, red, 1, 0, 0, 1, {50, 50, 177}},
        {"colour on colour ignores the highlight", true, 100, red, 1, 0.9, 0, 1, {50, 50, 177}},
    };
    for (const auto& c : cases) {
        const Yarnmap map(10, 10, 4.0, false, c.colorOnColor, 0, kGrey);
        Bgr pixel = {c.pixel, c.pixel, c.pixel};
        map.ShadePlainPixel(pixel.data(), c.colour, c.edge, c.highlight, c.transparency, c.r);
        EXPECT_EQ(pixel, c.result) << c.name;
    }
}

// A red yarn of 40 denier and 20 filaments at zoom 4 is 3.48 pixels wide: one
// row either side of the axis is covered, at 0.57 of the half width.
TEST(YarnmapDrawTest, SingleSegmentShadesAcrossItsWidth)
{
    Yarnmap map(20, 12, 4.0, false, false, 0, kGrey);
    auto tile = NewPicture(20, 12);
    Yarn yarn = PlainYarn();
    map.DrawSegment(*tile, yarn, 2, 5, 12, 5);
    const Bgr axis = {67, 67, 245};
    const Bgr side = {51, 51, 200};
    for (std::int32_t x = 0; x < 20; ++x) {
        SCOPED_TRACE(x);
        const bool along = x >= 2 && x <= 12; // both ends included
        for (std::int32_t y = 0; y < 12; ++y) {
            const Bgr want = !along ? kGreyPixel : y == 5 ? axis : y == 4 || y == 6 ? side : kGreyPixel;
            EXPECT_EQ(PixelAt(*tile, x, y), want) << "row " << y;
        }
    }
}

// A yarn 0.0625 pixels wide is drawn as its fourth root, 0.5 pixels: a row
// 0.2 from the axis is covered, one 0.3 away is not.
TEST(YarnmapDrawTest, FineYarnIsDrawnHalfAPixelWide)
{
    Yarnmap map(20, 12, 1.0, false, false, 0, kGrey);
    Yarn yarn = PlainYarn();
    yarn.Count = 1.133;
    yarn.Filaments = 1;
    ASSERT_NEAR(YarnThickness(yarn.Count, yarn.Filaments) * 41, 0.0625, 1e-4);
    auto near = NewPicture(20, 12);
    map.DrawSegment(*near, yarn, 2, 5.2, 12, 5.2);
    for (std::int32_t y = 0; y < 12; ++y)
        EXPECT_EQ(PixelAt(*near, 6, y) != kGreyPixel, y == 5) << y;
    auto far = NewPicture(20, 12);
    map.DrawSegment(*far, yarn, 2, 5.3, 12, 5.3);
    EXPECT_EQ(Pixels(*far), Pixels(*NewPicture(20, 12)));
}

// A picture yarn is as wide as its count's diameter at its resolution, in
// millimetres x 41 x zoom, and the drawing keeps that diameter in the yarn.
TEST(YarnmapDrawTest, PictureYarnWidthAndDiameter)
{
    Yarnmap map(40, 40, 4.0, false, false, 0, kGrey);
    Yarn yarn = PictureYarn(10, Gradient);
    auto tile = NewPicture(40, 40);
    map.DrawSegment(*tile, yarn, 5, 20, 35, 20);
    EXPECT_NEAR(yarn.Diameter, 0.153774, 1e-6);
    // A count beyond 16 bits keeps its width: sqrt(40000) x 160 / 2023 pixels
    // at 160 per inch, x 25.4 / 160 = 2.51112 mm.
    Yarn thick = PictureYarn(10, Gradient);
    thick.Count = 40000;
    auto other = NewPicture(40, 40);
    map.DrawSegment(*other, thick, 5, 20, 35, 20);
    EXPECT_NEAR(thick.Diameter, 2.51112, 1e-5);
    // 25.2 pixels wide: 12.6 either side of the axis.
    for (std::int32_t y = 0; y < 40; ++y)
        EXPECT_EQ(PixelAt(*tile, 20, y) != kGreyPixel, y >= 8 && y <= 32) << y;
}

// A picture yarn without a usable picture, resolution or count is drawn as a
// plain yarn of the same count, and its diameter is left alone.
TEST(YarnmapDrawTest, PictureYarnsWithoutAWidthAreDrawnPlain)
{
    const struct {
        const char* name;
        double count;
        std::uint8_t unit;
        std::uint16_t resolution;
        std::size_t pictureBytes;
        bool visible;
    } cases[] = {
        {"299 picture bytes", 150, 0x01, 160, 299, true},
        {"no picture", 150, 0x01, 160, 0, true},
        {"resolution 0", 150, 0x01, 0, 300, true},
        {"count beyond 32 bits", 3e9, 0x01, 160, 300, true},
        {"count below 1", 0.5, 0x01, 160, 300, true},
        {"count 0", 0, 0x01, 160, 300, false},
        {"indirect count 0", 0, 0x80, 160, 300, false},
        {"negative count", -5, 0x01, 160, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Yarnmap map(40, 40, 4.0, false, false, 0, kGrey);
        Yarn picture = PictureYarn(1, Gradient);
        picture.Count = c.count;
        picture.CountUnit.Value = c.unit;
        picture.Resolution = c.resolution;
        picture.Picture.resize(c.pictureBytes);
        picture.Diameter = 0.77;
        Yarn plain = picture;
        plain.Designed = 0;

        auto drawn = NewPicture(40, 40);
        map.DrawSegment(*drawn, picture, 5, 20, 35, 20);
        auto expected = NewPicture(40, 40);
        map.DrawSegment(*expected, plain, 5, 20, 35, 20);
        EXPECT_EQ(Pixels(*drawn), Pixels(*expected));
        EXPECT_EQ(Pixels(*drawn) != Pixels(*NewPicture(40, 40)), c.visible);
        EXPECT_EQ(picture.Diameter, 0.77);
    }
}

// Texels light in all three channels let the tile show through.
TEST(YarnmapDrawTest, LightTexelsAreTransparent)
{
    // Rows 0 to 49 of the picture lie on the one side of the axis, 50 to 99
    // on the other.
    Yarn yarn = PictureYarn(1, [](std::int32_t, std::int32_t row) {
        return row < 50 ? Bgr{240, 240, 250} : Bgr{234, 255, 255};
    });
    Yarnmap map(40, 40, 4.0, false, false, 0, kGrey);
    auto tile = NewPicture(40, 40);
    map.DrawSegment(*tile, yarn, 5, 20, 35, 20);
    for (std::int32_t y = 8; y <= 32; ++y)
        EXPECT_EQ(PixelAt(*tile, 20, y), (y >= 20 ? Bgr{234, 255, 255} : kGreyPixel)) << y;
}

// A segment across the tile's edge is drawn at both edges, and the two parts
// join as the unbroken segment does in the middle of a tile: a yarn picture
// starts at the same texel in every copy.
TEST(YarnmapDrawTest, SegmentAcrossTheTileEdgeJoinsWithoutASeam)
{
    Yarn plain = PlainYarn();
    Yarn textured = PictureYarn(30, Gradient);
    for (Yarn* yarn : {&plain, &textured}) {
        SCOPED_TRACE(yarn == &plain ? "plain" : "picture");
        // The back view keeps x as it is.
        Yarnmap map(20, 20, 1.0, true, false, 0, kGrey);
        auto across = NewPicture(20, 20);
        ProgramRandom::Seed(5);
        map.DrawWrapped(*across, {0, 0, -3, 10, 3, 10, yarn});
        const std::int32_t offset = map.TextureOffset;
        auto inside = NewPicture(20, 20);
        ProgramRandom::Seed(5);
        map.DrawWrapped(*inside, {0, 0, 7, 10, 13, 10, yarn});
        EXPECT_EQ(map.TextureOffset, offset);

        EXPECT_NE(PixelAt(*across, 0, 9), kGreyPixel);
        EXPECT_NE(PixelAt(*across, 19, 9), kGreyPixel);
        for (std::int32_t y = 0; y < 20; ++y)
            for (std::int32_t k = 0; k < 20; ++k)
                EXPECT_EQ(PixelAt(*across, (17 + k) % 20, y), PixelAt(*inside, (7 + k) % 20, y)) << k << ", " << y;
    }
}

// The yarn map of a tricot and an in-lay, one of their yarns with a
// picture, on a tile tall enough to be drawn by several workers.
struct DrawnDesign {
    explicit DrawnDesign(std::int32_t courses = 80)
    {
        samples::AddBar(layer, {{1, 0}, {1, 2}});
        samples::AddBar(layer, {{0, 1}, {1, 0}}, {{1, 1, 1, 0}});
        samples::AddBar(layer, {{0, 0}, {2, 2}}, {{2, 1, 1, 0}});
        for (int k = 0; k < 3; ++k)
            samples::AddYarn(layer);
        *layer.Yarns[1] = PictureYarn(30, Gradient);
        layer.Yarns[2]->Colour = 0x00FF00;
        grid = std::make_unique<Tricot>(4, courses, 15.0, 12.0);
        grid->PlaceYarns(layer, {}, nullptr);
        grid->Optimize(1, 0, {}, nullptr);
    }

    std::unique_ptr<Yarnmap> Map(bool backView = false)
    {
        auto map = std::make_unique<Yarnmap>(60, grid->Courses() * 12, 4.0, backView, false, 20, kGrey);
        map->Build(*grid);
        return map;
    }

    KivLayer layer;
    std::unique_ptr<Tricot> grid;
};

// Draw splits the tile among workers; every pixel comes out as drawing each
// segment in turn on one thread makes it, the yarn pictures included.
TEST(YarnmapDrawTest, DrawGivesWhatDrawingSegmentAfterSegmentGives)
{
    for (const bool backView : {false, true}) {
        SCOPED_TRACE(backView ? "back" : "front");
        DrawnDesign design;
        const auto map = design.Map(backView);
        auto picture = NewPicture(map->Width, map->Height, clBlack);
        ProgramRandom::Seed(11);
        EXPECT_TRUE(map->Draw(*picture, nullptr, false));

        auto tile = NewPicture(map->Width, map->Height);
        ProgramRandom::Seed(11);
        for (int step = 0; step < Yarnmap::kListCount; ++step) {
            const int list = backView ? step + 1 : Yarnmap::kListCount - step;
            for (int b = 0; b < kMaxBarCount; ++b) {
                const int bar = backView ? kMaxBarCount - 1 - b : b;
                for (const YarnSegment& s : map->List(list))
                    if (s.Bar == bar)
                        map->DrawWrapped(*tile, s);
            }
        }
        EXPECT_TRUE(Pixels(*picture) == Pixels(*tile));
        EXPECT_EQ(map->SegmentsDrawn, map->SegmentTotal);
        EXPECT_EQ(map->SegmentTotal, map->SegmentCount());
    }
}

// Plain yarns are shaded several pixels at a time where the processor can;
// bands of every slope, width, shine and transparency, whole or cut by the
// tile's edges, give the same bytes as shading pixel by pixel.
TEST(YarnmapDrawTest, ShadingSeveralPixelsAtOnceGivesTheSamePixels)
{
    for (const bool colorOnColor : {false, true}) {
        SCOPED_TRACE(colorOnColor ? "colour on colour" : "shaded");
        std::vector<Yarn> yarns;
        for (const double count : {10.0, 40.0, 150.0, 600.0, 2400.0})
            for (const double refl : {0.0, 0.3, 1.0}) {
                Yarn yarn = PlainYarn(static_cast<TColor>(0x1F4080 + static_cast<int>(count) * 7));
                yarn.Count = count;
                yarn.Refl = refl;
                yarn.Trans = refl / 2;
                yarns.push_back(yarn);
            }
        std::vector<std::unique_ptr<TDravinaBitmap>> drawn;
        for (const bool several : {true, false}) {
            Yarnmap map(67, 53, 8.0, false, colorOnColor, 0, kGrey);
            map.VectorShading = several;
            auto tile = NewPicture(67, 53);
            ProgramRandom::Seed(5);
            for (int k = 0; k < 400; ++k) {
                const double x1 = ProgramRandom::Below(9000) / 100.0 - 10;
                const double y1 = ProgramRandom::Below(7500) / 100.0 - 10;
                const double x2 = x1 + ProgramRandom::Below(6000) / 100.0 - 30;
                const double y2 = y1 + ProgramRandom::Below(6000) / 100.0 - 30;
                map.DrawSegment(*tile, yarns[static_cast<std::size_t>(k) % yarns.size()], x1, y1, x2, y2);
            }
            // Level and upright bands too.
            map.DrawSegment(*tile, yarns[3], 3, 20, 60, 20);
            map.DrawSegment(*tile, yarns[8], 30.5, 2, 30.5, 50);
            drawn.push_back(std::move(tile));
        }
        EXPECT_TRUE(Pixels(*drawn[0]) == Pixels(*drawn[1]));
        EXPECT_FALSE(Pixels(*drawn[0]) == Pixels(*NewPicture(67, 53)));
    }
}

// The tile is copied to every position from the top left; the last column
// and row are clipped. A picture one tile high is drawn on directly and
// shows the same tile. Progress runs from 0 to 100.
TEST(YarnmapDrawTest, TileFillsThePicture)
{
    std::set<std::vector<Bgr>> firstTiles;
    const struct {
        std::int32_t width, height;
    } pictures[] = {{8 * 10 + 5, 6 * 3 + 4}, {8 * 10 + 5, 6}, {8, 6}, {8 * 4, 6}};
    for (const auto& size : pictures) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        Yarnmap map(8, 6, 4.0, true, false, 0, kGrey);
        Yarn yarn = PlainYarn();
        map.List3.push_back({0, 0, 1, 1, 6, 4, &yarn});
        auto picture = NewPicture(size.width, size.height, clBlack);
        RecordedStages progress;
        EXPECT_TRUE(map.Draw(*picture, &progress, false));

        std::set<Bgr> colours;
        std::vector<Bgr> firstTile;
        std::string wrong; // the first pixel unlike the first tile's
        for (std::int32_t y = 0; y < picture->Height; ++y)
            for (std::int32_t x = 0; x < picture->Width; ++x) {
                if (wrong.empty() && PixelAt(*picture, x, y) != PixelAt(*picture, x % 8, y % 6))
                    wrong = std::to_string(x) + ", " + std::to_string(y);
                colours.insert(PixelAt(*picture, x, y));
                if (x < 8 && y < 6)
                    firstTile.push_back(PixelAt(*picture, x, y));
            }
        EXPECT_EQ(wrong, "");
        firstTiles.insert(firstTile);
        EXPECT_GT(colours.size(), 2u);
        EXPECT_EQ(colours.count(Bgr{0, 0, 0}), 0u);
        EXPECT_FALSE(progress.Percents.empty());
        if (progress.Percents.empty())
            continue;
        EXPECT_EQ(progress.Percents.front(), 0);
        EXPECT_EQ(progress.Percents.back(), 100);
        EXPECT_TRUE(std::is_sorted(progress.Percents.begin(), progress.Percents.end()));
        EXPECT_TRUE(progress.Titles.empty());
    }
    EXPECT_EQ(firstTiles.size(), 1u);
}

// A background given as a palette entry (0x01 in the top byte) is the entry
// of the 24-bit picture's grey palette, entry 0x80 being (128, 128, 128),
// whether the picture is drawn through a tile or directly.
TEST(YarnmapDrawTest, APaletteEntryBackgroundIsThePicturesGrey)
{
    for (const std::int32_t height : {6, 6 * 2}) {
        SCOPED_TRACE(height);
        Yarnmap map(8, 6, 4.0, true, false, 0, static_cast<TColor>(0x01000080));
        auto picture = NewPicture(8 * 3, height, clBlack);
        EXPECT_TRUE(map.Draw(*picture, nullptr, false));
        std::string wrong; // the first pixel not of the grey
        for (std::int32_t y = 0; y < picture->Height && wrong.empty(); ++y)
            for (std::int32_t x = 0; x < picture->Width && wrong.empty(); ++x)
                if (PixelAt(*picture, x, y) != (Bgr{128, 128, 128}))
                    wrong = std::to_string(x) + ", " + std::to_string(y);
        EXPECT_EQ(wrong, "");
    }
}

TEST(YarnmapDrawTest, WithoutATileOrADrawingContextThePictureStaysAsItWas)
{
    Yarn yarn = PlainYarn();
    for (const bool contextOut : {true, false}) {
        // A map of no pixels has no tile.
        Yarnmap map(contextOut ? 8 : 0, 6, 4.0, true, false, 0, kGrey);
        map.List3.push_back({0, 0, 1, 1, 6, 4, &yarn});
        auto picture = NewPicture(40, 30, clBlack);
        DrawContext* held = contextOut ? picture->GetDC() : nullptr;
        const auto before = Pixels(*picture);
        samples::RecordedProgress progress;
        EXPECT_FALSE(map.Draw(*picture, &progress, contextOut));
        EXPECT_EQ(Pixels(*picture), before);
        EXPECT_EQ(progress.Percents.back(), 100);
        picture->ReleaseDC(held);
    }
}

// Without yarn pictures the eight variants are all the same tile; with one
// they differ where the pictures start.
TEST(YarnmapDrawTest, RandomVariants)
{
    for (const bool withPicture : {false, true}) {
        SCOPED_TRACE(withPicture ? "picture yarn" : "plain yarns");
        DrawnDesign design(20);
        if (!withPicture)
            *design.layer.Yarns[1] = PlainYarn(0xFF0000);
        const auto map = design.Map();
        const std::int32_t w = map->Width;
        const std::int32_t h = map->Height;
        auto plain = NewPicture(w * 4, h * 3);
        EXPECT_TRUE(map->Draw(*plain, nullptr, false));
        auto random = NewPicture(w * 4, h * 3);
        RecordedStages progress;
        EXPECT_TRUE(map->Draw(*random, &progress, true));
        EXPECT_EQ(progress.Titles, std::vector<std::string>{"Processing Yarn effect"});
        for (const std::int32_t percent : {12, 24, 36, 48, 60, 72, 84, 96})
            EXPECT_NE(std::find(progress.Percents.begin(), progress.Percents.end(), percent), progress.Percents.end());
        EXPECT_TRUE(!progress.Percents.empty() && progress.Percents.back() == 100);

        // Tiles are compared as strings: GCC 12 at -O3 warns on the memcmp of
        // a set of byte vectors.
        std::set<std::string> tiles;
        for (std::int32_t c = 0; c < 4; ++c)
            for (std::int32_t r = 0; r < 3; ++r) {
                std::string tile(static_cast<std::size_t>(w) * h * 3, '\0');
                random->GetRectRows(tile.data(), w * 3,
                                    {c * w, r * h, (c + 1) * w, (r + 1) * h});
                tiles.insert(std::move(tile));
            }
        if (withPicture) {
            EXPECT_GT(tiles.size(), 1u);
        } else {
            EXPECT_EQ(tiles.size(), 1u);
            EXPECT_TRUE(Pixels(*random) == Pixels(*plain));
        }
    }
}

// In the front view bar 0 is drawn first within a list, in the back view bar
// 5: the one drawn last covers the axis with its colour.
TEST(YarnmapDrawTest, BarOrderByView)
{
    Yarn blue = PlainYarn(0xFF0000);
    Yarn red = PlainYarn(kRed);
    blue.Trans = red.Trans = 0;
    blue.Refl = red.Refl = 0;
    for (const bool backView : {false, true}) {
        SCOPED_TRACE(backView ? "back" : "front");
        Yarnmap map(20, 20, 4.0, backView, true, 0, kGrey);
        map.List3.push_back({5, 0, 2, 10, 17, 10, &red});
        map.List3.push_back({0, 0, 2, 10, 17, 10, &blue});
        auto picture = NewPicture(20, 20);
        EXPECT_TRUE(map.Draw(*picture, nullptr, false));
        EXPECT_EQ(PixelAt(*picture, 10, 9), backView ? (Bgr{255, 0, 0}) : (Bgr{0, 0, 255}));
    }
}

} // namespace
