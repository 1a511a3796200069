#pragma once
// One print job: the fill, then the preview or print call, then the clean-up,
// always in that order and always with the clean-up, also when the fill or
// the call fails. The failure is handed back for the dialog to show. A fill
// that declines (its data were refused and the user already told why) ends
// the job without the call and without a further message.

#include <functional>
#include <optional>
#include <string>

namespace report {

struct JobSteps {
    std::function<bool()> fill;  // false: nothing to preview or print
    std::function<void()> call;  // preview or print
    std::function<void()> clear; // ClearPrintObjects
};

struct JobOutcome {
    bool filled = false;                // the fill ran through and did not decline
    std::optional<std::string> failure; // the message of the first failure
};

JobOutcome RunJob(const JobSteps& steps);

} // namespace report
