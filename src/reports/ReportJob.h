#pragma once
// One print job: the fill, then the preview or print call, then the clean-up,
// always in that order and always with the clean-up, also when the fill or
// the call fails. The failure is handed back for the dialog to show.

#include <functional>
#include <optional>
#include <string>

namespace report {

struct JobSteps {
    std::function<void()> fill;
    std::function<void()> call;  // preview or print
    std::function<void()> clear; // ClearPrintObjects
};

// The message of the first failure, or none when the job ran through.
std::optional<std::string> RunJob(const JobSteps& steps);

} // namespace report
