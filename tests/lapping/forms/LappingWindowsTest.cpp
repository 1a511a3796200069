#include "lapping/forms/DesignForm.h"
#include "platform/ui/Application.h"
#include "support/StandInMainWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DesignChartWindow, TakesTheRightHalfOfTheMainWindowLeftOfThePanel)
{
    StandInMainWindow main;
    struct Case {
        int width, height;
        platform::Rect expected;
    };
    // Each expected rectangle is (width − 211) / 2 twice, then 0, then height − 4; for example,
    // width 1000 gives 789 / 2 = 394 and height 700 gives 696.
    const Case cases[] = {
        {1000, 700, {394, 0, 394, 696}},
        {1211, 404, {500, 0, 500, 400}},
        {811, 604, {300, 0, 300, 600}},
    };
    TDesignForm* form = platform::CreateForm<TDesignForm>();
    for (const Case& c : cases) {
        main.width = c.width;
        main.height = c.height;
        form->ArrangeWindow();
        EXPECT_EQ(form->bounds(), c.expected) << c.width << " x " << c.height;
    }
    platform::Form::Free(form);
}

TEST(DesignChartWindow, ItsCreationLetsTheMainWindowsBarButtonsFollow)
{
    StandInMainWindow main;
    TDesignForm* form = platform::CreateForm<TDesignForm>();
    EXPECT_EQ(main.barChanges, 1);
    EXPECT_TRUE(form->visible());
    platform::Form::Free(form);
}

TEST(DesignChartWindow, ShowsTheOpenDesignOfTheMainWindowAndNeedsOne)
{
    // Building the form without a main window throws.
    EXPECT_THROW(TDesignForm(), std::logic_error);
    StandInMainWindow main;
    TDesignForm* form = platform::CreateForm<TDesignForm>();
    // Data refers to the main window's chart itself and is not a copy.
    EXPECT_EQ(&form->Data, &main.design.chart);
    platform::Form::Free(form);
}

} // namespace
