#include "reports/ReportSheets.h"

#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"

#include "FixedGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using report::Element;
using report::Page;

// A design of two bars, one yarn (P/F 75.9/36 SD, no name) used on both bars,
// the metadata example of the daily production line, and no texts.
class SimpleSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples::SetNewDesign(design.header, design.layer, 2, 16);
        design.header.Cpc = 20.28;
        design.header.FilePath = "/home/u/tricot/lace.trc";
        design.header.FabricCode = "FC-1";
        Yarn& yarn = *design.layer.Yarns.at(0);
        yarn.Count = 75.9;
        yarn.Filaments = 36;
        for (int b = 0; b < 2; ++b) {
            auto use = std::make_unique<YarnUse>();
            use->BarIndex = b;
            use->GramsPerYard = 10.0;
            use->Percent = 50.0;
            use->MmPerRack = 1700;
            design.layer.YarnUses.push_back(std::move(use));
        }
        for (int b = 0; b < 2; ++b)
            design.BarAt(b)->ChainLinks = std::vector<ChainLink>(16, ChainLink{1, 0, 0});
        design.metaData.RPM = 1770;
        design.metaData.Hours = 24;
        design.metaData.Efficiency = 85;
        design.metaData.WidthCount = 2;
        context.design = &design;
    }

    std::vector<Page> fill()
    {
        report::FillSimple(sheets, context, texts);
        return sheets.PrintPages->pages;
    }

    // The lines of a figure column of the fabric data, one cell a line.
    static std::vector<std::string> column(const Page& page, const std::string& name)
    {
        std::vector<std::string> lines;
        for (const auto& e : page.elements)
            if (e.name == name)
                lines.insert(lines.end(), e.lines.begin(), e.lines.end());
        return lines;
    }

    static const Element* find(const Page& page, const std::string& name, int nth = 0)
    {
        for (const auto& e : page.elements)
            if (e.name == name && nth-- == 0)
                return &e;
        return nullptr;
    }

    samples::FixedGlyphs glyphs;
    DesignDocument design;
    report::SheetContext context;
    TStringTable texts; // empty: every heading is an empty text
    report::ReportSheets sheets;
};

TEST_F(SimpleSheetTest, BlocksStackDownThePage)
{
    const auto pages = fill();
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    // title 45 (+25 +20), name 90 (+17), code and date 107 (+17 +10), yarn
    // header 134 (+17), two rows 151 and 168, fabric data at 185 + 10 = 195
    // (3 lines * 17 + 17 = 68, a figure column one cell a line), production 263 (+17 +10), machine 290 (+17 +10),
    // lapping rows 317 and 368 (17 + 34 each), threading caption 419, rows 436
    // and 470 (17 + 17 each), memo caption 504 + 10 = 514, memo 531 (no lines,
    // + 10), captions 541 (+17), pictures 558
    const struct { const char* name; int nth; std::int32_t top; std::int32_t height; } cells[] = {
        {"qrlTitle", 0, 45, 25},        {"QRLabel2", 0, 90, 17},        {"QRLabel60", 0, 107, 17},
        {"QRLabel58", 0, 107, 17},      {"QRLabel141", 0, 81, 17},      {"QRRichText12", 0, 134, 17},
        {"QRRichText12", 1, 151, 17},   {"QRRichText11", 2, 168, 17},   {"QRRichText1", 0, 195, 68},
        {"QRRichText65", 0, 195, 17},   {"QRRichText65", 2, 229, 17},   {"QRRichText18", 0, 263, 17},   {"QRRichText19", 0, 290, 17},
        {"QRRichText21", 0, 317, 51},   {"QRRichText20", 1, 368, 51},   {"QRRichText67", 0, 419, 17},
        {"QRRichText23", 0, 436, 34},   {"QRRichText22", 1, 470, 34},   {"QRRichText68", 0, 514, 17},
        {"QRRichText59", 0, 541, 17},   {"QRRichText66", 0, 541, 17},   {"QRImgDesign", 0, 558, 234},
        {"QRImgSimulation", 0, 558, 234},
    };
    for (const auto& c : cells) {
        const Element* e = find(p, c.name, c.nth);
        ASSERT_NE(e, nullptr) << c.name << " #" << c.nth;
        EXPECT_EQ(e->top, c.top) << c.name << " #" << c.nth;
        EXPECT_EQ(e->height, c.height) << c.name << " #" << c.nth;
    }
}

TEST_F(SimpleSheetTest, TextsOfTheCells)
{
    context.layerMode = 1;
    const Page p = fill().at(0);
    EXPECT_EQ(find(p, "QRLabel2")->caption, " LACE");
    EXPECT_EQ(find(p, "QRLabel60")->caption, " FC-1");
    // yarn rows: bar index 0 is GB2 in GB numbering, the description truncates the count
    EXPECT_EQ(find(p, "QRRichText12", 1)->lines, std::vector<std::string>{"GB2"});
    EXPECT_EQ(find(p, "QRRichText12", 2)->lines, std::vector<std::string>{"GB1"});
    EXPECT_EQ(find(p, "QRRichText13", 1)->lines, std::vector<std::string>{"A"});
    EXPECT_EQ(find(p, "QRRichText5", 1)->lines, std::vector<std::string>{"P/F 75/36 SD"});
    EXPECT_EQ(find(p, "QRRichText7", 1)->lines, std::vector<std::string>{"50%"});
    // G = 20 g/y; finished G / 20.28 * 20 (simulation density) = 19.7238...
    const std::vector<std::string> weight{"", "20.0 g/y", "19.7 g/y"};
    EXPECT_EQ(column(p, "QRRichText17"), weight);
    const std::vector<std::string> perWidth{"", "10.0 g/y", "9.9 g/y"}; // 9.8619 -> 9.9
    EXPECT_EQ(column(p, "QRRichText65"), perWidth);
    EXPECT_EQ(find(p, "QRRichText18")->lines.at(0),
              " : 1770 X 24h X 60 X 0.85 / 20.28 / 91.44 X 2 = 2336.58");
    // a two-course repeat of 10 10: links {1,0} both, written once each
    EXPECT_EQ(find(p, "QRRichText20")->lines.at(0), "10  10   =   16 COS");
    EXPECT_EQ(find(p, "QRRichText23")->lines.at(0), "FULL  START=0");
}

TEST_F(SimpleSheetTest, ZeroDivisorsPrintADash)
{
    design.header.Cpc = 0;
    design.metaData.WidthCount = 0;
    const Page p = fill().at(0);
    const std::vector<std::string> perWidth{"", "- g/y", "- g/y"};
    EXPECT_EQ(column(p, "QRRichText65"), perWidth);
    const std::string production = find(p, "QRRichText18")->lines.at(0);
    EXPECT_EQ(production.substr(production.size() - 4), " = -");
}

TEST_F(SimpleSheetTest, LongMemoRunsOntoFurtherPagesWithoutLosingALine)
{
    for (int i = 0; i < 200; ++i)
        design.metaData.Remarks.push_back("remark " + std::to_string(i));
    const auto pages = fill();
    ASSERT_GE(pages.size(), 4u);
    std::size_t lines = 0;
    for (const auto& page : pages)
        for (const auto& e : page.elements) {
            EXPECT_LE(e.top + e.height, page.height - 45 + 0) << e.name;
            if (e.name == "QRRichText24")
                lines += e.lines.size();
        }
    EXPECT_EQ(lines, 200u);
    // the pictures follow the memo on its last page
    EXPECT_NE(find(pages.back(), "QRImgDesign"), nullptr);
}

// The captions stand at 541 + 17 per memo line; captions (17) and pictures
// (234) fit while their top is at most 1078 - 251 = 827. With 17 memo lines
// the captions alone would still fit at 830, their pictures not: both go on
// to the next page.
TEST_F(SimpleSheetTest, CaptionsGoWithTheirPictures)
{
    const struct { int memoLines; std::size_t page; std::int32_t captions; } cases[] = {
        {0, 0, 541},
        {16, 0, 813},
        {17, 1, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memoLines);
        design.metaData.Remarks.assign(static_cast<std::size_t>(c.memoLines), "remark");
        const auto pages = fill();
        sheets.ClearPrintObjects();
        ASSERT_EQ(pages.size(), c.page + 1);
        const Page& p = pages[c.page];
        for (const char* name : {"QRRichText59", "QRRichText66", "QRImgDesign", "QRImgSimulation"}) {
            const Element* e = find(p, name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->top, name[2] == 'R' ? c.captions : c.captions + 17) << name;
            EXPECT_LE(e->top + e->height, 1078) << name;
            for (std::size_t other = 0; other < c.page; ++other)
                EXPECT_EQ(find(pages[other], name), nullptr) << name;
        }
    }
}

TEST_F(SimpleSheetTest, JobObjectsAreGoneAfterTheClear)
{
    fill();
    EXPECT_FALSE(sheets.Clear());
    sheets.ClearPrintObjects();
    EXPECT_TRUE(sheets.Clear());
    EXPECT_TRUE(sheets.PagesOf(report::Output::Composite, report::Sheet::Simple).empty());
    // a second job has exactly its own pages
    EXPECT_EQ(fill().size(), 1u);
}

TEST(ReportPictures, CopyTakesTheBottomRightPartAndStaysInsideTheSource)
{
    // a 4 x 3 source whose pixel (x, y) is red x, green y
    TDravinaBitmap source;
    ASSERT_TRUE(source.Create(4, 3, 24));
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x) {
            std::uint8_t bgr[3] = {0, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x)};
            source.PutRectRows(bgr, 3, TRect{x, y, x + 1, y + 1});
        }
    // narrower cell (2 wide, 5 high): columns 2 and 3, all three rows, white below
    const report::Picture p = report::CopyPicturePart(&source, 2, 5);
    ASSERT_EQ(p.width, 2);
    EXPECT_EQ(p.row(0)[2], 2);    // red of column 2
    EXPECT_EQ(p.row(2)[3 + 1], 2); // green of row 2 at column 3
    EXPECT_EQ(p.row(2)[3 + 2], 3);
    for (std::int32_t y = 3; y < 5; ++y)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p.row(y)[i], 0xFF) << y;
    // no source: a blank cell
    const report::Picture blank = report::CopyPicturePart(nullptr, 3, 3);
    EXPECT_TRUE(std::all_of(blank.bgr.begin(), blank.bgr.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

} // namespace
