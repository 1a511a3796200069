#include "reports/CourseListings.h"

#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "pictures/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

constexpr std::int32_t W = kPlainBack, B = kPlainText, S = kSilver, R = kRed;

// "(10 20 30 40)" from x = 10 in steps of 6: the runs at 16, 34, 52 and 70;
// the marks one character left of the second and fourth run, over the blank.
TEST(CourseListings, OutlineMarksEveryOtherRunOfAGroup)
{
    OutlineState s;
    const std::int32_t y = 3 * 12;
    EXPECT_EQ(OutlineLine(s, "(10 20 30 40)", 3, true),
              (std::vector<TextOp>{{10, y, "(", W, B}, {16, y, "10", S, B}, {28, y, " ", W, B},
                                   {28, y, "/ ", S, R}, {34, y, "20", S, B}, {46, y, " ", W, B},
                                   {52, y, "30", S, B}, {64, y, " ", W, B}, {64, y, "/ ", S, R},
                                   {70, y, "40", S, B}, {82, y, ")", W, B}}));
    EXPECT_FALSE(s.inParens);
    OutlineState plain;
    EXPECT_EQ(OutlineLine(plain, "(10 20 30 40)", 3, false),
              (std::vector<TextOp>{{10, y, "(10 ", W, B}, {28, y, "/ ", W, B}, {34, y, "20 30 ", W, B},
                                   {64, y, "/ ", W, B}, {70, y, "40)", W, B}}));
}

TEST(CourseListings, OutlineDrawsThroughTheDrawingContext)
{
    OutlineState s;
    RecordingDC dc;
    DrawTextOps(dc, OutlineLine(s, "(1 2)", 0, true));
    EXPECT_EQ(dc.callsNamed("textOut"),
              (std::vector<DrawCall>{{"textOut", {10, 0}, "("}, {"textOut", {16, 0}, "1"}, {"textOut", {22, 0}, " "},
                                     {"textOut", {22, 0}, "/ "}, {"textOut", {28, 0}, "2"},
                                     {"textOut", {34, 0}, ")"}}));
    const auto back = dc.callsNamed("setBkColor");
    const auto text = dc.callsNamed("setTextColor");
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back[3].args, (std::vector<std::int64_t>{S}));
    EXPECT_EQ(text[3].args, (std::vector<std::int64_t>{R}));
    EXPECT_EQ(back[4].args, (std::vector<std::int64_t>{S}));
    EXPECT_EQ(text[4].args, (std::vector<std::int64_t>{B}));
}

// The characters standing on a filled background.
std::size_t BackCells(const std::vector<Page>& pages)
{
    std::size_t n = 0;
    for (const Page& p : pages)
        for (const Element& e : p.elements)
            if (e.kind == ElementKind::Shape)
                n += static_cast<std::size_t>(e.width / kListingCharWidth);
    return n;
}

// An unbalanced "(" runs on over the lines and bars of its listing but not
// into the next listing.
TEST(CourseListings, OutlineStateLastsOneListing)
{
    std::array<std::string, 6> texts{"(1", "2 3"};
    // 1, 2, the mark before 3 and 3 on silver
    EXPECT_EQ(BackCells(CourseListingPages(texts, 2, 0, true)), 4u);
    std::array<std::string, 6> next{"2 3"};
    EXPECT_EQ(BackCells(CourseListingPages(next, 1, 0, true)), 0u);
}

const Element* LabelAt(const Page& page, std::int32_t top, std::int32_t left)
{
    for (const Element& e : page.elements)
        if (e.kind == ElementKind::Label && e.top == kListingTop + top && e.left == kListingLeft + left)
            return &e;
    return nullptr;
}

// A memo line prints as what its operations draw one over the other: one
// label per text colour (the marks stand over the blanks before the runs)
// on one filled shape per stretch of silver.
TEST(CourseListings, LinePrintsOneLabelPerColourOverItsBackgrounds)
{
    struct Shape { std::int32_t left, width; };
    const struct {
        bool coloured;
        std::vector<TextOp> labels; // x relative to the listing area, caption, colour
        std::vector<Shape> backs;
    } cases[] = {
        // the marks' silver joins the runs': "10/20" and "30/40" on silver
        {true, {{10, 12, "(10 20 30 40)", W, B}, {28, 12, "/     /", W, R}}, {{16, 30}, {52, 30}}},
        {false, {{10, 12, "(10/20 30/40)", W, B}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coloured);
        std::array<std::string, 6> texts{"(10 20 30 40)"};
        const auto pages = CourseListingPages(texts, 1, 0, c.coloured);
        std::vector<TextOp> labels;
        std::vector<Shape> backs;
        for (const Element& e : pages.at(0).elements) {
            if (e.top != kListingTop + 12)
                continue; // the heading's line
            if (e.kind == ElementKind::Label) {
                labels.push_back({e.left - kListingLeft, e.top - kListingTop, e.caption, W, e.colour});
            } else if (e.kind == ElementKind::Shape) {
                backs.push_back({e.left - kListingLeft, e.width});
                EXPECT_EQ(e.colour, S);
            }
        }
        EXPECT_EQ(labels, c.labels);
        ASSERT_EQ(backs.size(), c.backs.size());
        for (std::size_t i = 0; i < backs.size(); ++i) {
            EXPECT_EQ(backs[i].left, c.backs[i].left) << i;
            EXPECT_EQ(backs[i].width, c.backs[i].width) << i;
        }
    }
}

TEST(CourseListings, CoursePagesHoldEightyMemoLines)
{
    // a memo whose text ends with a line break has no empty line after it
    for (const char* ending : {"", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(ending));
        std::array<std::string, 6> texts;
        for (int i = 1; i <= 100; ++i)
            texts[0] += "L" + std::to_string(i) + (i < 100 ? "\n" : ending);
        texts[1] = "second";
        const auto pages = CourseListingPages(texts, 2, 0, false);
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_TRUE(LabelAt(pages[0], 0, 1));
        EXPECT_EQ(LabelAt(pages[0], 0, 1)->caption, "Layer 1:");
        EXPECT_EQ(LabelAt(pages[0], 12, 10)->caption, "L1");
        EXPECT_EQ(LabelAt(pages[0], 80 * 12, 10)->caption, "L80");
        EXPECT_EQ(LabelAt(pages[1], 12, 10)->caption, "L81");
        EXPECT_EQ(LabelAt(pages[1], 20 * 12, 10)->caption, "L100");
        EXPECT_EQ(LabelAt(pages[1], 21 * 12, 10), nullptr); // line 21 stays blank
        ASSERT_TRUE(LabelAt(pages[1], 22 * 12, 1));
        EXPECT_EQ(LabelAt(pages[1], 22 * 12, 1)->caption, "Layer 2:");
        EXPECT_EQ(LabelAt(pages[1], 23 * 12, 10)->caption, "second");
    }
    // no memo text: the headings only, GB numbering
    const auto empty = CourseListingPages({}, 2, 1, false);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].elements.size(), 2u);
    EXPECT_EQ(LabelAt(empty[0], 2 * 12, 1)->caption, "GB 2:");
}

TEST(CourseListings, MmRackColumnsAndPages)
{
    DesignDocument d;
    samples::SetNewDesign(d.header, d.layer, 1, 200);
    Kiv& bar = *d.BarAt(0);
    for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
        bar.CourseStates[i].MmPerRack = 1000 + static_cast<std::int32_t>(i); // 200 runs
    const auto pages = MmRackListingPages(d, 0);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<int> perColumn(5, 0);
    for (const Element& e : pages[0].elements)
        if (e.kind == ElementKind::Label && e.caption.find('~') != std::string::npos)
            ++perColumn[static_cast<std::size_t>((e.left - kListingLeft - 6) / 120)];
    EXPECT_EQ(perColumn, (std::vector<int>{81, 82, 37, 0, 0}));
    EXPECT_EQ(LabelAt(pages[0], 12, 6)->caption, "< Layer 1 >");
    // column 1 starts with run 82 on its line 1, column 2 with run 164
    EXPECT_EQ(LabelAt(pages[0], 12, 126)->caption, "   82 ~    82 :  1081");
    EXPECT_EQ(LabelAt(pages[0], 12, 246)->caption, "  164 ~   164 :  1163");

    DesignDocument three;
    samples::SetNewDesign(three.header, three.layer, 3, 4); // one run a bar
    const auto gb = MmRackListingPages(three, 1);
    EXPECT_EQ(LabelAt(gb[0], 1 * 12, 6)->caption, "< GB 3 >");
    EXPECT_EQ(LabelAt(gb[0], 4 * 12, 6)->caption, "< GB 2 >");
    EXPECT_EQ(LabelAt(gb[0], 7 * 12, 6)->caption, "< GB 1 >");
}

// The deepest line a listing uses (a heading on line 84 of a column) and the
// fifth column's 20 characters stay inside the listing area.
TEST(CourseListings, LinesAndColumnsFitTheListingArea)
{
    EXPECT_LE((84 + 1) * kListingLineHeight, kListingHeight);
    EXPECT_LE(83 * kListingLineHeight, kListingHeight); // 83 lines of "A"
    EXPECT_LE(20 * kListingCharWidth * 4 + kListingCharWidth + 20 * kListingCharWidth, kListingWidth);
    EXPECT_LE(kListingTop + kListingHeight, kPageLong);
}

} // namespace
