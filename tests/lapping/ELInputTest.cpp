#include "lapping/ELInput.h"

#include "lapping/TricotELData.h"

#include <gtest/gtest.h>

namespace {

TEST(ELInputTest, CheckDataTable)
{
    struct Case {
        const char* data;
        bool accepted;
    };
    const Case cases[] = {
        {"10 23", true},
        {"12,3 4,56", true},
        {"", true},
        {" 10  23", true},   // empty groups pass
        {"12 345", true},    // the last group is not tested
        {"1 23", false},     // a group of one character
        {"123 4", false},    // three digits without a comma
        {"12,,3 4", false},  // two commas
        {"12 ,3", false},
        {"12, 3", false},
        {",12", false},
        {"12 34a", false},
        {"-1,0 12", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckData(c.data), c.accepted) << "'" << c.data << "'";
}

TEST(ELInputTest, EditAppendsATermThatTheNotationReads)
{
    std::string memo;
    ASSERT_TRUE(CheckData("10 23"));
    memo = AppendELTerm(memo, "10 23", "8");
    EXPECT_EQ(memo, "(10 23) * 8");
    memo = AppendELTerm(memo, "10 12", "4");
    EXPECT_EQ(memo, "(10 23) * 8 + (10 12) * 4");
    EXPECT_EQ(ParseELText(memo).TotalCourses(), 24);

    EXPECT_EQ(AppendELTerm("(10) * 2", "12 34", "3"), "(10) * 2 + (12 34) * 3");
    EXPECT_EQ(AppendELTerm("", "", "3"), "() * 3");
}

TEST(ELInputTest, TheRepeatIsAppendedAsTyped)
{
    // The count is never examined: the term keeps what was typed, and the
    // notation counts only the units whose count it can read.
    struct Case {
        const char* repeat;
        const char* memo;
        std::int64_t total;
    };
    const Case cases[] = {
        {"x", "(10 23) * 8 + (10) * x", 16},   // a unit without a count: not read
        {"", "(10 23) * 8 + (10) * ", 16},
        {"3x", "(10 23) * 8 + (10) * 3x", 19}, // the digits are the count: 16 + 3
        {"007", "(10 23) * 8 + (10) * 007", 23},
    };
    for (const Case& c : cases) {
        const std::string memo = AppendELTerm("(10 23) * 8", "10", c.repeat);
        EXPECT_EQ(memo, c.memo) << "'" << c.repeat << "'";
        EXPECT_EQ(ParseELText(memo).TotalCourses(), c.total) << "'" << c.repeat << "'";
    }
}

TEST(ELInputTest, UndoAndRedoSwitchTheMemoBetweenItsTwoTexts)
{
    ELUndoPair layer;
    std::string memo;
    layer.Record(memo);
    memo = AppendELTerm(memo, "10", "2");

    std::optional<std::string> text = layer.Undo(memo);
    ASSERT_TRUE(text);
    memo = *text;
    EXPECT_EQ(memo, "");
    EXPECT_EQ(layer.Undo(memo), std::nullopt); // shows the undo text already
    text = layer.Redo(memo);
    ASSERT_TRUE(text);
    memo = *text;
    EXPECT_EQ(memo, "(10) * 2");
    EXPECT_EQ(layer.Redo(memo), std::nullopt);

    // A second Edit replaces the undo text and keeps the old redo text.
    layer.Record(memo);
    memo = AppendELTerm(memo, "23", "1");
    EXPECT_EQ(layer.UndoText, "(10) * 2");
    EXPECT_EQ(layer.RedoText, "(10) * 2");
}

// One pair per layer page: an Undo on page 2 never brings page 1's text.
TEST(ELInputTest, EachLayerKeepsItsOwnUndo)
{
    ELUndoPair pages[2];
    std::string memos[2] = {"(10) * 1", ""};
    pages[0].Record(memos[0]);
    memos[0] = AppendELTerm(memos[0], "23", "2");
    EXPECT_EQ(pages[1].Undo(memos[1]), std::nullopt);
    EXPECT_EQ(pages[0].Undo(memos[0]), "(10) * 1");
}

} // namespace
