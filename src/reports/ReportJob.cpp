#include "reports/ReportJob.h"

#include <exception>

namespace report {

namespace {

std::optional<std::string> Guarded(const std::function<void()>& step)
{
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

std::optional<std::string> RunJob(const JobSteps& steps)
{
    std::optional<std::string> failure = Guarded(steps.fill);
    if (!failure)
        failure = Guarded(steps.call);
    // the clean-up runs whatever happened before, so no job leaves objects behind
    const std::optional<std::string> clearFailure = Guarded(steps.clear);
    return failure ? failure : clearFailure;
}

} // namespace report
