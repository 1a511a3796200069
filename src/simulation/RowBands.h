#pragma once
// A tall picture split into bands of whole rows, each small enough to stay in
// a processor's cache while it is drawn, and for every band the list of items
// (indexes of what is drawn) that touch it, in the order they were listed.
//
// Drawing band by band, each band's items in their order, gives every pixel
// the same operations in the same order as drawing every item over the whole
// picture; so the bands may be drawn by several workers at once and the
// picture still comes out as one thread draws it.

#include "platform/sys/LargeMemory.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Indexes of drawn items, each written before it is read.
using IndexList = std::vector<std::uint32_t, platform::UninitialisedAllocator<std::uint32_t>>;

class RowBands {
public:
    // Bands of about kBandBytes of rows `rowBytes` long (at least one row).
    RowBands(std::int32_t rows, std::int64_t rowBytes);

    std::uint32_t Count() const { return count_; }
    std::int32_t Top(std::uint32_t band) const { return static_cast<std::int32_t>(band) * bandRows_; }
    std::int32_t Bottom(std::uint32_t band) const;
    // The band of a row of the picture.
    std::uint32_t BandOf(std::int32_t row) const { return static_cast<std::uint32_t>(row / bandRows_); }

    // The items listed in the band, in their order.
    std::span<const std::uint32_t> Items(std::uint32_t band) const;

    // Bands First to Last of an item.
    struct Range {
        std::uint32_t First;
        std::uint32_t Last;
    };
    // Lists `items` in every band they reach, in their order. Up to
    // `workers` threads share the items in runs of neighbours; each calls
    // rangesOf(run, item, ranges) for the items of its run (run below
    // `workers`), which sets the item's bands (not overlapping; bands past
    // the last are left out). Throws std::bad_alloc when a list does not fit.
    using RangesOf = std::function<void(std::uint32_t run, std::uint32_t item, std::vector<Range>& ranges)>;
    void List(std::span<const std::uint32_t> items, unsigned workers, const RangesOf& rangesOf);

    // Runs work(band) once for every band, on this thread and up to
    // `workers` - 1 more, and returns when all are done. After each band this
    // thread finishes it calls done(bands finished so far, by any thread).
    void Run(unsigned workers, const std::function<void(std::uint32_t band)>& work,
             const std::function<void(std::uint32_t finished)>& done) const;

    // Workers worth starting on this machine, at most `limit`.
    static unsigned Workers(unsigned limit);
    // The workers of a simulation: `asked` when set, otherwise as many as
    // the machine has, up to 8.
    static unsigned WorkersOr(unsigned asked) { return asked != 0 ? asked : Workers(8); }
    // Groups worth sharing `cells` cells of work among `workers` workers: a
    // thread costs more than a small grid's work, so one group for every
    // kCellsPerGroup cells, at least 1 and at most `workers` and `most`.
    static std::uint32_t Groups(std::int64_t cells, unsigned workers, std::int64_t most);
    static constexpr std::int64_t kCellsPerGroup = 1024;

    static constexpr std::int64_t kBandBytes = 256 * 1024;

private:
    std::int32_t rows_;
    std::int32_t bandRows_;
    std::uint32_t count_;
    // Items of band b: items_[starts_[b]] to items_[starts_[b + 1]].
    std::vector<std::uint32_t> starts_;
    IndexList items_;
};

// Runs work(task) once for every task 0 to count - 1, on this thread and up to
// `workers` - 1 more, and returns when all are done; each task is taken by
// one thread. After each task this thread finishes it calls done(tasks
// finished so far, by any thread), and once more at the end. A task that runs
// out of memory (std::bad_alloc) ends there; the others still run, and then
// RunTasks throws std::bad_alloc. Any other exception from a task ends the
// program.
void RunTasks(std::uint32_t count, unsigned workers, const std::function<void(std::uint32_t task)>& work,
              const std::function<void(std::uint32_t finished)>& done = nullptr);

// Items 0 to count - 1 shared out among up to `workers` threads in runs of
// neighbouring items, at least `least` items a run (one run for fewer).
struct ItemRuns {
    ItemRuns(std::size_t count, unsigned workers, std::size_t least);
    std::uint32_t Count;
    std::size_t First(std::uint32_t run) const { return std::min(total_, run * perRun_); }
    std::size_t End(std::uint32_t run) const { return std::min(total_, (run + std::size_t{1}) * perRun_); }

private:
    std::size_t total_;
    std::size_t perRun_;
};
