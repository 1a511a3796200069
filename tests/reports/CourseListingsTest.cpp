#include "reports/CourseListings.h"

#include "document/DesignDocument.h"
#include "document/NewDesign.h"
#include "pictures/RecordingDC.h"

#include "ProportionalGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace report;

constexpr std::int32_t W = kPlainBack, B = kPlainText, S = kSilver, R = kRed;
// a line and the width of "A" in the proportional fixture
constexpr std::int32_t H = samples::ProportionalGlyphs::kLineHeight;
constexpr std::int32_t A = samples::ProportionalGlyphs::kWidthOfA;

class CourseListings : public ::testing::Test {
protected:
    samples::ProportionalGlyphs glyphs;
};

// "(10 20 30 40)" from x = 10, each character advancing by its own width
// ("(" 4, a digit 6, a blank 3): the runs at 14, 29, 44 and 59. The marks
// stand one character left of the second and fourth run, over the blank
// before it (26 and 56), not a digit's width left of the run (23 and 53),
// which would cover the end of the run before.
TEST_F(CourseListings, OutlineFollowsTheDrawnWidthOfEachCharacter)
{
    ListingMeasure measure;
    OutlineState s;
    const std::int32_t y = 3 * H;
    EXPECT_EQ(OutlineLine(s, "(10 20 30 40)", 3, true, measure),
              (std::vector<TextOp>{{10, y, "(", W, B}, {14, y, "10", S, B}, {26, y, " ", W, B},
                                   {26, y, "/ ", S, R}, {29, y, "20", S, B}, {41, y, " ", W, B},
                                   {44, y, "30", S, B}, {56, y, " ", W, B}, {56, y, "/ ", S, R},
                                   {59, y, "40", S, B}, {71, y, ")", W, B}}));
    EXPECT_FALSE(s.inParens);
    OutlineState plain;
    EXPECT_EQ(OutlineLine(plain, "(10 20 30 40)", 3, false, measure),
              (std::vector<TextOp>{{10, y, "(10 ", W, B}, {26, y, "/ ", W, B}, {29, y, "20 30 ", W, B},
                                   {56, y, "/ ", W, B}, {59, y, "40)", W, B}}));
    // a run that opens a line, its group begun on the line before: the mark
    // stands one width of its first digit to the left
    OutlineState open;
    OutlineLine(open, "(1 2 3 ", 0, false, measure);
    EXPECT_EQ(OutlineLine(open, "4)", 1, false, measure),
              (std::vector<TextOp>{{4, H, "/ ", W, B}, {10, H, "4)", W, B}}));
}

TEST_F(CourseListings, OutlineDrawsThroughTheDrawingContext)
{
    ListingMeasure measure;
    OutlineState s;
    RecordingDC dc;
    DrawTextOps(dc, OutlineLine(s, "(1 2)", 0, true, measure));
    EXPECT_EQ(dc.callsNamed("textOut"),
              (std::vector<DrawCall>{{"textOut", {10, 0}, "("}, {"textOut", {14, 0}, "1"}, {"textOut", {20, 0}, " "},
                                     {"textOut", {20, 0}, "/ "}, {"textOut", {23, 0}, "2"},
                                     {"textOut", {29, 0}, ")"}}));
    const auto back = dc.callsNamed("setBkColor");
    const auto text = dc.callsNamed("setTextColor");
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back[3].args, (std::vector<std::int64_t>{S}));
    EXPECT_EQ(text[3].args, (std::vector<std::int64_t>{R}));
    EXPECT_EQ(back[4].args, (std::vector<std::int64_t>{S}));
    EXPECT_EQ(text[4].args, (std::vector<std::int64_t>{B}));
}

// The width of the filled backgrounds of the listing.
std::int32_t BackWidth(const std::vector<Page>& pages)
{
    std::int32_t n = 0;
    for (const Page& p : pages)
        for (const Element& e : p.elements)
            if (e.kind == ElementKind::Shape) {
                EXPECT_FALSE(e.outlined) << "a text's background has no outline";
                n += e.width;
            }
    return n;
}

// An unbalanced "(" runs on over the lines and bars of its listing but not
// into the next listing.
TEST_F(CourseListings, OutlineStateLastsOneListing)
{
    std::array<std::string, 6> texts{"(1", "2 3"};
    // 1, 2, the mark before 3 (over the blank) and 3 on silver: 6 + 6 + 3 + 6
    EXPECT_EQ(BackWidth(CourseListingPages(texts, 2, 0, true)), 21);
    std::array<std::string, 6> next{"2 3"};
    EXPECT_EQ(BackWidth(CourseListingPages(next, 1, 0, true)), 0);
}

const Element* LabelAt(const Page& page, std::int32_t top, std::int32_t left)
{
    for (const Element& e : page.elements)
        if (e.kind == ElementKind::Label && e.top == kListingTop + top && e.left == kListingLeft + left)
            return &e;
    return nullptr;
}

// A memo line prints as what its operations draw one over the other: a
// label for each stretch of one text colour whose characters follow each
// other (the marks stand over the blanks before the runs), on one filled
// shape per stretch of silver.
TEST_F(CourseListings, LinePrintsOneLabelPerColourStretchOverItsBackgrounds)
{
    struct Shape { std::int32_t left, width; };
    const struct {
        bool coloured;
        std::vector<TextOp> labels; // x relative to the listing area, caption, colour
        std::vector<Shape> backs;
    } cases[] = {
        // the marks' silver joins the runs': "10/20" and "30/40" on silver
        {true,
         {{10, H, "(10", W, B}, {26, H, "/", W, R}, {29, H, "20 30", W, B}, {56, H, "/", W, R}, {59, H, "40)", W, B}},
         {{14, 27}, {44, 27}}},
        {false, {{10, H, "(10/20 30/40)", W, B}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coloured);
        std::array<std::string, 6> texts{"(10 20 30 40)"};
        const auto pages = CourseListingPages(texts, 1, 0, c.coloured);
        std::vector<TextOp> labels;
        std::vector<Shape> backs;
        for (const Element& e : pages.at(0).elements) {
            if (e.top != kListingTop + H)
                continue; // the heading's line
            if (e.kind == ElementKind::Label) {
                labels.push_back({e.left - kListingLeft, e.top - kListingTop, e.caption, W, e.colour});
                EXPECT_EQ(e.height, H);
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

TEST_F(CourseListings, CoursePagesHoldEightyMemoLines)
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
        EXPECT_EQ(LabelAt(pages[0], H, 10)->caption, "L1");
        EXPECT_EQ(LabelAt(pages[0], 80 * H, 10)->caption, "L80");
        EXPECT_EQ(LabelAt(pages[1], H, 10)->caption, "L81");
        EXPECT_EQ(LabelAt(pages[1], 20 * H, 10)->caption, "L100");
        EXPECT_EQ(LabelAt(pages[1], 21 * H, 10), nullptr); // line 21 stays blank
        ASSERT_TRUE(LabelAt(pages[1], 22 * H, 1));
        EXPECT_EQ(LabelAt(pages[1], 22 * H, 1)->caption, "Layer 2:");
        EXPECT_EQ(LabelAt(pages[1], 23 * H, 10)->caption, "second");
    }
    // no memo text: the headings only, GB numbering
    const auto empty = CourseListingPages({}, 2, 1, false);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].elements.size(), 2u);
    EXPECT_EQ(LabelAt(empty[0], 2 * H, 1)->caption, "GB 2:");
}

// A column is 20 widths of "A" (140), its text one width in: columns at 7,
// 147, 287, ...; the dash-dot rule before column C at 140 C - 15.
TEST_F(CourseListings, MmRackColumnsAndPages)
{
    DesignDocument d;
    samples::SetNewDesign(d.header, d.layer, 1, 200);
    Kiv& bar = *d.BarAt(0);
    for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
        bar.CourseStates[i].MmPerRack = 1000 + static_cast<std::int32_t>(i); // 200 runs
    const auto pages = MmRackListingPages(d, 0);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<int> perColumn(5, 0);
    std::vector<std::int32_t> rules;
    for (const Element& e : pages[0].elements) {
        if (e.kind == ElementKind::Label && e.caption.find('~') != std::string::npos)
            ++perColumn[static_cast<std::size_t>((e.left - kListingLeft - A) / (20 * A))];
        if (e.kind == ElementKind::Shape && std::find(rules.begin(), rules.end(), e.left) == rules.end())
            rules.push_back(e.left);
    }
    EXPECT_EQ(perColumn, (std::vector<int>{81, 82, 37, 0, 0}));
    EXPECT_EQ(rules, (std::vector<std::int32_t>{kListingLeft + 140 - 15, kListingLeft + 280 - 15}));
    EXPECT_EQ(LabelAt(pages[0], H, A)->caption, "< Layer 1 >");
    // column 1 starts with run 82 on its line 1, column 2 with run 164
    EXPECT_EQ(LabelAt(pages[0], H, 147)->caption, "   82 ~    82 :  1081");
    EXPECT_EQ(LabelAt(pages[0], H, 287)->caption, "  164 ~   164 :  1163");

    DesignDocument three;
    samples::SetNewDesign(three.header, three.layer, 3, 4); // one run a bar
    const auto gb = MmRackListingPages(three, 1);
    EXPECT_EQ(LabelAt(gb[0], 1 * H, A)->caption, "< GB 3 >");
    EXPECT_EQ(LabelAt(gb[0], 4 * H, A)->caption, "< GB 2 >");
    EXPECT_EQ(LabelAt(gb[0], 7 * H, A)->caption, "< GB 1 >");
}

// A run line of 21 characters, four-digit numbers in five-character fields,
// is 3 x (3 + 24) + 12 + 9 = 102 wide in the proportional face: it ends at
// 7 + 102 = 109 in its column, before the next column's rule at 125. In
// the face's own widths the line and its cell end before the rule.
TEST_F(CourseListings, RunLineEndsBeforeTheNextColumnsRule)
{
    DesignDocument d;
    samples::SetNewDesign(d.header, d.layer, 2, 1000);
    for (int b = 0; b < 2; ++b) {
        Kiv& bar = *d.BarAt(b);
        for (std::size_t i = 0; i < bar.CourseStates.size(); ++i)
            bar.CourseStates[i].MmPerRack = 1700 + static_cast<std::int32_t>(i % 2); // 1,000 runs a bar
    }
    const auto pages = MmRackListingPages(d, 0);
    ASSERT_EQ(pages.size(), 5u); // 2,000 runs at 410 a page
    ListingMeasure measure;
    std::size_t runs = 0;
    for (const Page& page : pages)
        for (const Element& e : page.elements) {
            if (e.kind != ElementKind::Label)
                continue;
            const std::int32_t column = (e.left - kListingLeft - A) / (20 * A);
            const std::int32_t nextRule = kListingLeft + 20 * A * (column + 1) - 15;
            EXPECT_EQ(e.left, kListingLeft + 20 * A * column + A) << e.caption;
            EXPECT_LT(e.left + measure.textWidth(e.caption), nextRule) << e.caption;
            EXPECT_LE(e.left + e.width, kListingLeft + kListingWidth) << e.caption;
            runs += e.caption.find('~') != std::string::npos ? 1 : 0;
        }
    EXPECT_EQ(runs, 2000u);
    EXPECT_EQ(measure.textWidth(" 1000 ~  1000 :  1701"), 102);
}

// Without glyphs the listing keeps its rules in the cell of "A" in the
// listing face, 13 x 7, every character as wide as "A".
TEST(CourseListingMeasure, WithoutGlyphsTheCellOfA)
{
    ITextGlyphs* saved = TextGlyphs();
    SetTextGlyphs(nullptr);
    ListingMeasure measure;
    EXPECT_EQ(measure.lineHeight(), 13);
    EXPECT_EQ(measure.charWidth(), 7);
    EXPECT_EQ(measure.textWidth("1 ~ 2"), 35);
    SetTextGlyphs(saved);
}

} // namespace
