#include "reports/EditionSheet.h"

#include "document/DesignDocument.h"
#include "document/NewDesign.h"

#include "FixedGlyphs.h"
#include "ScaledGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

namespace {

using report::Element;

class EditionSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples::SetNewDesign(design.header, design.layer, 2, 8);
        design.header.Gauge = 28;
        design.header.Cpc = 20;
        design.header.Width = 100;
        design.header.FabricCode = "ABCDEFGHIJKL";
        design.simulation.CoursesPerCm = 25;
        design.simulation.WalesPerInch = 30;
        design.simulation.Width = 50;
        context.design = &design;
    }
    void addYarn(const std::string& code, double percent)
    {
        if (!first)
            design.layer.Yarns.push_back(std::make_unique<Yarn>());
        first = false;
        design.layer.Yarns.back()->Code = code;
        auto use = std::make_unique<YarnUse>();
        use->YarnIndex = static_cast<std::int32_t>(design.layer.Yarns.size() - 1);
        use->Percent = percent;
        use->GramsPerYard = 30.48; // three uses make 91.44 g/y
        design.layer.YarnUses.push_back(std::move(use));
    }
    std::vector<const Element*> addedAt(std::int32_t left) const
    {
        std::vector<const Element*> out;
        for (const auto& e : sheets.Get("qrStandardYarnZorvik").added)
            if (e.left == left)
                out.push_back(&e);
        return out;
    }
    // the added labels centred on `centre`, within half a unit of rounding
    std::vector<const Element*> centredOn(std::int32_t centre) const
    {
        std::vector<const Element*> out;
        for (const auto& e : sheets.Get("qrStandardYarnZorvik").added)
            if (std::abs(2 * e.left + e.width - 2 * centre) <= 2)
                out.push_back(&e);
        return out;
    }
    bool first = true;
    samples::FixedGlyphs glyphs;
    DesignDocument design;
    report::SheetContext context;
    report::ReportSheets sheets;
};

TEST_F(EditionSheetTest, ValuesBlendOrderAndRowTops)
{
    addYarn("Y1", 20);
    addYarn("Y2", 40);
    addYarn("Y3", 40);
    design.layer.Yarns[1]->Name = "nylon";
    // an accented letter written as a letter and its combining accent
    const std::string accented = "E\xCC\x81";
    design.header.FabricCode = accented + "ABCDEFGHIJKL";
    report::FillStandardYarnZorvik(sheets, context, "Plant");
    const auto& t = sheets.Get("qrStandardYarnZorvik");
    EXPECT_EQ(t.cell("QRLabel116").caption, "254cm");   // 100 x 2.54
    EXPECT_EQ(t.cell("QRLabel117").caption, "127cm");
    // G = 3 x 30.48 = 91.44 g/y: 91.44 / 91.44 x 100 = 100 g/m raw, 100 / 20 x 25 finished;
    // the fixed glyphs keep their width at every size, so these two (56
    // wide) are wider than their rooms of 40 and 50 even at the smallest
    // size: a number is never broken over two lines nor cut, and shows as a
    // run of "#" across its room (7 units each)
    EXPECT_EQ(t.cell("QRLabel119").caption, "#####");
    EXPECT_EQ(t.cell("QRLabel118").caption, "#######");
    EXPECT_EQ(t.cell("QRLabel121").caption, "11.02"); // 28 / 2.54
    EXPECT_EQ(t.cell("QRLabel124").caption, "80.0%"); // (20 - 25) / 25 x 100 + 100
    EXPECT_EQ(t.cell("QRMemo9").lines, (std::vector<std::string>{"28", "2"}));
    EXPECT_EQ(t.cell("QRLabel93").caption, "Plant 공장장");
    // equal shares: the later yarn first; rows at the integer part of
    // 444 + 31.18 r, names centred in their column between the rules at 400
    // and 530, shares in theirs between 530 and 600
    const auto shares = centredOn(565);
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[0]->top, 444);
    EXPECT_EQ(shares[1]->top, 475);
    EXPECT_EQ(shares[2]->top, 506);
    EXPECT_EQ(shares[0]->caption, "40%");
    EXPECT_EQ(shares[0]->align, report::Align::Centre);
    const auto names = centredOn(465);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0]->caption, "nylon");
    EXPECT_EQ(names[0]->top, 444 + 31); // the second row: Y3, Y2, Y1
    EXPECT_EQ(t.cell("QRLabel101").top, 444);
    EXPECT_EQ(t.cell("QRLabel112").top, 786);
    // the department keeps the right edge of its designed caption at 709
    const Element& department = t.cell("QRLabel146");
    EXPECT_EQ(department.align, report::Align::Right);
    EXPECT_TRUE(department.font.bold);
    EXPECT_EQ(department.left + department.width, 709 + report::TextWidth(department.font, "회사명"));
    const auto firstCode = addedAt(101);
    EXPECT_EQ(firstCode[0]->caption, "Y");
    const auto second = addedAt(128);
    EXPECT_EQ(second[0]->caption, "3");
    EXPECT_EQ(second[1]->caption, "2");
    EXPECT_EQ(second[2]->caption, "1");
    // the fabric code: its first ten characters at 927, one box each, the
    // accent in its letter's box
    std::vector<std::string> code;
    for (const auto& e : t.added)
        if (e.top == 927)
            code.push_back(e.caption);
    EXPECT_EQ(code, (std::vector<std::string>{accented, "A", "B", "C", "D", "E", "F", "G", "H", "I"}));
}

// The template's value cells keep what a fill wrote into them: a value set
// smaller to fit its room is set smaller for that fill only, and the next
// fill measures its own value in the form's size again.
TEST_F(EditionSheetTest, AValueSetSmallerToFitItsRoomIsSoForOneFillOnly)
{
    samples::ScaledGlyphs scaled;
    const Element& machine = sheets.Get("qrStandardYarnZorvik").cell("QRLabel114");
    // the machine's room ends 3 before the rule at 298: 298 - 3 - 189 = 106
    // units, which 18 bytes fill at 11 pixels (99) and not at the form's 12
    // (108); the baseline stays where 12 pixels put it (9 below the top at
    // 12 pixels, 8 at 11)
    design.metaData.MachineName = "HKS 3-M E28 #7 new";
    report::FillStandardYarnZorvik(sheets, context, "");
    EXPECT_EQ(machine.font.pixelHeight, 11);
    EXPECT_EQ(machine.width, 99);
    EXPECT_EQ(machine.top, 233 + 1);
    sheets.ClearPrintObjects();
    // 3 bytes at 12 pixels are 18 wide
    design.metaData.MachineName = "RSJ";
    report::FillStandardYarnZorvik(sheets, context, "");
    EXPECT_EQ(machine.font.pixelHeight, 12);
    EXPECT_EQ(machine.width, 18);
    EXPECT_EQ(machine.top, 233);
    sheets.ClearPrintObjects();
}

// A weight is one piece: set smaller to fit its room, never broken between
// lines as a text would be.
TEST_F(EditionSheetTest, AWeightIsSetSmallerAndNeverBroken)
{
    samples::ScaledGlyphs scaled;
    addYarn("Y1", 100);
    design.layer.YarnUses[0]->GramsPerYard = 9144; // 10,000 g/m raw, 12,500 finished
    report::FillStandardYarnZorvik(sheets, context, "");
    const auto& t = sheets.Get("qrStandardYarnZorvik");
    // "10,000.0g/m", 11 bytes: 66 wide at 12 pixels, 38 at 7 in the raw
    // weight's room of 40; 49 at 9 in the finished weight's room of 50
    const Element& raw = t.cell("QRLabel119");
    EXPECT_EQ(raw.caption, "10,000.0g/m");
    EXPECT_EQ(raw.font.pixelHeight, 7);
    const Element& finished = t.cell("QRLabel118");
    EXPECT_EQ(finished.caption, "12,500.0g/m");
    EXPECT_EQ(finished.font.pixelHeight, 9);
    sheets.ClearPrintObjects();
    // an eight-digit weight, "45,107,934.0g/m", is 52 wide even at 7 pixels:
    // not "45,107,934." over "0g/m" but a run of "#" across the room of 40
    design.layer.YarnUses[0]->GramsPerYard = 45'107'934 * 0.9144;
    report::FillStandardYarnZorvik(sheets, context, "");
    EXPECT_EQ(raw.caption, std::string(11, '#'));
    EXPECT_EQ(raw.left, 157);
    EXPECT_LE(raw.width, 40);
    sheets.ClearPrintObjects();
}

// A code prints one box a character as a reader sees it, every 27 units; a
// character the face draws wider than its box (a sequence joined by
// zero-width joiners, drawn as several glyphs where the face has no glyph
// for the whole) is set smaller to fit it, or shows the mark, so that no
// glyph reaches the next box: each stays 3 units before it.
TEST_F(EditionSheetTest, ACharacterWiderThanItsCodeBoxIsFittedToIt)
{
    samples::ScaledGlyphs scaled; // a byte is half the pixel height wide: the form's 12 pixels give 6 a byte
    const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";     // a heart and its emoji selector: 6 bytes
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // 18
    const std::string flag = "\xF0\x9F\x87\xB0\xF0\x9F\x87\xB7"; // two regional indicators: 8 bytes
    const std::string code = "A" + heart + family + flag + "B";
    addYarn(code, 100);
    design.header.FabricCode = code;
    report::FillStandardYarnZorvik(sheets, context, "");
    const struct { std::string caption; std::int32_t pixels; } boxes[] = {
        {"A", 12},
        {heart, 8},                    // 24 wide at 8 pixels
        {report::kCutMark, 7},         // 63 wide even at the smallest size, 7 pixels
        {report::kCutMark, 7},         // 28
        {"B", 12},
    };
    const struct { const char* name; std::int32_t left, top, bottom; } rows[] = {
        {"yarn code", 101, 437, 467}, {"fabric code", 52, 911, 960}};
    for (const auto& row : rows) {
        std::vector<const Element*> cells;
        for (const auto& e : sheets.Get("qrStandardYarnZorvik").added)
            if (e.top >= row.top && e.top < row.bottom && e.left >= row.left && e.left < row.left + 270)
                cells.push_back(&e);
        ASSERT_EQ(cells.size(), std::size(boxes)) << row.name;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const Element& e = *cells[c];
            const std::int32_t box = row.left + 27 * static_cast<std::int32_t>(c);
            EXPECT_EQ(e.caption, boxes[c].caption) << row.name << " " << c;
            EXPECT_EQ(e.font.pixelHeight, boxes[c].pixels) << row.name << " " << c;
            EXPECT_GE(e.left, box) << row.name << " " << c;
            EXPECT_LE(e.left + report::TextWidth(e.font, e.caption), box + 24) << row.name << " " << c;
        }
    }
}

TEST_F(EditionSheetTest, AtMostTwelveRowsStayInTheTable)
{
    for (int i = 0; i < 14; ++i)
        addYarn("C" + std::to_string(i), 1 + i);
    report::FillStandardYarnZorvik(sheets, context, "");
    const auto shares = centredOn(565);
    ASSERT_EQ(shares.size(), 12u);
    EXPECT_EQ(shares[0]->caption, "14%");
    EXPECT_EQ(shares[11]->top, 786);
    sheets.ClearPrintObjects();
    EXPECT_TRUE(sheets.Clear());
}

} // namespace
