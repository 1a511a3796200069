#include "lapping/forms/GuideBarForm.h"

#include "app/LanguageDataFolder.h"
#include "document/NewDesign.h"
#include "lapping/StitchModel.h"
#include "lapping/ThreadingSamples.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/StandInMainWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::DialogResponder;
using platform::ModalResult;
using platform::MouseButton;

using threadingsamples::Describe;
using threadingsamples::RunsOf;

namespace {

const char* const kOutOfBound = "Data Out Of Bound!";
const char* const kNotAWholeNumber = "Please enter a whole number.";
const char* const kBadRepeatCount = "The repeat count must be a whole number from 1 to 100.";

struct FreeForm {
    void operator()(TGuideBar_F* form) const { platform::Form::Free(form); }
};

// The window over a stand-in main window whose design has two bars of eight
// courses and two yarns; bar 0 is the current one.
class GuideBarWindow : public ::testing::Test {
protected:
    GuideBarWindow()
    {
        GlobalFont = std::make_unique<platform::Font>();
        samples::SetNewDesign(main.design.header, layer(), 2, 8);
        layer().Yarns.push_back(std::make_unique<Yarn>());
        window.reset(platform::CreateForm<TGuideBar_F>());
        GuideBar_F = window.get();
    }
    ~GuideBarWindow() override { GuideBar_F = nullptr; }

    KivLayer& layer() { return main.design.layer; }
    Kiv& bar(int i) { return samples::BarOf(layer(), i); }
    void SetRuns(const std::string& current, const std::string& other = "1A")
    {
        bar(0).Threading = RunsOf(current);
        bar(1).Threading = RunsOf(other);
    }

    // The centre of a grid cell, in the grid's client coordinates.
    static platform::Point CellCentre(const platform::StringGrid& grid, int col, int row)
    {
        const TRect r = grid.cellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static void Press(platform::StringGrid& grid, int col, int row, MouseButton button = MouseButton::Left)
    {
        const platform::Point p = CellCentre(grid, col, row);
        grid.simulateClick(p.x, p.y, button);
    }
    static void Enter(platform::Edit& field, const std::string& text)
    {
        field.setText(text);
        field.typeKey(13);
    }

    testenv::LanguageDataFolder data;
    StandInMainWindow main;
    std::unique_ptr<TGuideBar_F, FreeForm> window;
};

TEST_F(GuideBarWindow, ANewDesignShowsTheDefaultsOfEveryBar)
{
    main.design.Reset();
    window->FormPaint();
    TGuideBar_F& w = *window;
    EXPECT_EQ(w.caption(), "GuideBar Setting");
    EXPECT_EQ(w.width(), 660);
    EXPECT_EQ(w.pcGuideBar.activePage(), &w.tsThreading);
    EXPECT_EQ(w.cbbData.items(), (std::vector<std::string>{"mm/Rack", "Run-in Ratio", "Raise", "Force"}));
    EXPECT_EQ(w.cbbData.itemIndex(), 0);
    EXPECT_EQ(w.rgFormula.count(), 3);
    EXPECT_EQ(w.lbd3.caption(), "d3 = 0.01140 * SQRT( DENIER )");
    // One blank before the count at construction, three after a refresh.
    EXPECT_EQ(w.rbCompleteNeedle1.caption(), "Optimization 1");
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        main.bar = b;
        w.RefreshBar();
        EXPECT_EQ(w.rgFormula.itemIndex(), 2);
        EXPECT_FALSE(w.cbNoTension.checked());
        EXPECT_FALSE(w.cbShowRunin.checked());
        EXPECT_EQ(w.edInOutDescription.text(), "");
        EXPECT_EQ(w.edShift.text(), "0");
        EXPECT_EQ(w.edCompleteNeedle.text(), "12");
        EXPECT_TRUE(w.rbCompleteNeedle1.checked());
        EXPECT_FALSE(w.edCompleteNeedle.enabled());
        EXPECT_EQ(w.rbCompleteNeedle1.caption(), "Optimization   1");
        w.FormPaint();
        EXPECT_EQ(w.sgThreading.rowCount(), 30);
        EXPECT_EQ(w.sgCourse.rowCount(), 30);
        EXPECT_EQ(w.sgThreading.row(), static_cast<int>(bar(b).Threading.size()) + 1);
    }
    // Both pages draw the new design's bar without a stored cell text.
    w.showForm();
    EXPECT_FALSE(w.sgThreading.grabBgr().empty());
    w.pcGuideBar.setActivePage(&w.tsCourse);
    EXPECT_FALSE(w.sgCourse.grabBgr().empty());
    EXPECT_EQ(w.sgCourse.cell(1, 1), "");
}

TEST_F(GuideBarWindow, TheLabelNamesTheBarInEitherNumbering)
{
    samples::SetNewDesign(main.design.header, layer(), 3, 8);
    const struct {
        int mode, bar;
        const char* label;
    } cases[] = {{1, 0, "GB 3"}, {1, 2, "GB 1"}, {0, 0, "Layer 1"}, {0, 2, "Layer 3"}};
    for (const auto& c : cases) {
        main.mode = c.mode;
        main.bar = c.bar;
        window->FormPaint();
        EXPECT_EQ(window->lbLayer.caption(), c.label) << c.mode << ", " << c.bar;
        // Activating the window shows the same name: the label is not
        // always painted again after it.
        window->lbLayer.setCaption({});
        window->FormActivate();
        EXPECT_EQ(window->lbLayer.caption(), c.label) << c.mode << ", " << c.bar;
    }
}

TEST_F(GuideBarWindow, ResizingFollowsTheHeightFromTheBase)
{
    TGuideBar_F& w = *window;
    w.setBounds(0, 0, 660, 750);
    w.FormResize();
    EXPECT_EQ(w.pcGuideBar.height(), 100 + 607);
    EXPECT_EQ(w.CoursePanel.height(), 100 + 330);
    EXPECT_EQ(w.sgCourse.height(), 100 + 255);
    EXPECT_EQ(w.pnLength.top(), 100 + 376);
    EXPECT_EQ(w.WalePanel.height(), 100 + 527);
    EXPECT_EQ(w.sgThreading.height(), 100 + 415);
    EXPECT_EQ(w.edInOutDescription.top(), 100 + 496);
    EXPECT_EQ(w.lbInOutDescription.top(), 100 + 496);
}

TEST_F(GuideBarWindow, TypedNeedleCountsSetTheSelectionAndAppend)
{
    TGuideBar_F& w = *window;
    SetRuns("1A 2B 3A*");
    w.FormPaint();
    w.sgThreading.setSelection({2, 2, 2, 5});
    Enter(w.edThreadingInput, "4");
    EXPECT_EQ(Describe(bar(0)), "1A 4B 4A* 4A 4A");
    EXPECT_EQ(w.edThreadingInput.text(), "");
    EXPECT_EQ(w.sgThreading.row(), 6); // one row down from the selection's corner
    EXPECT_EQ(w.EntryMode, 2);
    EXPECT_EQ(w.rbCompleteNeedle1.caption(), "Optimization   17");
    EXPECT_GT(main.yarnCompositionRepaints, 0);
    // A repaint keeps the place the edit gave the current row; another bar,
    // or a threading changed elsewhere, puts it on the first free row.
    w.fire(w.onPaint);
    EXPECT_EQ(w.sgThreading.row(), 6);
    main.bar = 1;
    w.fire(w.onPaint);
    EXPECT_EQ(w.sgThreading.row(), 2);
    main.bar = 0;
    w.fire(w.onPaint);
    EXPECT_EQ(w.sgThreading.row(), 6);
    w.sgThreading.setRow(3);
    const WaleState last = bar(0).Threading.back();
    bar(0).Threading.pop_back();
    w.fire(w.onPaint);
    EXPECT_EQ(w.sgThreading.row(), 5);
    bar(0).Threading.push_back(last);

    // The yarn column: "c" with two yarns is "B"; marks stay.
    w.sgThreading.setSelection({3, 1, 3, 1});
    Enter(w.edThreadingInput, "c");
    EXPECT_EQ(Describe(bar(0)), "1B 4B 4A* 4A 4A");
    EXPECT_EQ(w.sgThreading.row(), 2);

    // Not a whole number: both fields are emptied and entry 81 shows.
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    w.sgThreading.setSelection({2, 1, 2, 1});
    w.edThreadingCell.setText("7");
    Enter(w.edThreadingInput, "x");
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].text, kNotAWholeNumber);
    EXPECT_EQ(w.edThreadingInput.text(), "");
    EXPECT_EQ(w.edThreadingCell.text(), "");
    EXPECT_EQ(Describe(bar(0)), "1B 4B 4A* 4A 4A");
}

TEST_F(GuideBarWindow, TheInCellEditorTakesTheEntryAndMovesDown)
{
    TGuideBar_F& w = *window;
    w.showForm();
    SetRuns("3A 5B");
    w.FormPaint();
    Press(w.sgThreading, 2, 2);
    w.sgThreading.fire(w.sgThreading.onDblClick);
    EXPECT_EQ(w.EntryMode, 1);
    EXPECT_TRUE(w.edThreadingCell.visible());
    EXPECT_EQ(w.edThreadingCell.text(), "5");
    const TRect r = w.sgThreading.cellRect(2, 2);
    EXPECT_EQ(w.edThreadingCell.left(), w.sgThreading.left() + r.Left + 2);
    EXPECT_EQ(w.edThreadingCell.top(), w.sgThreading.top() + r.Top + 2);
    Enter(w.edThreadingCell, "9");
    EXPECT_EQ(Describe(bar(0)), "3A 9B");
    EXPECT_EQ(w.sgThreading.row(), 3);
    // It lies over the next row now, open for the next number.
    EXPECT_TRUE(w.edThreadingCell.visible());
    EXPECT_EQ(w.edThreadingCell.top(), w.sgThreading.top() + w.sgThreading.cellRect(2, 3).Top + 2);
    Enter(w.edThreadingCell, "2");
    EXPECT_EQ(Describe(bar(0)), "3A 9B 2A");
    w.edThreadingCellExit();
    EXPECT_FALSE(w.edThreadingCell.visible());

    // A double-click on the In/Out column opens nothing.
    w.EntryMode = 2;
    Press(w.sgThreading, 1, 1);
    EXPECT_EQ(Describe(bar(0)), "3A- 9B 2A");
    w.sgThreading.fire(w.sgThreading.onDblClick);
    EXPECT_EQ(w.EntryMode, 2);
}

TEST_F(GuideBarWindow, ClicksSwapInOutToggleMarksAndAppend)
{
    TGuideBar_F& w = *window;
    SetRuns("1A 2B");
    w.FormPaint();
    Press(w.sgThreading, 1, 2);
    EXPECT_EQ(Describe(bar(0)), "1A 2B-");
    Press(w.sgThreading, 4, 1);
    EXPECT_EQ(Describe(bar(0)), "1A* 2B-");
    Press(w.sgThreading, 4, 3);
    EXPECT_EQ(Describe(bar(0)), "1A* 2B- 1A");
    EXPECT_EQ(w.rbCompleteNeedle1.caption(), "Optimization   4");
    // Other buttons only note the cell.
    Press(w.sgThreading, 4, 2, MouseButton::Right);
    EXPECT_EQ(Describe(bar(0)), "1A* 2B- 1A");
    EXPECT_EQ(w.ClickedCol, 4);
    EXPECT_EQ(w.ClickedRow, 2);
}

TEST_F(GuideBarWindow, PopupAddDeleteAndRepeat)
{
    TGuideBar_F& w = *window;
    SetRuns("1A 2B 3A");
    w.FormPaint();
    Press(w.sgThreading, 2, 1, MouseButton::Right);
    w.pmAdd.click();
    EXPECT_EQ(Describe(bar(0)), "1A 1A 2B 3A");
    Press(w.sgThreading, 2, 5, MouseButton::Right);
    w.pmAdd.click();
    EXPECT_EQ(Describe(bar(0)), "1A 1A 2B 3A 1A");
    Press(w.sgThreading, 2, 7, MouseButton::Right);
    w.pmAdd.click(); // neither a run nor the first free row
    EXPECT_EQ(Describe(bar(0)), "1A 1A 2B 3A 1A");

    // Delete is all or nothing.
    w.sgThreading.setSelection({2, 4, 2, 6});
    w.pmDelete.click();
    EXPECT_EQ(Describe(bar(0)), "1A 1A 2B 3A 1A");
    w.sgThreading.setSelection({2, 1, 2, 2});
    w.pmDelete.click();
    EXPECT_EQ(Describe(bar(0)), "2B 3A 1A");

    // Repeat: the count from the input box, copies at the end.
    DialogResponder r;
    r.answerInput("3");
    w.sgThreading.setSelection({2, 1, 2, 2});
    w.pmRepeat.click();
    EXPECT_EQ(Describe(bar(0)), "2B 3A 1A 2B 3A 2B 3A");
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.shown()[0].caption, "Repeat");
    EXPECT_EQ(r.shown()[0].text, "Repeat count (1-100):\t");
    EXPECT_EQ(w.sgThreading.row(), 4);
    EXPECT_EQ(w.rbCompleteNeedle1.caption(), "Optimization   16");

    r.answerInput("101").answerMessage(ModalResult::Ok);
    w.pmRepeat.click();
    EXPECT_EQ(r.shown().back().text, kBadRepeatCount);
    // Cancel gives the empty default back: the count is refused too.
    r.answerInput(std::nullopt).answerMessage(ModalResult::Ok);
    w.pmRepeat.click();
    EXPECT_EQ(r.shown().back().text, kBadRepeatCount);
    r.answerInput("2").answerMessage(ModalResult::Ok);
    w.sgThreading.setSelection({2, 7, 2, 9});
    w.pmRepeat.click();
    EXPECT_EQ(r.shown().back().text, "[8] This row has no threading run.");
    EXPECT_EQ(Describe(bar(0)), "2B 3A 1A 2B 3A 2B 3A");
}

// A needle count and the manual repeat are refused when the complete needle
// count after them passes 10,066,325; Repeat shows the message and is
// carried out; the yarn letter's appended run, the mouse append, Add and
// Delete are not checked. The other bar totals the prime 9,973: with 1,009
// needles on the current bar the count is 10,062,757, with 1,010 (or 9,972,
// or 11 x 92 = 1,012) it is beyond.
TEST_F(GuideBarWindow, TheBoundRefusesNeedleCountsAndWarnsForRepeat)
{
    TGuideBar_F& w = *window;
    const struct {
        const char* name;
        const char* runs;
        std::function<void(TGuideBar_F&)> change;
        const char* repeatCount = nullptr; // the answer of the input box
        const char* after = nullptr;       // carried out: the runs after it; refused: null
        bool warns = true;
    } cases[] = {
        {"typed needle count", "1A",
         [](TGuideBar_F& f) {
             f.sgThreading.setSelection({2, 1, 2, 1});
             Enter(f.edThreadingInput, "1013");
         }},
        {"in-cell needle count", "1A",
         [](TGuideBar_F& f) {
             f.sgThreading.setSelection({2, 1, 2, 1});
             f.EntryMode = 1;
             Enter(f.edThreadingCell, "1013");
         }},
        {"yarn letter appending a run", "1009A",
         [](TGuideBar_F& f) {
             f.sgThreading.setSelection({3, 2, 3, 2});
             Enter(f.edThreadingInput, "B");
         },
         nullptr, "1009A 1B", false},
        {"mouse append", "1009A", [](TGuideBar_F& f) { Press(f.sgThreading, 4, 2); }, nullptr, "1009A 1A", false},
        {"Add", "1009A",
         [](TGuideBar_F& f) {
             Press(f.sgThreading, 2, 1, MouseButton::Right);
             f.pmAdd.click();
         },
         nullptr, "1A 1009A", false},
        {"Delete", "9972A 1B",
         [](TGuideBar_F& f) {
             f.sgThreading.setSelection({2, 2, 2, 2});
             f.pmDelete.click();
         },
         nullptr, "9972A", false},
        {"Repeat", "11A",
         [](TGuideBar_F& f) {
             f.sgThreading.setSelection({2, 1, 2, 1});
             f.pmRepeat.click();
         },
         "92", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRuns(c.runs, "9973A");
        w.FormPaint();
        DialogResponder r;
        if (c.repeatCount)
            r.answerInput(c.repeatCount);
        if (c.warns)
            r.answerMessage(ModalResult::Ok);
        c.change(w);
        if (c.warns) {
            EXPECT_FALSE(r.shown().empty());
            if (!r.shown().empty()) {
                EXPECT_EQ(r.shown().back().text, kOutOfBound);
            }
        }
        if (c.repeatCount) {
            EXPECT_EQ(bar(0).Threading.size(), 92u); // carried out all the same
            EXPECT_EQ(w.rbCompleteNeedle1.caption(), "Optimization   10092676"); // 9,973 x 1,012
        } else {
            EXPECT_EQ(Describe(bar(0)), c.after ? c.after : c.runs);
        }
        EXPECT_EQ(w.edThreadingInput.text(), "");
    }

    // The manual repeat: up to the bound exactly, not beyond.
    w.rbCompleteNeedle2.setChecked(true);
    EXPECT_EQ(layer().RepeatMode, 0);
    EXPECT_TRUE(w.edCompleteNeedle.enabled());
    Enter(w.edCompleteNeedle, "10066325");
    EXPECT_EQ(layer().NeedleRepeat, 10066325);
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    Enter(w.edCompleteNeedle, "10066326");
    EXPECT_EQ(r.shown().back().text, kOutOfBound);
    EXPECT_EQ(layer().NeedleRepeat, 10066325);
    EXPECT_EQ(w.edCompleteNeedle.text(), "10066325");
    for (const char* low : {"0", "-5"}) {
        Enter(w.edCompleteNeedle, low);
        EXPECT_EQ(layer().NeedleRepeat, 1) << low;
        EXPECT_EQ(w.edCompleteNeedle.text(), "1") << low;
    }
    w.rbCompleteNeedle1.setChecked(true);
    EXPECT_EQ(layer().RepeatMode, 1);
    EXPECT_FALSE(w.edCompleteNeedle.enabled());
}

// The last run of a bar can be deleted; the grid still shows its row
// numbers, takes new runs, and draws without a run to show.
TEST_F(GuideBarWindow, ABarWithoutNeedlesIsShownAndEdited)
{
    TGuideBar_F& w = *window;
    w.showForm();
    SetRuns("2A 1B", "4A 2B");
    w.FormPaint();
    w.sgThreading.setSelection({2, 1, 2, 2});
    w.pmDelete.click();
    ASSERT_TRUE(bar(0).Threading.empty());
    EXPECT_EQ(w.rbCompleteNeedle1.caption(), "Optimization   6");
    w.FormPaint();
    EXPECT_EQ(w.sgThreading.rowCount(), 30);
    EXPECT_EQ(w.sgThreading.row(), 1);
    EXPECT_FALSE(w.sgThreading.grabBgr().empty());
    Press(w.sgThreading, 2, 1);
    w.sgThreading.fire(w.sgThreading.onDblClick);
    EXPECT_EQ(w.edThreadingCell.text(), "");
    w.pcGuideBar.setActivePage(&w.tsCourse);
    w.sbSetDefaultWithFormula.click();
    EXPECT_FALSE(w.sgCourse.grabBgr().empty());
    Press(w.sgThreading, 4, 1);
    EXPECT_EQ(Describe(bar(0)), "1A");
}

TEST_F(GuideBarWindow, CourseRangeEntry)
{
    TGuideBar_F& w = *window;
    const auto applied = [this] {
        std::string s;
        for (const CourseState2& c : bar(0).CourseStates)
            s += std::to_string(c.MmPerRack) + ' ';
        return s;
    };
    const auto range = [&w](const char* start, const char* end, int item, const char* value) {
        w.cbbData.setItemIndex(item);
        w.edCourseStart.setText(start);
        w.edCourseEnd.setText(end);
        Enter(w.edCourseInput, value);
    };
    range("3", "5", 0, "1500");
    EXPECT_EQ(applied(), "1700 1700 1500 1500 1500 1700 1700 1700 ");
    EXPECT_EQ(w.edCourseStart.text(), "");
    EXPECT_EQ(w.edCourseEnd.text(), "");
    EXPECT_EQ(w.edCourseInput.text(), "");
    range("5", "3", 0, "1");
    EXPECT_EQ(applied(), "1700 1700 1500 1500 1500 1700 1700 1700 ");
    EXPECT_EQ(w.edCourseStart.text(), "");
    range("0", "2", 0, "-4");
    EXPECT_EQ(applied(), "0 0 1500 1500 1500 1700 1700 1700 ");
    range("1", "9999", 0, "1600");
    EXPECT_EQ(applied(), "1600 1600 1600 1600 1600 1600 1600 1600 ");
    range("1", "2", 3, "O");
    EXPECT_EQ(bar(0).ForceFlags[1], 1);
    range("2", "2", 3, "1");
    EXPECT_EQ(bar(0).ForceFlags[1], 0);

    // An empty value ends the handler: the range stays for the next try.
    range("1", "2", 1, "");
    EXPECT_EQ(w.edCourseStart.text(), "1");
    // A run-in ratio that is not a whole number is refused with entry 81.
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    range("1", "2", 1, "1.5");
    EXPECT_EQ(r.shown().back().text, kNotAWholeNumber);
    EXPECT_EQ(bar(0).CourseStates[0].RunInRatio, 100);
    // A bound that is not a number stops with the conversion error.
    r.answerMessage(ModalResult::Ok);
    range("x", "2", 0, "1");
    EXPECT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(applied(), "1600 1600 1600 1600 1600 1600 1600 1600 ");
}

TEST_F(GuideBarWindow, CourseCellsHeaderClicksAndDefault)
{
    TGuideBar_F& w = *window;
    w.showForm();
    w.pcGuideBar.setActivePage(&w.tsCourse);
    bar(0).ChainLinks = {{1, 0, 0}, {1, 1, 1}, {2, 3, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 0}, {0, 0, 0}, {1, 2, 0}};
    w.FormPaint();

    w.sgCourse.setSelection({3, 2, 3, 3});
    Enter(w.edCourseInput, "-20");
    EXPECT_EQ(bar(0).CourseStates[1].RunInRatio, 0);
    EXPECT_EQ(bar(0).CourseStates[2].RunInRatio, 0);
    EXPECT_EQ(w.sgCourse.row(), 4);
    w.sgCourse.setSelection({4, 1, 4, 1});
    Enter(w.edCourseInput, "o");
    EXPECT_EQ(bar(0).RaiseFlags[0], 1);

    // The raise header: clear all when any is set, else set where a = b.
    Press(w.sgCourse, 4, 0);
    EXPECT_EQ(bar(0).RaiseFlags, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    Press(w.sgCourse, 4, 0);
    EXPECT_EQ(bar(0).RaiseFlags, (std::vector<std::uint8_t>{0, 1, 0, 1, 0, 0, 1, 0}));
    Press(w.sgCourse, 5, 3);
    EXPECT_EQ(bar(0).ForceFlags[2], 1);

    // The in-cell editor opens with the applied value of the clicked course.
    bar(0).CourseStates[4].MmPerRack = 1234;
    Press(w.sgCourse, 1, 5);
    w.sgCourse.fire(w.sgCourse.onDblClick);
    EXPECT_EQ(w.EntryMode, 1);
    EXPECT_EQ(w.edCourseCell.text(), "1234");
    Enter(w.edCourseCell, "1300");
    EXPECT_EQ(bar(0).CourseStates[4].MmPerRack, 1300);
    EXPECT_EQ(w.sgCourse.row(), 6);

    // Hints: the truncated means of the applied and the default values.
    bar(0).CourseStates[0].DefaultMmPerRack = 9;
    const platform::Point p = CellCentre(w.sgCourse, 2, 1);
    w.sgCourseMouseMove(p.x, p.y);
    EXPECT_EQ(w.sgCourse.hint(), "1");

    for (CourseState2& c : bar(0).CourseStates)
        c.DefaultMmPerRack = 777;
    w.sbDefault.click();
    for (const CourseState2& c : bar(0).CourseStates)
        EXPECT_EQ(c.MmPerRack, 777);
}

TEST_F(GuideBarWindow, OptionsStoreThemselvesPerBar)
{
    TGuideBar_F& w = *window;
    main.bar = 1;
    w.RefreshBar();
    w.rgFormula.setItemIndex(0);
    w.cbNoTension.setChecked(true);
    w.cbShowRunin.setChecked(true);
    Enter(w.edInOutDescription, "FULL A");
    EXPECT_EQ(w.Data.Formula[1], 0);
    EXPECT_EQ(w.Data.NoTension[1], 1);
    EXPECT_EQ(w.Data.ShowRunin[1], 1);
    EXPECT_EQ(w.Data.InOutDescription[1], "FULL A");
    EXPECT_EQ(w.Data.Formula[0], 2);

    main.bar = 0;
    w.RefreshBar();
    EXPECT_EQ(w.rgFormula.itemIndex(), 2);
    EXPECT_FALSE(w.cbNoTension.checked());
    EXPECT_EQ(w.edInOutDescription.text(), "");

    // The shift: a negative entry stores and shows 0, an empty one nothing.
    Enter(w.edShift, "5");
    EXPECT_EQ(bar(0).ThreadingShift, 5);
    Enter(w.edShift, "-3");
    EXPECT_EQ(bar(0).ThreadingShift, 0);
    EXPECT_EQ(w.edShift.text(), "0");
    bar(0).ThreadingShift = 4;
    Enter(w.edShift, "");
    EXPECT_EQ(bar(0).ThreadingShift, 4);

    w.sbViewYarnList.click();
    EXPECT_EQ(main.yarnListToggles, 1);
}

// A stitch model with a stitch in every cell, through which bar 0's yarn
// runs 1,234 long (x 480) in even wales and 1,000 in odd ones.
class EvenStitches : public StitchModel {
public:
    explicit EvenStitches(int& made) { ++made; }
    void PlaceYarns(KivLayer&, const BarFlags&) override {}
    void Optimize(std::uint8_t, std::int32_t, const BarFlags&) override {}
    bool HasStitch(int, int) const override { return true; }
    double LoopShade(int, int) const override { return 0; }
    void SetLoopVector(int, int, double, double) override {}
    double CellX(int wale, int) const override { return wale; }
    double CellY(int, int course) const override { return course; }
    std::int32_t StitchLength(int wale, int, int bar, std::int32_t) override
    {
        return bar == 0 ? (wale % 2 == 0 ? 1234 : 1000) : 0;
    }
};

TEST_F(GuideBarWindow, SetDefaultButtons)
{
    TGuideBar_F& w = *window;
    const StitchModelFactory saved = InstalledStitchModelFactory();
    int made = 0;
    InstallStitchModelFactory([&made](std::int32_t, std::int32_t, double, double) {
        return std::make_unique<EvenStitches>(made);
    });

    // Gauge 28, 20 courses per cm, d3 and 40 denier: the course from {1, 0}
    // to {2, 3} takes 1,667; the one from {2, 3} back to {1, 0} the same.
    bar(0).SetCourseCount(2);
    bar(0).ChainLinks = {{1, 0, 0}, {2, 3, 0}};
    main.design.header.Course = 2;
    w.sbSetDefaultWithFormula.click();
    EXPECT_EQ(bar(0).CourseStates[0].DefaultMmPerRack, 1667);
    EXPECT_EQ(bar(0).CourseStates[1].DefaultMmPerRack, 1667);

    // The optimisation: the mean over the two wales (the repeat of 2 needles).
    SetRuns("2A", "1A");
    w.sbSetDefaultWithOptimization.click();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(bar(0).CourseStates[0].DefaultMmPerRack, 1117);
    EXPECT_EQ(bar(0).CourseStates[1].DefaultMmPerRack, 1117);

    // Beyond the cell budget it refuses with its message and changes nothing.
    layer().RepeatMode = 0;
    layer().NeedleRepeat = 1'000'001;
    DialogResponder r;
    r.answerMessage(ModalResult::Ok);
    w.sbSetDefaultWithOptimization.click();
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_NE(r.shown()[0].text.find("2,000,000"), std::string::npos);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(bar(0).CourseStates[0].DefaultMmPerRack, 1117);

    InstallStitchModelFactory(saved);
}

} // namespace
