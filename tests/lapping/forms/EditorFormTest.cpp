#include "common/Common.h"
#include "common/forms/FloatingWindow.h"
#include "document/DesignSize.h"
#include "document/UndoData.h"
#include "lapping/ChainLinks.h"
#include "lapping/LappingText.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/InputMode3DataForm.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/StandInMainWindow.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

class EditorFormTest : public ::testing::Test {
protected:
    EditorFormTest()
    {
        DataDir = data.path();
        ShippedDataDir = testenv::SourceDataFolder();
        LanguageName = "English";
        std::filesystem::create_directory(data.file(kLayerFolder));
        main.undo = &undo;
        SetBars(2, 4);
        FloatingWindow = platform::CreateForm<TFloatingWindow>();
        editor = platform::CreateForm<TEditorForm>();
        EditorForm = editor;
    }
    ~EditorFormTest() override
    {
        platform::Form::Free(editor);
        platform::Form::Free(FloatingWindow);
        FloatingWindow = nullptr;
        DataDir = savedDataDir;
        ShippedDataDir = savedShippedDir;
        LanguageName = savedLanguage;
    }

    void SetBars(std::int32_t bars, std::int32_t courses)
    {
        SetDesignBarCount(main.design.header, main.design.layer, bars);
        SetDesignCourseCount(main.design.header, main.design.layer, courses);
    }
    Kiv& Bar(std::size_t index) { return *main.design.layer.Bars.at(index); }
    void SetPairs(std::size_t index, const Pairs& pairs)
    {
        Kiv& bar = Bar(index);
        for (std::size_t k = 0; k < pairs.size() && k < bar.ChainLinks.size(); ++k) {
            bar.ChainLinks[k].a = pairs[k].first;
            bar.ChainLinks[k].b = pairs[k].second;
        }
    }
    Pairs PairsOf(std::size_t index)
    {
        Pairs pairs;
        for (const ChainLink& link : Bar(index).ChainLinks)
            pairs.emplace_back(link.a, link.b);
        return pairs;
    }
    // The floating input answers with `text` and OK.
    static std::function<ModalResult(platform::Form&)> Answer(const std::string& text)
    {
        return [text](platform::Form&) {
            FloatingWindow->edit.setText(text);
            return ModalResult::Ok;
        };
    }
    // Types an EL text into memo k as the user does, one change per character.
    void Type(int k, const std::string& text)
    {
        for (const char c : text)
            editor->ELMemo(k).typeKey(c);
    }

    testenv::ScratchFolder data;
    testenv::ScratchFolder scratch;
    std::string savedDataDir = DataDir;
    std::string savedShippedDir = ShippedDataDir;
    std::string savedLanguage = LanguageName;
    StandInMainWindow main;
    undodata undo{scratch.path()};
    TEditorForm* editor = nullptr;
};

TEST_F(EditorFormTest, OpensOnModeTwoWithTheLanguageTexts)
{
    EXPECT_EQ(editor->pcEditor.activePage(), &editor->tsHorz);
    EXPECT_EQ(editor->caption(), "Lapping Editor");
    EXPECT_EQ(editor->pmLoad.caption(), "&Load...");
    EXPECT_EQ(editor->sbEL(6).caption(), "Apply");
    EXPECT_EQ(editor->lb3T(3).caption(), "0");
    EXPECT_EQ(editor->mmData.font().size, 12);
    EXPECT_EQ(editor->bounds(), (platform::Rect{148, 89, 488, 671}));
}

// The page control fills the window; the layer pages of the EL page leave
// 80 pixels of it below them for the EL Mode box.
TEST_F(EditorFormTest, TheLayerPagesAreTheEditorsHeightLess80)
{
    editor->showForm();
    for (const int height : {671, 400}) {
        SCOPED_TRACE(height);
        editor->setClientSize(488, height);
        EXPECT_EQ(editor->pcEditor.height(), height);
        EXPECT_EQ(editor->pcLayer.height(), height - 80);
        EXPECT_EQ(editor->pcLayer.width(), 488);
    }
}

TEST_F(EditorFormTest, ShowLappingFillsOneLinePerCourseAndThePairTexts)
{
    SetPairs(0, {{1, 0}, {2, 3}, {10, 12}, {10, 2}});
    SetPairs(1, {{-1, 3}, {5, 12}, {0, 0}, {9, 9}});
    main.bar = 0;
    editor->ShowLapping();
    const std::vector<std::string> lines = {
        "1 0" + std::string(16, ' ') + "(1)",
        "2 3" + std::string(16, ' ') + "(2)",
        "10 12" + std::string(12, ' ') + "(3)",
        "10 2" + std::string(14, ' ') + "(4)",
    };
    EXPECT_EQ(editor->mmData.lines(), lines);
    // A value beyond 9 or below 0 is written with a comma, so it reads back.
    EXPECT_EQ(editor->edHorzData(1).text(), "10 23 10,12 10,2 ");
    EXPECT_EQ(editor->memoHorzData(1).text(), "10 23 10,12 10,2 ");
    EXPECT_EQ(editor->edHorzData(2).text(), "-1,3 5,12 00 99 ");
    EXPECT_EQ(editor->edHorzData(3).text(), "");

    // GB numbering: row 1 is the last bar.
    main.mode = 1;
    editor->ShowLapping();
    EXPECT_EQ(editor->edHorzData(1).text(), "-1,3 5,12 00 99 ");
    EXPECT_EQ(editor->memoHorzData(2).text(), "10 23 10,12 10,2 ");
    EXPECT_EQ(editor->memoHorzData(3).text(), "");
}

TEST_F(EditorFormTest, EnterOnUnchangedPairTextsLeavesTheLappingAsItWas)
{
    const Pairs first = {{10, 2}, {1, 0}, {-3, 12}, {0, -1}};
    const Pairs second = {{12, 10}, {2, 10}, {5, 5}, {-10, -20}};
    SetPairs(0, first);
    SetPairs(1, second);
    for (std::int32_t mode : {0, 1}) {
        main.mode = mode;
        editor->ShowLapping();
        for (int k = 1; k <= 2; ++k) {
            char enter = platform::keys::Enter;
            editor->edHorzData(k).onKeyPress(enter);
            editor->memoHorzData(k).typeKey(platform::keys::Enter);
        }
        EXPECT_EQ(PairsOf(0), first) << "numbering " << mode;
        EXPECT_EQ(PairsOf(1), second) << "numbering " << mode;
    }
    // Each apply recorded its step.
    int steps = 0;
    while (undo.Undo(main.design.layer))
        ++steps;
    EXPECT_EQ(steps, 8);
}

TEST_F(EditorFormTest, PairTextsRepeatOverTheBarAndRowsWithoutABarDoNothing)
{
    SetBars(2, 5);
    editor->edHorzData(1).setText("10 23");
    char enter = platform::keys::Enter;
    editor->edHorzData(1).onKeyPress(enter);
    EXPECT_EQ(PairsOf(0), (Pairs{{1, 0}, {2, 3}, {1, 0}, {2, 3}, {1, 0}}));
    // The third values are derived again. Every lap is closed (the next
    // course's a lies back toward this course's a), so c sits one gap back
    // from b: 1-0 followed by 2: 0 + 1 = 1; 2-3 followed by 1: 3 - 1 = 2; the
    // last 1-0 is followed by the first course's 1: 1.
    std::vector<std::int32_t> thirds;
    for (const ChainLink& link : Bar(0).ChainLinks)
        thirds.push_back(link.c);
    EXPECT_EQ(thirds, (std::vector<std::int32_t>{1, 2, 1, 2, 1}));
    editor->memoHorzData(2).setText("12 3 ");
    editor->memoHorzData(2).typeKey(platform::keys::Enter);
    EXPECT_EQ(PairsOf(1), (Pairs{{1, 2}, {3, 0}, {1, 2}, {3, 0}, {1, 2}}));

    // GB numbering with two bars: row 3 has no bar.
    main.mode = 1;
    const Pairs before0 = PairsOf(0), before1 = PairsOf(1);
    editor->edHorzData(3).setText("55");
    editor->edHorzData(3).onKeyPress(enter);
    editor->memoHorzData(3).setText("55");
    editor->memoHorzData(3).typeKey(platform::keys::Enter);
    EXPECT_EQ(PairsOf(0), before0);
    EXPECT_EQ(PairsOf(1), before1);
}

TEST_F(EditorFormTest, OkWritesTheLinesToTheBarOfThePageAndRefusesOneThatIsGone)
{
    SetBars(3, 2);
    const Pairs before = PairsOf(2);
    main.bar = 2;
    editor->ShowLapping();
    editor->mmData.setLines({"4 5  (1)", "6"});
    main.bar = 0; // another bar became current: the page still writes to its own
    editor->sbOK.click();
    EXPECT_EQ(PairsOf(2), (Pairs{{4, 5}, {6, 0}}));
    EXPECT_TRUE(undo.CanUndo());

    // Undo makes new bars; the page finds its bar again by its index.
    ASSERT_TRUE(undo.Undo(main.design.layer));
    EXPECT_EQ(PairsOf(2), before);
    editor->sbOK.click();
    EXPECT_EQ(PairsOf(2), (Pairs{{4, 5}, {6, 0}}));

    // The bar count shrinks under the page: "OK." changes nothing.
    ASSERT_TRUE(undo.Reset());
    SetBars(2, 2);
    const Pairs before0 = PairsOf(0), before1 = PairsOf(1);
    editor->sbOK.click();
    EXPECT_EQ(PairsOf(0), before0);
    EXPECT_EQ(PairsOf(1), before1);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(EditorFormTest, CaretLineShowsInTheStatusBar)
{
    editor->mmData.setLines({"1 0", "2 3", "4 5"});
    editor->mmData.setSelStart(6);
    editor->mmData.simulateKey(platform::vk::Right);
    EXPECT_EQ(editor->StatusBar.panelText(0), "Line : 2");
}

TEST_F(EditorFormTest, LayerFilesSaveAndLoadInTheLayerFolder)
{
    SetPairs(0, {{1, 0}, {2, 3}});
    SetBars(2, 2);
    editor->ShowLapping();
    const std::vector<std::string> lines = editor->mmData.lines();
    const std::string path = data.file("layer/two.lay");
    {
        DialogResponder responder;
        responder.answerSaveFile(path);
        editor->pmSave.click();
    }
    EXPECT_EQ(data.read("layer/two.lay").size(), 48u);

    editor->mmData.setLines({"9 9"});
    {
        DialogResponder responder;
        responder.answerOpenFile(path);
        editor->pmLoad.click();
    }
    EXPECT_EQ(editor->mmData.lines(), lines);
    // Loading does not apply.
    EXPECT_FALSE(undo.CanUndo());

    // A damaged file is refused with a message; the memo keeps its lines.
    data.write("layer/bad.lay", std::string("1 0\r\n\0\0\0", 8));
    editor->mmData.setLines({"9 9"});
    {
        DialogResponder responder;
        responder.answerOpenFile(data.file("layer/bad.lay")).answerMessage(ModalResult::Ok);
        editor->pmLoad.click();
        ASSERT_EQ(responder.shown().size(), 2u);
        EXPECT_EQ(responder.shown()[1].messageKind, platform::MessageKind::Error);
    }
    EXPECT_EQ(editor->mmData.lines(), std::vector<std::string>{"9 9"});

    // A file name with U+202E in it stays inside its quotes in the messages.
    {
        const std::string named = data.file("layer/\u202Ebad.lay");
        data.write("layer/\u202Ebad.lay", std::string("\0", 1));
        const std::string unwritable = data.file("none/\u202Eyal.lay");
        DialogResponder responder;
        responder.answerOpenFile(named).answerMessage(ModalResult::Ok);
        responder.answerSaveFile(unwritable).answerMessage(ModalResult::Ok);
        editor->pmLoad.click();
        editor->pmSave.click();
        ASSERT_EQ(responder.shown().size(), 4u);
        EXPECT_EQ(responder.shown()[1].text, "Cannot read file \"\u200E\u2068" + named + "\u2069\" as a layer file.");
        EXPECT_EQ(responder.shown()[3].text, "Cannot create file \"\u200E\u2068" + unwritable + "\u2069\".");
    }

    // A cancelled dialog does nothing.
    {
        DialogResponder responder;
        responder.answerOpenFile(std::nullopt).answerSaveFile(std::nullopt);
        editor->pmLoad.click();
        editor->pmSave.click();
    }
    EXPECT_EQ(editor->mmData.lines(), std::vector<std::string>{"9 9"});
}

// A layer file with a line longer than the memo holds (a log or a picture's
// text saved as .lay): the toolkit would lay it out for minutes, so it is
// loaded cut to the memo's line, and the user told; nothing is applied.
TEST_F(EditorFormTest, ALayerFileWithALineLongerThanTheMemoHoldsLoadsCutWithAWord)
{
    const std::size_t longest = platform::Memo::kMaxLineLength;
    data.write("layer/long.lay", "1 0\r\n" + std::string(longest * 3, 'x') + "\r\n2 3\r\n");
    DialogResponder responder;
    responder.answerOpenFile(data.file("layer/long.lay")).answerMessage(ModalResult::Ok);
    editor->pmLoad.click();
    ASSERT_EQ(responder.shown().size(), 2u);
    EXPECT_EQ(responder.shown()[1].messageKind, platform::MessageKind::Warning);
    EXPECT_EQ(responder.shown()[1].text.rfind("The text was cut to fit: ", 0), 0u);
    EXPECT_EQ(editor->mmData.lines(), (std::vector<std::string>{"1 0", std::string(longest, 'x'), "2 3"}));
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(EditorFormTest, ApplyWritesTheNotationWhenItsTotalIsTheCourseCount)
{
    SetBars(2, 24);
    const Pairs before = PairsOf(0);
    Type(1, "(10 23) * 8 + (10 12) * 4");
    EXPECT_EQ(editor->lb3T(1).caption(), "24");
    editor->sbEL(1).click();
    EXPECT_TRUE(editor->sbEL(1).down());
    Pairs expected;
    for (int r = 0; r < 8; ++r)
        expected.insert(expected.end(), {{1, 0}, {2, 3}});
    for (int r = 0; r < 4; ++r)
        expected.insert(expected.end(), {{1, 0}, {1, 2}});
    EXPECT_EQ(PairsOf(0), expected);
    EXPECT_EQ(editor->edHorzData(1).text(), editor->lb3D(1).caption());

    // Two steps take it back.
    ASSERT_TRUE(undo.Undo(main.design.layer));
    EXPECT_EQ(PairsOf(0), expected);
    ASSERT_TRUE(undo.Undo(main.design.layer));
    EXPECT_EQ(PairsOf(0), before);
    EXPECT_FALSE(undo.CanUndo());

    // A change of the memo releases the button.
    Type(1, " ");
    EXPECT_FALSE(editor->sbEL(1).down());

    // 24 beside 20 courses: the button pops back up, nothing changes.
    SetBars(2, 20);
    const Pairs twenty = PairsOf(0);
    editor->sbEL(1).click();
    EXPECT_FALSE(editor->sbEL(1).down());
    EXPECT_EQ(PairsOf(0), twenty);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(EditorFormTest, InGbNumberingPageOneWritesTheLastBar)
{
    SetBars(3, 4);
    main.mode = 1;
    Type(1, "(55) * 4");
    editor->sbEL(1).click();
    EXPECT_EQ(PairsOf(2), (Pairs{{5, 5}, {5, 5}, {5, 5}, {5, 5}}));
    EXPECT_NE(PairsOf(0), PairsOf(2));
    // Page 4 has no bar.
    Type(4, "(66) * 4");
    editor->sbEL(4).click();
    EXPECT_FALSE(editor->sbEL(4).down());
}

TEST_F(EditorFormTest, OnlyAFlagThatBecomesSetAppliesItsPage)
{
    SetBars(2, 2);
    Type(2, "(12 34) * 1");
    editor->cbEL(2).setChecked(true);
    EXPECT_EQ(PairsOf(1), (Pairs{{1, 2}, {3, 4}}));

    // A later edit of the bar is not undone by clearing the flag.
    SetPairs(1, {{7, 7}, {8, 8}});
    editor->cbEL(2).setChecked(false);
    EXPECT_EQ(PairsOf(1), (Pairs{{7, 7}, {8, 8}}));

    // A flag whose page does not hold is cleared again.
    Type(1, "(12) * 5");
    editor->cbEL(1).setChecked(true);
    EXPECT_FALSE(editor->cbEL(1).checked());

    // Leaving EL mode clears the flags without applying.
    Type(2, " ");
    ASSERT_EQ(editor->lb3T(2).caption(), "2");
    editor->cbEL(2).setChecked(true);
    SetPairs(1, {{7, 7}, {8, 8}});
    editor->tsELShow();
    EXPECT_FALSE(editor->cbEL(2).checked());
    EXPECT_EQ(PairsOf(1), (Pairs{{7, 7}, {8, 8}}));
}

TEST_F(EditorFormTest, TheCountMessageComesUpAsANoticeBox)
{
    DialogResponder responder;
    responder.answerMessage(ModalResult::Ok);
    editor->ELMemo(1).setText("(12) * 0");
    ASSERT_EQ(responder.shown().size(), 1u);
    EXPECT_EQ(responder.shown()[0].text, "Too big number! reset to 2500");
    EXPECT_EQ(responder.shown()[0].caption, "Notice");
    EXPECT_EQ(editor->lb3T(1).caption(), "2500");
}

TEST_F(EditorFormTest, ATextBeyondTheCourseLimitIsRefusedWithANotice)
{
    editor->ELMemo(1).setText("(10 23) * 8");
    ASSERT_EQ(editor->lb3T(1).caption(), "16");
    // 3 x 2500 = 7,500 courses: no design holds them, and no reading is made
    // of them; the page shows no reading, so Apply cannot write the one before.
    DialogResponder responder;
    responder.answerMessage(ModalResult::Ok);
    editor->ELMemo(1).setText("(10 23 12) * 2500");
    ASSERT_EQ(responder.shown().size(), 1u);
    EXPECT_EQ(responder.shown()[0].text, "Too big number! The EL text is beyond 5000 courses");
    EXPECT_EQ(responder.shown()[0].caption, "Notice");
    EXPECT_EQ(editor->ELMemo(1).text(), "(10 23 12) * 2500");
    EXPECT_EQ(editor->lb3D(1).caption(), "");
    EXPECT_EQ(editor->lb3T(1).caption(), "0");

    // The same text carried by a design's chart record, as on open, longer
    // than any design needs (180,000 characters): cut to the longest line a
    // memo holds, with a word, and the stored reading stands in as it does
    // for every page.
    DesignChartData stored;
    for (int i = 0; i < 60000; ++i)
        stored.ELTexts[0] += "10 ";
    stored.ELDecoded[0] = "10";
    stored.ELTotals[0] = "1";
    responder.answerMessage(ModalResult::Ok);
    editor->ReadELSection(stored);
    ASSERT_EQ(responder.shown().size(), 2u);
    EXPECT_EQ(responder.shown()[1].text.rfind("The text was cut to fit: ", 0), 0u);
    EXPECT_EQ(editor->ELMemo(1).text(), stored.ELTexts[0].substr(0, platform::Memo::kMaxLineLength));
    EXPECT_EQ(editor->lb3T(1).caption(), "1");
}

TEST_F(EditorFormTest, SectionSlotsFollowTheNumberingAndTextsDoNotGrow)
{
    SetBars(3, 4);
    main.mode = 1;
    editor->ELMemo(1).setText("(10) * 4");
    editor->ELMemo(3).setText("(12) * 2\r\n+ (34) * 2");
    DesignChartData& chart = main.design.chart;
    editor->WriteELSection(chart);
    EXPECT_EQ(chart.ELTexts[2], "(10) * 4");
    EXPECT_EQ(chart.ELTotals[2], "4");
    EXPECT_EQ(chart.ELTexts[0], "(12) * 2\r\n+ (34) * 2");
    EXPECT_EQ(chart.ELDecoded[0], "12 12 34 34");

    // Reading the record back gives the same pages, whatever was typed since.
    editor->ClearEL();
    editor->ELMemo(2).setText("(99) * 1");
    editor->ReadELSection(chart);
    EXPECT_EQ(editor->ELMemo(1).text(), "(10) * 4");
    EXPECT_EQ(editor->ELMemo(2).text(), "");
    EXPECT_EQ(editor->ELMemo(3).text(), "(12) * 2\r\n+ (34) * 2");
    for (int cycle = 0; cycle < 3; ++cycle) {
        editor->WriteELSection(chart);
        editor->ReadELSection(chart);
    }
    EXPECT_EQ(editor->ELMemo(1).text(), "(10) * 4");
    EXPECT_EQ(chart.ELTexts[2], "(10) * 4");

    // Pages without a bar in GB numbering are empty, the total too.
    EXPECT_EQ(editor->lb3T(4).caption(), "");
    // The stored decoded text and total stand in for the computed ones.
    chart.ELDecoded[2] = "stored";
    editor->ReadELSection(chart);
    EXPECT_EQ(editor->lb3D(1).caption(), "stored");
}

TEST_F(EditorFormTest, ReadingAppliesTheLayersStoredAsApplied)
{
    SetBars(2, 2);
    DesignChartData stored;
    stored.ELMode = 1;
    stored.ELTexts[1] = "(45 67) * 1";
    stored.ELDecoded[1] = "45 67";
    stored.ELTotals[1] = "2";
    stored.ELApply[1] = 1;
    stored.ELApply[0] = 1; // nothing to apply there: cleared
    editor->ReadELSection(stored);
    EXPECT_EQ(PairsOf(1), (Pairs{{4, 5}, {6, 7}}));
    EXPECT_TRUE(editor->cbELmode.checked());
    EXPECT_EQ(main.design.chart.ELMode, 1);
    EXPECT_TRUE(editor->cbEL(2).checked());
    EXPECT_FALSE(editor->cbEL(1).checked());
    editor->WriteELSection(main.design.chart);
    EXPECT_EQ(main.design.chart.ELApply[1], 1);
    EXPECT_EQ(main.design.chart.ELApply[0], 0);

    editor->ClearEL();
    EXPECT_FALSE(editor->cbELmode.checked());
    EXPECT_EQ(main.design.chart.ELMode, 0);
    EXPECT_EQ(editor->ELMemo(2).text(), "");
    EXPECT_EQ(editor->lb3T(2).caption(), "0");
}

TEST_F(EditorFormTest, ApplyRefusesAPageWhoseTextCannotBeRead)
{
    SetBars(2, 4);
    Type(1, "(10 23) * 2");
    ASSERT_EQ(editor->lb3T(1).caption(), "4");
    const Pairs before = PairsOf(0);

    // A code beyond 32 bits: the reading fails and is reported, and the
    // reading of the text before is gone with it.
    {
        DialogResponder responder;
        responder.answerMessage(ModalResult::Ok);
        editor->ELMemo(1).setText("(10 23,99999999999) * 2");
        EXPECT_EQ(responder.shown().size(), 1u);
    }
    EXPECT_EQ(editor->lb3T(1).caption(), "0");
    EXPECT_EQ(editor->lb3D(1).caption(), "");
    editor->sbEL(1).click();
    EXPECT_FALSE(editor->sbEL(1).down());
    EXPECT_EQ(PairsOf(0), before);
    EXPECT_FALSE(undo.CanUndo());

    // Once the text reads again, so does the page.
    editor->ELMemo(1).setText("(12 10) * 2");
    EXPECT_EQ(editor->lb3T(1).caption(), "4");
    editor->sbEL(1).click();
    EXPECT_EQ(PairsOf(0), (Pairs {{1, 2}, {1, 0}, {1, 2}, {1, 0}}));
}

TEST_F(EditorFormTest, SearchAndRepeatSelectByTextPositionsOfAMultiLineMemo)
{
    editor->pcLayer.setActivePageIndex(0);
    platform::Memo& memo = editor->ELMemo(1);
    memo.setText("(10 23) * 4\r\n+ (12) * 8");
    editor->ELMemoMouseDown(1);
    memo.setSelStart(15); // inside the second unit
    editor->pmELMemo.popup(0, 0);
    EXPECT_EQ(editor->PopupMemo, &memo);
    EXPECT_FALSE(editor->Repeat_course.visible());

    {
        DialogResponder responder;
        responder.answerModal(Answer("10"));
        editor->Locate.click();
    }
    EXPECT_EQ(memo.selStart(), 15);
    EXPECT_EQ(memo.selText(), "(12) * 8");
    {
        DialogResponder responder;
        responder.answerModal(Answer("0"));
        editor->Locate.click();
    }
    EXPECT_EQ(memo.selText(), "(10 23) * 4");

    // Repeat on a selection in the second line.
    memo.setText("(10 23) * 4\r\n+ 12 34");
    editor->ELMemoMouseDown(1);
    memo.setSelStart(15);
    memo.setSelLength(5);
    editor->pmELMemo.popup(0, 0);
    EXPECT_TRUE(editor->Repeat_course.visible());
    {
        DialogResponder responder;
        responder.answerModal(Answer("3")).answerModal(Answer("0"));
        editor->Repeat_course.click();
        editor->Repeat_course.click(); // 0 changes nothing
    }
    EXPECT_EQ(memo.text(), "(10 23) * 4\r\n+ (12 34) * 3");
    EXPECT_EQ(editor->lb3T(1).caption(), "14");

    // A number beyond 32 bits is reported when it comes into the memo; a
    // click into the memo then leaves the popup without a reading, quietly.
    {
        DialogResponder responder;
        responder.answerMessage(ModalResult::Ok);
        memo.setText("(12) * 99999999999");
        EXPECT_EQ(responder.shown().size(), 1u);
    }
    EXPECT_FALSE(editor->ELData.has_value());
    editor->ELMemoMouseDown(1);
    EXPECT_FALSE(editor->ELData.has_value());
    editor->pmELMemo.popup(0, 0);
    memo.setText("(10 23) * 4\r\n+ (12 34) * 3");

    // A menu opened from the keyboard, with no click on the memo, reads the
    // memo it opens over, not the page that was read last.
    memo.setText("(10) * 2 + (12) * 8");
    editor->ELMemo(6).setText("(10 23 10 23 10 23 10) * 9");
    editor->pmELMemo.popup(0, 0);
    EXPECT_EQ(editor->PopupMemo, &memo);
    {
        DialogResponder responder;
        responder.answerModal(Answer("3"));
        editor->Locate.click();
    }
    EXPECT_EQ(memo.selText(), "(12) * 8");

    // A course that is not a number selects nothing.
    memo.setSelStart(0);
    {
        DialogResponder responder;
        responder.answerModal(Answer("x"));
        editor->Locate.click();
    }
    EXPECT_EQ(memo.selLength(), 0);
}

TEST_F(EditorFormTest, TheInputWindowLivesWhileElModeIsOnAndKeepsUndoPerLayer)
{
    SetBars(2, 4);
    editor->showForm();
    editor->cbELmode.setChecked(true);
    ASSERT_NE(InputMode3DataForm, nullptr);
    EXPECT_EQ(main.design.chart.ELMode, 1);
    EXPECT_TRUE(editor->ELMemo(2).enabled());
    EXPECT_FALSE(editor->ELMemo(3).enabled());
    TInputMode3DataForm& input = *InputMode3DataForm;
    EXPECT_EQ(input.caption(), "EL Input");
    EXPECT_EQ(input.RzEditRepeat.text(), "1");

    editor->ShowPage(1);
    for (char c : std::string("10 23"))
        input.RzEditData.typeKey(c);
    // Enter moves on to Repeat, whose "1" the typed count replaces.
    input.RzEditData.typeKey(platform::keys::Enter);
    input.RzEditRepeat.typeKey('8');
    EXPECT_EQ(input.RzEditData.text(), "10 23");
    EXPECT_EQ(input.RzEditRepeat.text(), "8");
    input.RzEditBtn.click();
    input.RzEditData.setText("10 12");
    input.RzEditRepeat.setText("4");
    input.RzEditBtn.click();
    EXPECT_EQ(editor->ELMemo(1).text(), "(10 23) * 8 + (10 12) * 4");
    EXPECT_EQ(editor->lb3T(1).caption(), "24");

    // A Data that fails the check is refused.
    input.RzEditRepeat.setText("2");
    input.RzEditData.setText("1 23");
    input.RzEditBtn.click();
    EXPECT_EQ(editor->ELMemo(1).text(), "(10 23) * 8 + (10 12) * 4");

    // Layer 2 gets its own term; Undo there never brings layer 1's text.
    editor->ShowPage(2);
    input.RzEditData.setText("55");
    input.RzEditBtn.click();
    EXPECT_EQ(editor->ELMemo(2).text(), "(55) * 2");
    input.UndoBtn.click();
    EXPECT_EQ(editor->ELMemo(2).text(), "");
    editor->ShowPage(1);
    input.UndoBtn.click();
    EXPECT_EQ(editor->ELMemo(1).text(), "(10 23) * 8");
    input.RedoBtn.click();
    EXPECT_EQ(editor->ELMemo(1).text(), "(10 23) * 8 + (10 12) * 4");
    editor->ShowPage(2);
    input.RedoBtn.click();
    EXPECT_EQ(editor->ELMemo(2).text(), "(55) * 2");

    // A Repeat that is not a number goes into the memo as typed: the unit is
    // there to be mended, and the total counts only what it can read.
    input.RzEditData.setText("10");
    input.RzEditRepeat.setText("x");
    input.RzEditBtn.click();
    EXPECT_EQ(editor->ELMemo(2).text(), "(55) * 2 + (10) * x");
    EXPECT_EQ(editor->lb3T(2).caption(), "2");

    input.RzClearBtn.click();
    EXPECT_EQ(input.RzEditData.text(), "");
    EXPECT_EQ(input.RzEditRepeat.text(), "1");

    // Leaving EL mode takes the window down and locks the page.
    editor->cbELmode.setChecked(false);
    EXPECT_EQ(InputMode3DataForm, nullptr);
    EXPECT_EQ(main.design.chart.ELMode, 0);
    EXPECT_FALSE(editor->ELMemo(1).enabled());
    EXPECT_FALSE(editor->sbEL(1).enabled());
    editor->cbELmode.setChecked(true);
    ASSERT_NE(InputMode3DataForm, nullptr);
    EXPECT_EQ(InputMode3DataForm->UndoPairs[0].UndoText, "");
    editor->close();
    EXPECT_EQ(InputMode3DataForm, nullptr);

    // New and Open clear the page while the editor may be hidden (the file
    // manager hides it): the input window goes with EL mode then too.
    editor->showForm();
    editor->cbELmode.setChecked(true);
    ASSERT_NE(InputMode3DataForm, nullptr);
    editor->hideForm();
    editor->ClearEL();
    EXPECT_FALSE(editor->cbELmode.checked());
    EXPECT_EQ(InputMode3DataForm, nullptr);
}

TEST_F(EditorFormTest, ElModeShowsThePageOfTheCurrentBarAndPagesFollowTheBarButtons)
{
    SetBars(3, 4);
    main.mode = 1;
    main.bar = 2;
    editor->showForm();
    editor->cbELmode.setChecked(true);
    EXPECT_EQ(editor->ActivePage(), 1);
    EXPECT_EQ(editor->tsL(1).caption(), "GB 1");
    EXPECT_EQ(editor->lbL(2).caption(), "GB 2");
    EXPECT_TRUE(editor->sbEL(3).enabled());
    EXPECT_FALSE(editor->sbEL(4).enabled());
    EXPECT_EQ(editor->lb3TT(5).caption(), "4");
    editor->pcLayer.userSelect(2);
    EXPECT_EQ(main.selectedButtons, std::vector<int>{3});

    // Shown again with EL mode on: the EL page and the input window come up.
    editor->hideForm();
    editor->pcEditor.setActivePage(&editor->tsVert);
    editor->showForm();
    EXPECT_EQ(editor->pcEditor.activePage(), &editor->tsEL);
    EXPECT_NE(InputMode3DataForm, nullptr);
    editor->cbELmode.setChecked(false);
    EXPECT_EQ(InputMode3DataForm, nullptr);
    editor->hideForm();
}

} // namespace

namespace {

// An apply in one box fills every box again from the lapping in force, so
// that no box can write the lapping it was filled with back over the change.
TEST_F(EditorFormTest, AnApplyRefillsEveryBoxAndTellsTheOthersWhichBarChanged)
{
    SetBars(2, 4);
    SetPairs(0, {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    main.bar = 0;
    editor->ShowLapping();
    editor->edHorzData(1).setText("12 34");
    char enter = platform::keys::Enter;
    editor->edHorzData(1).onKeyPress(enter);
    const Pairs written = {{1, 2}, {3, 4}, {1, 2}, {3, 4}};
    ASSERT_EQ(PairsOf(0), written);
    // The memo below shows the new pairs (one pair a course, as written), and
    // Enter in it keeps them.
    EXPECT_EQ(editor->memoHorzData(1).text(), "12 34 12 34 ");
    editor->memoHorzData(1).typeKey(platform::keys::Enter);
    EXPECT_EQ(PairsOf(0), written);
    // So does the Mode 1 page of that bar.
    EXPECT_EQ(editor->mmData.lines().at(1), "3 4" + std::string(16, ' ') + "(2)");
    // Each apply told the main window: the lapping of bar index 0.
    ASSERT_EQ(main.notices.size(), 2u);
    for (const DesignNotice& n : main.notices) {
        EXPECT_EQ(n.change, DesignChange::Lapping);
        EXPECT_EQ(n.bar, 0);
        EXPECT_EQ(n.from, editor);
    }
}

TEST_F(EditorFormTest, ElApplyWritesTheDecodedTextOnceAndRefillsThePages)
{
    SetBars(2, 4);
    Type(1, "(10 23) * 2");
    editor->sbEL(1).click();
    ASSERT_TRUE(editor->sbEL(1).down());
    EXPECT_EQ(PairsOf(0), (Pairs{{1, 0}, {2, 3}, {1, 0}, {2, 3}}));
    EXPECT_EQ(editor->memoHorzData(1).text(), "10 23 10 23");
    // The line and the memo were both applied (two undo steps), and the other
    // windows were told once.
    ASSERT_TRUE(undo.Undo(main.design.layer));
    ASSERT_TRUE(undo.Undo(main.design.layer));
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(main.notices.size(), 1u);
}

} // namespace
