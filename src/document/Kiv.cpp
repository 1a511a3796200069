/*
 * Keeps one guide bar's per-course lists the same length and unrolls its threading runs into one
 * cache entry per needle. YarnAtNeedle and NeedleMark read that cache through Wrap.
 */
#include "document/Kiv.h"

#include "document/DocumentLimits.h"

// A new bar starts with one default run in its threading.
Kiv::Kiv() : Threading(1) {}

void Kiv::SetCourseCount(int n)
{
    // A negative count is taken as 0, which empties every list.
    if (n < 0)
        n = 0;
    CourseCount = n;
    const auto size = static_cast<std::size_t>(n);
    // A new course takes the lapping 2-3 on even and 1-0 on odd indices, so a
    // fresh bar shows a plain tricot lapping from course 1. Existing courses
    // below n are kept as they are.
    if (ChainLinks.size() > size)
        ChainLinks.resize(size);
    // Growing from 3 to 5 courses appends index 3 (odd, 1-0), then index 4 (even, 2-3).
    while (ChainLinks.size() < size) {
        if (ChainLinks.size() % 2 == 0)
            ChainLinks.push_back({2, 3, 2});
        else
            ChainLinks.push_back({1, 0, 1});
    }
    // The other lists grow with default states and zero flags, or are cut to the same length.
    CourseStates.resize(size);
    RaiseFlags.resize(size, 0);
    ForceFlags.resize(size, 0);
}

std::int64_t Kiv::ThreadingTotal() const
{
    std::int64_t total = 0;
    for (const WaleState& run : Threading)
        if (run.Needles > 0)
            total += run.Needles;
    return total;
}

void Kiv::ExpandThreading()
{
    Expanded.clear();
    const std::int64_t total = ThreadingTotal();
    // Above the limit the cache stays empty, which the lookups below treat as no threading.
    if (total > kMaxThreadingNeedles)
        return;
    Expanded.reserve(static_cast<std::size_t>(total));
    for (const WaleState& run : Threading)
        if (run.Needles > 0)
            Expanded.insert(Expanded.end(), static_cast<std::size_t>(run.Needles),
                            ExpandedNeedle{run.YarnIndex, run.Threaded, run.Mark});
}

int Kiv::Wrap(int needle) const
{
    const int count = ExpandedCount();
    // With 12 needles, needle -1 gives -1 % 12 = -1, which wraps to 11, and needle 25 gives 1.
    // Callers check first that the cache is not empty.
    const int n = needle % count;
    return n < 0 ? n + count : n;
}

Yarn* Kiv::YarnAtNeedle(const YarnList& yarns, int needle, std::uint8_t firstOnly) const
{
    if (Expanded.empty())
        return nullptr;
    const ExpandedNeedle* entry;
    if (firstOnly) {
        if (needle != 0)
            return nullptr;
        entry = &Expanded.front();
    } else {
        entry = &Expanded[static_cast<std::size_t>(Wrap(needle))];
        if (!entry->Threaded)
            return nullptr;
    }
    if (entry->YarnIndex < 0 || static_cast<std::size_t>(entry->YarnIndex) >= yarns.size())
        return nullptr;
    return yarns[static_cast<std::size_t>(entry->YarnIndex)].get();
}

std::uint8_t Kiv::NeedleMark(int needle) const
{
    if (Expanded.empty())
        return 1;
    const ExpandedNeedle& entry = Expanded[static_cast<std::size_t>(Wrap(needle))];
    return entry.Threaded ? entry.Mark : 1;
}
