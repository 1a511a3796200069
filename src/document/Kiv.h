#pragma once
// One guide bar: its lapping (a chain link per course), its threading (runs of
// needles), and per-course run-in states and raise and force flags.
//
// All per-course lists have the bar's course count once SetCourseCount has run;
// a bar read from a file may hold lists of other lengths until the design's
// course count is applied. The expanded threading is a cache of the runs, one
// entry per needle, rebuilt by ExpandThreading; it is stale after any change of
// the runs until the next rebuild.

#include "document/ChainLink.h"
#include "document/CourseState2.h"
#include "document/WaleState.h"
#include "document/Yarn.h"

#include <cstdint>
#include <vector>

// One needle of the expanded threading, copied from the run that covers it.
struct ExpandedNeedle {
    std::int32_t YarnIndex = 0;
    std::uint8_t Threaded = 0;
    std::uint8_t Mark = 0;
};

class Kiv {
public:
    Kiv();

    void SetCourseCount(int n);
    int GetCourseCount() const { return static_cast<int>(ChainLinks.size()); }

    void ExpandThreading();
    int ExpandedCount() const { return static_cast<int>(Expanded.size()); }

    // The yarn that a needle carries, the needle wrapped into the expanded
    // threading (negative needles too). With firstOnly set only needle 0 gives
    // a yarn: that of the first needle, threaded or not. None for an unthreaded
    // needle, for an empty threading and for a yarn index outside `yarns`.
    Yarn* YarnAtNeedle(const YarnList& yarns, int needle, std::uint8_t firstOnly) const;
    // The mark of a threaded needle, 1 for an unthreaded one and for an empty
    // threading.
    std::uint8_t NeedleMark(int needle) const;

    // The needles of the threading: the sum of the runs' positive needle
    // counts (a run of 0 or fewer needles covers none).
    std::int64_t ThreadingTotal() const;

    std::uint8_t FirstCourse = 0;    // transient flag of the chart renderer; not stored
    std::int32_t CourseCount = 0;
    std::int32_t Reserved = 0;       // stored and read back, no other use
    std::vector<ChainLink> ChainLinks;
    std::vector<WaleState> Threading;
    std::vector<CourseState2> CourseStates;
    std::vector<std::uint8_t> RaiseFlags;
    std::vector<std::uint8_t> ForceFlags;
    std::vector<ExpandedNeedle> Expanded;
    std::uint8_t Shown = 1;
    std::uint8_t RepeatShown = 0;    // not stored
    std::int32_t ThreadingShift = 0; // needle offset of the threading against the chart columns

private:
    int Wrap(int needle) const;
};
