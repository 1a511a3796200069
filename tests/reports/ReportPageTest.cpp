#include "reports/PageStack.h"
#include "reports/ReportPage.h"

#include "FixedGlyphs.h"
#include "ScaledGlyphs.h"

#include <gtest/gtest.h>

namespace {

using report::Align;
using report::Element;

Element AutoLabel(std::int32_t left, std::int32_t width, Align align)
{
    Element e;
    e.left = left;
    e.width = width;
    e.align = align;
    e.autoSize = true;
    return e;
}

TEST(ReportPage, RecentreLabelMovesByFourTenthsOfTheGrowthTruncated)
{
    const struct { const char* name; std::int32_t oldWidth, newWidth, left, expected; } cases[] = {
        {"grows 49 to 99", 49, 99, 300, 280},    // 50 * 0.4 = 20
        {"grows by 3", 49, 52, 300, 299},        // 1.2 -> 1
        {"shrinks by 3", 52, 49, 300, 301},      // -1.2 -> -1 (toward zero)
        {"unchanged", 40, 40, 300, 300},
    };
    for (const auto& c : cases) {
        Element label = AutoLabel(c.left, c.newWidth, Align::Left);
        report::RecentreLabel(c.oldWidth, label);
        EXPECT_EQ(label.left, c.expected) << c.name;
    }
}

TEST(ReportPage, AutoSizedLabelGrowsAwayFromItsAnchor)
{
    samples::FixedGlyphs glyphs;
    // a 10-character caption is 70 wide; the cell was 30 wide at left 100
    const struct { Align align; std::int32_t left; } cases[] = {
        {Align::Left, 100}, {Align::Right, 60}, {Align::Centre, 80}};
    for (const auto& c : cases) {
        Element label = AutoLabel(100, 30, c.align);
        report::SetCaption(label, "0123456789");
        EXPECT_EQ(label.width, 70);
        EXPECT_EQ(label.left, c.left) << static_cast<int>(c.align);
    }
    Element fixed = AutoLabel(100, 30, Align::Left);
    fixed.autoSize = false;
    report::SetCaption(fixed, "0123456789");
    EXPECT_EQ(fixed.width, 30);
}

TEST(ReportPage, TextWiderThanItsRoomIsSetSmallerOnItsBaseline)
{
    samples::ScaledGlyphs glyphs;
    const struct {
        const char* name;
        report::ElementKind kind;
        Align align;
        std::vector<std::string> texts; // a label's caption, or a rich text's lines
        std::int32_t room;
        std::int32_t pixels, top, left; // after the fit
    } cases[] = {
        // 10 bytes at 13 pixels are 65 wide
        {"fits, unchanged", report::ElementKind::Label, Align::Left, {"0123456789"}, 65, 13, 100, 200},
        // 50 hold 10 bytes at 10 pixels; the baseline was 10 below the top, is 8
        {"left label", report::ElementKind::Label, Align::Left, {"0123456789"}, 50, 10, 102, 200},
        // designed at 200 and grown to 65 around its centre (168 to 233), then
        // shrunk to 50 around it (175 to 225)
        {"centred label", report::ElementKind::Label, Align::Centre, {"0123456789"}, 50, 10, 102, 175},
        // the right edge stays at 200
        {"right label", report::ElementKind::Label, Align::Right, {"0123456789"}, 50, 10, 102, 150},
        // not below the smallest size, 7 pixels
        {"smallest", report::ElementKind::Label, Align::Left, {"0123456789"}, 20, 7, 105, 200},
        // the widest line decides
        {"rich text", report::ElementKind::RichText, Align::Left, {"0123", "0123456789ABCDEF"}, 80, 10, 102, 200},
        // an entry's line breaks end its lines, as the cell shows them
        {"entry of two lines", report::ElementKind::RichText, Align::Left, {"0123456789\r\n0123"}, 50, 10, 102, 200},
    };
    for (const auto& c : cases) {
        Element e = AutoLabel(200, 0, c.align);
        e.kind = c.kind;
        e.top = 100;
        e.font.pixelHeight = 13;
        if (c.kind == report::ElementKind::Label) {
            report::SetCaption(e, c.texts.front());
        } else {
            e.autoSize = false;
            e.width = c.room;
            e.lines = c.texts;
        }
        report::FitToWidth(e, c.room);
        EXPECT_EQ(e.font.pixelHeight, c.pixels) << c.name;
        EXPECT_EQ(e.top, c.top) << c.name;
        EXPECT_EQ(e.left, c.left) << c.name;
        if (c.kind == report::ElementKind::Label) {
            EXPECT_EQ(e.width, report::TextWidth(e.font, e.caption)) << c.name;
        }
    }
}

TEST(ReportPage, LabelsFollowingTheSheetsFontTakeTheirCaptionsWidthInIt)
{
    samples::ScaledGlyphs glyphs;
    report::Template sheet("sheet", false);
    Element title = AutoLabel(300, 0, Align::Centre);
    report::SetCaption(title, "0123456789"); // 65 wide at 13 pixels, 268 to 333
    sheet.add(title);
    Element empty = AutoLabel(40, 40, Align::Left); // a designed width, no caption yet
    sheet.add(empty);
    sheet.MarkOwnFonts();
    sheet.font.pixelHeight = 20;
    sheet.FollowFont();
    const Element& t = sheet.page.elements[0];
    EXPECT_EQ(t.width, 100);
    EXPECT_EQ(t.left, 268 - 17); // the centre kept (35 / 2 to either side)
    EXPECT_EQ(sheet.page.elements[1].width, 40);
    EXPECT_EQ(sheet.page.elements[1].font.pixelHeight, 20);
}

TEST(ReportPage, RichTextWrapsAtWordsAndBreaksLongWords)
{
    samples::FixedGlyphs glyphs;
    const GlyphFont font;
    // 70 units hold 10 characters
    const auto wrapped = report::WrappedLines(font, {"aaaa bbbb cccc", "", "0123456789ABCDE"}, 70);
    const std::vector<std::string> expected{"aaaa bbbb", "cccc", "", "0123456789", "ABCDE"};
    EXPECT_EQ(wrapped, expected);
}

TEST(ReportPage, SplitLinesCountsLinesAsAMemoDoes)
{
    const struct { const char* text; std::vector<std::string> lines; } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

// An added line that holds line breaks (the remark memo is one entry whose
// lines are joined by CR LF) shows each of its lines on a line of its own,
// and its height counts them.
TEST(ReportPage, RichTextShowsEachLineOfAnEntryOnItsOwnLine)
{
    samples::FixedGlyphs glyphs;
    Element memo;
    memo.kind = report::ElementKind::RichText;
    memo.width = 70;
    memo.lines = {"Heat set 190 C\r\nstripe\r\n", "", "one\ntwo\rthree"};
    const std::vector<std::string> expected{"Heat set", "190 C", "stripe", "", "one", "two", "three"};
    EXPECT_EQ(report::WrappedLines(memo.font, memo.lines, memo.width), expected);
    EXPECT_EQ(report::LineCount(memo), 7);
}

Element TextBlock(int lines)
{
    Element e;
    e.kind = report::ElementKind::RichText;
    e.width = 700;
    for (int i = 0; i < lines; ++i)
        e.lines.push_back("line " + std::to_string(i));
    return e;
}

TEST(ReportPage, BlockEndingAtTheReserveStaysOneUnitMoreStartsAPage)
{
    // page 1123 high, 45 kept free: a block fits while y + h <= 1078
    report::PageStack stack;
    stack.AddPrintPage();
    stack.y = 1078 - 34;
    EXPECT_EQ(stack.PlaceOnPage(34), 1044);
    EXPECT_EQ(stack.pages.size(), 1u);
    stack.y = 1078 - 34 + 1;
    EXPECT_EQ(stack.PlaceOnPage(34), 45);
    EXPECT_EQ(stack.pages.size(), 2u);
}

TEST(ReportPage, TallTextIsSplitAtLinesAndBlocksThatFitAreNot)
{
    samples::FixedGlyphs glyphs;
    report::PageStack stack;
    stack.AddPrintPage();
    stack.y = 1000;
    // fits a page (60 * 17 = 1020 <= 1033): moves whole to a new page
    const report::Placement whole = stack.PlaceRow({TextBlock(60)}, 0, 0);
    EXPECT_EQ(stack.pages.size(), 2u);
    EXPECT_EQ(whole.top, 45);
    EXPECT_EQ(whole.height, 1020);
    ASSERT_EQ(stack.pages[1].elements.size(), 1u);
    EXPECT_EQ(stack.pages[1].elements[0].lines.size(), 60u);

    // 200 lines: the rest of page 2 (1078 - 1065 = 13, no line), then
    // 60 lines a page (1033 / 17 = 60): pages 3, 4, 5 take 60 each, page 6 takes 20
    stack.y = whole.bottom();
    const report::Placement last = stack.PlaceRow({TextBlock(200)}, 0, 34);
    ASSERT_EQ(stack.pages.size(), 6u);
    std::size_t total = 0;
    for (std::size_t p = 2; p < 6; ++p) {
        ASSERT_EQ(stack.pages[p].elements.size(), 1u);
        const Element& piece = stack.pages[p].elements[0];
        EXPECT_EQ(piece.top, 45);
        EXPECT_LE(piece.top + piece.height, 1078) << "page " << p;
        total += piece.lines.size();
    }
    EXPECT_EQ(total, 200u);
    EXPECT_EQ(stack.pages[5].elements[0].lines.front(), "line 180");
    EXPECT_EQ(last.top, 45);
    EXPECT_EQ(last.height, 20 * 17 + 34); // the extra goes with the last piece
}

TEST(ReportPage, SplitRowKeepsItsLabelWithTheFirstPiece)
{
    samples::FixedGlyphs glyphs;
    report::PageStack stack;
    stack.AddPrintPage();
    Element label = TextBlock(1);
    label.width = 33;
    stack.PlaceRow({label, TextBlock(70)}, 1, 0);
    ASSERT_EQ(stack.pages.size(), 2u);
    EXPECT_EQ(stack.pages[0].elements.size(), 2u);
    EXPECT_EQ(stack.pages[1].elements.size(), 1u);
    EXPECT_EQ(stack.pages[0].elements[1].lines.size() + stack.pages[1].elements[0].lines.size(), 70u);
}

} // namespace
