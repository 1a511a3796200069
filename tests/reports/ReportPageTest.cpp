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

TEST(ReportPage, TableCellKeepsShrinksTakesASecondLineOrIsCutWithTheMark)
{
    // Every byte is half the pixel height wide, a line is the pixel height
    // and 2 high, the baseline four fifths of the pixel height down: at 13
    // pixels 10 bytes are 65 wide, the baseline 10 below the top and the line
    // 15 high; at the smallest size, 7 pixels, 14 bytes take 49, the mark
    // (3 bytes) 10, a line 9 and two lines 18.
    samples::ScaledGlyphs glyphs;
    using report::CellFit;
    const std::string ellipsis = report::kCutMark;
    const std::string acute = "e\xCC\x81"; // e and a combining acute accent: one character of 3 bytes
    std::string accented;
    for (int i = 0; i < 15; ++i)
        accented += acute;
    const struct {
        const char* name;
        report::ElementKind kind;
        Align align;
        std::string text;
        std::int32_t roomLeft, roomWidth, roomHeight; // the room's top is 98
        CellFit fit;
        std::int32_t pixels, top, left;
        std::vector<std::string> printed;
        bool number = false;
    } cases[] = {
        {"fits, kept", report::ElementKind::Label, Align::Left, "0123456789", 200, 65, 17, CellFit::Kept, 13, 100, 200,
         {"0123456789"}},
        // 50 hold 10 bytes at 10 pixels; the baseline was 10 below the top, is 8
        {"smaller, on its baseline", report::ElementKind::Label, Align::Left, "0123456789", 200, 50, 17,
         CellFit::Smaller, 10, 102, 200, {"0123456789"}},
        // designed at 200 and grown to 65 around its centre (168 to 233), then
        // shrunk to 50 around it (175 to 225)
        {"smaller around its centre", report::ElementKind::Label, Align::Centre, "0123456789", 175, 50, 17,
         CellFit::Smaller, 10, 102, 175, {"0123456789"}},
        // 21 bytes are 73 wide at 7 pixels; two lines of 9 fit 20, broken at
        // the blank and centred on the cell's line (its middle at 107: 98)
        {"second line", report::ElementKind::Label, Align::Left, "0123456789 ABCDEFGHIJ", 200, 50, 20,
         CellFit::TwoLines, 7, 98, 200, {"0123456789", "ABCDEFGHIJ"}},
        {"second line of a rich text", report::ElementKind::RichText, Align::Left, "0123456789 ABCDEFGHIJ", 200, 50,
         20, CellFit::TwoLines, 7, 98, 200, {"0123456789", "ABCDEFGHIJ"}},
        // a row of 17 holds one line of 9 only: 10 bytes and the mark are 45
        // wide, the blank before the mark dropped; the baseline 5 below the top
        {"cut with the mark", report::ElementKind::Label, Align::Left, "0123456789 ABCDEFGHIJ", 200, 50, 17,
         CellFit::Cut, 7, 105, 200, {"0123456789" + ellipsis}},
        {"cut rich text", report::ElementKind::RichText, Align::Right, "0123456789 ABCDEFGHIJ", 200, 50, 17,
         CellFit::Cut, 7, 105, 200, {"0123456789" + ellipsis}},
        // the second line is cut: 11 bytes and the mark take 49
        {"second line cut", report::ElementKind::Label, Align::Left, "0123456789 ABCDEFGHIJKLMNOPQRST", 200, 50, 20,
         CellFit::Cut, 7, 98, 200, {"0123456789", "ABCDEFGHIJK" + ellipsis}},
        // a word longer than the line is broken between characters
        {"long word on two lines", report::ElementKind::Label, Align::Left, "0123456789ABCDEFGH", 200, 50, 20,
         CellFit::TwoLines, 7, 98, 200, {"0123456789ABCD", "EFGH"}},
        // Hangul: 3 bytes a syllable; 11 bytes would split the fourth, so
        // three syllables and the mark (42)
        {"Korean cut between syllables", report::ElementKind::Label, Align::Centre,
         "대산첨단섬유소재 주식회사", 200, 50, 17, CellFit::Cut, 7, 105, 200, {"대산첨" + ellipsis}},
        {"Chinese cut between characters", report::ElementKind::Label, Align::Left, "大山先进纤维材料有限公司", 200,
         50, 17, CellFit::Cut, 7, 105, 200, {"大山先" + ellipsis}},
        // an accent stays with its letter: 10 bytes would part the fourth
        // letter from its accent
        {"combining mark kept with its letter", report::ElementKind::Label, Align::Left, accented, 200, 50, 17,
         CellFit::Cut, 7, 105, 200, {acute + acute + acute + ellipsis}},
        // 20 units hold 2 bytes and the mark
        {"not below the smallest size", report::ElementKind::Label, Align::Left, "0123456789", 200, 20, 17,
         CellFit::Cut, 7, 105, 200, {"01" + ellipsis}},
        // a number is one piece: 15 bytes take 60 at 8 pixels (baseline 6 down)
        {"number set smaller", report::ElementKind::Label, Align::Left, "45,107,934.0g/m", 200, 60, 20,
         CellFit::Smaller, 8, 104, 200, {"45,107,934.0g/m"}, true},
        // 16 bytes are 56 wide at the floor: no second line and no cut, but a
        // run of "#" across the room (14 take 49)
        {"number too wide even at the floor", report::ElementKind::Label, Align::Right, "4,520,537,220.00", 200,
         50, 20, CellFit::Hashes, 7, 105, 200, {std::string(14, '#')}, true},
        {"number of a rich text", report::ElementKind::RichText, Align::Right, "4,520,537,220.00", 200, 50, 20,
         CellFit::Hashes, 7, 105, 200, {std::string(14, '#')}, true},
        // a room narrower than one character at the floor (3 wide): not the
        // character past the room and not nothing, but the mark set smaller
        // (1 pixel: 1 wide, the baseline at the top)
        {"room narrower than a character", report::ElementKind::Label, Align::Left, "0123456789", 200, 2, 17,
         CellFit::Cut, 1, 110, 200, {ellipsis}},
        {"room narrower than a character, two lines high", report::ElementKind::Label, Align::Left, "0123456789",
         200, 2, 20, CellFit::Cut, 1, 110, 200, {ellipsis}},
        // one "#" at 5 pixels (2 wide, the baseline 4 down)
        {"number in a room narrower than a character", report::ElementKind::Label, Align::Left, "12", 200, 2, 17,
         CellFit::Hashes, 5, 106, 200, {"#"}, true},
    };
    for (const auto& c : cases) {
        Element e = AutoLabel(200, 0, c.align);
        e.kind = c.kind;
        e.number = c.number;
        e.top = 100;
        e.height = 17;
        e.font.pixelHeight = 13;
        if (c.kind == report::ElementKind::Label) {
            report::SetCaption(e, c.text);
        } else {
            e.autoSize = false;
            e.left = c.roomLeft;
            e.width = c.roomWidth;
            e.lines = {c.text};
        }
        const CellFit fit = report::FitTableCell(e, {c.roomLeft, 98, c.roomLeft + c.roomWidth, 98 + c.roomHeight});
        EXPECT_EQ(fit, c.fit) << c.name;
        EXPECT_EQ(e.font.pixelHeight, c.pixels) << c.name;
        EXPECT_EQ(e.top, c.top) << c.name;
        EXPECT_EQ(e.left, c.left) << c.name;
        EXPECT_EQ(report::PrintedLines(e), c.printed) << c.name;
        // what prints stays in the room
        const auto lines = report::PrintedLines(e);
        for (const auto& line : lines)
            EXPECT_LE(report::TextWidth(e.font, line), c.roomWidth) << c.name << ": " << line;
        EXPECT_GE(e.left, c.roomLeft) << c.name;
        EXPECT_LE(e.left + e.width, c.roomLeft + c.roomWidth) << c.name;
        EXPECT_GE(e.top, 98) << c.name;
        EXPECT_LE(e.top + static_cast<std::int32_t>(lines.size() - 1) * report::LinePitch(e) + e.font.pixelHeight + 2,
                  98 + c.roomHeight)
            << c.name;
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
