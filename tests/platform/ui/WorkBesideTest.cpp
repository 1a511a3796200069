// Work done beside the windows hands its steps to the windows' thread, in
// the order handed, and none once its owner called it off or is gone.

#include "platform/ui/Application.h"
#include "platform/ui/WorkBeside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Takes the windows' events until `done` holds (a minute at most).
template <class Done>
bool TakeEventsUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < until) {
        platform::Application::Instance()->processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(WorkBeside, ItsStepsRunOnTheWindowsThreadInTheOrderHanded)
{
    platform::WorkBeside work;
    const std::thread::id windows = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnTheWindowsThread = true;
    std::thread::id worker;
    ASSERT_TRUE(work.start([&](const platform::WorkBeside::Hand& hand) {
        worker = std::this_thread::get_id();
        for (int i = 0; i < 100; ++i)
            hand([&, i] {
                allOnTheWindowsThread = allOnTheWindowsThread && std::this_thread::get_id() == windows;
                ran.push_back(i);
            });
    }));
    ASSERT_TRUE(TakeEventsUntil([&] { return ran.size() == 100; }));
    EXPECT_NE(worker, windows);
    EXPECT_TRUE(allOnTheWindowsThread);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[std::size_t(i)], i);
}

// Steps handed after the owner called the work off, or went, never run:
// the work waits (as on a share) until then, and hands one step after.
// Its hands tell it so, that it may stop; before, they tell it to go on.
TEST(WorkBeside, NoStepRunsOnceItsOwnerCalledItOffOrWent)
{
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "called off");
        auto work = std::make_unique<platform::WorkBeside>();
        auto goOn = std::make_shared<std::atomic<bool>>(false);
        auto handed = std::make_shared<std::atomic<bool>>(false);
        auto goOnBefore = std::make_shared<std::atomic<bool>>(false);
        auto goOnAfter = std::make_shared<std::atomic<bool>>(true);
        auto asked = std::make_shared<std::atomic<bool>>(false);
        bool ran = false;
        ASSERT_TRUE(work->start([&ran, goOn, handed, goOnBefore, goOnAfter, asked](
                                    const platform::WorkBeside::Hand& hand) {
            *goOnBefore = hand({});
            *asked = true;
            while (!*goOn)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            *goOnAfter = hand([&ran] { ran = true; });
            *handed = true;
        }));
        ASSERT_TRUE(TakeEventsUntil([&] { return asked->load(); }));
        EXPECT_TRUE(*goOnBefore) << "work not called off was told to stop";
        if (gone)
            work.reset();
        else
            work->callOff();
        *goOn = true;
        ASSERT_TRUE(TakeEventsUntil([&] { return handed->load(); }));
        platform::Application::Instance()->processMessages();
        EXPECT_FALSE(ran);
        EXPECT_FALSE(*goOnAfter) << "work called off was told to go on";
        // Work started after a call-off hands its steps again.
        if (!gone) {
            bool later = false;
            ASSERT_TRUE(work->start(
                [&later](const platform::WorkBeside::Hand& hand) { hand([&later] { later = true; }); }));
            EXPECT_TRUE(TakeEventsUntil([&] { return later; }));
        }
    }
}

} // namespace
