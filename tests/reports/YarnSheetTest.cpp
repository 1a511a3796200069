/*
 * Checks the standard yarn sheet. The fixture builds a three-bar design with two priced yarns and
 * three yarn uses. fill() runs FillStandardYarn into the shared sheets and copies out the pages,
 * and named() collects the cells of one element name in page order, then element order. Each test
 * changes the context or the design before filling, then reads rows by their place in that order,
 * with the column's header cell first where it has one. The EL-mode tests give the bars
 * alternating mm per rack and check how run lines flow over columns and pages.
 */
#include "reports/YarnSheet.h"

#include "common/StringTable.h"
#include "document/DesignDocument.h"
#include "document/NewDesign.h"

#include "FixedGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using report::Element;
using report::Page;

// Three bars, two yarns; bar index 0 and 2 use yarn A, bar index 1 yarn B.
class YarnSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        samples::SetNewDesign(design.header, design.layer, 3, 8);
        design.header.Cpc = 20;
        design.simulation.CoursesPerCm = 25;
        // The new design already holds one yarn, so this push adds the second: a below is the
        // design's own yarn at index 0, and b is the pushed one at index 1.
        design.layer.Yarns.push_back(std::make_unique<Yarn>());
        Yarn& a = *design.layer.Yarns[0];
        a.UnitPrice = 5000;
        // These ratios give the 100% and 80% content rows that YarnRowsShowContentAndSwatch
        // expects for a and b.
        a.Ratio = 0;
        a.Colour = 0x0000FF;
        Yarn& b = *design.layer.Yarns[1];
        b.UnitPrice = 2000;
        b.Ratio = 0.25;
        // Every use has the same ends and 10 g/y, so the raw weight is 3 x 10 = 30 g/y and the
        // cost rows differ only by the yarn's price.
        for (const auto& [bar, yarn] : {std::pair{0, 0}, {1, 1}, {2, 0}}) {
            auto use = std::make_unique<YarnUse>();
            use->BarIndex = bar;
            use->YarnIndex = yarn;
            use->Use = 24;
            use->Beam = 2;
            use->Total = 48;
            use->GramsPerYard = 10;
            design.layer.YarnUses.push_back(std::move(use));
        }
        // The sheet reaches the design through this pointer; design is a fixture member, so it
        // outlives every fill().
        context.design = &design;
    }

    std::vector<Page> fill()
    {
        report::FillStandardYarn(sheets, context, texts);
        // The pages are returned by value, so pointers that named() takes into the copy do not
        // depend on later changes to sheets, such as ClearPrintObjects.
        return sheets.PrintPages->pages;
    }

    // The pointers point into pages, so the caller keeps that vector alive while using them.
    static std::vector<const Element*> named(const std::vector<Page>& pages, const std::string& name)
    {
        std::vector<const Element*> out;
        for (const auto& p : pages)
            for (const auto& e : p.elements)
                if (e.name == name)
                    out.push_back(&e);
        return out;
    }

    samples::FixedGlyphs glyphs;
    DesignDocument design;
    report::SheetContext context;
    TStringTable texts;
    report::ReportSheets sheets;
};

TEST_F(YarnSheetTest, UseRowsCarryBarLabelsEndsAndCosts)
{
    context.layerMode = 1;
    const auto pages = fill();
    const auto bars = named(pages, "QRRichText40");
    ASSERT_EQ(bars.size(), 4u); // header and three rows
    // The labels run GB3, GB2, GB1 down the rows, although the uses are stored for bars 0, 1, 2.
    EXPECT_EQ(bars[1]->lines, std::vector<std::string>{"GB3"});
    EXPECT_EQ(bars[2]->lines, std::vector<std::string>{"GB2"});
    EXPECT_EQ(bars[3]->lines, std::vector<std::string>{"GB1"});
    const auto use = named(pages, "QRRichText47"), beam = named(pages, "QRRichText48"),
               total = named(pages, "QRRichText49");
    EXPECT_EQ(use[1]->lines[0], "24");
    EXPECT_EQ(beam[1]->lines[0], "2");
    EXPECT_EQ(total[1]->lines[0], "48");
    // COST/Y: 5000 x 10 x 0.001 = 50, 2000 x 10 x 0.001 = 20; total 120
    const auto cost = named(pages, "QRRichText58");
    // Header, three rows and the total: 50 + 20 + 50 = 120, with cost[3] being the second yarn-A
    // row.
    ASSERT_EQ(cost.size(), 5u);
    EXPECT_EQ(cost[1]->lines[0], "50");
    EXPECT_EQ(cost[2]->lines[0], "20");
    EXPECT_EQ(cost[4]->lines[0], "120");
    // the fabric data: G = 30 g/y raw, 30 / 20 x 25 = 37.5 finished
    const auto weight = named(pages, "QRRichText54"); // one cell a line
    ASSERT_EQ(weight.size(), 3u);
    EXPECT_EQ(weight[1]->lines, std::vector<std::string>{"30.0 g/y"});
    EXPECT_EQ(weight[2]->lines, std::vector<std::string>{"37.5 g/y"});
}

TEST_F(YarnSheetTest, YarnRowsShowContentAndSwatch)
{
    design.layer.Yarns.push_back(std::make_unique<Yarn>());
    design.layer.Yarns[2]->Ratio = -1.5; // below the 0.01 floor: 10000%
    const auto pages = fill();
    std::vector<std::string> contents;
    // Content cells are found by kind and by column, at left 485, skipping the CONT. heading in
    // that column.
    for (const auto& p : pages)
        for (const auto& e : p.elements)
            if (e.kind == report::ElementKind::Label && e.left == 485 && e.caption != "CONT.")
                contents.push_back(e.caption);
    EXPECT_EQ(contents, (std::vector<std::string>{"100%", "80%", "10000%"}));
    const auto swatches = named(pages, "swatch");
    // There is one swatch per yarn, the added third yarn included.
    ASSERT_EQ(swatches.size(), 3u);
    EXPECT_EQ(swatches[0]->colour, 0x0000FF);
    EXPECT_EQ(swatches[0]->left, 450);
    EXPECT_EQ(swatches[0]->width, 20);
    EXPECT_EQ(swatches[0]->height, 11);
    EXPECT_TRUE(swatches[0]->filled);
    EXPECT_TRUE(swatches[0]->outlined); // a white yarn's swatch shows its edge
    EXPECT_TRUE(named(pages, "QRRichText60").empty()); // not in EL mode
}

// Long runs fill column after column; a bar's heading moves with its first run
// line, and no column runs past the page's foot.
TEST_F(YarnSheetTest, MmRackRunsFlowThroughColumnsAndPages)
{
    context.elMode = true;
    samples::SetNewDesign(design.header, design.layer, 3, 400);
    design.layer.YarnUses.clear();
    // Alternating 1000 and 1001 from course to course keeps any two neighbours different, so each
    // course is a run of its own.
    for (int b = 0; b < 3; ++b) {
        Kiv& bar = *design.BarAt(b);
        for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
            bar.CourseStates[i].MmPerRack = 1000 + static_cast<std::int32_t>(i % 2); // 400 runs a bar
    }
    const auto pages = fill();
    std::size_t runLines = 0;
    for (const auto& p : pages)
        for (const auto& e : p.elements) {
            if (e.name != "QRRichText60")
                continue;
            EXPECT_TRUE(e.left == 40 || e.left == 240 || e.left == 400 || e.left == 560) << e.left;
            // Each line is 17 units high, so a cell ends at top + 17 x lines, which must stay 45
            // units above kPageLong.
            EXPECT_LE(e.top + 17 * static_cast<std::int32_t>(e.lines.size()), report::kPageLong - 45);
            ASSERT_FALSE(e.lines.empty());
            // A heading as a cell's last line would stand apart from its first run. The loop below
            // also needs a run line right after every heading, and .at() throws if none follows.
            EXPECT_NE(e.lines.back(), "mm/RACK");
            for (std::size_t i = 0; i < e.lines.size(); ++i) {
                if (e.lines[i] == "mm/RACK") {
                    EXPECT_NE(e.lines.at(i + 1).find('~'), std::string::npos);
                }
                runLines += e.lines[i].find('~') != std::string::npos;
            }
        }
    // 3 bars x 400 runs = 1200 run lines over all cells.
    EXPECT_EQ(runLines, 1200u);
    EXPECT_GE(pages.size(), 5u); // 1200 lines at about 58 a column, four columns a page
}

// The closing "================" line follows a bar's last run without a
// check: whatever the run count, no column starts with it, the runs stay
// above the page's foot and the cell is as high as its lines.
TEST_F(YarnSheetTest, ClosingLinesFollowTheLastRunWithoutAPageCheck)
{
    context.elMode = true;
    // Sweeping 120 to 260 runs moves the bar's last run over many column and page ends, including
    // counts where the closing line falls where a new column would begin.
    for (int runs = 120; runs <= 260; ++runs) {
        SCOPED_TRACE(runs);
        samples::SetNewDesign(design.header, design.layer, 1, runs);
        design.layer.YarnUses.clear();
        Kiv& bar = *design.BarAt(0);
        for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
            bar.CourseStates[i].MmPerRack = 1000 + static_cast<std::int32_t>(i % 2);
        const auto pages = fill();
        const auto cells = named(pages, "QRRichText60");
        int runLines = 0, closing = 0;
        for (const Element* e : cells) {
            ASSERT_FALSE(e->lines.empty());
            EXPECT_NE(e->lines.front(), "================"); // a column never starts with it
            // The height is exactly 17 per line, so the closing line, though added without a
            // check, still grows the cell.
            EXPECT_EQ(e->height, 17 * static_cast<std::int32_t>(e->lines.size()));
            for (std::size_t i = 0; i < e->lines.size(); ++i) {
                if (e->lines[i].find('~') == std::string::npos)
                    continue;
                ++runLines;
                // Only run lines are held to the page's foot; the lines after the last run are not
                // checked here.
                EXPECT_LE(e->top + 17 * static_cast<std::int32_t>(i + 1), report::kPageLong - 45);
            }
            closing += static_cast<int>(std::count(e->lines.begin(), e->lines.end(), "================"));
        }
        EXPECT_EQ(runLines, runs);
        EXPECT_EQ(closing, 1);
        ASSERT_FALSE(cells.empty());
        // The listing's last line is a row of nine blanks.
        EXPECT_EQ(cells.back()->lines.back(), "         ");
        // Clears the print objects so each run count is filled and counted on its own.
        sheets.ClearPrintObjects();
    }
}

} // namespace
