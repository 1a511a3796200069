#include "yarn/YarnDesignViews.h"

#include "YarnPictureUtil.h"
#include "pictures/DravinaBitmap.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace yarntest;
using namespace yarnview;

namespace {

constexpr auto* Bit = &MaskBitAt;
constexpr auto* ClearBit = &ClearMaskBit;

std::unique_ptr<TDravinaBitmap> Mask(std::int32_t width, std::int32_t height)
{
    return WhitePicture(width, height, 1);
}

// A yarn of W x 100: yarn grey, fancy white, mask all transparent.
struct Yarn {
    explicit Yarn(std::int32_t w)
        : yarn(Strip(w, 100, 100, 100, 100)), fancy(Strip(w, 100, 255, 255, 255)), mask(Mask(w, 100))
    {
    }
    YarnLayers layers() const { return {yarn.get(), fancy.get(), mask.get()}; }
    std::unique_ptr<TDravinaBitmap> yarn, fancy, mask;
};

} // namespace

TEST(YarnDesignViewsTest, ScrollLimits)
{
    // A yarn 1000 overview pixels long at scale 1: the bar's maximum is 200.
    EXPECT_EQ(ScrollBarMaximum(1000, 1.0), 200);
    EXPECT_EQ(ScrollBarMaximum(700, 1.0), 0);
    // 2000 picture pixels at scale 2 are 1000 overview pixels.
    EXPECT_EQ(ScrollBarMaximum(2000, 2.0), 200);
    EXPECT_EQ(ViewBand(false), 50);
    EXPECT_EQ(ViewBand(true), 100);
    struct Case {
        std::int32_t x, scroll, band, W;
        double scale;
        std::int32_t offset;
    };
    const Case cases[] = {
        {20, 0, 50, 1000, 1.0, 0},      // 20 - 25 is below 0
        {100, 0, 50, 1000, 1.0, 75},    // centred on the click
        {100, 150, 50, 1000, 1.0, 225}, // the overview's scroll counts
        {990, 0, 50, 1000, 1.0, 950},   // at most 1000 + 0.5 - 50, cut
        {900, 0, 100, 1700, 2.0, 750},  // at most 850.5 - 100 = 750.5, cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollOffsetFor(c.x, c.scroll, c.band, c.W, c.scale), c.offset) << c.x;
}

TEST(YarnDesignViewsTest, ComposesYarnAndShownFancyPixels)
{
    Yarn y(900);
    // Yarn row 10 red at column 5; a fancy blue pixel shown at (6, 10) and
    // a fancy pixel left transparent at (7, 10).
    y.yarn->FillRect(RGBColor(200, 0, 0), {5, 10, 6, 11});
    y.fancy->FillRect(RGBColor(0, 0, 200), {6, 10, 8, 11});
    ClearBit(*y.mask, 6, 10);
    TDravinaBitmap overview;
    ASSERT_TRUE(overview.Create(900, 100, 24));
    ASSERT_TRUE(ComposeOverview(overview, y.layers(), 1.0, 5.0));
    // At scale 1 the rows move up by 10: yarn row 10 is overview row 0.
    EXPECT_EQ(ComposeRowOffset(1.0), -10);
    EXPECT_EQ(PixelAt(overview, 5, 0), (Bgr{0, 0, 200}));
    EXPECT_EQ(PixelAt(overview, 6, 0), (Bgr{200, 0, 0}));
    EXPECT_EQ(PixelAt(overview, 7, 0), (Bgr{100, 100, 100}));
    // The last 10 rows stay white.
    EXPECT_EQ(PixelAt(overview, 5, 95), kWhite);
    // The list picture is the same composite at scale 1, of the yarn's size.
    std::unique_ptr<TDravinaBitmap> list;
    ASSERT_TRUE(ComposeListPicture(list, y.layers(), 5.0));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Width, 900);
    EXPECT_EQ(PixelAt(*list, 6, 0), (Bgr{200, 0, 0}));
    EXPECT_EQ(PixelAt(*list, 6, 89), (Bgr{100, 100, 100}));
    EXPECT_EQ(PixelAt(*list, 6, 90), kWhite);
    // At scale 2 the yarn is drawn half size from row (100 - 50) / 2 - 10 = 15.
    EXPECT_EQ(ComposeRowOffset(2.0), 15);
    ASSERT_TRUE(ComposeOverview(overview, y.layers(), 2.0, 5.0));
    EXPECT_EQ(PixelAt(overview, 10, 14), kWhite);
    EXPECT_EQ(PixelAt(overview, 10, 15), (Bgr{100, 100, 100}));
    EXPECT_EQ(PixelAt(overview, 450, 40), kWhite);
}

TEST(YarnDesignViewsTest, AreaComposeMatchesTheFullComposite)
{
    // A thin yarn (averaged) and a thick one (sampled), scaled down 3 times.
    for (const double diameter : {0.5, 5.0}) {
        SCOPED_TRACE(diameter);
        Yarn y(3000);
        for (std::int32_t x = 0; x < 3000; x += 7)
            y.yarn->FillRect(RGBColor(static_cast<std::uint8_t>(x), 40, 90), {x, 40, x + 3, 60});
        TDravinaBitmap full, part;
        const bool made = full.Create(1000, 100, 24) && part.Create(1000, 100, 24);
        EXPECT_TRUE(made);
        if (!made)
            continue;
        EXPECT_TRUE(ComposeOverview(full, y.layers(), 3.0, diameter));
        EXPECT_TRUE(ComposeOverview(part, y.layers(), 3.0, diameter));
        PenSpec pen;
        pen.Before = 2;
        pen.After = 2;
        pen.Color = 0x00FF00;
        TPoint last{1000, 20};
        const TRect area = PenLine(y.layers(), last, 1400, 80, pen);
        EXPECT_TRUE(ComposeOverview(full, y.layers(), 3.0, diameter));
        EXPECT_TRUE(ComposeOverviewArea(part, y.layers(), 3.0, diameter, area));
        std::vector<std::int32_t> differ; // the rows that differ
        for (std::int32_t row = 0; row < 100; ++row)
            if (std::memcmp(full.GetHandle()->row(row), part.GetHandle()->row(row), 1000 * 3) != 0)
                differ.push_back(row);
        EXPECT_EQ(differ, std::vector<std::int32_t>{});
    }
}

TEST(YarnDesignViewsTest, ViewFrameTwiceLeavesTheOverview)
{
    auto overview = Strip(800, 100, 10, 20, 30);
    overview->FillRect(RGBColor(1, 2, 3), {300, 40, 400, 60});
    TDravinaBitmap before;
    ASSERT_TRUE(before.Create(800, 100, 24));
    before.Assign(overview.get());
    ASSERT_TRUE(DrawViewFrame(*overview, 300, 50));
    // The frame: corners (300, 0) and (349, 79) inverted, the inside not.
    EXPECT_EQ(PixelAt(*overview, 300, 0), (Bgr{225, 235, 245}));
    EXPECT_EQ(PixelAt(*overview, 349, 79), (Bgr{225, 235, 245}));
    EXPECT_EQ(PixelAt(*overview, 320, 40), (Bgr{3, 2, 1}));
    EXPECT_EQ(PixelAt(*overview, 320, 80), (Bgr{30, 20, 10}));
    ASSERT_TRUE(DrawViewFrame(*overview, 300, 50));
    for (std::int32_t y = 0; y < 100; ++y)
        ASSERT_EQ(std::memcmp(overview->GetHandle()->row(y), before.GetHandle()->row(y), 800 * 3), 0) << y;
}

TEST(YarnDesignViewsTest, PenDabsAndLines)
{
    Yarn y(40);
    PenSpec red;
    red.Before = 1;
    red.After = 1;
    red.Color = 0xFF0000;  // blue in the low byte: this is red
    const TRect r = PenDab(y.layers(), 10, 10, red);
    // From x - 1 to x + 1, right and bottom exclusive.
    EXPECT_EQ(r.Left, 9);
    EXPECT_EQ(r.Top, 9);
    EXPECT_EQ(r.Right, 11);
    EXPECT_EQ(r.Bottom, 11);
    EXPECT_EQ(PixelAt(*y.fancy, 9, 9), (Bgr{0, 0, 255}));
    EXPECT_FALSE(Bit(*y.mask, 9, 9));
    EXPECT_TRUE(Bit(*y.mask, 11, 11));
    // A white dab paints white and transparent.
    PenSpec white = red;
    white.Color = 0xFFFFFF;
    PenDab(y.layers(), 10, 10, white);
    EXPECT_EQ(PixelAt(*y.fancy, 9, 9), kWhite);
    EXPECT_TRUE(Bit(*y.mask, 9, 9));
    // Cut at the picture's edges.
    const TRect edge = PenDab(y.layers(), 0, 99, red);
    EXPECT_EQ(edge.Left, 0);
    EXPECT_EQ(edge.Bottom, 100);

    // A line without a last point draws nothing and keeps the point.
    Yarn l(20);
    PenSpec dot = red;
    dot.Before = 0;
    TPoint none{-1, 3};
    PenLine(l.layers(), none, 5, 5, dot);
    EXPECT_EQ(none, (TPoint{-1, 3}));
    EXPECT_TRUE(Bit(*l.mask, 5, 5));
    // From (0, 0) to (5, 2), worked step by step: error 2 x 2 - 5 = -1;
    // the points are (0,0) (1,0) (2,1) (3,1) (4,2) (5,2).
    TPoint last{0, 0};
    PenLine(l.layers(), last, 5, 2, dot);
    EXPECT_EQ(last, (TPoint{5, 2}));
    const TPoint drawn[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    int shown = 0;
    for (std::int32_t yy = 0; yy < 4; ++yy)
        for (std::int32_t xx = 0; xx < 8; ++xx)
            shown += Bit(*l.mask, xx, yy) ? 0 : 1;
    EXPECT_EQ(shown, 6);
    for (const TPoint& p : drawn)
        EXPECT_FALSE(Bit(*l.mask, p.x, p.y)) << p.x << "," << p.y;
}

TEST(YarnDesignViewsTest, MaskSaveAndSwap)
{
    auto mask = Mask(30, 100);
    auto saved = Mask(30, 100);
    ClearBit(*mask, 3, 4);
    ASSERT_TRUE(SaveFancyMask(*mask, *saved, false));
    EXPECT_FALSE(Bit(*saved, 3, 4));
    ClearBit(*mask, 7, 7);
    ASSERT_TRUE(SaveFancyMask(*mask, *saved, true));
    EXPECT_TRUE(Bit(*mask, 7, 7));
    EXPECT_FALSE(Bit(*saved, 7, 7));
    ASSERT_TRUE(SaveFancyMask(*mask, *saved, true));
    EXPECT_FALSE(Bit(*mask, 7, 7));
    EXPECT_TRUE(Bit(*saved, 7, 7));
    // A saved mask of another size is made again at the mask's size.
    auto small = Mask(8, 10);
    ASSERT_TRUE(SaveFancyMask(*mask, *small, false));
    EXPECT_EQ(small->Width, 30);
    EXPECT_EQ(small->Height, 100);
    EXPECT_FALSE(Bit(*small, 3, 4));
}

TEST(YarnDesignViewsTest, RepeatTilesThePiece)
{
    Yarn y(95);
    auto piece = Strip(30, 100, 0, 0, 0);
    for (std::int32_t x = 0; x < 30; ++x)
        piece->FillRect(RGBColor(static_cast<std::uint8_t>(x), 50, 60), {x, 0, x + 1, 100});
    auto pieceMask = Mask(30, 100);
    ClearBit(*pieceMask, 2, 50);
    auto snapshot = Strip(95, 100, 255, 255, 255);
    ASSERT_TRUE(ApplyRepeat(y.layers(), *piece, *pieceMask, snapshot.get(), 0, 0, {}));
    // Columns 90 to 94 repeat piece columns 0 to 4.
    for (std::int32_t x = 90; x < 95; ++x)
        EXPECT_EQ(PixelAt(*y.fancy, x, 20).r, x - 90) << x;
    EXPECT_EQ(PixelAt(*y.fancy, 47, 20).r, 17);
    EXPECT_FALSE(Bit(*y.mask, 62, 50));  // 62 mod 30 = 2
    EXPECT_TRUE(Bit(*y.mask, 63, 50));
    // No snapshot: nothing is applied.
    Yarn untouched(95);
    EXPECT_FALSE(ApplyRepeat(untouched.layers(), *piece, *pieceMask, nullptr, 0, 0, {}));
    EXPECT_EQ(PixelAt(*untouched.fancy, 10, 10), kWhite);
}

TEST(YarnDesignViewsTest, RepeatKeepsPaintingOutsideTheBand)
{
    Yarn y(40);
    auto piece = Strip(10, 100, 0, 200, 0);
    auto pieceMask = Mask(10, 100);
    // The earlier painting: a near-white (254) pixel in row 5 and a white one.
    auto snapshot = Strip(40, 100, 255, 255, 255);
    snapshot->FillRect(RGBColor(255, 254, 255), {3, 5, 4, 6});
    snapshot->FillRect(RGBColor(9, 9, 9), {3, 50, 4, 51});
    RepeatOptions super;
    super.Super = true;
    super.Thickness = 20;  // band rows 40 to 59
    ASSERT_TRUE(ApplyRepeat(y.layers(), *piece, *pieceMask, snapshot.get(), 0, 0, super));
    // A pixel with a 255 byte is painting too, as long as it is not white.
    EXPECT_EQ(PixelAt(*y.fancy, 3, 5), (Bgr{255, 254, 255}));
    EXPECT_FALSE(Bit(*y.mask, 3, 5));
    EXPECT_EQ(PixelAt(*y.fancy, 4, 5), (Bgr{0, 200, 0}));
    // Inside the band the repeat wins.
    EXPECT_EQ(PixelAt(*y.fancy, 3, 50), (Bgr{0, 200, 0}));
}

TEST(YarnDesignViewsTest, MergeCopiesOnlyShownFancyPixels)
{
    Yarn y(20);
    auto piece = Strip(20, 100, 0, 0, 250);
    auto pieceMask = Mask(20, 100);
    ClearBit(*pieceMask, 4, 30);
    auto snapshot = Strip(20, 100, 255, 255, 255);
    RepeatOptions merge;
    merge.MergeIntoYarn = true;
    ASSERT_TRUE(ApplyRepeat(y.layers(), *piece, *pieceMask, snapshot.get(), 0, 0, merge));
    EXPECT_EQ(PixelAt(*y.yarn, 4, 30), (Bgr{250, 0, 0}));
    // A transparent fancy pixel leaves the yarn as it was.
    EXPECT_EQ(PixelAt(*y.yarn, 5, 30), (Bgr{100, 100, 100}));
    EXPECT_EQ(PixelAt(*y.fancy, 4, 30), kWhite);
    EXPECT_TRUE(Bit(*y.mask, 4, 30));
}

TEST(YarnDesignViewsTest, RepeatMarkerAndViewArea)
{
    auto strip = Strip(800, 40, 0, 0, 0);
    ASSERT_TRUE(DrawRepeatMarker(*strip, 100, 0, 50, 0, false));
    EXPECT_EQ(PixelAt(*strip, 49, 20), kWhite);
    EXPECT_EQ(PixelAt(*strip, 50, 20), (Bgr{0, 255, 255}));  // yellow edge
    EXPECT_EQ(PixelAt(*strip, 70, 20), (Bgr{255, 0, 0}));    // blue inside
    EXPECT_EQ(PixelAt(*strip, 100, 20), kWhite);
    ASSERT_TRUE(DrawRepeatMarker(*strip, 100, 0, 50, 0, true));
    EXPECT_EQ(PixelAt(*strip, 70, 20), kWhite);
    // Picture pixels 2..4 at zoom 16, scrolled by 10 screen pixels.
    const TRect v = PictureToView({2, 1, 4, 3}, 16, 10, 0);
    EXPECT_EQ(v.Left, 22);
    EXPECT_EQ(v.Right, 54);
    EXPECT_EQ(v.Top, 16);
    EXPECT_EQ(v.Bottom, 48);
}
