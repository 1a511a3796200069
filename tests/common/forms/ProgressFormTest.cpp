#include "common/forms/ProgressForm.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

TEST(ProgressArithmetic, PercentagesAreKeptWithinTheBar)
{
    const struct {
        std::int32_t percent;
        std::int32_t width; // of 294 pixels
        const char* text;
    } cases[] = {
        {INT_MIN, 0, "0%"}, {-5, 0, "0%"}, {0, 0, "0%"}, {1, 2, "1%"}, {50, 147, "50%"},
        {99, 291, "99%"}, {100, 294, "100%"}, {150, 294, "100%"}, {INT_MAX, 294, "100%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressFillWidth(c.percent, 294), c.width) << c.percent;
        EXPECT_EQ(ProgressPercentText(c.percent), c.text) << c.percent;
    }
}

// The shared window, made as start-up makes it.
class Progress : public ::testing::Test {
protected:
    Progress()
    {
        window = std::make_unique<TProgress_F>();
        Progress_F = window.get();
        window->runCreate();
    }
    ~Progress() override { Progress_F = nullptr; }

    std::unique_ptr<TProgress_F> window;
};

TEST_F(Progress, TheBarStartsEmptyInsideItsFrame)
{
    EXPECT_EQ(window->clientWidth(), 392);
    EXPECT_EQ(window->clientHeight(), 43);
    EXPECT_EQ(window->ProgressBarOut.bounds(), (platform::Rect{10, 10, 300, 25}));
    EXPECT_EQ(window->ProgressBarIn.bounds(), (platform::Rect{13, 13, 0, 19}));
    EXPECT_EQ(window->ProgressBarIn.color(), 0x00F0B060u);
    EXPECT_EQ(window->Percent.left(), 352);
    EXPECT_EQ(window->Percent.top(), 15);
    EXPECT_EQ(window->GreatestFillWidth(), 294);
    EXPECT_FALSE(window->visible());
    // It only reports: the keyboard stays with the window the user works in
    // (a run started from a popup menu lost it otherwise).
    EXPECT_TRUE(window->showsWithoutActivating());
}

TEST_F(Progress, SetPercentFillsShowsAndHides)
{
    const struct {
        std::int32_t percent;
        int width;
        const char* text;
        bool visible;
    } cases[] = {
        {50, 147, "50%", true}, {150, 294, "100%", true}, {-5, 0, "0%", false},
        {1, 2, "1%", true},     {0, 0, "0%", false},      {100, 294, "100%", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        window->SetPercent(c.percent);
        EXPECT_EQ(window->ProgressBarIn.width(), c.width);
        EXPECT_EQ(window->ProgressBarIn.left(), 13);
        EXPECT_EQ(window->ProgressBarIn.height(), 19);
        EXPECT_EQ(window->Percent.caption(), c.text);
        EXPECT_EQ(window->visible(), c.visible);
    }
}

TEST_F(Progress, AComputationPlacesTitlesAndRepaintsAtOnce)
{
    platform::Form owner(platform::FormKind::Normal);
    owner.setBounds(0, 0, 800, 600);
    int paints = 0;
    window->onPaint = [&] { ++paints; };
    {
        ProgressPercentage progress(&owner, "Simulation");
        EXPECT_EQ(window->caption(), "Simulation");
        EXPECT_TRUE(window->visible());
        EXPECT_EQ(window->left(), 400 - window->width() / 2);
        EXPECT_EQ(window->top(), 300 - window->height() / 2);

        // A new stage hides the window until its first percentage above 0.
        progress.SetTitle("Yarn map");
        EXPECT_EQ(window->caption(), "Yarn map");
        EXPECT_FALSE(window->visible());
        EXPECT_EQ(window->Percent.caption(), "0%");

        // Each percentage is painted before control returns, without the
        // message loop running.
        const int before = paints;
        progress.SetPercent(30);
        EXPECT_TRUE(window->visible());
        EXPECT_EQ(window->ProgressBarIn.width(), 88);
        EXPECT_GT(paints, before);
        const int after30 = paints;
        progress.SetPercent(60);
        EXPECT_EQ(window->Percent.caption(), "60%");
        EXPECT_GT(paints, after30);
    }
    EXPECT_FALSE(window->visible());
}

// Before start-up has made the shared window, a computation's reports are
// dropped: no window is made for them, and none other is shown or filled.
TEST(ProgressWithoutWindow, ReportsGoNowhere)
{
    ASSERT_EQ(Progress_F, nullptr);
    TProgress_F unshared;
    unshared.runCreate();
    const std::string caption = unshared.caption(), percent = unshared.Percent.caption();
    {
        ProgressPercentage progress(nullptr, "Nothing");
        progress.SetTitle("Still nothing");
        progress.SetPercent(40);
        EXPECT_EQ(Progress_F, nullptr);
        EXPECT_FALSE(unshared.visible());
        EXPECT_EQ(unshared.ProgressBarIn.width(), 0);
        EXPECT_EQ(unshared.Percent.caption(), percent);
        EXPECT_EQ(unshared.caption(), caption);
    }
    EXPECT_EQ(Progress_F, nullptr);
}

} // namespace
