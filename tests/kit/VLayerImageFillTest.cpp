/*
 * Tests TVLayerImage::FloodFill and FloodFillMask on small 8-bit pictures drawn from text rows.
 * The match callback decides which pixels join the area and the action callback writes into the
 * row it is given. FillPicture builds the bitmap, supplies a match on index 0 and an action that
 * writes index 2 while counting calls, and reads the bitmap back as text so results compare as
 * strings. Each test checks the returned bounds (right and bottom exclusive), the number of action
 * calls and the pixels left behind. The last test uses a LayerStack to see which mask row the
 * match receives.
 */
#include "kit/VLayerImage.h"

#include "kit/LayerStack.h"

#include <gtest/gtest.h>

#include <set>

using namespace viewtest;

namespace {

// An 8-bit picture drawn from text rows: '#' is index 1, '.' index 0.
struct FillPicture {
    explicit FillPicture(const std::vector<std::string>& rows)
    {
        // The palette stays zeroed because the tests compare pixel indices only, never colours.
        std::array<RGBQUAD, 256> palette{};
        // The width comes from rows[0], so callers must pass at least one row and rows of equal
        // length.
        const auto h = static_cast<std::int32_t>(rows.size()), w = static_cast<std::int32_t>(rows[0].size());
        view.Bitmap->Create(w, h, 8, palette.data());
        paintPixels(*view.Bitmap, [&](std::int32_t x, std::int32_t y) { return rows[std::size_t(y)][std::size_t(x)] == '#' ? 1u : 0u; });
    }
    // Matches index 0; filling writes index 2.
    TVLayerImage::TFillMatch matchZero = [](std::uint8_t* row, std::uint8_t*, int x) { return row[x] == 0; };
    // Captures this, so the fills counter is the one in the object that built the lambda.
    TVLayerImage::TFillAction fillTwo = [this](std::uint8_t* row, int x) {
        row[x] = 2;
        ++fills;
    };
    // Maps index 0, 1 and 2 to '.', '#' and '*', so a pixel written by fillTwo reads as '*'.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (std::int32_t y = 0; y < view.Bitmap->Height; ++y) {
            std::string r;
            for (std::int32_t x = 0; x < view.Bitmap->Width; ++x)
                r += ".#*"[view.Bitmap->GetPixel(x, y)];
            out.push_back(r);
        }
        return out;
    }
    TVLayerImage view;
    int fills = 0;
};

TEST(VLayerImageFill, FillsAWholeOpenPicture)
{
    FillPicture p(std::vector<std::string>(10, std::string(10, '.')));
    TRect bounds;
    // Starting in the middle of an open 10x10 picture reaches every pixel, so the bounds grow to
    // the whole picture and the action runs 10 * 10 = 100 times.
    p.view.FloodFill({4, 4}, p.matchZero, p.fillTwo, bounds, nullptr);
    EXPECT_EQ(bounds, TRect({0, 0, 10, 10}));
    EXPECT_EQ(p.fills, 100);
    EXPECT_EQ(p.rows(), std::vector<std::string>(10, std::string(10, '*')));
}

TEST(VLayerImageFill, StopsAtTheLimit)
{
    FillPicture p(std::vector<std::string>(10, std::string(10, '.')));
    TRect bounds;
    // With right and bottom exclusive, the limit {2, 2, 6, 6} holds columns and rows 2 to 5, which
    // is 4 * 4 = 16 pixels; row 1 stays untouched and row 2 is filled only at columns 2 to 5.
    const TRect limit{2, 2, 6, 6};
    p.view.FloodFill({4, 4}, p.matchZero, p.fillTwo, bounds, &limit);
    EXPECT_EQ(bounds, limit);
    EXPECT_EQ(p.fills, 16);
    EXPECT_EQ(p.rows()[1], "..........");
    EXPECT_EQ(p.rows()[2], "..****....");
}

TEST(VLayerImageFill, FollowsFourConnectedAreas)
{
    FillPicture p({
        "...#....",
        ".#.#.##.",
        ".#...#..",
        "##.###.#",
        "..#..#..",
    });
    TRect bounds;
    // The fill spreads only to the four direct neighbours, so '.' pixels that meet the filled area
    // only diagonally, such as (3, 4) against (2, 3), stay unfilled.
    p.view.FloodFill({0, 0}, p.matchZero, p.fillTwo, bounds, nullptr);
    // The areas at the bottom left touch the filled one only at corners.
    EXPECT_EQ(p.rows(), (std::vector<std::string>{
                            "***#****",
                            "*#*#*##*",
                            "*#***#**",
                            "##*###*#",
                            "..#..#**",
                        }));
    // Bounds run to row 4 because the open pixels at (6, 4) and (7, 4) are reached from above.
    EXPECT_EQ(bounds, TRect({0, 0, 8, 5}));
}

TEST(VLayerImageFill, TheStartPixelIsFilledWithoutATest)
{
    FillPicture p({
        "###",
        "###",
        "###",
    });
    TRect bounds;
    // (1, 2) is a '#' pixel that matchZero rejects, yet it is filled once; its neighbours are all
    // rejected, so the bounds are the single pixel {1, 2, 2, 3}.
    p.view.FloodFill({1, 2}, p.matchZero, p.fillTwo, bounds, nullptr);
    EXPECT_EQ(p.fills, 1);
    EXPECT_EQ(bounds, TRect({1, 2, 2, 3}));
    EXPECT_EQ(p.rows()[2], "#*#");
}

TEST(VLayerImageFill, AStartOutsideThePictureOrTheLimitDoesNothing)
{
    FillPicture p(std::vector<std::string>(4, std::string(4, '.')));
    const TRect limit{0, 0, 2, 2};
    const struct {
        TPoint start;
        const TRect* limit;
    } cases[] = {{{-1, 0}, nullptr}, {{4, 1}, nullptr}, {{1, 4}, nullptr}, {{3, 3}, &limit}, {{2, 0}, &limit}};
    for (const auto& c : cases) {
        TRect bounds{9, 9, 9, 9};
        p.view.FloodFill(c.start, p.matchZero, p.fillTwo, bounds, c.limit);
        EXPECT_EQ(bounds.Width(), 0);
        TVBitmap visited;
        // Even with nothing to fill, FloodFillMask reports success when given a visited bitmap and
        // leaves its first byte clear.
        EXPECT_TRUE(p.view.FloodFillMask(c.start, p.matchZero, p.fillTwo, bounds, &visited, c.limit));
        EXPECT_EQ(visited.Memory[0], 0);
    }
    EXPECT_EQ(p.fills, 0);
    EXPECT_EQ(p.rows(), std::vector<std::string>(4, "...."));

    // A limit reaching past the picture is held to it.
    TRect bounds;
    const TRect wide{-5, -5, 50, 50};
    // The limit is clipped to the 4x4 picture, so the bounds come out as the picture, not the
    // limit.
    p.view.FloodFill({1, 1}, p.matchZero, p.fillTwo, bounds, &wide);
    EXPECT_EQ(bounds, TRect({0, 0, 4, 4}));
}

TEST(VLayerImageFill, ATestThatKeepsMatchingStillEndsAndFillsEachPixelOnce)
{
    FillPicture p(std::vector<std::string>(6, std::string(7, '.')));
    TRect bounds;
    // The match accepts every pixel even after it has been filled, so only the fill's own
    // bookkeeping can stop it; because the action increments the pixel, a pixel filled twice would
    // read as '*' instead of '#'.
    p.view.FloodFill(
        {3, 3}, [&](std::uint8_t* row, std::uint8_t*, int) { return row != nullptr; },
        [&](std::uint8_t* row, int x) {
            ++row[x];
            ++p.fills;
        },
        bounds, nullptr);
    // 7 * 6 = 42 calls, one for each pixel.
    EXPECT_EQ(p.fills, 42);
    EXPECT_EQ(bounds, TRect({0, 0, 7, 6}));
    EXPECT_EQ(p.rows(), std::vector<std::string>(6, std::string(7, '#')));
}

TEST(VLayerImageFill, FloodFillMaskMarksTheAreaAndLeavesThePicture)
{
    FillPicture p({
        "..#..",
        "..#..",
        "###..",
        ".....",
    });
    TVBitmap visited;
    TRect bounds;
    int fills = 0;
    // The row buffer passed to the action is not the picture, so matchZero keeps matching pixels
    // the action has already handled.
    auto countOnly = [&](std::uint8_t* row, int x) {
        row[x] = 1;  // changes only the row buffer
        ++fills;
    };
    // A test that keeps matching after the fill: the visited bits end it.
    ASSERT_TRUE(p.view.FloodFillMask({4, 3}, p.matchZero, countOnly, bounds, &visited, nullptr));
    EXPECT_EQ(p.rows()[3], ".....");
    // From (4, 3) the area is columns 3 and 4 on all four rows (8 pixels) plus row 3 at columns 0
    // to 2 (3 pixels), which is 11.
    EXPECT_EQ(fills, 11);
    EXPECT_EQ(bounds, TRect({0, 0, 5, 4}));
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            const bool inArea = (x >= 3) || y == 3;
            // The visited bitmap holds one bit per pixel, high bit first, Stride bytes per row:
            // pixel x = 3 is byte 0 with mask 0x80 >> 3 = 0x10.
            EXPECT_EQ((visited.Memory[std::size_t(y * visited.Stride + x / 8)] & (0x80 >> (x % 8))) != 0, inArea)
                << x << "," << y;
        }
    // Without an action it still marks the area.
    ASSERT_TRUE(p.view.FloodFillMask({0, 0}, p.matchZero, nullptr, bounds, &visited, nullptr));
    // The top-left area is closed in by the '#' column 2 and row 2, giving {0, 0, 2, 2}.
    EXPECT_EQ(bounds, TRect({0, 0, 2, 2}));

    // Without a visited bitmap FloodFillMask does nothing and returns false.
    EXPECT_FALSE(p.view.FloodFillMask({0, 0}, p.matchZero, countOnly, bounds, nullptr, nullptr));
}

TEST(VLayerImageFill, TheMaskRowIsPassedOnMaskedLayersOnly)
{
    LayerStack s(6, 3, 6, 3);
    std::set<std::uint8_t*> maskRows;
    // Returns false so that only the start pixel is tested; the set keeps each distinct mask row
    // seen.
    auto record = [&](std::uint8_t*, std::uint8_t* maskRow, int) {
        maskRows.insert(maskRow);
        return false;
    };
    TRect bounds;
    s.view.FloodFill({0, 1}, record, nullptr, bounds, nullptr);
    // The stack's only layer has no mask, so the match is given a null mask row.
    EXPECT_EQ(maskRows, std::set<std::uint8_t*>{nullptr});

    // On a masked layer the test can look at the mask: fill where it covers.
    s.addLayer(kGreen, [](std::int32_t x, std::int32_t) { return x < 4; });
    // A clear mask bit means the layer covers that pixel; the null check keeps it from reading a
    // missing mask.
    auto covered = [](std::uint8_t*, std::uint8_t* maskRow, int x) {
        return maskRow && (maskRow[x / 8] & (0x80 >> (x % 8))) == 0;
    };
    // The picture is 24-bit, so pixel x takes bytes x * 3 to x * 3 + 2 of the row.
    auto paintBlue = [](std::uint8_t* row, int x) {
        row[x * 3] = 200;
        row[x * 3 + 1] = row[x * 3 + 2] = 0;
    };
    s.view.FloodFill({0, 0}, covered, paintBlue, bounds, nullptr);
    // The new layer covers only x < 4, so the fill stops at column 4 on every row.
    EXPECT_EQ(bounds, TRect({0, 0, 4, 3}));
    EXPECT_EQ(s.view.Bitmap->GetPixel(3, 2), kBlue);
    // Column 4 lies outside the mask's coverage and keeps the layer's green.
    EXPECT_EQ(s.view.Bitmap->GetPixel(4, 2), kGreen);
}

} // namespace
