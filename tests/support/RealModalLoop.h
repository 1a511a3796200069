#pragma once
// Runs a window's real modal loop, as a user meets it, instead of the
// scripted answer the other tests use: the dialog service is taken out of its
// strict headless mode, a timer of the platform layer stands in for the user
// and ends the loop, and a second timer ends a loop the first could not, so
// that a broken window fails its test instead of hanging the suite.
//
// Every kind of modal window gets one test built on this, which also checks
// that no window stays blocked once the loop is over:
//
//     const auto run = testenv::RunRealModalLoop(form, [](platform::Form& f) { f.setModalResult(Ok); });
//     EXPECT_FALSE(run.endedByWatchdog);
//     EXPECT_FALSE(platform::Application::ModalWindowActive());

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

#include <functional>
#include <gtest/gtest.h>

namespace testenv {

struct RealModalRun {
    platform::ModalResult result = platform::ModalResult::None;
    bool endedByWatchdog = false;
};

// Shows `form` modally; `user` runs from inside the loop after `delayMs` and
// is expected to end it (a button click, a modal result, a close), within
// `watchdogMs`.
inline RealModalRun RunRealModalLoop(platform::Form& form, const std::function<void(platform::Form&)>& user,
                                     int delayMs = 20, int watchdogMs = 5000)
{
    EXPECT_EQ(platform::DialogResponder::Active(), nullptr) << "a responder would answer the loop instead";
    RealModalRun run;
    const bool strict = platform::Dialogs::StrictHeadless();
    platform::Dialogs::SetStrictHeadless(false);
    platform::Timer act(&form, delayMs, true);
    act.onTimer = [&] {
        act.setEnabled(false);
        user(form);
    };
    platform::Timer watchdog(&form, watchdogMs, true);
    watchdog.onTimer = [&] {
        watchdog.setEnabled(false);
        run.endedByWatchdog = true;
        form.onCloseQuery = nullptr;
        form.setModalResult(platform::ModalResult::Abort);
    };
    run.result = form.showModal();
    platform::Dialogs::SetStrictHeadless(strict);
    return run;
}

} // namespace testenv
