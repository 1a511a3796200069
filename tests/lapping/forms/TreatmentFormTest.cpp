#include "lapping/forms/TreatmentForm.h"

#include "app/LanguageDataFolder.h"
#include "document/NewDesign.h"
#include "platform/ui/Application.h"
#include "simulation/Tricot.h"
#include "support/StandInMainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Record = TreatmentData::CourseRecord;

class TreatmentWindowTest : public ::testing::Test {
protected:
    TreatmentWindowTest()
    {
        samples::SetNewDesign(main.design.header, main.design.layer, 3, 16);
        main.bar = 1;
        form = platform::CreateForm<TTreatment_F>();
        form->showForm();
        form->FormPaint();
    }
    ~TreatmentWindowTest() override { platform::Form::Free(form); }

    std::vector<Record>& records() { return form->Data.Courses; }
    // The current bar's flag in course `course` (counted from 1, as the grid does).
    bool marked(int course) const { return form->Data.Treated(course - 1, main.bar); }
    std::vector<int> markedCourses() const
    {
        std::vector<int> v;
        for (int i = 1; i <= static_cast<int>(form->Data.Courses.size()); ++i)
            if (marked(i))
                v.push_back(i);
        return v;
    }

    void enter(const std::string& text)
    {
        form->edCourseInput.setText(text);
        form->edCourseInput.typeKey(platform::keys::Enter);
    }

    void pressCell(int col, int row)
    {
        form->sgCourse.setTopRow(std::max(row - 10, 1));
        const TRect r = form->sgCourse.cellRect(col, row);
        ASSERT_GT(r.Width(), 0) << col << ", " << row;
        form->sgCourse.userPress((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }

    void setCourses(int courses)
    {
        samples::SetNewDesign(main.design.header, main.design.layer, 3, courses);
        form->FormPaint();
    }

    testenv::LanguageDataFolder language;
    StandInMainWindow main;
    TTreatment_F* form = nullptr;
};

TEST_F(TreatmentWindowTest, ShowsTheCurrentBarsCoursesUnderTheTablesTexts)
{
    EXPECT_EQ(form->caption(), "Treatment Setting");
    EXPECT_EQ(form->sbAll.caption(), "Check All");
    EXPECT_EQ(form->rgTreatmentMethod.count(), 3);
    EXPECT_EQ(form->rgTreatmentMethod.itemIndex(), 0);
    EXPECT_EQ(form->lbLayer.caption(), "Layer 2");
    EXPECT_EQ(form->sgCourse.colCount(), 2);
    EXPECT_EQ(form->sgCourse.fixedCols(), 1);
    EXPECT_EQ(form->sgCourse.colWidth(0), 77);
    EXPECT_EQ(form->sgCourse.colWidth(1), 150);
    EXPECT_EQ(form->sgCourse.rowHeight(3), 25);

    // 16 courses: 16 records and 30 grid rows; 25 courses: 35 rows.
    EXPECT_EQ(records().size(), 16u);
    EXPECT_EQ(form->sgCourse.rowCount(), 30);
    setCourses(25);
    EXPECT_EQ(records().size(), 25u);
    EXPECT_EQ(form->sgCourse.rowCount(), 35);

    // The grid draws the header, the course numbers and O or X, and nothing
    // beyond the last course.
    form->Data.SetTreated(0, 1, true);
    form->sgCourse.repaint();
    EXPECT_FALSE(form->sgCourse.grabBgr().empty());
}

TEST_F(TreatmentWindowTest, TypedEntryMarksOrClearsTheSelectedCourses)
{
    form->sgCourse.setSelection({1, 3, 1, 5});
    enter("o");
    EXPECT_EQ(markedCourses(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(form->edCourseInput.text(), "");
    // Other bars keep their flags.
    EXPECT_FALSE(form->Data.Treated(2, 0));
    EXPECT_FALSE(form->Data.Treated(2, 2));

    form->sgCourse.setSelection({1, 4, 1, 4});
    enter("x");
    EXPECT_EQ(markedCourses(), (std::vector<int>{3, 5}));
    form->sgCourse.setSelection({1, 4, 1, 4});
    enter("0");
    enter("O");
    EXPECT_EQ(markedCourses(), (std::vector<int>{3, 4, 5}));

    // An empty field and keys other than Enter do nothing.
    form->sgCourse.setSelection({1, 3, 1, 5});
    enter("");
    form->edCourseInput.setText("x");
    form->edCourseInput.typeKey('a');
    EXPECT_EQ(markedCourses(), (std::vector<int>{3, 4, 5}));

    // Rows beyond the last course are left alone.
    form->sgCourse.setSelection({1, 14, 1, 25});
    enter("o");
    EXPECT_EQ(markedCourses(), (std::vector<int>{3, 4, 5, 14, 15, 16}));
    EXPECT_EQ(records().size(), 16u);
}

TEST_F(TreatmentWindowTest, AClickOnACourseTogglesIt)
{
    pressCell(1, 4);
    EXPECT_EQ(markedCourses(), (std::vector<int>{4}));
    pressCell(1, 7);
    pressCell(1, 4);
    EXPECT_EQ(markedCourses(), (std::vector<int>{7}));
    // The course number column, the header and rows beyond the courses do not toggle.
    pressCell(0, 7);
    pressCell(1, 0);
    pressCell(1, 17);
    EXPECT_EQ(markedCourses(), (std::vector<int>{7}));
    EXPECT_EQ(records().size(), 16u);
}

TEST_F(TreatmentWindowTest, ArrowKeysInTheEntryFieldMoveTheGridsCell)
{
    form->sgCourse.setSelection({1, 1, 1, 1});
    auto key = [&](int vk) { form->edCourseInput.simulateKey(vk); };
    key(platform::vk::Up);
    key(platform::vk::Left);
    EXPECT_EQ(form->sgCourse.row(), 1);
    EXPECT_EQ(form->sgCourse.col(), 1);
    key(platform::vk::Down);
    key(platform::vk::Down);
    key(platform::vk::Right);
    EXPECT_EQ(form->sgCourse.row(), 3);
    EXPECT_EQ(form->sgCourse.col(), 1);
    form->sgCourse.setSelection({1, 29, 1, 29});
    key(platform::vk::Down);
    EXPECT_EQ(form->sgCourse.row(), 29);
    key(platform::vk::Up);
    EXPECT_EQ(form->sgCourse.row(), 28);
    // The entry then goes to the course the keys reached.
    form->sgCourse.setSelection({1, 2, 1, 2});
    key(platform::vk::Down);
    enter("o");
    EXPECT_EQ(markedCourses(), (std::vector<int>{3}));
}

TEST_F(TreatmentWindowTest, CheckAllMarksEveryCourseOfTheCurrentBarThenClears)
{
    form->sbAll.click();
    EXPECT_EQ(markedCourses().size(), 16u);
    EXPECT_FALSE(form->Data.Treated(0, 0));
    form->sbAll.click();
    EXPECT_TRUE(markedCourses().empty());
    pressCell(1, 1);
    form->sbAll.click();
    EXPECT_TRUE(markedCourses().empty());
}

TEST_F(TreatmentWindowTest, TheMethodIsTheDesignsAndResetClearsIt)
{
    form->rgTreatmentMethod.setItemIndex(2);
    EXPECT_EQ(form->Data.Method, 2);
    form->rgTreatmentMethod.setItemIndex(1);
    EXPECT_EQ(form->Data.Method, 1);

    // A design opened with another method shows it at the next paint.
    form->Data.Method = 2;
    form->FormPaint();
    EXPECT_EQ(form->rgTreatmentMethod.itemIndex(), 2);
    // A stored method outside the items leaves the group without a selection
    // and stays as stored until the user picks one.
    for (const std::int32_t stored : {3, -1}) {
        form->Data.Method = stored;
        form->FormPaint();
        EXPECT_EQ(form->rgTreatmentMethod.itemIndex(), -1) << stored;
        EXPECT_EQ(form->Data.Method, stored);
    }
    form->rgTreatmentMethod.setItemIndex(1);
    EXPECT_EQ(form->Data.Method, 1);

    form->sbAll.click();
    form->Reset();
    EXPECT_EQ(form->Data.Method, 0);
    EXPECT_EQ(form->rgTreatmentMethod.itemIndex(), 0);
    EXPECT_TRUE(form->Data.Courses.empty());
    form->FormPaint();
    EXPECT_EQ(records().size(), 16u);
    EXPECT_TRUE(markedCourses().empty());
}

TEST_F(TreatmentWindowTest, ACourseCountChangeKeepsTheRemainingCoursesFlags)
{
    form->sgCourse.setSelection({1, 8, 1, 12});
    enter("o");
    setCourses(10);
    EXPECT_EQ(records().size(), 10u);
    EXPECT_EQ(markedCourses(), (std::vector<int>{8, 9, 10}));
    setCourses(20);
    EXPECT_EQ(records().size(), 20u);
    EXPECT_EQ(markedCourses(), (std::vector<int>{8, 9, 10}));

    // The current bar decides the count, and an entry fits the records first.
    main.design.layer.Bars[1]->ChainLinks.resize(12);
    form->sgCourse.setSelection({1, 1, 1, 1});
    enter("o");
    EXPECT_EQ(records().size(), 12u);
    EXPECT_EQ(markedCourses(), (std::vector<int>{1, 8, 9, 10}));
}

// The run fits the records to the current bar's courses unless it shows the
// back or the method is none.
TEST_F(TreatmentWindowTest, TheSimulationsPassFitsTheRecordsAndKeepsItsGrid)
{
    setCourses(6);
    main.design.layer.SetCourseCount(8);
    Tricot grid(4, 8, 1.0, 1.0);
    form->Data.Method = 1;
    form->PrepareTricot(grid, 1);
    EXPECT_EQ(records().size(), 6u);
    EXPECT_EQ(form->Effect.Grid, &grid);
    EXPECT_EQ(form->Effect.BackView, 1);
    form->Data.Method = 0;
    form->PrepareTricot(grid, 0);
    EXPECT_EQ(records().size(), 6u);
    form->Data.Method = 1;
    form->PrepareTricot(grid, 0);
    EXPECT_EQ(records().size(), 8u);
    EXPECT_EQ(form->Effect.BackView, 0);
}

} // namespace
