// The Simple Landscape sheet's cells and the Standard sheets' cells, tiles,
// chart numbers and page breaks, on small fixture designs.

#include "reports/StandardSheets.h"

#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "pictures/DravinaBitmap.h"

#include "FixedGlyphs.h"

#include <gtest/gtest.h>

namespace {

using report::Element;
using report::Tile;

std::unique_ptr<YarnUse> Use(int bar, int yarn, double grams, double percent, double metres)
{
    auto use = std::make_unique<YarnUse>();
    use->BarIndex = bar;
    use->YarnIndex = yarn;
    use->Use = 600;
    use->Beam = 4;
    use->Total = 2400;
    use->MmPerRack = 1700;
    use->GramsPerYard = grams;
    use->Percent = percent;
    use->MetresPerYard = metres;
    return use;
}

// Three bars; yarn A (P/F 75.9/36 SD, maker "M1") on bars 0 and 1, and bar 2 with
// no yarn use; the test piece of the landscape sheet's worked example.
class SheetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples::SetNewDesign(design.header, design.layer, 3, 16);
        design.header.Cpc = 20.28;
        design.header.Gauge = 28;
        design.header.Width = 130;
        design.header.FilePath = "/home/u/tricot/lace.trc";
        design.header.FabricCode = "FC-1";
        Yarn& yarn = *design.layer.Yarns.at(0);
        yarn.Count = 75.9;
        yarn.Filaments = 36;
        yarn.Maker = "M1";
        design.layer.YarnUses.push_back(Use(0, 0, 12.3456, 60.0, 1.2344));
        design.layer.YarnUses.push_back(Use(1, 0, 8.2, 40.0, 2.0006));
        for (int b = 0; b < 3; ++b)
            design.BarAt(b)->ChainLinks = {ChainLink{1, 0, 0}, ChainLink{1, 2, 0}};
        design.simulation.Width = 105;
        design.simulation.CoursesPerCm = 26.0;
        design.simulation.WalesPerInch = 30.5;
        design.metaData.TestWidth = 10;
        design.metaData.TestHeight = 10;
        design.metaData.TestWeight = 2.945;
        design.metaData.CutYard = 100;
        design.metaData.RPM = 1770;
        design.metaData.Hours = 24;
        design.metaData.Efficiency = 85;
        design.metaData.WidthCount = 2;
        design.metaData.Department = "KNIT 2";
        context.design = &design;
    }

    std::string landscape(const std::string& cell)
    {
        report::FillSimpleLandscape(sheets, context);
        return sheets.Get("qrSimpleLandscape").cell(cell).caption;
    }

    samples::FixedGlyphs glyphs;
    DesignDocument design;
    report::SheetContext context;
    TStringTable texts; // empty: every heading is an empty text
    report::ReportSheets sheets;
};

TEST_F(SheetFixture, LandscapeTemplateHasItsFrameAndCells)
{
    const report::Template& t = sheets.Get("qrSimpleLandscape");
    int frames = 0;
    for (const auto& e : t.page.elements)
        if (e.kind == report::ElementKind::Shape) {
            ++frames;
            EXPECT_FALSE(e.filled);
        }
    EXPECT_EQ(frames, 35);
    const Element& outer = t.page.elements.front();
    EXPECT_EQ(outer.left, 38);
    EXPECT_EQ(outer.top, 77);
    EXPECT_EQ(outer.width, 1045);
    EXPECT_EQ(outer.height, 652);
    // yarn table columns 2 to 6 sit one pixel lower except in the second row
    EXPECT_EQ(t.cell("qrl_4_2").top, 310);
    EXPECT_EQ(t.cell("qrl_5_2").top, 334);
    EXPECT_EQ(t.cell("qrl_4_1").top, 309);
    EXPECT_EQ(t.cell("qrl_18_7").top, 637);
}

// The program font reaches every cell that has no font of its own: the
// landscape and cost sheets at 10 points (13 units), the others in their
// template's size; a bold or sized cell keeps its own size and style, and
// takes the language's face only where the sheet says so.
TEST_F(SheetFixture, SheetFontReachesEveryCellWithoutAFontOfItsOwn)
{
    sheets.SetReportFonts("Gulim", 129);
    report::FillSimple(sheets, context, texts);
    const struct {
        const char* name;
        const report::Template* sheet;
        const std::vector<report::Page>* pages;
        const char* cell;
        const char* face;
        std::int32_t pixels;
        bool bold;
    } cases[] = {
        {"landscape value", &sheets.Get("qrSimpleLandscape"), nullptr, "qrl_4_1", "Gulim", 13, false},
        {"landscape heading", &sheets.Get("qrSimpleLandscape"), nullptr, "QRLabel9", "Gulim", 13, false},
        {"landscape title keeps its own", &sheets.Get("qrSimpleLandscape"), nullptr, "QRLabel3", "Gulim", 19, true},
        {"cost caption", &sheets.Get("qrTotalCost"), nullptr, "qrlTC_ExchangeRate", "Gulim", 13, false},
        {"cost title keeps its own", &sheets.Get("qrTotalCost"), nullptr, "qrlTC_Title", "Gulim", 21, true},
        {"yarn sheet name line", &sheets.Get("qrStandardYarn"), nullptr, "QRLabel131", "Gulim", 13, false},
        {"design data name line", &sheets.Get("qrStandardDesign"), nullptr, "QRLabel128", "Gulim", 13, false},
        {"simulation name line", &sheets.Get("qrStandardSimulation"), nullptr, "QRLabel125", "Gulim", 13, false},
        {"design image date line", &sheets.Get("qrStandardDesignImage"), nullptr, "QRLabel137", "Gulim", 13, false},
        {"simple name line, printed", nullptr, &sheets.PrintPages->pages, "QRLabel2", "Gulim", 13, false},
        {"simple yarn column, printed", nullptr, &sheets.PrintPages->pages, "QRRichText5", "Gulim", 13, false},
        {"simple remarks, printed", nullptr, &sheets.PrintPages->pages, "QRRichText59", "Gulim", 13, false},
        {"edition form in the sheet's face at its own size", &sheets.Get("qrStandardYarnZorvik"), nullptr,
         "QRLabel68", "Gulim", 12, false},
        {"edition title keeps its own size", &sheets.Get("qrStandardYarnZorvik"), nullptr, "QRLabel63", "Gulim", 19,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Element* cell = nullptr;
        if (c.sheet) {
            cell = &c.sheet->cell(c.cell);
        } else {
            for (const auto& page : *c.pages)
                for (const auto& e : page.elements)
                    if (!cell && e.name == c.cell)
                        cell = &e;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->font.face, c.face);
        EXPECT_EQ(cell->font.pixelHeight, c.pixels);
        EXPECT_EQ(cell->font.bold, c.bold);
        if (std::string(c.face) == "Gulim") {
            EXPECT_EQ(cell->font.charset, 129);
        }
    }
}

TEST_F(SheetFixture, LandscapeCellsOfTheFixture)
{
    report::FillSimpleLandscape(sheets, context);
    const report::Template& t = sheets.Get("qrSimpleLandscape");
    // Gf = 105 x 2.54 x 91.44 x 2.945 / (10 x 10) = 718.23 g; Gr = Gf / 26 x 20.28 = 560.22 g;
    // S = (20.28 - 26) / 26 x 100 = -22.0 %; 100 cut yards x Gr / 1000 = 56.0195 kg
    const struct { const char* cell; const char* text; } cells[] = {
        {"qrl_0_1", "LACE"},          {"qrl_1_1", "100cm*cm"},      {"qrl_14_6", "0Y"},
        {"qrl_1_3", "105\""},         {"qrl_1_4", "30.5w/inch"},    {"qrl_1_5", "718.2g"},
        {"qrl_1_6", "26c/cm"},        {"qrl_1_7", "-22.0%"},        {"qrl_2_1", "130\""},
        {"qrl_2_2", "28w/inch"},      {"qrl_2_3", "560.2g"},        {"qrl_2_4", "20.28c/cm"},
        {"qrl_3_6", "100"},           {"qrl_3_7", "56.019kg"},      {"qrl_3_3", "1770"},
        {"QRLabel29", "L1"},          {"QRLabel31", "L3"},          {"QRLabel32", ""},
        {"qrl_4_1", "P/F 75/36 SD"},   {"qrl_4_2", "600"},           {"qrl_4_3", "4"},
        {"qrl_4_4", "M1"},            {"qrl_4_6", "10  12  "},      {"qrl_9_4", "75"},
        {"qrl_9_5", "12.346g"},       {"qrl_9_6", "60.000%"},       {"qrl_9_7", "1234mm"},
        {"qrl_10_7", "2001mm"},       {"qrl_11_1", "20.28c/cm"},    {"qrl_6_1", ""},
        {"qrl_11_5", ""},             {"qrl_13_1", "20.546g"},      {"qrl_13_2", "100.000%"},
        {"qrl_13_3", "3235mm"},       {"qrl_14_4", "85%"},          {"QRLabel142", "KNIT 2"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(t.cell(c.cell).caption, c.text) << c.cell;
}

TEST_F(SheetFixture, LandscapeTotalsAreTheSumsOfTheRowsShown)
{
    // a second yarn on bar 0 is left out of the sheet, and so of the totals
    design.layer.YarnUses.push_back(Use(0, 0, 5.0, 25.0, 1.0));
    design.layer.YarnUses[0]->Percent = 45.0;
    design.layer.YarnUses[1]->Percent = 30.0;
    EXPECT_TRUE(report::LandscapeOmitsYarns(design));
    EXPECT_EQ(landscape("qrl_13_2"), "75.000%");
    EXPECT_EQ(landscape("qrl_13_1"), "20.546g");
    design.layer.YarnUses.pop_back();
    EXPECT_FALSE(report::LandscapeOmitsYarns(design));
}

TEST_F(SheetFixture, LandscapeLappingAndThreadingTexts)
{
    const auto links = [](int n, bool repeat) {
        std::vector<ChainLink> l;
        for (int i = 0; i < n; ++i)
            l.push_back(repeat ? ChainLink{i % 2 ? 2 : 1, i % 2 ? 3 : 0, 0} : ChainLink{i, i + 1, 0});
        return l;
    };
    const struct { int count; bool repeat; const char* text; } cases[] = {
        {8, false, "01  12  23  34  45  56  ..."},
        {6, false, "01  12  23  34  45  56  "},
        {10, true, "10  23  "},
    };
    for (const auto& c : cases) {
        design.BarAt(0)->ChainLinks = links(c.count, c.repeat);
        EXPECT_EQ(landscape("qrl_4_6"), c.text) << c.count;
    }
    // EL mode still prints the chain links
    context.elMode = true;
    context.elTexts[0] = "EL TEXT";
    EXPECT_EQ(landscape("qrl_4_6"), "10  23  ");

    design.BarAt(1)->Threading = {WaleState{0, 4, 1, 0}, WaleState{0, 2, 0, 0}};
    EXPECT_EQ(landscape("qrl_5_5"), "4o 2x ");
    design.BarAt(1)->Threading = {WaleState{0, 4, 1, 0}};
    EXPECT_EQ(landscape("qrl_5_5"), "FULL");
    design.guideBar.InOutDescription[1] = "IN 1 OUT 1";
    EXPECT_EQ(landscape("qrl_5_5"), "IN 1 OUT 1");
}

TEST_F(SheetFixture, LandscapeRowsOfMissingBarsAreClearedAfterALargerDesign)
{
    samples::SetNewDesign(design.header, design.layer, 6, 16);
    design.layer.YarnUses.push_back(Use(5, 0, 1, 1, 1));
    report::FillSimpleLandscape(sheets, context);
    EXPECT_EQ(sheets.Get("qrSimpleLandscape").cell("QRLabel149").caption, "L6");
    samples::SetNewDesign(design.header, design.layer, 2, 16);
    design.layer.YarnUses.push_back(Use(0, 0, 1, 1, 1));
    report::FillSimpleLandscape(sheets, context);
    const report::Template& t = sheets.Get("qrSimpleLandscape");
    for (const char* cell : {"QRLabel31", "QRLabel149", "QRLabel163", "qrl_17_2", "qrl_18_5", "qrl_6_6", "qrl_11_1"})
        EXPECT_EQ(t.cell(cell).caption, "") << cell;
    EXPECT_EQ(t.cell("QRLabel30").caption, "L2");
}

TEST_F(SheetFixture, QuotientsByZeroPrintADash)
{
    // the value is "-", its unit stays as on the other sheets
    design.metaData.TestWidth = 0;
    EXPECT_EQ(landscape("qrl_1_5"), "-g");
    EXPECT_EQ(landscape("qrl_3_7"), "-kg");
    design.metaData.TestWidth = 10;
    design.simulation.CoursesPerCm = 0;
    EXPECT_EQ(landscape("qrl_1_7"), "-%");
    EXPECT_EQ(landscape("qrl_2_3"), "-g");
}

TEST_F(SheetFixture, SimulationSheetSettingLinesAndTiles)
{
    design.simulation.Fuzz = 7;
    design.simulation.BackView = 1;
    design.simulation.VertRepeats = 2;
    design.simulation.HorzRepeats = 3;
    design.simulation.Zoom = 4;
    design.simulation.ZoomTenths = 0;
    ASSERT_TRUE(design.picture.Create(361, 261, 24));
    report::FillStandardSimulation(sheets, context, texts);
    const report::Template& t = sheets.Get("qrStandardSimulation");
    EXPECT_EQ(t.cell("QRRichText27").lines,
              (std::vector<std::string>{"FUZZ : 7", "FACE : BACK", "VERTICAL REPEAT : 2", "HORIZONTAL REPEAT : 3",
                                        "ZOOM : X4.0"}));
    EXPECT_EQ(t.cell("QRRichText25").lines, (std::vector<std::string>{"CPC", "20.28", "26"}));
    EXPECT_EQ(t.cell("QRLabel125").caption, " LACE");
    EXPECT_EQ(t.added.size(), 4u);
    design.simulation.BackView = 0;
    report::FillStandardSimulation(sheets, context, texts);
    EXPECT_EQ(t.cell("QRRichText27").lines[1], "FACE : FRONT");
    EXPECT_EQ(t.added.size(), 4u); // the earlier job's tiles are gone
}

struct TileCase {
    std::int32_t w, h;
    std::size_t count;
    Tile first; // the first tile made
    Tile last;  // the last tile made
};

void ExpectTile(const Tile& got, const Tile& want, const char* what)
{
    EXPECT_EQ(got.left, want.left) << what;
    EXPECT_EQ(got.top, want.top) << what;
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
    EXPECT_EQ(got.sourceX, want.sourceX) << what;
    EXPECT_EQ(got.sourceY, want.sourceY) << what;
}

TEST(SheetTiles, SimulationTilesFromTheTopLeft)
{
    const TileCase cases[] = {
        {360, 260, 1, {38, 305, 360, 260, 0, 0}, {38, 305, 360, 260, 0, 0}},
        {361, 261, 4, {38, 305, 360, 260, 0, 0}, {398, 565, 360, 260, 360, 260}},
        // 2000 x 2000: 2 columns, 3 rows, only the top-left 720 x 780 shown
        {2000, 2000, 6, {38, 305, 360, 260, 0, 0}, {398, 825, 360, 260, 360, 520}},
        {0, 0, 1, {38, 305, 360, 260, 0, 0}, {38, 305, 360, 260, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto tiles = report::SimulationTiles(c.w, c.h);
        ASSERT_EQ(tiles.size(), c.count) << c.w;
        ExpectTile(tiles.front(), c.first, "first");
        ExpectTile(tiles.back(), c.last, "last");
    }
}

TEST(SheetTiles, DesignImageTilesFromTheBottomRight)
{
    const TileCase cases[] = {
        // 1000 high: 5 rows; the top row's source y is 1000 - 950 = 50
        {300, 1000, 5, {38, 890, 360, 190, 0, 810}, {38, 130, 360, 190, 0, 50}},
        // 300 high: the upper tile holds the top 110 pixels, 80 lower than a full tile
        {300, 300, 2, {38, 320, 360, 190, 0, 110}, {38, 210, 360, 110, 0, 0}},
        // 500 wide: the second column's source x is 500 - 720 = -220 (clipped when copied)
        {500, 100, 2, {398, 130, 360, 190, 140, 0}, {38, 130, 360, 190, -220, 0}},
        {2000, 2000, 10, {398, 890, 360, 190, 1640, 1810}, {38, 130, 360, 190, 1280, 1050}},
    };
    for (const auto& c : cases) {
        const auto tiles = report::DesignImageTiles(c.w, c.h);
        ASSERT_EQ(tiles.size(), c.count) << c.w << "x" << c.h;
        ExpectTile(tiles.front(), c.first, "first");
        ExpectTile(tiles.back(), c.last, "last");
    }
}

TEST(SheetTiles, DesignDataTilesShowTheRightAndTheTop)
{
    const TileCase cases[] = {
        // 300 high: the upper row at the block's top shows rows 0..199, the lower one rows 200..
        {300, 300, 2, {38, 200, 360, 200, 0, 200}, {38, 0, 360, 200, 0, 0}},
        // 900 wide: source columns 540..899 and 180..539
        {900, 100, 2, {398, 0, 360, 200, 540, 0}, {38, 0, 360, 200, 180, 0}},
    };
    for (const auto& c : cases) {
        const auto tiles = report::DesignDataTiles(c.w, c.h);
        ASSERT_EQ(tiles.size(), c.count) << c.w << "x" << c.h;
        ExpectTile(tiles.front(), c.first, "first");
        ExpectTile(tiles.back(), c.last, "last");
    }
}

TEST(SheetTiles, TileCopiesStayInsideTheSourceAndLeaveTheRestWhite)
{
    TDravinaBitmap source;
    ASSERT_TRUE(source.Create(500, 100, 24));
    source.FillRect(0x0000FF, TRect{0, 0, 500, 100}); // red
    const auto tiles = report::DesignImageTiles(500, 100);
    const report::Picture left = report::TilePicture(&source, tiles.back()); // source x -220
    // columns 0..219 of the tile lie left of the picture: white; 220.. are red
    EXPECT_EQ(left.row(50)[3 * 219 + 2], 255);
    EXPECT_EQ(left.row(50)[3 * 219 + 1], 255);
    EXPECT_EQ(left.row(50)[3 * 220 + 2], 255);
    EXPECT_EQ(left.row(50)[3 * 220 + 1], 0);
    // rows 100.. of a 190-high tile lie below the picture: white
    EXPECT_EQ(left.row(150)[3 * 300 + 1], 255);
    // a tile wholly outside gives a white tile, a picture that is not 24-bit too
    const report::Picture outside = report::TilePicture(&source, Tile{0, 0, 10, 10, 600, 0});
    EXPECT_EQ(outside.row(5)[1], 255);
}

TEST(SheetNumbers, NeedleAndCourseNumbersBesideTheChart)
{
    // one tile 38..398 x 130..320, cells 10 x 10: margin 15, chart width 345,
    // bottom 305, height 175, right 383; (345 - 5) / 10 + 1 = 35 gap numbers,
    // 175 / 10 = 17 course numbers
    const auto labels = report::ChartNumberLabels(38, 130, 398, 320, 10, 10);
    ASSERT_EQ(labels.size(), 35u + 17u);
    EXPECT_EQ(labels[0].caption, "0");
    EXPECT_EQ(labels[0].left, 383 - 5);
    EXPECT_EQ(labels[0].top, 305 + 1 + 2);
    EXPECT_EQ(labels[1].left, 383 - 5 - 10);
    EXPECT_EQ(labels[35].caption, "1");
    EXPECT_EQ(labels[35].left, 385);
    EXPECT_EQ(labels[35].top, 130 + 175 - 10 + 1);
    EXPECT_EQ(labels[35].fontHeight, 6);
    EXPECT_EQ(labels[35].width, 10);
    // a cell size of 0 gives no numbers rather than a division by zero
    EXPECT_TRUE(report::ChartNumberLabels(38, 130, 398, 320, 0, 10).empty());
    EXPECT_TRUE(report::ChartNumberLabels(38, 130, 398, 320, 10, 0).empty());
}

TEST_F(SheetFixture, DesignImageSheetBarLineTilesAndNumbers)
{
    TDravinaBitmap chart;
    ASSERT_TRUE(chart.Create(200, 100, 24));
    // the one tile of a 200 x 100 picture: 38..398 x 130..320; with cells of
    // 10 x 10 that is 35 gap numbers and 17 course numbers (see above), none
    // above the tile although the picture is less than 130 high
    const struct { int n; std::int32_t layerMode; std::int32_t zoom; const char* bar; std::size_t added; } cases[] = {
        {0, 0, 4, "", 1 + 35 + 17},
        {3, 1, 1, "GB : 3", 1}, // X 1/4: no numbers
        {3, 0, 2, "LAYER : 3", 1 + 35 + 17},
    };
    for (const auto& c : cases) {
        context.layerMode = c.layerMode;
        report::FillStandardDesignImage(sheets, context, texts, c.n, {&chart, c.zoom, 10, 10});
        const report::Template& t = sheets.Get("qrStandardDesignImage");
        EXPECT_EQ(t.cell("QRLabel138").caption, c.bar);
        EXPECT_EQ(t.added.size(), c.added) << c.n;
    }
    // no print picture: the header only
    report::FillStandardDesignImage(sheets, context, texts, 0, {});
    EXPECT_TRUE(sheets.Get("qrStandardDesignImage").added.empty());
}

TEST_F(SheetFixture, DesignDataSheetRowsAndTexts)
{
    design.BarAt(0)->ChainLinks = {ChainLink{1, 0, 0}, ChainLink{1, 2, 0}, ChainLink{1, 0, 0}, ChainLink{1, 2, 0}};
    design.header.Course = 4;
    design.BarAt(1)->ThreadingShift = 3;
    report::FillStandardDesign(sheets, context, texts);
    const auto& page = sheets.PrintPages->pages.at(0);
    std::vector<std::string> lapping, threading, weight;
    for (const auto& e : page.elements) {
        if (e.name == "QRRichText35")
            lapping.push_back(e.lines.at(0));
        if (e.name == "QRRichText38")
            threading.push_back(e.lines.at(0));
        if (e.name == "QRRichText33") {
            // 1770 x 24 x 60 x 0.85 / 20.28 / 91.44 x 2 = 2336.58
            EXPECT_EQ(e.lines.at(0), "QUOTA/DAY : 1770 X 24h X 60 X 0.85 / 20.28 / 91.44 X 2 = 2336.58");
        }
        if (e.name == "QRRichText32") // one cell a line
            weight.insert(weight.end(), e.lines.begin(), e.lines.end());
    }
    // G = 12.3456 + 8.2 = 20.5456 -> 20.5; finished 20.5456 / 20.28 x 26 = 26.34
    EXPECT_EQ(weight, (std::vector<std::string>{"", "20.5 g/y", "26.3 g/y"}));
    ASSERT_EQ(lapping.size(), 3u);
    EXPECT_EQ(lapping[0], "10  12   =   4 COS");
    ASSERT_EQ(threading.size(), 3u);
    EXPECT_NE(threading[1].find("  START=3"), std::string::npos);
}

TEST_F(SheetFixture, DesignDataChartBlockNeverRunsOffThePage)
{
    TDravinaBitmap chart;
    ASSERT_TRUE(chart.Create(900, 300, 24)); // two rows of tiles, 400 high
    context.chartPicture = &chart;
    // memo lengths that leave the cursor everywhere on the first page
    for (int lines = 0; lines < 60; lines += 3) {
        design.metaData.Remarks.assign(static_cast<std::size_t>(lines), "remark");
        report::FillStandardDesign(sheets, context, texts);
        const auto& pages = sheets.PrintPages->pages;
        std::vector<std::pair<std::size_t, const Element*>> tiles;
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (const auto& e : pages[p].elements)
                if (e.kind == report::ElementKind::Image)
                    tiles.push_back({p, &e});
        ASSERT_EQ(tiles.size(), 4u) << lines;
        for (const auto& [p, e] : tiles) {
            EXPECT_EQ(p, pages.size() - 1) << lines; // all on one page
            EXPECT_LE(e->top + e->height, report::kPageLong - report::kBottomReserve) << lines;
        }
        sheets.ClearPrintObjects();
    }
}

} // namespace
