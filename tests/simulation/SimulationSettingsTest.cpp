// The settings check of a simulation run: how the four edits are read and
// corrected, the picture scale and repeat counts it derives, and the
// settings it refuses.

#include "document/KivLayer.h"
#include "document/MainData.h"
#include "simulation/SimulationSettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gauge 28 on a knitting width of 42 inch, 16 courses over a repeat of 8
// wales.
constexpr SimulationDesignFigures kDesign{28, 42.0, 16, 8};

SimulationSettingsEntry Entry(std::string zoom, std::string width, std::string density, std::string fuzz = "0")
{
    SimulationSettingsEntry e;
    e.Zoom = std::move(zoom);
    e.Width = std::move(width);
    e.Density = std::move(density);
    e.Fuzz = std::move(fuzz);
    return e;
}

// Checks ParseZoomEntry: the tenths come from the first typed digit after the point, so "4.1"
// gives 1 tenth even though 4.1 × 10 is stored as 40.99…, and any later digits are dropped. Values
// under 1 become 1.0 and values over 100 become 100, and the text is rewritten in both cases.
// Empty text, a lone point, a second point, a sign, a comma or letters give no value.
TEST(SimulationSettingsTest, ZoomTakesItsTenthsFromTheTypedDigits)
{
    const struct {
        const char* text;
        std::optional<ZoomEntry> expected;
    } cases[] = {
        {"4.0", ZoomEntry{4, 0, "4.0"}},
        {"1.3", ZoomEntry{1, 3, "1.3"}},
        {"4.1", ZoomEntry{4, 1, "4.1"}},  // 4.1 x 10 as a float is 40.99...
        {"2.35", ZoomEntry{2, 3, "2.35"}}, // further digits are dropped
        {"16", ZoomEntry{16, 0, "16"}},
        {"5.", ZoomEntry{5, 0, "5."}},
        {"100.9", ZoomEntry{100, 9, "100.9"}},
        {"0.5", ZoomEntry{1, 0, "1.0"}},
        {".5", ZoomEntry{1, 0, "1.0"}},
        {"0", ZoomEntry{1, 0, "1.0"}},
        {"250", ZoomEntry{100, 0, "100"}},
        {"101.5", ZoomEntry{100, 0, "100"}},
        {"0000000000000000000000000000000000000000007", ZoomEntry{7, 0, "0000000000000000000000000000000000000000007"}},
        {"99999999999999999999999999999999999999999999", ZoomEntry{100, 0, "100"}},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-3", std::nullopt},
        {"1,5", std::nullopt},
        {"x4", std::nullopt},
    };
    // SCOPED_TRACE tags each failure with its input. The field checks run only when both sides
    // hold a value, so a presence mismatch is reported just once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ZoomEntry> zoom = ParseZoomEntry(c.text);
        EXPECT_EQ(zoom.has_value(), c.expected.has_value());
        if (!zoom || !c.expected)
            continue;
        EXPECT_EQ(zoom->Whole, c.expected->Whole);
        EXPECT_EQ(zoom->Tenths, c.expected->Tenths);
        EXPECT_EQ(zoom->Text, c.expected->Text);
    }
}

// Each entry must pass as Ok, and its edits must come back corrected. A width under 1 or empty is
// shown as "1", and the density is kept within 1..100, with empty shown as "1". Zoom is corrected
// as ParseZoomEntry does, and an empty zoom is shown as "4.0". The corrected numbers are what land
// in data.
TEST(SimulationSettingsTest, TheCheckCorrectsTheEditsAndStoresTheSettings)
{
    const struct {
        const char* name;
        SimulationSettingsEntry entry;
        SimulationSettingsEntry shown; // the edits afterwards
        double width, density;
        std::int32_t zoom, tenths;
    } cases[] = {
        {"as typed", Entry("4.0", "42", "20"), Entry("4.0", "42", "20"), 42, 20, 4, 0},
        {"empty zoom", Entry("", "42", "20"), Entry("4.0", "42", "20"), 42, 20, 4, 0},
        {"narrow width", Entry("2.35", "0.5", "20"), Entry("2.35", "1", "20"), 1, 20, 2, 3},
        {"empty width", Entry("4", "", "20"), Entry("4", "1", "20"), 1, 20, 4, 0},
        {"dense", Entry("4", "42", "150"), Entry("4", "42", "100"), 42, 100, 4, 0},
        {"sparse", Entry("4", "42", "0.5"), Entry("4", "42", "1"), 42, 1, 4, 0},
        {"empty density", Entry("4", "42", ""), Entry("4", "42", "1"), 42, 1, 4, 0},
        {"small zoom", Entry("0.5", "42", "20"), Entry("1.0", "42", "20"), 42, 20, 1, 0},
        {"large zoom", Entry("250", "42", "20"), Entry("100", "42", "20"), 42, 20, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, because the check rewrites the edits and the table stays const.
        SimulationSettingsEntry entry = c.entry;
        // BackView and BackgroundColor are set here only to see them copied into data; true is
        // stored as 1.
        entry.BackView = true;
        entry.BackgroundColor = 0x123456;
        entry.Fuzz = "150"; // the yarn map limits it, not the check
        SimulationData data;
        // The view size plays no part in these expectations; it only has to be positive.
        EXPECT_EQ(CheckSimulationSettings(entry, kDesign, 300, 200, data), SettingsCheck::Ok);
        EXPECT_EQ(entry.Zoom, c.shown.Zoom);
        EXPECT_EQ(entry.Width, c.shown.Width);
        EXPECT_EQ(entry.Density, c.shown.Density);
        EXPECT_DOUBLE_EQ(data.Width, c.width);
        EXPECT_DOUBLE_EQ(data.CoursesPerCm, c.density);
        EXPECT_EQ(data.Zoom, c.zoom);
        EXPECT_EQ(data.ZoomTenths, c.tenths);
        EXPECT_EQ(data.Fuzz, 150);
        EXPECT_EQ(data.BackView, 1);
        EXPECT_EQ(data.BackgroundColor, 0x123456);
    }
}

// Gauge 28, knitting width 42 and width 42 give 28 wales per inch; at zoom 4 a
// wale is 4 x 104.14 / 28 pixels and a course 4 x 41 / 20. The repeat of 8
// wales is 119 pixels wide and its 16 courses 131.2 pixels high.
TEST(SimulationSettingsTest, DerivesTheScaleAndTheRepeatsThatFillTheView)
{
    // Each expected count is the view size divided by the repeat's truncated pixel size, rounded
    // up, and never less than 1. For 353 × 400: 353 / 119 = 2.97 gives 3 across, and 400 / 131 =
    // 3.05 gives 4 down. A view of 0 or less still gets one repeat.
    const struct {
        std::int32_t boxWidth, boxHeight, across, down;
    } cases[] = {
        {353, 400, 3, 4}, {119, 131, 1, 1}, {120, 132, 2, 2}, {100, 100, 1, 1}, {0, 0, 1, 1}, {-5, -5, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxWidth) + " x " + std::to_string(c.boxHeight));
        SimulationSettingsEntry entry = Entry("4.0", "42", "20");
        SimulationData data;
        EXPECT_EQ(CheckSimulationSettings(entry, kDesign, c.boxWidth, c.boxHeight, data), SettingsCheck::Ok);
        // Wales per inch are gauge × knitting width / width, here 28 × 42 / 42.
        EXPECT_DOUBLE_EQ(data.WalesPerInch, 28.0);
        // A wale is zoom × 104.14 / wales per inch pixels, and a course is zoom × 41 / density
        // pixels.
        EXPECT_DOUBLE_EQ(data.PixelsPerWale, 4 * 104.14 / 28);
        EXPECT_DOUBLE_EQ(data.PixelsPerCourse, 4 * 41 / 20.0);
        EXPECT_EQ(data.HorzRepeats, c.across);
        EXPECT_EQ(data.VertRepeats, c.down);
    }
    // The picture is made of tiles of whole pixels: a tile of 2.49 pixels is
    // drawn 2 wide, so 176 of them fill a view 352 pixels wide, not 142.
    {
        // Here the wales per inch are 28 × 105 / 54 ≈ 54.44, so at zoom 1.3 a wale is about 2.49
        // pixels.
        SimulationSettingsEntry entry = Entry("1.3", "54", "20");
        SimulationData data;
        const SimulationDesignFigures oneWale{28, 105.0, 16, 1};
        ASSERT_EQ(CheckSimulationSettings(entry, oneWale, 352, 400, data), SettingsCheck::Ok);
        ASSERT_EQ(static_cast<std::int32_t>(data.PixelsPerWale), 2);
        EXPECT_EQ(data.HorzRepeats, 176);
        // The height is checked only for coverage: the truncated repeat height times the repeat
        // count must reach the 400-pixel view.
        EXPECT_GE(data.VertRepeats * static_cast<std::int32_t>(16 * data.PixelsPerCourse), 400);
    }
    // A finished width narrower than the knitting width packs more wales per inch.
    SimulationSettingsEntry entry = Entry("1.5", "21", "20");
    SimulationData data;
    ASSERT_EQ(CheckSimulationSettings(entry, kDesign, 353, 400, data), SettingsCheck::Ok);
    // 28 × 42 / 21 gives 56.
    EXPECT_DOUBLE_EQ(data.WalesPerInch, 56.0);
    EXPECT_DOUBLE_EQ(data.PixelsPerWale, 1.5 * 104.14 / 56);
}

// Unparsable covers edit text the check cannot read, including fuzz that is negative, empty or too
// large. Unusable covers design figures of zero and scales where a repeat tile would be under one
// pixel. In the high case, zoom 1 at density 100 gives 0.41 pixels for the single course.
TEST(SimulationSettingsTest, RefusesWhatDoesNotParseOrGivesNoPictureAndStoresNothing)
{
    const struct {
        const char* name;
        SimulationSettingsEntry entry;
        SimulationDesignFigures design;
        SettingsCheck expected;
    } cases[] = {
        {"letters in the width", Entry("4", "4x", "20"), kDesign, SettingsCheck::Unparsable},
        {"two points in the density", Entry("4", "42", "1.2.3"), kDesign, SettingsCheck::Unparsable},
        {"lone point in the width", Entry("4", ".", "20"), kDesign, SettingsCheck::Unparsable},
        {"lone point in the zoom", Entry(".", "42", "20"), kDesign, SettingsCheck::Unparsable},
        {"width beyond a float", Entry("4", std::string(60, '9'), "20"), kDesign, SettingsCheck::Unparsable},
        {"negative fuzz", Entry("4", "42", "20", "-3"), kDesign, SettingsCheck::Unparsable},
        {"empty fuzz", Entry("4", "42", "20", ""), kDesign, SettingsCheck::Unparsable},
        {"fuzz beyond 32 bits", Entry("4", "42", "20", "99999999999"), kDesign, SettingsCheck::Unparsable},
        {"gauge 0", Entry("4", "42", "20"), {0, 42.0, 16, 8}, SettingsCheck::Unusable},
        {"no knitting width", Entry("4", "42", "20"), {28, 0.0, 16, 8}, SettingsCheck::Unusable},
        {"no courses", Entry("4", "42", "20"), {28, 42.0, 0, 8}, SettingsCheck::Unusable},
        {"no repeat", Entry("4", "42", "20"), {28, 42.0, 16, 0}, SettingsCheck::Unusable},
        // 1,000 wales per inch on 1,000 inch make a wale a ten-thousandth of a pixel.
        {"tile under a pixel wide", Entry("1", "1", "20"), {1000, 1000.0, 16, 8}, SettingsCheck::Unusable},
        {"tile under a pixel high", Entry("1", "42", "100"), {28, 42.0, 1, 8}, SettingsCheck::Unusable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulationSettingsEntry entry = c.entry;
        SimulationData data;
        // These preset values must survive untouched, which proves a refused check writes nothing
        // into data.
        data.PixelsPerWale = 3.5;
        data.Zoom = 7;
        EXPECT_EQ(CheckSimulationSettings(entry, c.design, 300, 200, data), c.expected);
        EXPECT_EQ(data.PixelsPerWale, 3.5);
        EXPECT_EQ(data.Zoom, 7);
        // 54 is the width a fresh SimulationData holds, so this also shows nothing was written.
        EXPECT_EQ(data.Width, 54.0);
    }
}

// LimitFuzzEntry takes digits only. Anything above 99 is held at 99, even past 32 bits. A sign,
// empty text, a point or letters give no value.
TEST(SimulationSettingsTest, FuzzEntryIsAWholeNumberKeptWithin0And99)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"42", 42}, {"0", 0}, {"99", 99}, {"100", 99}, {"150", 99}, {"99999999999", 99},
        {"-3", std::nullopt}, {"", std::nullopt}, {"1.5", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitFuzzEntry(c.text), c.expected) << c.text;
}

// With RepeatMode 1 the repeat comes from the threading entries. These sum to 3, 2 and 2, and
// their least common multiple is 6. With RepeatMode 0 the NeedleRepeat is used.
TEST(SimulationSettingsTest, RepeatIsTheNeedleRepeatOrTheThreadingTotalsLeastMultiple)
{
    KivLayer layer;
    layer.AddBar()->Threading = {{0, 2, 1, 0}};
    layer.AddBar()->Threading = {{0, 1, 1, 0}, {0, 2, 0, 0}};
    layer.NeedleRepeat = 10;
    layer.RepeatMode = 1;
    EXPECT_EQ(RepeatWalesOf(layer), 6);
    layer.RepeatMode = 0;
    EXPECT_EQ(RepeatWalesOf(layer), 10);

    MainData header;
    header.Gauge = 32;
    header.Width = 60.5;
    header.Course = 24;
    // The figures take gauge, knitting width and courses from the header, and the repeat from
    // RepeatWalesOf, which here is 10 because RepeatMode is back to 0.
    const SimulationDesignFigures figures = DesignFiguresOf(header, layer);
    EXPECT_EQ(figures.Gauge, 32);
    EXPECT_EQ(figures.KnittingWidth, 60.5);
    EXPECT_EQ(figures.Courses, 24);
    EXPECT_EQ(figures.RepeatWales, 10);
}

TEST(SimulationSettingsTest, ZoomTextShowsTheWholePartAndTheTenths)
{
    SimulationData data;
    // A fresh SimulationData shows zoom 4 with no tenths.
    EXPECT_EQ(ZoomText(data), "4.0");
    data.Zoom = 1;
    data.ZoomTenths = 5;
    EXPECT_EQ(ZoomText(data), "1.5");
    // The factor is the whole part plus a tenth of the tenths: 1 + 5 / 10.
    EXPECT_DOUBLE_EQ(ZoomFactorOf(data), 1.5);
}

} // namespace
