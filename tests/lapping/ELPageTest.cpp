/*
 * Tests the logic of the EL pages. It covers which bar each page stands for in layer or GB
 * numbering, recalculating a page's decoded text and course total, deciding whether Apply may
 * write a page into its bar, moving page texts into file slots and back, wrapping a selection into
 * a repeat unit, and selecting the unit of a given course. RecalcLayerText feeds its Total to
 * ELApplyHolds and its Decoded text to the bar writers, as Apply does. ELPagesToSlots and
 * ELSlotsToPages must undo each other for every page that has a bar.
 */
#include "lapping/ELPage.h"

#include "lapping/LappingText.h"
#include "platform/sys/Convert.h"

#include <gtest/gtest.h>

namespace {

TEST(ELPageTest, PagesStandForBarsInBothNumberings)
{
    struct Case {
        std::int32_t page;
        bool gb;
        std::int32_t bars;
        std::int32_t bar;
    };
    // Layer numbering gives page minus 1. GB numbering gives bars minus page, so page 1 of 3 bars
    // is bar 2, and page 4 has no bar and returns -1.
    const Case cases[] = {
        {1, false, 3, 0}, {6, false, 3, 5}, {1, true, 3, 2}, {3, true, 3, 0}, {4, true, 3, -1}, {1, true, 6, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageBarIndex(c.page, c.gb, c.bars), c.bar) << c.page << (c.gb ? " GB " : " layer ") << c.bars;
}

TEST(ELPageTest, RecalcLayerTextGivesTheDecodedTextAndTheTotal)
{
    // Without the raw flag, units are expanded into flat codes. Here 2 * 2 + 1 * 1 = 5 courses.
    const ELLayerState plain = RecalcLayerText("(10 23) * 2 + (12) * 1", false);
    EXPECT_EQ(plain.Decoded, "10 23 10 23 12");
    EXPECT_EQ(plain.Total, "5");
    EXPECT_EQ(plain.Data.Units.size(), 2u);

    // With the raw flag, the flat codes are searched for repeats instead, the reverse direction.
    const ELLayerState raw = RecalcLayerText("10 23 10 23 10", true);
    EXPECT_EQ(raw.Decoded, "(10 23) * 2 + (10) * 1");
    EXPECT_EQ(raw.Total, "5");

    EXPECT_EQ(RecalcLayerText("", false).Total, "0");
    // A count too large to convert throws instead of producing a total.
    EXPECT_THROW(RecalcLayerText("(10) * 99999999999", false), platform::EConvertError);
}

TEST(ELPageTest, ApplyHoldsOnlyForAnExistingBarWithTheCourseCount)
{
    struct Case {
        const char* total;
        std::int32_t courses;
        std::int32_t bar;
        std::int32_t bars;
        bool holds;
    };
    // Apply holds only when the total equals the course count and the bar lies from 0 to bars
    // minus 1.
    const Case cases[] = {
        {"24", 24, 0, 1, true},
        {"24", 20, 0, 1, false},
        {"24", 24, 1, 1, false},          // Layer numbering, page 2 of one bar
        {"24", 24, -1, 3, false},         // GB numbering, page 4 of three bars
        {"", 24, -1, 3, false},           // the empty total of a page without a bar is not read
        {"99999999999", 24, 0, 1, false}, // a total past 32 bits is just unequal
        {"0", 0, 2, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(ELApplyHolds(c.total, c.courses, c.bar, c.bars), c.holds);
    }
    EXPECT_THROW(ELApplyHolds("", 24, 0, 3), platform::EConvertError);
    EXPECT_THROW(ELApplyHolds("x", 24, 0, 3), platform::EConvertError);
}

// Page 1 of a 24-course design: the total matches, and the decoded text goes
// through both pair readers, as Apply sends it, into the bar.
TEST(ELPageTest, ApplyWritesTheExpandedUnitsIntoTheBar)
{
    const ELLayerState page = RecalcLayerText("(10 23) * 8 + (10 12) * 4", false);
    ASSERT_EQ(page.Total, "24");
    ASSERT_TRUE(ELApplyHolds(page.Total, 24, PageBarIndex(1, false, 2), 2));
    EXPECT_FALSE(ELApplyHolds(page.Total, 20, PageBarIndex(1, false, 2), 2));

    Kiv bar;
    bar.SetCourseCount(24);
    ASSERT_TRUE(ApplyHorzTextToBar(page.Decoded, bar));
    ASSERT_TRUE(ApplyHorzMemoTextToBar(page.Decoded, bar));
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        // Each code's digits become the link's two positions, so 10 gives 1, 0 and 23 gives 2, 3.
        // Eight repeats of (10 23) fill courses 0 to 15, and (10 12) fills courses 16 to 23.
        const ChainLink expected = k % 2 == 0 ? ChainLink {1, 0, 0} : k < 16 ? ChainLink {2, 3, 0} : ChainLink {1, 2, 0};
        EXPECT_EQ(bar.ChainLinks[static_cast<std::size_t>(k)].a, expected.a);
        EXPECT_EQ(bar.ChainLinks[static_cast<std::size_t>(k)].b, expected.b);
    }
}

ELLayerSet NamedPages()
{
    ELLayerSet pages;
    for (int k = 1; k <= kELPages; ++k)
        pages[static_cast<std::size_t>(k - 1)] = {"(1" + std::to_string(k) + ") * 2", 'P' + std::to_string(k), "2"};
    return pages;
}

TEST(ELPageTest, SectionSlotsHoldBarIndexesInGbNumbering)
{
    const ELLayerSet pages = NamedPages();
    const ELLayerSet slots = ELPagesToSlots(pages, true, 3);
    // In GB numbering with 3 bars, slot j holds the page of bar j, which is page 3 - j. Pages 4 to
    // 6 have no bar and stay in their own slots.
    const char* slotPages[] = {"P3", "P2", "P1", "P4", "P5", "P6"};
    for (std::size_t j = 0; j < 6; ++j)
        EXPECT_EQ(slots[j].Decoded, slotPages[j]) << "slot " << j;

    const ELLayerSet read = ELSlotsToPages(slots, 6, true, 3);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(read[k], pages[k]) << "page " << k + 1;
    for (std::size_t k = 3; k < 6; ++k)
        EXPECT_EQ(read[k], ELLayerTexts {}) << "page " << k + 1; // no bar: three empty texts

    EXPECT_EQ(ELPagesToSlots(pages, false, 3), pages);
    EXPECT_EQ(ELSlotsToPages(pages, 6, false, 3), pages);
}

TEST(ELPageTest, AFiveSlotSectionLeavesTheMissingPageCleared)
{
    EXPECT_EQ(ELSlotCount(5), 5);
    EXPECT_EQ(ELSlotCount(6), 6);
    const ELLayerSet slots = NamedPages();
    // Five slots fill pages 1 to 5 in layer numbering. Page 6 gets empty texts and a total of 0.
    const ELLayerSet layer = ELSlotsToPages(slots, ELSlotCount(5), false, 6);
    EXPECT_EQ(layer[4], slots[4]);
    EXPECT_EQ(layer[5], (ELLayerTexts {"", "", "0"}));
    const ELLayerSet gb = ELSlotsToPages(slots, ELSlotCount(5), true, 6);
    EXPECT_EQ(gb[0], ClearedELLayer()); // page 1 is bar 5, slot 5
    EXPECT_EQ(gb[1], slots[4]);
}

// Saving and opening again, in either numbering, gives the pages back as
// they were: the texts do not grow by a line break on each cycle.
TEST(ELPageTest, SaveAndOpenCyclesKeepTheTexts)
{
    ELLayerSet pages = NamedPages();
    pages[0].Text = "(10 23) * 8 +\r\n(10 12) * 4";
    for (const bool gb : {false, true}) {
        ELLayerSet shown = pages;
        for (int cycle = 0; cycle < 3; ++cycle)
            shown = ELSlotsToPages(ELPagesToSlots(shown, gb, 6), 6, gb, 6);
        EXPECT_EQ(shown, pages) << (gb ? "GB" : "layer");
    }
}

TEST(ELPageTest, RepeatWrapsTheSelectionIntoAUnit)
{
    // The selection becomes (selection) * count. A count of 0 gives nothing, and a non-numeric
    // count throws.
    EXPECT_EQ(WrapSelection("10 23", 0, 5, "8"), "(10 23) * 8");
    EXPECT_EQ(WrapSelection("10 23", 0, 5, "0"), std::nullopt);
    EXPECT_THROW(WrapSelection("10 23", 0, 5, "x"), platform::EConvertError);
    const std::string memo = "(12) * 2 +\r\n10 23";
    // Offset 12 is just past the CRLF, so the 5 characters are 10 23.
    EXPECT_EQ(WrapSelection(memo, 12, 5, "4"), "(12) * 2 +\r\n(10 23) * 4");
    // The start and length are clamped to the text. Start 1 keeps the single character 0, and
    // start 7 gives an empty selection at the end.
    EXPECT_EQ(WrapSelection("10", 1, 99, "3"), "1(0) * 3"); // kept within the text
    EXPECT_EQ(WrapSelection("10", 7, 1, "3"), "10() * 3");
}

TEST(ELPageTest, SearchSelectsTheUnitOfACourseInAMultiLineMemo)
{
    const std::string memo = "(10 23) * 4 +\r\n(12) * 8";
    const TricotELData data = ParseELText(memo);
    struct Case {
        const char* course;
        const char* selected;
    };
    const Case cases[] = {
        {"10", "(12) * 8"}, {"8", "(10 23) * 4"}, {"0", "(10 23) * 4"}, {"-3", "(10 23) * 4"}, {"99", "(12) * 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        const std::optional<TextSelection> sel = SelectCourse(data, c.course);
        EXPECT_TRUE(sel);
        if (sel) {
            EXPECT_EQ(memo.substr(static_cast<std::size_t>(sel->Start), static_cast<std::size_t>(sel->Length)),
                      c.selected);
        }
    }
    EXPECT_EQ(SelectCourse(data, "x"), std::nullopt);
    EXPECT_EQ(SelectCourse(TricotELData(), "1"), std::nullopt);
    // Units found by FindELRepeats carry no text positions, so there is nothing to select.
    EXPECT_EQ(SelectCourse(FindELRepeats("10 10"), "1"), std::nullopt);

    // "Repeat" is offered only outside the units.
    EXPECT_FALSE(RepeatOffered(data, 0));
    // Offset 11 is just past the first unit, offset 13 is the CR after the plus sign, and offset
    // 15 is where the second unit opens.
    EXPECT_FALSE(RepeatOffered(data, 11));
    EXPECT_TRUE(RepeatOffered(data, 13));
    EXPECT_FALSE(RepeatOffered(data, 15));
}

} // namespace
