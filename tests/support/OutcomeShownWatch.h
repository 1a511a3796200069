#pragma once
// What a window's command does about a read the user may call off, as the
// busy-wait service hears it (BusyWait.h): whether it holds the user's
// input from before the read until it has taken in and shown what came
// (InputDroppedUntilShown), and what the window showed and had said by the
// time it let input through again. Everything is passed on to the service
// it stands in for, so the windows behave as in the program.

#include "platform/sys/BusyWait.h"
#include "support/InstalledBusyWait.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testenv {

class OutcomeShownWatch final : public platform::IBusyWait {
public:
    // `shows` tells what the window shows and has said now.
    explicit OutcomeShownWatch(std::function<std::string()> shows) : shows_(std::move(shows)), installed_(*this) {}

    // In order: "holds input", "reads <file>", "shows: <what>" at the
    // command's word that what came is shown.
    const std::vector<std::string>& steps() const { return steps_; }

    void begin() override { pass([](IBusyWait& w) { w.begin(); }); }
    void serve() override { pass([](IBusyWait& w) { w.serve(); }); }
    void end() override { pass([](IBusyWait& w) { w.end(); }); }
    void beginCancellable(const std::string& what) override
    {
        steps_.push_back("reads " + what);
        pass([&what](IBusyWait& w) { w.beginCancellable(what); });
    }
    void progress(std::uint64_t done, std::uint64_t total) override
    {
        pass([=](IBusyWait& w) { w.progress(done, total); });
    }
    bool cancelled() const override { return installed_.before() && installed_.before()->cancelled(); }
    void beginShowing() override
    {
        steps_.push_back("holds input");
        pass([](IBusyWait& w) { w.beginShowing(); });
    }
    void endShowing() override
    {
        steps_.push_back("shows: " + shows_());
        pass([](IBusyWait& w) { w.endShowing(); });
    }

private:
    template <typename Call>
    void pass(Call call)
    {
        if (platform::IBusyWait* inner = installed_.before())
            call(*inner);
    }

    std::function<std::string()> shows_;
    std::vector<std::string> steps_;
    InstalledBusyWait installed_;
};

} // namespace testenv
