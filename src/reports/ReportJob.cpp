/*
 * Runs a print job's steps with exceptions turned into messages. Guarded runs one step and returns
 * what() or a fixed text. RunJob sequences fill, call and clear, and keeps the first failure.
 */
#include "reports/ReportJob.h"

#include <exception>

namespace report {

namespace {

template <typename Step> std::optional<std::string> Guarded(const Step& step)
{
    // An empty step counts as a success.
    if (!step)
        return std::nullopt;
    try {
        step();
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("unknown error");
    }
    return std::nullopt;
}

} // namespace

JobOutcome RunJob(const JobSteps& steps)
{
    JobOutcome outcome;
    // A job without a fill step counts as filled.
    const std::function<void()> fill = [&] { outcome.filled = !steps.fill || steps.fill(); };
    outcome.failure = Guarded(fill);
    if (outcome.failure)
        outcome.filled = false;
    else if (outcome.filled)
        outcome.failure = Guarded(steps.call);
    // the clean-up runs whatever happened before, so no job leaves objects behind
    const std::optional<std::string> clearFailure = Guarded(steps.clear);
    // A clean-up failure is reported only when the fill and call succeeded, so the earlier message
    // is kept.
    if (!outcome.failure)
        outcome.failure = clearFailure;
    return outcome;
}

} // namespace report
