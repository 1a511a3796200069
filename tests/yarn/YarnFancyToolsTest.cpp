#include "yarn/YarnFancyTools.h"

#include "YarnPictureUtil.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using yarntest::Bgr;

using yarntest::Strip;
using namespace yarntools;

namespace {

constexpr auto* At = &yarntest::ColourAt;
constexpr auto* Bit = &yarntest::MaskBitAt;
constexpr auto* ClearBit = &yarntest::ClearMaskBit;
constexpr auto* Put = &yarntest::PutColour;

std::unique_ptr<TDravinaBitmap> WhiteMask(std::int32_t width, std::int32_t height)
{
    return yarntest::WhitePicture(width, height, 1);
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

} // namespace

TEST(YarnFancyTools, ScreenToPictureAtSeveralZooms)
{
    struct Case {
        std::int32_t x, y;
        double zoom, diameter;
        std::int32_t scroll;
        TPoint expected;
    };
    const Case cases[] = {
        {35, 20, 16, 0, 10, {13, 2}},  // 35 div 16 + 10 + 1, 20 div 16 + 1
        {35, 20, 8, 0, 10, {15, 3}},   // 35 div 8 + 10 + 1, 20 div 8 + 1
        {35, 20, 2, 5, 10, {15, 3}},   // d = trunc(5 x 16) x 0.1 = 8: 4.375 + 11, 2.5 + 1
        {35, 20, 1, 0, 10, {35, 20}},  // no zoom and no diameter: as given
        {799, 599, 16, 0, 0, {49, 38}},  // 49 + 1 = 50 is one past a 50-wide picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at zoom " << c.zoom);
        const auto p = ScreenToPicture(c.x, c.y, c.zoom, c.diameter, c.scroll, 50, 100);
        EXPECT_TRUE(p.has_value());
        if (!p)
            continue;
        EXPECT_EQ(p->x, c.expected.x);
        EXPECT_EQ(p->y, c.expected.y);
    }
    // A diameter below 1/16 pixel gives a zero divisor: no point.
    EXPECT_FALSE(ScreenToPicture(35, 20, 1, 0.05, 0, 50, 100).has_value());
    // Back to the screen: 16 x (13 - 10), 16 x (2 - 1).
    const TPoint s = PictureToScreen(13, 2, 16, 0, 10);
    EXPECT_EQ(s.x, 48);
    EXPECT_EQ(s.y, 16);
}

TEST(YarnFancyTools, PenExtents)
{
    struct Case {
        int w;
        double before, after;
    };
    for (const Case c : {Case{1, 0.0, 1.0}, Case{2, 1.0, 1.0}, Case{4, 2.0, 2.0}, Case{5, 2.5, 2.5}}) {
        double b = -1, a = -1;
        PenExtent(c.w, b, a);
        EXPECT_DOUBLE_EQ(b, c.before) << c.w;
        EXPECT_DOUBLE_EQ(a, c.after) << c.w;
    }
}

TEST(YarnFancyTools, PlacesOfAPreviewAndADrop)
{
    // A 10-wide piece on a 100-wide layer near the right edge: the preview
    // ends on the last column (90), the drop one column earlier (89).
    EXPECT_EQ(PreviewPlace(95, 10, 100), 90);
    EXPECT_EQ(DropPlace(95, 10, 100), 89);
    EXPECT_EQ(PreviewPlace(2, 10, 100), 0);
    EXPECT_EQ(DropPlace(2, 10, 100), 0);
    EXPECT_EQ(DropPlace(50, 10, 100), 45);
    // A piece as wide as the layer starts at 0, never at -1.
    EXPECT_EQ(PreviewPlace(50, 100, 100), 0);
    EXPECT_EQ(DropPlace(50, 100, 100), 0);
}

TEST(YarnFancyTools, StampCopiesEveryColourButWhiteAndClips)
{
    auto fancy = Strip(6, 3, 255, 255, 255);
    auto mask = WhiteMask(6, 3);
    auto piece = Strip(3, 2, 255, 255, 255);
    auto pieceMask = WhiteMask(3, 2);
    Put(*piece, 0, 0, kRed);     // one byte 255: paint all the same
    Put(*piece, 1, 0, 0x00FFFF); // yellow
    Put(*piece, 2, 1, kBlue);
    ClearBit(*pieceMask, 0, 0);
    ClearBit(*pieceMask, 1, 0);
    ClearBit(*pieceMask, 2, 1);
    ASSERT_TRUE(StampPiece(*fancy, *mask, *piece, *pieceMask, 4, 1));
    EXPECT_EQ(At(*fancy, 4, 1), kRed);
    EXPECT_EQ(At(*fancy, 5, 1), 0x00FFFFu);
    EXPECT_FALSE(Bit(*mask, 4, 1));
    EXPECT_FALSE(Bit(*mask, 5, 1));
    // The white pixel (4, 2) is left out and its mask stays transparent; the
    // blue one falls beyond the right edge and is clipped.
    EXPECT_EQ(At(*fancy, 4, 2), yarntools::kWhite);
    EXPECT_TRUE(Bit(*mask, 4, 2));
    EXPECT_TRUE(Bit(*mask, 3, 1));
}

TEST(YarnFancyTools, HalfShiftOfARepeatAndBack)
{
    // 101 wide: shifted by 50, view column 0 shows source column 50 and view
    // column 51 source column 0.
    auto source = Strip(101, 2, 255, 255, 255);
    for (std::int32_t x = 0; x < 101; ++x)
        Put(*source, x, 0, static_cast<std::uint32_t>(x));
    TDravinaBitmap view, back;
    ASSERT_TRUE(ShiftHalf(*source, view, false));
    EXPECT_EQ(At(view, 0, 0), 50u);
    EXPECT_EQ(At(view, 51, 0), 0u);
    EXPECT_EQ(At(view, 50, 0), 100u);
    ASSERT_TRUE(ShiftHalf(view, back, true));
    for (std::int32_t x = 0; x < 101; ++x)
        ASSERT_EQ(At(back, x, 0), static_cast<std::uint32_t>(x));

    auto mask = WhiteMask(101, 1);
    ClearBit(*mask, 0, 0);
    TDravinaBitmap maskView;
    ASSERT_TRUE(ShiftHalf(*mask, maskView, false));
    EXPECT_FALSE(Bit(maskView, 51, 0));
    EXPECT_TRUE(Bit(maskView, 0, 0));
}

TEST(YarnFancyTools, ReplaceColourInsideTheArea)
{
    auto p = Strip(4, 2, 255, 0, 0);  // all red
    ReplaceColor(*p, {1, 0, 3, 1}, kRed, kGreen);
    EXPECT_EQ(At(*p, 0, 0), kRed);
    EXPECT_EQ(At(*p, 1, 0), kGreen);
    EXPECT_EQ(At(*p, 2, 0), kGreen);
    EXPECT_EQ(At(*p, 3, 0), kRed);
    EXPECT_EQ(At(*p, 1, 1), kRed);
    // The same colour as target changes nothing.
    ReplaceColor(*p, {0, 0, 4, 2}, kBlue, kBlue);
    EXPECT_EQ(At(*p, 0, 0), kRed);
}

TEST(YarnFancyTools, NearestYarnColour)
{
    const std::vector<std::uint32_t> yarn{kBlue, kRed, 0x3C3C3C};
    // A shade of red (128, 0, 0): same hue and saturation, lightness 0.25
    // against 0.5, within 0.5.
    EXPECT_EQ(NearestYarnColor(0x800000, yarn), kRed);
    // Black is looked up as (1, 1, 1): a grey like the yarn's dark grey.
    EXPECT_EQ(NearestYarnColor(0x000000, yarn), 0x3C3C3Cu);
    // Green is none of them.
    EXPECT_FALSE(NearestYarnColor(kGreen, yarn).has_value());
    // The last match wins.
    const std::vector<std::uint32_t> two{kRed, 0xCC0000};
    EXPECT_EQ(NearestYarnColor(0xEE0000, two), 0xCC0000u);
}

TEST(YarnFancyTools, RecolouringAfterThePliesChanged)
{
    // Darkened red: lightness 0.5 - 0.1 = 0.4, full saturation: red 0.8 x 255.
    EXPECT_EQ(Darken(kRed), 0xCC0000u);
    EXPECT_EQ(Darken(kBlue), 0x0000CCu);
    const std::vector<std::uint32_t> kept{kRed, kGreen};
    const std::vector<std::uint32_t> now{kBlue, kGreen};
    struct Case {
        std::uint32_t pixel, expected;
    };
    const Case cases[] = {
        {kRed, kBlue},           // ply colour at place 0 changed
        {0xFE0100, kBlue},       // within 1 per byte
        {0xCC0000, 0x0000CCu},   // darkened red becomes darkened blue
        {kGreen, kGreen},        // unchanged colour
        {0x123456, kBlue},       // no match: the first colour
        {0x000000, 0x000000u},   // black stays
        {yarntools::kWhite, yarntools::kWhite},        // white stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecolorPixel(c.pixel, kept, now), c.expected) << std::hex << c.pixel;

    auto p = Strip(2, 1, 255, 0, 0);
    Put(*p, 1, 0, 0);
    ASSERT_TRUE(RecolorPicture(*p, kept, now));
    EXPECT_EQ(At(*p, 0, 0), kBlue);
    EXPECT_EQ(At(*p, 1, 0), 0u);
}

TEST(YarnFancyTools, RestoringAStoredFancyBlockChecksItsSize)
{
    auto fancy = Strip(4, 100, 255, 255, 255);
    auto mask = WhiteMask(4, 100);
    const std::vector<std::uint32_t> plies{kRed};
    // A block of 3 pixels x 100 rows, with one painted pixel at (1, 2).
    std::vector<std::uint8_t> block(3 * 3 * 100, 255);
    block[(2 * 3 + 1) * 3 + 0] = 0;  // blue byte
    block[(2 * 3 + 1) * 3 + 1] = 1;
    block[(2 * 3 + 1) * 3 + 2] = 254; // (254, 1, 0): within 1 of red
    ASSERT_TRUE(RestoreFancyBlock(*fancy, *mask, block, 3, plies));
    EXPECT_EQ(At(*fancy, 1, 2), kRed);
    EXPECT_FALSE(Bit(*mask, 1, 2));
    EXPECT_TRUE(Bit(*mask, 0, 2));

    // One row short: refused, nothing changed.
    auto fancy2 = Strip(4, 100, 255, 255, 255);
    auto mask2 = WhiteMask(4, 100);
    block.resize(3 * 3 * 99);
    EXPECT_FALSE(RestoreFancyBlock(*fancy2, *mask2, block, 3, plies));
    EXPECT_EQ(At(*fancy2, 1, 2), yarntools::kWhite);
    // A length beyond the layer is refused as well.
    EXPECT_FALSE(RestoreFancyBlock(*fancy2, *mask2, block, 5, plies));
}

TEST(YarnFancyTools, MeasuringReadouts)
{
    // Rows 20 and 60 at scale 2 in cm: 40 / 2 x 2.54 x 0.00625 = 0.3175.
    EXPECT_EQ(MeasureText(40, 2, 2), "0.32");
    // 32 pixels at scale 1 in inch: 32 x 0.00625 = 0.2.
    EXPECT_EQ(MeasureText(32, 1, 1), "0.20");
    EXPECT_EQ(MeasureText(0, 1, 1), "0");
    EXPECT_EQ(MeasureText(-3, 1, 2), "0");
    // A picture scale of 1e-300 makes 160 pixels 1e300 inches: every digit
    // of it, as printf writes them, not the first 63.
    std::vector<char> whole(400);
    std::snprintf(whole.data(), whole.size(), "%.2f", 160 / 1e-300 * 0.00625);
    EXPECT_EQ(MeasureText(160, 1e-300, 1), whole.data());
    EXPECT_EQ(MeasureText(160, 1e-300, 1).size(), 301 + 3u);
}

TEST(YarnFancyTools, RealSizePrintPicture)
{
    struct Case {
        std::int32_t length;
        double scale;
        std::int32_t dpi, pageW, pageH;
        TPoint expected;
    };
    const Case cases[] = {
        {800, 1, 600, 4800, 6000, {3000, 375}},  // 800 x 600 x 0.00625 = 5 inches
        {800, 1, 300, 2400, 3000, {1500, 187}},  // 5 inches at 300; 100 x 300 x 0.00625 = 187.5
        {1600, 2, 300, 2400, 3000, {1500, 93}},  // 800 yarn pixels; 50 x 1.875 = 93.75
        {1600, 1, 600, 4800, 6000, {4800, 375}}, // 6000 clipped to the printable width
        {0, 1, 600, 4800, 6000, {0, 0}},
    };
    for (const Case& c : cases) {
        const TPoint s = PrintPictureSize(c.length, c.scale, c.dpi, c.dpi, c.pageW, c.pageH);
        EXPECT_EQ(s.x, c.expected.x) << c.length;
        EXPECT_EQ(s.y, c.expected.y) << c.length;
    }

    auto yarn = Strip(2, 100, 0, 0, 255);  // blue yarn
    auto fancy = Strip(2, 100, 255, 255, 255);
    auto mask = WhiteMask(2, 100);
    Put(*fancy, 1, 0, kRed);
    ClearBit(*mask, 1, 0);
    Put(*fancy, 0, 0, kGreen);  // not shown: its mask bit is set
    TDravinaBitmap print;
    ASSERT_TRUE(print.Create(6, 2, 24));
    ASSERT_TRUE(ComposePrintPicture(print, *yarn, *fancy, *mask, 3.0, 1.0));
    for (std::int32_t x = 0; x < 3; ++x)
        EXPECT_EQ(At(print, x, 0), kBlue) << x;
    for (std::int32_t x = 3; x < 6; ++x)
        EXPECT_EQ(At(print, x, 0), kRed) << x;
    EXPECT_EQ(At(print, 4, 1), kBlue);
}

TEST(YarnFancyTools, RepeatRangeFromTwoClicks)
{
    // Each click is taken with its own scroll: (100 + 0) and (50 + 200).
    auto r = RepeatRange(100, 0, 50, 200, 1, 1000);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->first, 100);
    EXPECT_EQ(r->second, 250);
    // Scrolled back between the clicks: still ordered.
    r = RepeatRange(100, 200, 150, 0, 1, 1000);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->first, 150);
    EXPECT_EQ(r->second, 300);
    // Scale 2 and clamped to the picture: (20, 40) cut at 30.
    r = RepeatRange(10, 0, 20, 0, 2, 30);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->first, 20);
    EXPECT_EQ(r->second, 30);
    EXPECT_FALSE(RepeatRange(40, 0, 40, 0, 1, 1000).has_value());
    EXPECT_FALSE(RepeatRange(40, 0, 50, 0, 1, 30).has_value());
}

TEST(YarnFancyTools, DyedTextureAtTheLeftEdge)
{
    // A pick at column 0: the left column lies outside and takes the picked
    // colour; a white neighbour does too.
    auto p = Strip(3, 3, 255, 255, 255);
    Put(*p, 0, 1, kRed);
    Put(*p, 1, 0, kGreen);
    const auto t = PickTexture(*p, 0, 1);
    EXPECT_EQ(t[0], kRed);
    EXPECT_EQ(t[3], kRed);
    EXPECT_EQ(t[6], kRed);
    EXPECT_EQ(t[1], kRed);    // (0, 0) is white
    EXPECT_EQ(t[2], kGreen);  // (1, 0)
    EXPECT_EQ(t[4], kRed);    // the centre
    EXPECT_EQ(ToControlColor(0x112233), 0x332211u);
    EXPECT_EQ(FromControlColor(ToControlColor(0x112233)), 0x112233u);
}

TEST(YarnFancyTools, DottedFrameLeavesTheInsideAndTheContextAlone)
{
    TDravinaBitmap view;
    ASSERT_TRUE(view.Create(20, 12, 24));
    view.FillRect(0x00FF00, {0, 0, 20, 12});
    DrawContext* dc = view.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->selectPen({PenStyle::Solid, 3, clWhite});
    dc->setBkColor(0x123456);
    DrawDottedFrame(*dc, {2, 1, 18, 11});
    EXPECT_EQ(dc->pen().width, 3);
    EXPECT_EQ(dc->bkColor(), TColor{0x123456});
    view.ReleaseDC(dc);
    // The top edge runs from x = 2 to 17 on row 1 in dots of three black and
    // three white pixels; the inside and everything outside keep the green.
    EXPECT_EQ(PixelAt(view, 2, 1), 0x000000u);
    EXPECT_EQ(PixelAt(view, 5, 1), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(view, 10, 6), 0x00FF00u);
    EXPECT_EQ(PixelAt(view, 18, 1), 0x00FF00u);
    EXPECT_EQ(PixelAt(view, 2, 11), 0x00FF00u);
}

TEST(YarnFancyTools, GuideBandsOfLines)
{
    struct Case {
        TPoint from, to;
        TRect band;
    };
    // A drawn line leaves out its end pixel; the picture is 50 x 100.
    const Case cases[] = {
        {{0, 19}, {49, 19}, {0, 19, 49, 20}},    // a row guide
        {{49, 19}, {0, 19}, {1, 19, 50, 20}},    // drawn the other way
        {{30, 0}, {30, 99}, {30, 0, 31, 99}},    // a column guide
        {{0, -1}, {49, -1}, {0, 0, 0, 0}},       // row 0 of the tool: above the picture
        {{0, 0}, {0, 0}, {0, 0, 0, 0}},          // a cleared column guide
        {{-5, 10}, {80, 10}, {0, 10, 50, 11}},   // cut to the picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuideBand(c.from, c.to, 50, 100), c.band) << c.from.x << "," << c.from.y;
}

TEST(YarnFancyTools, GuidesToggleAndInvertTheView)
{
    GuideBands guides;
    const TRect row{0, 2, 10, 3}, column{4, 0, 5, 6};
    guides.Toggle(row);
    guides.Toggle(column);
    guides.Toggle({0, 0, 0, 0});
    EXPECT_EQ(guides.Bands().size(), 2u);

    // Two view pixels per picture pixel.
    TDravinaBitmap view;
    ASSERT_TRUE(view.Create(20, 12, 24));
    view.FillRect(0x102030, {0, 0, 20, 12});
    DrawContext* dc = view.GetDC();
    ASSERT_NE(dc, nullptr);
    auto toView = [](const TRect& r) { return TRect{2 * r.Left, 2 * r.Top, 2 * r.Right, 2 * r.Bottom}; };
    InvertGuideBands(*dc, guides.Bands(), toView, {20, 12});
    view.ReleaseDC(dc);
    const std::uint32_t ground = PixelAt(view, 0, 0);  // outside every band
    EXPECT_EQ(PixelAt(view, 0, 4), ground ^ 0xFFFFFF);  // on the row
    EXPECT_EQ(PixelAt(view, 9, 0), ground ^ 0xFFFFFF);  // on the column
    EXPECT_EQ(PixelAt(view, 8, 5), ground);             // the crossing, inverted twice
    EXPECT_EQ(PixelAt(view, 19, 11), ground);

    // Drawing the row again takes it away.
    guides.Toggle(row);
    ASSERT_EQ(guides.Bands().size(), 1u);
    EXPECT_EQ(guides.Bands()[0], column);
}
