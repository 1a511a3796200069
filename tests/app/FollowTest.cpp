// The windows follow every change of the open design through the main
// window, whichever window made it.

#include "MainWindowFixture.h"

#include "document/KivLayer.h"
#include "document/UndoData.h"
#include "lapping/forms/DesignForm.h"
#include "lapping/forms/EditorForm.h"
#include "lapping/forms/GuideBarForm.h"

#include <set>

using platform::DialogResponder;
using platform::ModalResult;

namespace {

class FollowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        enter(Main->edCourse, "4");
        enter(Main->edBar, "2");
        for (const auto& bar : Main->CurrentLayer->Bars)
            for (ChainLink& link : bar->ChainLinks)
                link = {1, 0, 0};
        Main->SelectFirstBar(); // bar index 0
        EditorForm->ShowLapping();
    }

    static void type(platform::Edit& field, const std::string& text)
    {
        field.setText(text);
        char enter = 13;
        field.fire([&] { field.onKeyPress(enter); });
    }
    static void key(platform::Control& control, char typed)
    {
        control.fire([&] { control.onKeyPress(typed); });
    }

    // The Mode 2 text of row 1 (bar index 0 in Layer numbering).
    static std::string row1() { return EditorForm->edHorzData(1).text(); }

    // How many colours the shown chart picture holds.
    static std::size_t chartColours()
    {
        std::set<std::uint32_t> colours;
        const TDravinaBitmap& p = DesignForm->ChartPicture;
        for (std::int32_t y = 0; y < p.Height; y += 2)
            for (std::int32_t x = 0; x < p.Width; x += 2)
                colours.insert(p.GetPixel(x, y));
        return colours.size();
    }
};

TEST_F(FollowTest, TheEditorsBoxesShowTheLappingInForceAfterEveryChange)
{
    // Every course 1-0: "10 " four times.
    ASSERT_EQ(row1(), "10 10 10 10 ");
    ASSERT_FALSE(EditorForm->visible()); // hidden boxes follow too

    // A chart entry: course 2 becomes 5-6.
    type(DesignForm->edY, "2");
    type(DesignForm->edXIn, "5");
    type(DesignForm->edXVia, "6");
    EXPECT_EQ(row1(), "10 56 10 10 ");
    EXPECT_EQ(EditorForm->memoHorzData(1).text(), "10 56 10 10 ");

    // Undo and redo in the chart.
    key(DesignForm->edY, platform::keys::CtrlZ);
    EXPECT_EQ(row1(), "10 10 10 10 ");
    key(DesignForm->edY, platform::keys::CtrlY);
    EXPECT_EQ(row1(), "10 56 10 10 ");

    // A new course count: two courses are left.
    enter(Main->edCourse, "2");
    EXPECT_EQ(row1(), "10 56 ");

    // A new bar count: the second row gets the new bar's lapping, and the
    // rows of bars that are gone empty again.
    enter(Main->edBar, "1");
    EXPECT_EQ(EditorForm->edHorzData(2).text(), "");
    EXPECT_EQ(row1(), "10 56 ");

    // New: the boxes show the new design, not the old one.
    DialogResponder r;
    r.answerMessage(ModalResult::No);
    Main->mNewClick();
    EXPECT_NE(row1().substr(0, 6), "10 56 ");
    EXPECT_EQ(row1().size() % 3, 0u); // one pair of digits and a blank a course
}

TEST_F(FollowTest, AnEditorApplyRedrawsTheChartAndTheGuideBarFollowsTheThreading)
{
    // The chart shows bar index 0; an apply in the editor changes what it draws.
    const std::size_t before = DesignForm->ChartPicture.Width > 0 ? chartColours() : 0;
    ASSERT_GT(before, 1u);
    std::vector<std::uint32_t> pixels;
    auto snapshot = [&] {
        std::vector<std::uint32_t> all;
        const TDravinaBitmap& p = DesignForm->ChartPicture;
        for (std::int32_t y = 0; y < p.Height; ++y)
            for (std::int32_t x = 0; x < p.Width; ++x)
                all.push_back(p.GetPixel(x, y));
        return all;
    };
    pixels = snapshot();
    EditorForm->edHorzData(1).setText("34 43");
    char enter = platform::keys::Enter;
    EditorForm->edHorzData(1).onKeyPress(enter);
    EXPECT_EQ(Main->CurrentLayer->Bars[0]->ChainLinks[1].a, 4);
    EXPECT_NE(snapshot(), pixels);

    // The guide-bar window's shift field follows a shift set in the chart.
    type(DesignForm->edShift, "7");
    EXPECT_EQ(Main->CurrentLayer->Bars[0]->ThreadingShift, 7);
    EXPECT_EQ(GuideBar_F->edShift.text(), "7");
}

TEST_F(FollowTest, NoCoursesLeaveTheChartEmptyAndCoursesBringItBack)
{
    ASSERT_GT(chartColours(), 1u);
    enter(Main->edCourse, "0");
    EXPECT_EQ(chartColours(), 1u); // the panel's colour only: no old lapping
    EXPECT_EQ(EditorForm->edHorzData(1).text(), "");
    enter(Main->edCourse, "3");
    EXPECT_GT(chartColours(), 1u);
}

} // namespace
