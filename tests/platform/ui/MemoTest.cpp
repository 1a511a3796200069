#include "platform/ui/Form.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ToolkitClipboard.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class MemoTest : public ::testing::Test {
protected:
    Form form{FormKind::Normal};
    Memo memo{&form};
};

TEST_F(MemoTest, AddingALineEndsItWithCrLfAndPutsTheCaretAfterIt)
{
    int changes = 0;
    memo.onChange = [&] { ++changes; };
    memo.addLine("abc");
    EXPECT_EQ(memo.text(), "abc\r\n");
    EXPECT_EQ(memo.text().size(), 5u);
    EXPECT_EQ(memo.selStart(), 5);
    EXPECT_EQ(memo.selLength(), 0);
    EXPECT_EQ(memo.lineCount(), 1);
    EXPECT_EQ(changes, 1);

    memo.addLine("de");
    EXPECT_EQ(memo.text(), "abc\r\nde\r\n");
    EXPECT_EQ(memo.selStart(), 9);
    EXPECT_EQ(memo.lines(), (std::vector<std::string>{"abc", "de"}));
    EXPECT_EQ(changes, 2);

    // Text without a final line break: the added line gets one before it.
    memo.setText("x\r\ny");
    EXPECT_EQ(memo.lineCount(), 2);
    memo.addLine("z");
    EXPECT_EQ(memo.text(), "x\r\ny\r\nz");
    memo.insertLine(0, "first");
    EXPECT_EQ(memo.text(), "first\r\nx\r\ny\r\nz");
    memo.setLine(1, "X");
    memo.deleteLine(2);
    EXPECT_EQ(memo.text(), "first\r\nX\r\nz");
    memo.deleteLine(2); // the last line without a break leaves the break before it
    EXPECT_EQ(memo.text(), "first\r\nX\r\n");
    EXPECT_EQ(memo.line(7), "");
    memo.clear();
    EXPECT_EQ(memo.lineCount(), 0);
    memo.setLines({"1 0", "2 3"});
    EXPECT_EQ(memo.text(), "1 0\r\n2 3\r\n");
}

TEST_F(MemoTest, SelectionPositionsCountALineBreakAsTwoCharacters)
{
    memo.setText("(10 23) * 4\r\n+ (12) * 8");
    const std::string text = memo.text();
    struct Case { int start, length; const char* selected; Point caret; };
    const Case cases[] = {
        {0, 7, "(10 23)", {7, 0}},
        {13, 6, "+ (12)", {6, 1}},
        {10, 6, "4\r\n+ (", {3, 1}},
        {11, 2, "\r\n", {0, 1}},
    };
    for (const auto& c : cases) {
        memo.setSelStart(c.start);
        memo.setSelLength(c.length);
        EXPECT_EQ(memo.selStart(), c.start);
        EXPECT_EQ(memo.selLength(), c.length);
        EXPECT_EQ(memo.selText(), c.selected);
        EXPECT_EQ(text.substr(std::size_t(c.start), std::size_t(c.length)), c.selected);
        EXPECT_EQ(memo.caretPos(), c.caret);
    }
    // A position between CR and LF is the end of its line.
    memo.setSelStart(12);
    EXPECT_EQ(memo.selStart(), 11);
    // Replacing the selection: the repeat wrap of the EL page.
    memo.setSelStart(13);
    memo.setSelLength(6);
    memo.setSelText('(' + memo.selText() + ") * 8");
    EXPECT_EQ(memo.text(), "(10 23) * 4\r\n(+ (12)) * 8 * 8");
    // Characters beyond ASCII count as their UTF-8 bytes, as text() holds them.
    memo.setText("\xC3\xA9t\xC3\xA9\r\nx");
    memo.setSelStart(7);
    memo.setSelLength(1);
    EXPECT_EQ(memo.selText(), "x");
}

TEST_F(MemoTest, CutCopyAndPasteGoThroughTheClipboard)
{
    memo.setText("10 23\r\n12 8");
    memo.setSelStart(0);
    memo.setSelLength(5);
    memo.copyToClipboard();
    EXPECT_EQ(ClipboardText(), "10 23");
    memo.setSelStart(7);
    memo.setSelLength(4);
    memo.cutToClipboard();
    EXPECT_EQ(memo.text(), "10 23\r\n");
    EXPECT_EQ(ClipboardText(), "12 8");
    SetClipboardText("a\r\nb");
    memo.setSelStart(7);
    memo.pasteFromClipboard();
    EXPECT_EQ(memo.text(), "10 23\r\na\r\nb");
    memo.selectAll();
    EXPECT_EQ(memo.selLength(), 11);
}

} // namespace

namespace {

TEST_F(MemoTest, KeyHandlersSeeEachKeyAndEnterBreaksTheLineUnlessSwallowed)
{
    std::vector<std::string> applied;
    std::vector<int> ups;
    memo.onKeyPress = [&](char& key) {
        if (key == keys::Enter)
            applied.push_back(memo.text()); // the row's text, applied on Enter
    };
    memo.onKeyUp = [&](int& key, ShiftState) {
        if (key == vk::Return)
            ups.push_back(memo.caretPos().y + 1); // the status bar's "Line : n"
    };
    for (char c : std::string("12 10"))
        memo.typeKey(c);
    memo.typeKey(keys::Enter);
    EXPECT_EQ(applied, (std::vector<std::string>{"12 10"}));
    EXPECT_EQ(memo.text(), "12 10\r\n");
    EXPECT_EQ(ups, (std::vector<int>{2}));
    memo.onKeyPress = [](char& key) {
        if (key == keys::Enter)
            key = 0;
    };
    memo.typeKey('3');
    memo.typeKey(keys::Enter);
    EXPECT_EQ(memo.text(), "12 10\r\n3");
}

} // namespace
