#pragma once
// The mm/rack runs of a bar: the stretches of consecutive courses whose
// applied mm/Rack value is the same, each as its first and last course
// (1-based, inclusive) and the value. The yarn data sheet and the mm/rack
// listing print them as run lines.
#include "document/Kiv.h"
#include <cstdint>
#include <string>
#include <vector>

namespace report {

struct MmRackRun {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t value = 0;
};

// The runs of one bar over its courses: the smaller of its chain link count
// and its course state count, so a shorter course list is never read past.
// Every course is in exactly one run; none for a bar without courses.
std::vector<MmRackRun> MmRackRuns(const Kiv& bar);

// "    1 ~     2 :  1700": each number right-aligned in five characters.
std::string RunLine(const MmRackRun& run);
// "1 ~ 2 : 1700": the plain form.
std::string PlainRunLine(const MmRackRun& run);

// The run lines of every run of the bar, padded (the list form) or plain
// (the form that goes into a rich text's lines).
std::vector<std::string> RunLines(const Kiv& bar, bool plain = false);

} // namespace report
