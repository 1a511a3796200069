/*
 * Groups consecutive courses that share a MmPerRack value into runs numbered from 1, then formats
 * each run as a text line. Only courses present in both ChainLinks and CourseStates are counted.
 * For example, values 5, 5, 7 give the runs 1~2:5 and 3~3:7.
 */
#include "reports/MmRackRuns.h"

#include <algorithm>
#include <cstdio>

namespace report {

std::vector<MmRackRun> MmRackRuns(const Kiv& bar)
{
    const std::size_t courses = std::min(bar.ChainLinks.size(), bar.CourseStates.size());
    std::vector<MmRackRun> runs;
    std::size_t start = 0;
    // The pass at i == courses closes the last run. With no courses the loop never runs, and the
    // result is empty.
    for (std::size_t i = 1; i <= courses; ++i)
        if (i == courses || bar.CourseStates[i].MmPerRack != bar.CourseStates[start].MmPerRack) {
            runs.push_back({static_cast<std::int32_t>(start + 1), static_cast<std::int32_t>(i),
                            bar.CourseStates[start].MmPerRack});
            start = i;
        }
    return runs;
}

std::string RunLine(const MmRackRun& run)
{
    char text[64];
    // Each number is padded to five columns so that the lines align.
    std::snprintf(text, sizeof text, "%5d ~ %5d : %5d", static_cast<int>(run.first), static_cast<int>(run.last),
                  static_cast<int>(run.value));
    return text;
}

std::string PlainRunLine(const MmRackRun& run)
{
    return std::to_string(run.first) + " ~ " + std::to_string(run.last) + " : " + std::to_string(run.value);
}

std::vector<std::string> RunLines(const Kiv& bar, bool plain)
{
    std::vector<std::string> lines;
    for (const MmRackRun& run : MmRackRuns(bar))
        lines.push_back(plain ? PlainRunLine(run) : RunLine(run));
    return lines;
}

} // namespace report
