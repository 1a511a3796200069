/*
 * Tests the grid editing of a guide bar's threading runs: typing into cells, mouse clicks, Add,
 * Delete, Repeat, the complete needle-count bound and the cell texts, down to a bar left with no
 * runs. A fixture holds one two-bar layer that every case reuses. Each case writes both bars' runs
 * in the "1A 2B- 3A*" shorthand through RunsOf, calls an edit on bar 0 of the layer, then compares
 * the returned status with the bar written back through Describe. Row 0 is the header and row r
 * stands for run r - 1. The cases use column 0 for row numbers, 1 for In/Out, 2 for needles, 3 for
 * the yarn letter and 4 for the mark. Because the layer persists across a test's loop, every case
 * must reset the runs before it edits.
 */
#include "lapping/ThreadingRuns.h"

#include "document/NewDesign.h"
#include "lapping/LanguageTable.h"
#include "lapping/RunInDefaults.h"
#include "lapping/ThreadingSamples.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using threadingsamples::Describe;
using threadingsamples::RunsOf;

namespace {

// A design of two bars and `yarns` yarns; bar 0 is the one being edited, bar
// 1 the other one whose total takes part in the complete needle count.
class Design : public ::testing::Test {
protected:
    // gtest calls this before each test body, so every test starts from two empty bars and two
    // yarns; with only A and B, typed letters past B clamp to B.
    void SetUp() override
    {
        // Current and Other index Bars[0] and Bars[1], so both bars must exist before any test
        // touches them.
        layer.AddBar();
        layer.AddBar();
        layer.SetCourseCount(4);
        SetYarns(2);
    }
    // Clears first and then fills, so the list ends with exactly `count` fresh default yarns; a
    // count of 0 leaves it empty.
    void SetYarns(std::size_t count)
    {
        layer.Yarns.clear();
        while (layer.Yarns.size() < count)
            layer.Yarns.push_back(std::make_unique<Yarn>());
    }
    // The reference points into the layer's own bar, so an edit through the layer shows up here at
    // once.
    Kiv& Current() { return *layer.Bars[0]; }
    Kiv& Other() { return *layer.Bars[1]; }
    // The other bar defaults to "1A", a total of 1 needle, so the complete needle count depends on
    // the current bar alone unless a case passes another text.
    void SetRuns(const std::string& current, const std::string& other = "1A")
    {
        Current().Threading = RunsOf(current);
        Other().Threading = RunsOf(other);
    }

    KivLayer layer;
};

// Rows top to bottom of one column receive `text`; `after` is bar 0 in the Describe shorthand once
// the edit is done.
struct EntryCase {
    const char* name;
    const char* runs;
    int column, top, bottom;
    const char* text;
    GridEditStatus status;
    const char* after;
};

class ThreadingEntry : public Design {
protected:
    // SCOPED_TRACE tags each failure with its case name, and SetRuns restores the starting runs,
    // because the layer carries over from the case before.
    void Run(const std::vector<EntryCase>& cases)
    {
        for (const EntryCase& c : cases) {
            SCOPED_TRACE(c.name);
            SetRuns(c.runs);
            EXPECT_EQ(EnterThreadingCell(layer, 0, c.column, c.top, c.bottom, c.text).Status, c.status);
            EXPECT_EQ(Describe(Current()), c.after);
        }
    }
};

// Worked case: "1A 2B 3A*" with 4 typed over rows 2 to 5 replaces the counts of runs 2 and 3 and
// keeps their yarn and mark. Rows 4 and 5 lie past the last run, so each appends an unmarked
// threaded run of 4 needles on yarn A.
TEST_F(ThreadingEntry, NeedleCountSetsTheSelectedRunsAndAppendsPastTheLast)
{
    Run({
        {"rows 2 to 5 of three runs", "1A 2B 3A*", 2, 2, 5, "4", GridEditStatus::Done, "1A 4B 4A* 4A 4A"},
        {"a negative count stores 0", "1A 2B", 2, 1, 1, "-3", GridEditStatus::Done, "0A 2B"},
        {"the header row is left out", "1A 2B", 2, 0, 1, "7", GridEditStatus::Done, "7A 2B"},
        {"rows beyond the last run", "1A", 2, 3, 4, "5", GridEditStatus::Done, "1A 5A 5A"},
        {"keeps yarn, In/Out and mark", "1B-* 2A", 2, 1, 1, "9", GridEditStatus::Done, "9B-* 2A"},
        {"a hexadecimal text is a number", "1A", 2, 1, 1, "$10", GridEditStatus::Done, "16A"},
        {"an empty text", "1A 2B", 2, 1, 2, "", GridEditStatus::NotAWholeNumber, "1A 2B"},
        {"not a number", "1A 2B", 2, 1, 2, "4x", GridEditStatus::NotAWholeNumber, "1A 2B"},
        {"beyond 32 bits", "1A 2B", 2, 1, 2, "99999999999", GridEditStatus::NotAWholeNumber, "1A 2B"},
    });
}

// Only the first byte of the text counts, and its index is clamped to the yarns: with two yarns
// 'c' (index 2) becomes B. Rows past the last run append 1-needle runs of the typed yarn, which
// turns "2A" into "2A 1B 1B".
TEST_F(ThreadingEntry, YarnLetterIsClampedToTheYarnsAndAppendsPastTheLast)
{
    Run({
        {"lower case", "1A 2A", 3, 2, 2, "c", GridEditStatus::Done, "1A 2B"},
        {"upper case", "1A 2A", 3, 2, 2, "C", GridEditStatus::Done, "1A 2B"},
        {"only the first character", "1B", 3, 1, 1, "aZ", GridEditStatus::Done, "1A"},
        {"a digit is below 'a'", "1B", 3, 1, 1, "5", GridEditStatus::Done, "1A"},
        {"a byte above 127 wraps and is clamped", "1A", 3, 1, 1, "\xC3\xA9", GridEditStatus::Done, "1B"},
        {"marks stay", "1A* 2A", 3, 1, 2, "b", GridEditStatus::Done, "1B* 2B"},
        {"rows beyond the last run", "2A", 3, 2, 3, "B", GridEditStatus::Done, "2A 1B 1B"},
        {"an empty text", "1A", 3, 1, 2, "", GridEditStatus::Ignored, "1A"},
    });
}

// A single O, o or 0 sets the mark; X, 1 and OO clear it. Rows past the last run are skipped and
// never appended, so X over rows 1 to 5 changes only the two existing runs.
TEST_F(ThreadingEntry, MarkSetsOnlyExistingRuns)
{
    Run({
        {"X over empty rows too", "1A* 2B*", 4, 1, 5, "X", GridEditStatus::Done, "1A 2B"},
        {"O", "1A 2B", 4, 2, 2, "O", GridEditStatus::Done, "1A 2B*"},
        {"o", "1A", 4, 1, 1, "o", GridEditStatus::Done, "1A*"},
        {"0", "1A", 4, 1, 1, "0", GridEditStatus::Done, "1A*"},
        {"1 clears", "1A*", 4, 1, 1, "1", GridEditStatus::Done, "1A"},
        {"OO clears", "1A*", 4, 1, 1, "OO", GridEditStatus::Done, "1A"},
        {"on an Out run", "1A-", 4, 1, 1, "O", GridEditStatus::Done, "1A-*"},
        {"an empty text", "1A*", 4, 1, 1, "", GridEditStatus::Ignored, "1A*"},
    });
}

// Typing into the row-number or In/Out column reports NoEntry and leaves the runs as they were.
TEST_F(ThreadingEntry, ColumnsWithoutEntryChangeNothing)
{
    Run({
        {"row numbers", "1A", 0, 1, 1, "4", GridEditStatus::NoEntry, "1A"},
        {"In/Out", "1A", 1, 1, 1, "4", GridEditStatus::NoEntry, "1A"},
    });
    EXPECT_EQ(EnterThreadingCell(layer, 2, 2, 1, 1, "4").Status, GridEditStatus::NoEntry); // no bar 3
}

// Letters run on past Z through the ASCII characters that follow it, so index 26 gives '['.
// Negative indexes show "?", and so do indexes past '~'.
TEST(YarnLetterTest, LettersAndIndexes)
{
    EXPECT_EQ(YarnLetter(0), "A");
    EXPECT_EQ(YarnLetter(25), "Z");
    EXPECT_EQ(YarnLetter(26), "[");
    EXPECT_EQ(YarnLetter(-1), "?");
    EXPECT_EQ(YarnLetter('~' - 'A' + 1), "?");

    // Upper case folds to lower case: 'Z' and 'z' both give 25. '[' is no letter and sits 6 below
    // 'a', so -6 clamps to 0, while '{' is 26. With 0 or 1 yarns every letter gives 0.
    const struct {
        char letter;
        std::size_t yarns;
        std::int32_t index;
    } cases[] = {
        {'z', 30, 25}, {'Z', 30, 25}, {'a', 30, 0}, {'[', 30, 0}, {'{', 30, 26}, {'c', 0, 0}, {'c', 1, 0},
        {static_cast<char>(0x80), 200, 31}, // -128 - 97 wraps to 31
    };
    for (const auto& c : cases)
        EXPECT_EQ(YarnIndexOfLetter(c.letter, c.yarns), c.index) << c.letter << " with " << c.yarns;
}

class ThreadingCommands : public Design {};

// Column 1 swaps In and Out, and column 4 toggles the mark on Out runs too. A click in column 4 on
// the first row past the runs appends "1A". Rows further down, other columns and the header row
// are ignored.
TEST_F(ThreadingCommands, ClicksSwapInOutToggleMarksAndAppend)
{
    const struct {
        const char* name;
        const char* runs;
        int column, row;
        GridEditStatus status;
        const char* after;
    } cases[] = {
        {"In to Out", "1A 2B", 1, 2, GridEditStatus::Done, "1A 2B-"},
        {"Out to In", "1A-", 1, 1, GridEditStatus::Done, "1A"},
        {"mark of an Out run", "1A-", 4, 1, GridEditStatus::Done, "1A-*"},
        {"mark cleared", "1A*", 4, 1, GridEditStatus::Done, "1A"},
        {"first row without a run appends", "2B", 4, 2, GridEditStatus::Done, "2B 1A"},
        {"a row further down", "2B", 4, 3, GridEditStatus::Ignored, "2B"},
        {"In/Out of a row without a run", "2B", 1, 2, GridEditStatus::Ignored, "2B"},
        {"the needle column", "2B", 2, 1, GridEditStatus::Ignored, "2B"},
        {"the header", "2B", 4, 0, GridEditStatus::Ignored, "2B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRuns(c.runs);
        EXPECT_EQ(ClickThreadingCell(layer, 0, c.column, c.row).Status, c.status);
        EXPECT_EQ(Describe(Current()), c.after);
    }
}

// A "1A" run goes in before the clicked run. Row 3, one past the two runs, appends it instead,
// while row 4 and the header change nothing.
TEST_F(ThreadingCommands, AddInsertsBeforeTheClickedRunOrAppends)
{
    const struct {
        int row;
        GridEditStatus status;
        const char* after;
    } cases[] = {
        {1, GridEditStatus::Done, "1A 2B 3B"},
        {2, GridEditStatus::Done, "2B 1A 3B"},
        {3, GridEditStatus::Done, "2B 3B 1A"},
        {4, GridEditStatus::Ignored, "2B 3B"},
        {0, GridEditStatus::Ignored, "2B 3B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        SetRuns("2B 3B");
        EXPECT_EQ(AddRun(layer, 0, c.row).Status, c.status);
        EXPECT_EQ(Describe(Current()), c.after);
    }
}

// If any row from top to bottom has no run, nothing is deleted: rows 3 to 5 of four runs stay as
// they are. Row 0 is dropped from the range before the check, so deleting every run leaves the bar
// empty.
TEST_F(ThreadingCommands, DeleteIsAllOrNothing)
{
    const struct {
        const char* name;
        int top, bottom;
        GridEditStatus status;
        const char* after;
    } cases[] = {
        {"middle rows", 2, 3, GridEditStatus::Done, "1A 4D"},
        {"one row", 4, 4, GridEditStatus::Done, "1A 2B 3C"},
        {"bottom row past the last run", 3, 5, GridEditStatus::Ignored, "1A 2B 3C 4D"},
        {"only empty rows", 6, 7, GridEditStatus::Ignored, "1A 2B 3C 4D"},
        {"the header row is left out", 0, 1, GridEditStatus::Done, "2B 3C 4D"},
        {"every run", 1, 4, GridEditStatus::Done, ""},
    };
    // Four yarns, so the letters C and D in these runs name yarns that exist.
    SetYarns(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRuns("1A 2B 3C 4D");
        EXPECT_EQ(DeleteRuns(layer, 0, c.top, c.bottom).Status, c.status);
        EXPECT_EQ(Describe(Current()), c.after);
    }
}

// A count of n keeps the selection and appends n - 1 copies of it in order, so valid counts are 1
// to 100. The count is checked before the rows; an empty row reports RowWithoutRun, and Row gives
// that row (4 for rows 2 to 5 of three runs).
TEST_F(ThreadingCommands, RepeatAppendsCopiesOfTheSelectionAtTheEnd)
{
    const struct {
        const char* name;
        int top, bottom;
        const char* count;
        GridEditStatus status;
        int row, copies;
        const char* after;
    } cases[] = {
        {"three times two runs", 1, 2, "3", GridEditStatus::Done, 0, 2, "1A 2B- 3A* 1A 2B- 1A 2B-"},
        {"copies keep In/Out and mark", 2, 3, "2", GridEditStatus::Done, 0, 1, "1A 2B- 3A* 2B- 3A*"},
        {"once appends nothing", 1, 3, "1", GridEditStatus::Done, 0, 0, "1A 2B- 3A*"},
        {"a hundred times", 1, 1, "100", GridEditStatus::Done, 0, 99, nullptr},
        {"101", 1, 1, "101", GridEditStatus::BadRepeatCount, 0, 0, "1A 2B- 3A*"},
        {"0", 1, 1, "0", GridEditStatus::BadRepeatCount, 0, 0, "1A 2B- 3A*"},
        {"cancelled", 1, 1, "", GridEditStatus::BadRepeatCount, 0, 0, "1A 2B- 3A*"},
        {"not a number", 1, 1, "two", GridEditStatus::BadRepeatCount, 0, 0, "1A 2B- 3A*"},
        {"a row without a run", 2, 5, "2", GridEditStatus::RowWithoutRun, 4, 0, "1A 2B- 3A*"},
        {"the count is checked first", 2, 5, "0", GridEditStatus::BadRepeatCount, 0, 0, "1A 2B- 3A*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRuns("1A 2B- 3A*");
        const GridEditResult result = RepeatRuns(layer, 0, c.top, c.bottom, c.count);
        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(result.Row, c.row);
        EXPECT_EQ(result.Copies, c.copies);
        // A null `after` marks the hundred-times case: 3 original runs plus 99 copies make 102.
        if (c.after) {
            EXPECT_EQ(Describe(Current()), c.after);
        } else {
            EXPECT_EQ(Current().Threading.size(), 102u);
        }
    }
}

// The complete needle count of the design after an edit is held against
// 10,066,325: a typed needle count beyond it is refused, Repeat beyond it is
// carried out and warns, and the other edits are not checked. The other bar
// totals the prime 9,973 in most rows, so the current bar's total t gives
// 9,973 x t for a t that 9,973 does not divide: 1,009 gives 10,062,757
// (within), 1,010 gives 10,072,730 (beyond).
class NeedleBound : public Design {};

// Worked bound: other bar 25, current 402,653; 5 does not divide 402,653, so the count is 25 x
// 402,653 = 10,066,325, exactly the bound, while 402,654 gives 10,066,350 and is refused. Typing 5
// into rows 2 and 3 of "1000A" makes 1,010 needles, which is beyond.
TEST_F(NeedleBound, OnlyTheNeedleCountIsRefusedAndRepeatWarnsBeyondTheBound)
{
    using Edit = GridEditResult (*)(KivLayer&);
    const struct {
        const char* name;
        const char* current;
        const char* other;
        Edit edit;
        GridEditStatus status;
        const char* after;
        // Only the Repeat that goes beyond the bound sets this; every other case expects false.
        bool beyond = false;
    } cases[] = {
        // Entering 1,013 in a run of 1 needle makes the total 1,013, not
        // 1 + 1,013: 10,102,649 is beyond the bound all the same.
        {"entry beyond", "1A", "9973A", [](KivLayer& l) { return EnterThreadingCell(l, 0, 2, 1, 1, "1013"); },
         GridEditStatus::OutOfBound, "1A"},
        // The count replaces the run's 5 needles: adding it to them (1,014)
        // would have refused a threading that is within the bound.
        {"entry that replaces a count", "5A", "9973A",
         [](KivLayer& l) { return EnterThreadingCell(l, 0, 2, 1, 1, "1009"); }, GridEditStatus::Done, "1009A"},
        {"entry up to the bound exactly", "1A", "25A",
         [](KivLayer& l) { return EnterThreadingCell(l, 0, 2, 1, 1, "402653"); }, GridEditStatus::Done, "402653A"},
        {"entry one past the bound", "1A", "25A",
         [](KivLayer& l) { return EnterThreadingCell(l, 0, 2, 1, 1, "402654"); }, GridEditStatus::OutOfBound,
         "1A"},
        {"entry appending runs", "1000A", "9973A",
         [](KivLayer& l) { return EnterThreadingCell(l, 0, 2, 2, 3, "5"); }, GridEditStatus::OutOfBound, "1000A"},
        {"entry past 32 bits in total", "1A", "1A",
         [](KivLayer& l) { return EnterThreadingCell(l, 0, 2, 1, 3, "2147483647"); }, GridEditStatus::OutOfBound,
         "1A"},
        // 1,010 needles: beyond, not checked.
        {"yarn letter appending a run", "1009A", "9973A",
         [](KivLayer& l) { return EnterThreadingCell(l, 0, 3, 2, 2, "B"); }, GridEditStatus::Done, "1009A 1B"},
        {"mouse append", "1009A", "9973A", [](KivLayer& l) { return ClickThreadingCell(l, 0, 4, 2); },
         GridEditStatus::Done, "1009A 1A"},
        {"Add", "1009A", "9973A", [](KivLayer& l) { return AddRun(l, 0, 1); }, GridEditStatus::Done, "1A 1009A"},
        // 9,972 and 1 give 9,973 (the other bar's total); 9,972 alone gives
        // 9,973 x 9,972, beyond, not checked.
        {"Delete raising the multiple", "9972A 1B", "9973A", [](KivLayer& l) { return DeleteRuns(l, 0, 2, 2); },
         GridEditStatus::Done, "9972A"},
        // 92 x 11 = 1,012 needles: beyond; 91 x 11 = 1,001: within.
        {"Repeat beyond", "11A", "9973A", [](KivLayer& l) { return RepeatRuns(l, 0, 1, 1, "92"); },
         GridEditStatus::Done, nullptr, true},
        {"Repeat within", "11A", "9973A", [](KivLayer& l) { return RepeatRuns(l, 0, 1, 1, "91"); },
         GridEditStatus::Done, nullptr},
        // Marks and In/Out leave the totals alone.
        {"mark on a design already beyond", "1A", "20000000A",
         [](KivLayer& l) { return EnterThreadingCell(l, 0, 4, 1, 1, "O"); }, GridEditStatus::Done, "1A*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRuns(c.current, c.other);
        const GridEditResult result = c.edit(layer);
        EXPECT_EQ(result.Status, c.status);
        EXPECT_EQ(result.BeyondBound, c.beyond);
        if (c.after) {
            EXPECT_EQ(Describe(Current()), c.after);
        }
        // A refused entry changes no runs, so it reports no copies either.
        if (c.status == GridEditStatus::OutOfBound) {
            EXPECT_EQ(result.Copies, 0);
        }
    }
    // The repeat beyond the bound is carried out: 92 runs of 11 needles.
    SetRuns("11A", "9973A");
    // 92 x 11 = 1,012 needles, beyond the bound, yet the repeat runs: 91 copies after the original
    // give 92 runs.
    const GridEditResult repeat = RepeatRuns(layer, 0, 1, 1, "92");
    EXPECT_EQ(repeat.Copies, 91);
    EXPECT_EQ(Current().Threading.size(), 92u);
    EXPECT_EQ(Current().ThreadingTotal(), 1012);
}

// The language table supplies the header texts by number: entry 2 heads column 1, 4 column 2, 14
// column 3 and 10 column 4. An In run shows X unmarked and O marked, and an Out run shows no mark.
// Row 5 lies past the four runs, so only its row number is shown.
TEST(ThreadingCellTextTest, CellsShowTheRunsAndTheHeaderTheTable)
{
    const TStringTable texts = LanguageTable("Guide Bar", "Length=15\n2=Threading\n4=Needles\n10=Mark\n14=Yarn\n");

    Kiv bar;
    bar.Threading = RunsOf("4A 2C- 1B* 3B-*");
    const char* rows[][5] = {
        {"", "Threading", "Needles", "Yarn", "Mark"},
        {"1", "In", "4", "A", "X"},
        {"2", "Out", "2", "C", ""},
        {"3", "In", "1", "B", "O"},
        {"4", "Out", "3", "B", ""}, // the mark of an Out run is not shown
        {"5", "", "", "", ""},
    };
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(ThreadingCellText(bar, column, row, texts), rows[row][column]) << row << "," << column;
    EXPECT_EQ(ThreadingCellText(bar, 5, 1, texts), "");

    // Only the needle and yarn columns give edit text; the mark column, the header row and rows
    // past the runs give an empty string.
    EXPECT_EQ(ThreadingCellEditText(bar, 2, 2), "2");
    EXPECT_EQ(ThreadingCellEditText(bar, 3, 2), "C");
    EXPECT_EQ(ThreadingCellEditText(bar, 4, 2), "");
    EXPECT_EQ(ThreadingCellEditText(bar, 2, 0), "");
    EXPECT_EQ(ThreadingCellEditText(bar, 2, 5), "");
}

// Delete may leave a bar without runs. Everything that reads the threading
// takes it: the chart's per-needle readers, the complete needle count (the
// bar counts 1), the grid and its edits, and the run-in formula.
TEST_F(Design, ABarWithoutRunsIsReadSafely)
{
    SetRuns("2A 1B", "4A 2B");
    ASSERT_EQ(DeleteRuns(layer, 0, 1, 2).Status, GridEditStatus::Done);
    ASSERT_TRUE(Current().Threading.empty());

    // Expanding no runs yields no needles, and every per-needle reader then answers with its empty
    // value, even at INT_MIN and INT_MAX.
    Current().ExpandThreading();
    EXPECT_EQ(Current().ExpandedCount(), 0);
    for (int needle : {0, 1, -1, 6, INT_MIN, INT_MAX}) {
        EXPECT_EQ(Current().YarnAtNeedle(layer.Yarns, needle, 0), nullptr) << needle;
        EXPECT_EQ(Current().YarnAtNeedle(layer.Yarns, needle, 1), nullptr) << needle;
        EXPECT_EQ(Current().NeedleMark(needle), 1) << needle;
    }
    // The other bar totals 4 + 2 = 6 and the empty bar counts 1, so the repeat stays 6.
    EXPECT_EQ(layer.AutomaticNeedleRepeat(), 6);

    TStringTable texts;
    // The row-number column stays filled even when the bar has no runs.
    EXPECT_EQ(ThreadingCellText(Current(), 0, 1, texts), "1");
    for (int column = 1; column < 5; ++column)
        EXPECT_EQ(ThreadingCellText(Current(), column, 1, texts), "");
    EXPECT_EQ(ThreadingCellEditText(Current(), 2, 1), "");
    // On the empty bar, Delete finds no run and is ignored, Repeat reports the row without a run,
    // and a mark entry is Done yet appends nothing.
    EXPECT_EQ(DeleteRuns(layer, 0, 1, 1).Status, GridEditStatus::Ignored);
    EXPECT_EQ(RepeatRuns(layer, 0, 1, 1, "2").Status, GridEditStatus::RowWithoutRun);
    EXPECT_EQ(EnterThreadingCell(layer, 0, 4, 1, 1, "O").Status, GridEditStatus::Done);
    EXPECT_TRUE(Current().Threading.empty());

    MainData design;
    samples::SetNewDesign(design, layer, 2, 4);
    SetDefaultWithFormula(Current(), layer.Yarns, design, 2);
    // Each course state the formula fills for the empty bar must hold a per-rack default of 0 or
    // more.
    for (const CourseState2& state : Current().CourseStates)
        EXPECT_GE(state.DefaultMmPerRack, 0);

    // The first row without a run is row 1: the mouse append and Add put a
    // run there.
    EXPECT_EQ(ClickThreadingCell(layer, 0, 4, 1).Status, GridEditStatus::Done);
    EXPECT_EQ(Describe(Current()), "1A");
    ASSERT_EQ(DeleteRuns(layer, 0, 1, 1).Status, GridEditStatus::Done);
    EXPECT_EQ(AddRun(layer, 0, 1).Status, GridEditStatus::Done);
    EXPECT_EQ(Describe(Current()), "1A");
    Current().ExpandThreading();
    // Needle 5 lies beyond the single expanded needle, yet it still reads the first yarn.
    EXPECT_EQ(Current().YarnAtNeedle(layer.Yarns, 5, 0), layer.Yarns[0].get());
}

} // namespace
