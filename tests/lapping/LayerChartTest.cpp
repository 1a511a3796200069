#include "lapping/LayerChart.h"

#include "lapping/BarLapping.h"
#include "lapping/ChartSamples.h"
#include "pictures/HeldContext.h"
#include "pictures/Imaging.h"
#include "pictures/PictureDC.h"
#include "pictures/RecordingDC.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace chartsamples;

namespace {

constexpr std::int64_t kSrcAnd = SRCAND, kSrcPaint = SRCPAINT, kInvert = DSTINVERT;

bool RenderChart(KivLayer& layer, TDravinaBitmap& picture, int cell, const TRect& rect, std::uint8_t frame = 0,
                 std::uint8_t rebuild = 1)
{
    HeldContext dc(picture);
    return RenderLayerChart(layer, *dc.get(), cell, frame, rebuild, cell, rect);
}

std::vector<std::string> Blits(const RecordingDC& dc)
{
    std::vector<std::string> out;
    for (const DrawCall& call : dc.calls())
        if (call.name == "bitBlt") {
            std::string line;
            for (std::int64_t a : call.args) {
                if (!line.empty())
                    line += ' ';
                line += std::to_string(a);
            }
            out.push_back(line);
        }
    return out;
}

// Tricot 1-0 / 1-2 and its mirror 2-3 / 1-0 over four courses.
const std::vector<ChainLink> kTricot = {{1, 0, 0}, {1, 2, 0}, {1, 0, 0}, {1, 2, 0}};
const std::vector<ChainLink> kLocknit = {{2, 3, 0}, {1, 0, 0}, {2, 3, 0}, {1, 0, 0}};

TEST(LayerChart, TilesAreLaidFromTheRightThenTheBlackPassInvertsTwice)
{
    KivLayer layer;
    SetYarns(layer, {kRed, kBlack});
    AddBar(layer, kTricot, {Needles(0, 1)}, 1);
    AddBar(layer, kLocknit, {Needles(1, 1)}, 0);
    layer.RepeatMode = 0;
    layer.NeedleRepeat = 3; // a tile of 60 pixels
    RecordingDC dc;
    EXPECT_TRUE(RenderLayerBars(layer, dc, 20, 0, 0, 20, TRect{0, 0, 200, 40}));
    const std::string andAt = " 0 60 40 0 0 " + std::to_string(kSrcAnd);
    const std::string orAt = " 0 60 40 0 0 " + std::to_string(kSrcPaint);
    const std::string invert = "0 0 200 40 0 0 " + std::to_string(kInvert);
    const std::vector<std::string> expected = {
        "140" + andAt, "140" + orAt, "80" + andAt, "80" + orAt, "20" + andAt, "20" + orAt, "-40" + andAt, "-40" + orAt,
        invert, "140" + orAt, "80" + orAt, "20" + orAt, "-40" + orAt, invert,
    };
    EXPECT_EQ(Blits(dc), expected);
    // The mask's bits become black and white whatever the caller had set.
    const std::vector<std::string> lines = dc.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "setTextColor 0");
    EXPECT_EQ(lines[1], "setBkColor 16777215");
    // Only the black bar is drawn straight into the chart: in white, between
    // the two inversions.
    for (const DrawCall& call : dc.callsNamed("selectPen"))
        EXPECT_TRUE(call.args[2] == clWhite || call.args[2] == clBlack);
}

TEST(LayerChart, AutomaticRepeatOfFourAndSixNeedlesTilesEveryTwelveColumns)
{
    KivLayer layer;
    SetYarns(layer, {kRed, kBlue});
    AddBar(layer, kTricot, {Needles(0, 2), Needles(1, 2)}, 1);
    AddBar(layer, kLocknit, {Needles(1, 3), Needles(0, 3, 0)}, 1);
    RecordingDC dc;
    EXPECT_TRUE(RenderLayerBars(layer, dc, 20, 0, 0, 20, TRect{0, 0, 600, 40}));
    const std::string tile = " 0 240 40 0 0 ";
    const std::vector<std::string> expected = {
        "360" + tile + std::to_string(kSrcAnd), "360" + tile + std::to_string(kSrcPaint),
        "120" + tile + std::to_string(kSrcAnd), "120" + tile + std::to_string(kSrcPaint),
        "-120" + tile + std::to_string(kSrcAnd), "-120" + tile + std::to_string(kSrcPaint),
    };
    // Without a black yarn the chart is never inverted.
    EXPECT_EQ(Blits(dc), expected);
}

TEST(LayerChart, APillarIsOneVerticalLine)
{
    KivLayer layer;
    SetYarns(layer, {kRed});
    AddBar(layer, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {Needles(0, 1)});
    auto picture = Picture(100, 80);
    ASSERT_TRUE(RenderChart(layer, *picture, 20, TRect{0, 0, 100, 80}));
    // Gap 1 at x = 99 - 20; from course 0's mark (y = 69 + 5) up to course
    // 3's (y = 9 - 5), the end pixel left out.
    for (std::int32_t y = 0; y < 80; ++y)
        for (std::int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(Pixel(*picture, x, y), x == 79 && y >= 5 && y <= 74 ? TColor(kRed) : kGrey) << x << "," << y;
}

TEST(LayerChart, AThreadingShiftMovesTheLineOneCellLeft)
{
    const auto render = [](std::int32_t shift) {
        KivLayer layer;
        SetYarns(layer, {kRed});
        AddBar(layer, kTricot, {Needles(0, 1)}, 0, shift);
        auto picture = Picture(160, 80);
        EXPECT_TRUE(RenderChart(layer, *picture, 20, TRect{0, 0, 160, 80}));
        return picture;
    };
    auto at0 = render(0);
    auto at1 = render(1);
    int drawn = 0;
    for (std::int32_t y = 0; y < 80; ++y)
        for (std::int32_t x = 0; x < 160; ++x) {
            drawn += Pixel(*at0, x, y) == TColor(kRed) ? 1 : 0;
            ASSERT_EQ(Pixel(*at1, x, y), x + 20 < 160 ? Pixel(*at0, x + 20, y) : kGrey) << x << "," << y;
        }
    EXPECT_GT(drawn, 100);
}

// Draws every shown bar of the layer straight into a picture as wide as the
// rectangle, every needle column of the repeat-view bars, in bar order and with
// their bar offsets: what the tiles must reproduce.
std::unique_ptr<TDravinaBitmap> DrawnColumnByColumn(KivLayer& layer, int cell, const TRect& rect,
                                                    std::int32_t height)
{
    auto picture = Picture(rect.Right, height);
    HeldContext dc(*picture);
    for (std::size_t n = 0; n < layer.Bars.size(); ++n)
        DrawBarLapping(*layer.Bars[n], *dc.get(), layer.Yarns, 0, int(n & 1), int(n & 2), cell, cell, rect);
    return picture;
}

TEST(LayerChart, TheRepeatTilesReproduceEveryNeedleColumn)
{
    const struct {
        const char* name;
        std::uint8_t repeatMode;
        std::int32_t needleRepeat;
        int cell;
    } cases[] = {
        {"automatic: lcm(4, 6) = 12", 1, 12, 5},
        {"automatic at a larger cell", 1, 12, 10},
        {"a manual repeat wider than the chart", 0, 200, 5},
        {"a repeat of the whole 32-bit range", 0, std::numeric_limits<std::int32_t>::max(), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivLayer layer;
        SetYarns(layer, {kRed, kBlue, kGreen});
        AddBar(layer, kTricot, {Needles(0, 2), Needles(1, 2)}, 1);
        AddBar(layer, kLocknit, {Needles(2, 3), Needles(0, 3, 0)}, 1);
        layer.RepeatMode = c.repeatMode;
        layer.NeedleRepeat = c.needleRepeat;
        const TRect rect{0, 0, 300, 60};
        auto tiled = Picture(300, 60);
        EXPECT_TRUE(RenderChart(layer, *tiled, c.cell, rect));
        // The reference is drawn 60 pixels further right, so that no
        // coordinate of the compared part comes near 0, where truncation
        // toward zero breaks the chart's regularity.
        auto direct = DrawnColumnByColumn(layer, c.cell, TRect{0, 0, 360, 60}, 60);
        EXPECT_EQ(FirstDifference(*tiled, *direct, 300, 60, 60), "");
        // The strip and the tile reach no further than the chart.
        EXPECT_LE(layer.Strip->Width, 300);
        EXPECT_LE(layer.RepeatTile->Width, 300);
    }
}

TEST(LayerChart, TheChartRepeatsEveryCompleteNeedleRepeat)
{
    KivLayer layer;
    SetYarns(layer, {kRed, kBlue, kGreen});
    AddBar(layer, kTricot, {Needles(0, 2), Needles(1, 2)}, 1);
    AddBar(layer, kLocknit, {Needles(2, 3), Needles(0, 3, 0)}, 1);
    auto picture = Picture(300, 40);
    ASSERT_TRUE(RenderChart(layer, *picture, 5, TRect{0, 0, 300, 40}));
    EXPECT_EQ(layer.RepeatTile->Width, 60);
    for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x + 60 < 300; ++x)
            ASSERT_EQ(Pixel(*picture, x, y), Pixel(*picture, x + 60, y)) << x << "," << y;
}

TEST(LayerChart, BlackYarnsLieOnTopOfEveryOtherBar)
{
    // Bar 1 draws a red pillar on gap 1 after bar 0, whose overlap from needle
    // 2 to needle 0 crosses it at the loops' top height, y = 49 - 5.
    const auto render = [](std::int32_t colour, std::uint8_t crossingShown, std::uint8_t pillarShown = 1) {
        KivLayer layer;
        SetYarns(layer, {colour, kRed});
        Kiv& crossing = AddBar(layer, {{3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}}, {Needles(0, 1)});
        crossing.Shown = crossingShown;
        Kiv& pillar = AddBar(layer, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {Needles(1, 1)});
        pillar.Shown = pillarShown;
        auto picture = Picture(100, 80);
        EXPECT_TRUE(RenderChart(layer, *picture, 20, TRect{0, 0, 100, 80}));
        return picture;
    };
    auto black = render(kBlack, 1);
    auto blue = render(kBlue, 1);
    auto pillarOnly = render(kBlack, 0);
    // The crossing yarn alone, in blue: every pixel its lines take, also
    // those the pillar covers when both are drawn in colour.
    auto crossingOnly = render(kBlue, 1, 0);
    EXPECT_EQ(Pixel(*blue, 79, 44), TColor(kRed));
    EXPECT_EQ(Pixel(*crossingOnly, 79, 44), TColor(kBlue));
    EXPECT_EQ(Pixel(*black, 79, 44), clBlack);
    int blackPixels = 0;
    for (std::int32_t y = 0; y < 80; ++y)
        for (std::int32_t x = 0; x < 100; ++x) {
            const TColor p = Pixel(*black, x, y);
            // Black wherever the crossing yarn lies, on top of the pillar; the
            // rest as without the bar: the inverted picture came back as it was.
            const bool underYarn = Pixel(*crossingOnly, x, y) == TColor(kBlue);
            ASSERT_EQ(p, underYarn ? clBlack : Pixel(*pillarOnly, x, y)) << x << "," << y;
            blackPixels += p == clBlack ? 1 : 0;
        }
    EXPECT_GT(blackPixels, 100);
}

TEST(LayerChart, BlackYarnsInRepeatViewToo)
{
    KivLayer layer;
    SetYarns(layer, {kRed, kBlack});
    AddBar(layer, kTricot, {Needles(0, 1), Needles(1, 1)}, 1);
    auto tiled = Picture(200, 40);
    ASSERT_TRUE(RenderChart(layer, *tiled, 10, TRect{0, 0, 200, 40}));
    // The same bar with its black needles blue, the blue then made black.
    layer.Yarns[1]->Colour = kBlue;
    auto blue = Picture(200, 40);
    ASSERT_TRUE(RenderChart(layer, *blue, 10, TRect{0, 0, 200, 40}));
    int black = 0;
    for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x < 200; ++x) {
            const TColor b = Pixel(*blue, x, y);
            if (b == TColor(kBlue))
                ++black;
            ASSERT_EQ(Pixel(*tiled, x, y), b == TColor(kBlue) ? clBlack : b) << x << "," << y;
        }
    EXPECT_GT(black, 50);
}

// A design of 200 courses scrolled part way: the chart's rectangle is 700
// rows high, the picture only the 200 at its top. The pictures of the
// renderer cover those 200 rows, and the picture is the top of what a full
// render gives.
TEST(LayerChart, OnlyTheRowsOfThePictureAreRendered)
{
    const auto design = [](KivLayer& layer) {
        SetYarns(layer, {kRed, kBlue, kBlack});
        std::vector<ChainLink> links;
        for (int k = 0; k < 200; ++k)
            links.push_back(kLocknit[static_cast<std::size_t>(k % 4)]);
        AddBar(layer, links, {Needles(0, 2), Needles(1, 1)}, 1);
        AddBar(layer, kTricot, {Needles(2, 1)}, 0, 3);
        AddBar(layer, links, {Needles(1, 1), Needles(2, 1)}, 1);
    };
    const TRect rect{0, 300, 300, 1000};
    KivLayer shortLayer, fullLayer;
    design(shortLayer);
    design(fullLayer);
    auto view = Picture(300, 200);
    auto full = Picture(300, 700);
    ASSERT_TRUE(RenderChart(shortLayer, *view, 5, rect));
    ASSERT_TRUE(RenderChart(fullLayer, *full, 5, rect));
    EXPECT_EQ(Rows(*view, 0, 200), Rows(*full, 0, 200));
    EXPECT_EQ(shortLayer.ChartCache->Height, 200);
    EXPECT_EQ(shortLayer.Strip->Height, 200);
    EXPECT_EQ(shortLayer.RepeatTile->Height, 200);
    EXPECT_EQ(shortLayer.Mask->Height, 200);
    EXPECT_EQ(fullLayer.ChartCache->Height, 700);
}

TEST(LayerChart, TheLargestDesignKeepsPicturesOfTheViewOnly)
{
    // 600 needles and 5,000 courses at X 1/4: the chart is 3,000 x 25,000,
    // the view 1,000 rows high, scrolled to the first course.
    KivLayer layer;
    SetYarns(layer, {kRed, kBlue});
    for (int n = 0; n < 6; ++n) {
        Kiv& bar = AddBar(layer, kTricot, {Needles(n % 2, n + 1)}, 1);
        bar.SetCourseCount(5000);
    }
    auto view = Picture(3000, 1000);
    ASSERT_TRUE(RenderChart(layer, *view, 5, TRect{0, 0, 3000, 25000}));
    EXPECT_EQ(layer.ChartCache->Width, 3000);
    EXPECT_EQ(layer.ChartCache->Height, 1000);
    EXPECT_EQ(layer.Strip->Height, 1000);
}

TEST(LayerChart, ARepeatOfZeroOrLessCountsAsOneNeedle)
{
    std::vector<std::vector<std::uint8_t>> results;
    for (std::int32_t repeat : {1, 0, -7}) {
        KivLayer layer;
        SetYarns(layer, {kRed, kBlue});
        AddBar(layer, kTricot, {Needles(0, 1)}, 1);
        layer.RepeatMode = 0;
        layer.NeedleRepeat = repeat;
        auto picture = Picture(100, 40);
        EXPECT_TRUE(RenderChart(layer, *picture, 10, TRect{0, 0, 100, 40})) << repeat;
        EXPECT_EQ(layer.RepeatTile->Width, 10) << repeat;
        results.push_back(Rows(*picture, 0, 40));
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}

TEST(LayerChart, ChartsBeyondTheBudgetAreRefusedAndLeaveThePictureAlone)
{
    const struct {
        const char* name;
        ChainLink link;
        int cell;
        TRect rect;
        std::uint8_t shown;
        bool drawn;
    } cases[] = {
        {"positions at the limit", {kMaxChartPosition, -kMaxChartPosition, 0}, 5, {0, 0, 100, 40}, 1, true},
        {"a position beyond it", {static_cast<std::int32_t>(kMaxChartPosition) + 1, 0, 0}, 5, {0, 0, 100, 40}, 1, false},
        {"a negative one", {0, std::numeric_limits<std::int32_t>::min(), 0}, 5, {0, 0, 100, 40}, 1, false},
        {"a hidden bar is not drawn", {std::numeric_limits<std::int32_t>::max(), 0, 0}, 5, {0, 0, 100, 40}, 0, true},
        {"cells of 0", {1, 0, 1}, 0, {0, 0, 100, 40}, 1, false},
        {"cells beyond the limit", {1, 0, 1}, kMaxChartCell + 1, {0, 0, 100, 40}, 1, false},
        {"a rectangle beyond the coordinates", {1, 0, 1}, 5, {0, -(1 << 29), 100, 40}, 1, false},
        {"a rectangle wider than the coordinates", {1, 0, 1}, 5, {0, 0, std::numeric_limits<std::int32_t>::max(), 40}, 1, false},
        // 2^28 columns of 40 rows: a cache of 30 GiB.
        {"a cache beyond the memory", {1, 0, 1}, 5, {0, 0, 1 << 28, 40}, 1, false},
    };
    for (const auto& c : cases) {
        KivLayer layer;
        SetYarns(layer, {kRed});
        AddBar(layer, {c.link, {1, 0, 1}}, {Needles(0, 1)}, 1).Shown = c.shown;
        auto picture = Picture(100, 40);
        const std::vector<std::uint8_t> before = Rows(*picture, 0, 40);
        EXPECT_EQ(RenderChart(layer, *picture, c.cell, c.rect, 1), c.drawn) << c.name;
        if (!c.drawn) {
            EXPECT_EQ(Rows(*picture, 0, 40), before) << c.name;
        }
    }
}

TEST(LayerChart, FramesThroughTheRecordingContext)
{
    const struct {
        const char* name;
        std::uint8_t mode;
        std::int32_t column1, course1, column2, course2;
        std::uint8_t halfStep;
        std::vector<std::string> frame; // empty: no frame
        std::uint8_t cursorFramed;
    } cases[] = {
        {"range between corners (5, 2) and (3, 4)", 0, 5, 2, 3, 4, 0, {"rectangle 539 149 570 180"}, 0},
        {"range with the half step", 0, 3, 4, 5, 2, 1, {"rectangle 544 149 575 180"}, 0},
        {"cursor cell (2, 3)", 1, 2, 3, 0, 0, 0, {"rectangle 569 159 580 170"}, 1},
        {"cursor on the last column and course", 1, 60, 20, 0, 0, 0, {"rectangle -11 -11 0 0"}, 1},
        {"cursor beyond the columns", 1, 61, 3, 0, 0, 0, {}, 7},
        {"cursor below the first course", 1, 2, -1, 0, 0, 0, {}, 7},
        {"neither", 2, 2, 3, 0, 0, 0, {}, 7},
    };
    for (const auto& c : cases) {
        KivLayer layer;
        AddBar(layer, kTricot, {Needles(0, 1)});
        layer.SelectionMode = c.mode;
        layer.HalfStep = c.halfStep;
        layer.CursorFramed = 7;
        if (c.mode == 1) {
            layer.CursorColumn = c.column1;
            layer.CursorCourse = c.course1;
        } else {
            layer.SelectionColumn1 = c.column1;
            layer.SelectionCourse1 = c.course1;
            layer.SelectionColumn2 = c.column2;
            layer.SelectionCourse2 = c.course2;
        }
        RecordingDC dc;
        // No rebuild and no cache yet: the frame alone.
        EXPECT_TRUE(RenderLayerChart(layer, dc, 10, 1, 0, 10, TRect{0, 0, 600, 200})) << c.name;
        std::vector<std::string> expected;
        if (!c.frame.empty())
            expected = {"selectPen 0 1 32768", "selectBrush 1 16777215", c.frame[0], "selectPen 0 1 0",
                        "selectBrush 0 16777215"};
        EXPECT_EQ(dc.lines(), expected) << c.name;
        EXPECT_EQ(layer.CursorFramed, c.cursorFramed) << c.name;
    }
}

TEST(LayerChart, TheCacheRestoresTheChartAndTheFrameFollows)
{
    KivLayer layer;
    SetYarns(layer, {kRed});
    AddBar(layer, kTricot, {Needles(0, 1)}, 1);
    layer.SelectionMode = 1;
    auto first = Picture(200, 60);
    ASSERT_TRUE(RenderChart(layer, *first, 10, TRect{0, 0, 200, 60}));
    // Frame only, from the cache, into a picture of another background.
    layer.CursorColumn = 2;
    layer.CursorCourse = 1;
    auto second = Picture(200, 60, clWhite);
    ASSERT_TRUE(RenderChart(layer, *second, 10, TRect{0, 0, 200, 60}, 1, 0));
    // The frame from (200 - 30 - 1, 60 - 20 - 1) to (200 - 20, 60 - 10), exclusive.
    for (std::int32_t y = 0; y < 60; ++y)
        for (std::int32_t x = 0; x < 200; ++x) {
            const bool edge = ((x == 169 || x == 179) && y >= 39 && y <= 49) || ((y == 39 || y == 49) && x >= 169 && x <= 179);
            ASSERT_EQ(Pixel(*second, x, y), edge ? kChartFrameColour : Pixel(*first, x, y)) << x << "," << y;
        }
}

// The guide-bar window may delete a bar's last run: such a bar draws no
// needle, in repeat view or not, and counts one needle in the automatic
// repeat, so the chart is that of the other bar alone.
TEST(LayerChart, ABarWithoutRunsDrawsNothingAndLeavesTheOthersAlone)
{
    const auto render = [](bool emptyBar, std::uint8_t repeatShown) {
        KivLayer layer;
        SetYarns(layer, {kRed});
        AddBar(layer, kTricot, {Needles(0, 1)}, repeatShown);
        if (emptyBar)
            AddBar(layer, kLocknit, {}, repeatShown);
        auto picture = Picture(100, 40);
        EXPECT_TRUE(RenderChart(layer, *picture, 10, TRect{0, 0, 100, 40}));
        EXPECT_EQ(layer.AutomaticNeedleRepeat(), 1);
        return Rows(*picture, 0, 40);
    };
    for (std::uint8_t repeatShown : {0, 1}) {
        SCOPED_TRACE(repeatShown);
        EXPECT_EQ(render(true, repeatShown), render(false, repeatShown));
    }
}

// Draws into a picture through the ordinary drawing calls only, so that the
// renderer cannot write the picture's pixels itself and lays its tiles with
// the raster copies (mask ANDed, tile ORed; the black pass between two
// inversions).
class CopiesOnlyDC final : public DrawContext {
public:
    explicit CopiesOnlyDC(ImageRecord& record) : inner_(record) {}

    void lineTo(std::int32_t x, std::int32_t y) override { sync(); inner_.lineTo(x, y); moveTo(x, y); }
    void polyline(const std::vector<TPoint>& points) override { sync(); inner_.polyline(points); }
    void rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override { sync(); inner_.rectangle(l, t, r, b); }
    void ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override { sync(); inner_.ellipse(l, t, r, b); }
    void polygon(const std::vector<TPoint>& points) override { sync(); inner_.polygon(points); }
    void arc(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t xs, std::int32_t ys,
             std::int32_t xe, std::int32_t ye) override
    {
        sync();
        inner_.arc(l, t, r, b, xs, ys, xe, ye);
    }
    void fillRect(const TRect& rect, const BrushSpec& brush) override { sync(); inner_.fillRect(rect, brush); }
    void frameRegion(const Region& region, const BrushSpec& brush, std::int32_t w, std::int32_t h) override
    {
        sync();
        inner_.frameRegion(region, brush, w, h);
    }
    TColor setPixel(std::int32_t x, std::int32_t y, TColor color) override { return inner_.setPixel(x, y, color); }
    TColor getPixel(std::int32_t x, std::int32_t y) const override { return inner_.getPixel(x, y); }
    void textOut(std::int32_t x, std::int32_t y, const std::string& text) override { sync(); inner_.textOut(x, y, text); }
    void textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& text, bool fill) override
    {
        sync();
        inner_.textRect(clip, x, y, text, fill);
    }
    bool bitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, DrawContext* source, std::int32_t sx,
                std::int32_t sy, std::uint32_t rop) override
    {
        sync();
        return inner_.bitBlt(x, y, w, h, source, sx, sy, rop);
    }
    bool stretchBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, DrawContext* source,
                    std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh, std::uint32_t rop) override
    {
        sync();
        return inner_.stretchBlt(x, y, w, h, source, sx, sy, sw, sh, rop);
    }
    const ImageRecord* surface() const override { return inner_.surface(); }

private:
    void sync()
    {
        inner_.selectPen(pen());
        inner_.selectBrush(brush());
        inner_.selectFont(font());
        inner_.setTextColor(textColor());
        inner_.setBkColor(bkColor());
        inner_.setBkMode(bkMode());
        inner_.setRop2(rop2());
        inner_.moveTo(currentPosition().x, currentPosition().y);
    }

    PictureDC inner_;
};

// A background of many colours, so that a pixel the tiles should keep and one
// they should replace cannot be told apart by colour alone.
std::unique_ptr<TDravinaBitmap> Patterned(std::int32_t width, std::int32_t height)
{
    auto picture = Picture(width, height);
    ImageRecord& r = *picture->GetHandle();
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* p = r.row(y) + 3 * x;
            p[0] = 0x40;
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = static_cast<std::uint8_t>(x * 37);
        }
    return picture;
}

TEST(LayerChart, TilesLaidOnThePictureEqualTheRasterCopies)
{
    struct Case {
        const char* name;
        std::int32_t yarn0, yarn1;
        std::uint8_t repeat1;
        std::int32_t width;
    };
    const Case cases[] = {
        {"coloured bars, a chart of whole tiles", kRed, kBlue, 1, 240},
        {"coloured bars, the left tile cut by the chart's edge", kRed, kBlue, 1, 250},
        {"a black yarn in repeat view", kBlack, kBlue, 1, 250},
        {"black yarns in repeat view and on a single line", kBlack, kBlack, 0, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto design = [&c](KivLayer& layer) {
            SetYarns(layer, {c.yarn0, c.yarn1, kGreen});
            AddBar(layer, kTricot, {Needles(0, 2), Needles(2, 2)}, 1);
            AddBar(layer, kLocknit, {Needles(1, 3), Needles(2, 3, 0)}, c.repeat1, 1);
            AddBar(layer, {{3, 0, 0}, {0, 3, 0}, {3, 0, 0}, {0, 3, 0}}, {Needles(2, 1)}, 1);
        };
        KivLayer direct, copies;
        design(direct);
        design(copies);
        const TRect rect{0, 0, c.width, 40};
        auto onPicture = Patterned(c.width, 40);
        auto throughCopies = Patterned(c.width, 40);
        {
            HeldContext dc(*onPicture);
            EXPECT_TRUE(RenderLayerBars(direct, *dc.get(), 10, 0, 0, 10, rect));
        }
        CopiesOnlyDC dc(*throughCopies->GetHandle());
        EXPECT_TRUE(RenderLayerBars(copies, dc, 10, 0, 0, 10, rect));
        EXPECT_EQ(FirstDifference(*onPicture, *throughCopies, c.width, 40), "");
        auto background = Patterned(c.width, 40);
        int drawn = 0;
        for (std::int32_t y = 0; y < 40; ++y)
            for (std::int32_t x = 0; x < c.width; ++x)
                drawn += Pixel(*onPicture, x, y) != Pixel(*background, x, y) ? 1 : 0;
        // The lapping is there: lines of three bars across the chart.
        EXPECT_GT(drawn, 300);
    }
}

// Whichever way the chart is drawn (the tiles last on the picture, a bar on
// single lines after them, the black pass, a chart narrower than the
// picture), the cache holds the chart as drawn: a frame-only render onto
// another background gives it back byte for byte over the chart's width.
TEST(LayerChart, TheCacheHoldsTheChartAsDrawnOnEveryPath)
{
    struct Case {
        const char* name;
        std::int32_t yarn0;
        std::uint8_t repeat1;
        std::int32_t chartWidth;
    };
    const Case cases[] = {
        {"repeat view only: the tiles are drawn last", kRed, 1, 250},
        {"a bar on single lines after the tiles", kRed, 0, 250},
        {"a black yarn: the black pass follows", kBlack, 1, 250},
        {"a chart narrower than the picture", kRed, 1, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivLayer layer;
        SetYarns(layer, {c.yarn0, kBlue, kGreen});
        AddBar(layer, kTricot, {Needles(0, 2), Needles(2, 2)}, 1);
        AddBar(layer, kLocknit, {Needles(1, 3), Needles(2, 3, 0)}, c.repeat1, 1);
        const TRect rect{0, 0, c.chartWidth, 40};
        auto drawn = Patterned(250, 40);
        EXPECT_TRUE(RenderChart(layer, *drawn, 10, rect));
        auto restored = Picture(250, 40, clWhite);
        EXPECT_TRUE(RenderChart(layer, *restored, 10, rect, 0, 0));
        EXPECT_EQ(FirstDifference(*restored, *drawn, c.chartWidth, 40), "");
    }
}

TEST(LayerChart, ALayerWithoutBarsDrawsNothing)
{
    KivLayer layer;
    RecordingDC dc;
    EXPECT_TRUE(RenderLayerChart(layer, dc, 10, 1, 1, 10, TRect{0, 0, 100, 100}));
    EXPECT_TRUE(RenderLayerBars(layer, dc, 10, 0, 0, 10, TRect{0, 0, 100, 100}));
    EXPECT_TRUE(dc.calls().empty());
}

} // namespace
