/*
 * Cuts a picture's rows into bands, files each item under every band it reaches with a
 * count-then-place pass, and shares tasks among threads through an atomic counter. List must run
 * before Items is read. It calls rangesOf twice for each item, first to count and then to place,
 * so both calls must give the same bands. List and Run both go through RunTasks, and ItemRuns
 * hands List's workers their runs of neighbouring items.
 */
#include "simulation/RowBands.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

// Band height is kBandBytes over the row length, kept between 1 and the row count. For 1000 rows
// of 3000 bytes: 262144 / 3000 = 87 rows a band, and (1000 + 86) / 87 = 12 bands, the last holding
// rows 957 to 999. No rows gives no bands and a single start.
RowBands::RowBands(std::int32_t rows, std::int64_t rowBytes)
    : rows_(std::max(rows, 0)),
      bandRows_(static_cast<std::int32_t>(std::clamp<std::int64_t>(kBandBytes / std::max<std::int64_t>(rowBytes, 1), 1,
                                                                   std::max(rows, 1)))),
      count_(static_cast<std::uint32_t>((rows_ + bandRows_ - 1) / bandRows_)),
      starts_(count_ + 1, 0)
{
}

std::int32_t RowBands::Bottom(std::uint32_t band) const
{
    // One past the band's last row, taken in 64 bits and cut at the row count, so band 11 above
    // ends at 1000, not 1044.
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{band + 1} * bandRows_, rows_));
}

std::span<const std::uint32_t> RowBands::Items(std::uint32_t band) const
{
    return {items_.data() + starts_[band], items_.data() + starts_[band + 1]};
}

void RowBands::List(std::span<const std::uint32_t> items, unsigned workers, const RangesOf& rangesOf)
{
    // A thread costs more than listing a few thousand items.
    const ItemRuns shares(items.size(), workers, 16384);
    const std::uint32_t runs = shares.Count;
    // at[run * count_ + band]: first the items of the run in the band, then
    // where the run's next item of the band goes.
    std::vector<std::uint32_t> at(std::size_t{runs} * count_, 0);
    std::vector<std::vector<Range>> ranges(runs);
    for (auto& r : ranges)
        r.reserve(8);
    const auto pass = [&](bool counting) {
        RunTasks(runs, workers, [&](std::uint32_t run) {
            std::uint32_t* mine = at.data() + std::size_t{run} * count_;
            std::vector<Range>& reached = ranges[run];
            for (std::size_t k = shares.First(run); k < shares.End(run); ++k) {
                rangesOf(run, items[k], reached);
                for (const Range& r : reached)
                    for (std::uint32_t b = r.First; b <= r.Last && b < count_; ++b) {
                        if (counting)
                            ++mine[b];
                        else
                            items_[mine[b]++] = items[k];
                    }
            }
        });
    };
    pass(true);
    // Turns the counts into write positions band by band, and within a band run by run. Runs hold
    // neighbouring items in order, so run 0's items of a band come before run 1's, and each band
    // keeps the items' order.
    std::uint32_t next = 0;
    for (std::uint32_t b = 0; b < count_; ++b) {
        starts_[b] = next;
        for (std::uint32_t run = 0; run < runs; ++run) {
            std::uint32_t& n = at[std::size_t{run} * count_ + b];
            const std::uint32_t inBand = n;
            n = next;
            next += inBand;
        }
    }
    starts_[count_] = next;
    items_.resize(next);
    pass(false);
}

unsigned RowBands::Workers(unsigned limit)
{
    // hardware_concurrency may report 0, which the clamp turns into 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(limit, 1u));
}

std::uint32_t RowBands::Groups(std::int64_t cells, unsigned workers, std::int64_t most)
{
    const std::int64_t groups = std::min({cells / kCellsPerGroup, std::int64_t{workers}, most});
    return static_cast<std::uint32_t>(std::max<std::int64_t>(groups, 1));
}

void RowBands::Run(unsigned workers, const std::function<void(std::uint32_t)>& work,
                   const std::function<void(std::uint32_t)>& done) const
{
    RunTasks(count_, workers, work, done);
}

void RunTasks(std::uint32_t count, unsigned workers, const std::function<void(std::uint32_t)>& work,
              const std::function<void(std::uint32_t)>& done)
{
    std::atomic<std::uint32_t> next{0};
    std::atomic<std::uint32_t> finished{0};
    std::atomic<bool> outOfMemory{false};
    const auto run = [&](std::uint32_t task) {
        try {
            work(task);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        return ++finished;
    };
    const auto drain = [&] {
        for (std::uint32_t task = next++; task < count; task = next++)
            run(task);
    };
    {
        // The jthreads join when this block ends, so the memory check and the last done call below
        // come after every task has finished.
        std::vector<std::jthread> others;
        try {
            for (unsigned k = 1; k < std::min<unsigned>(workers, count); ++k)
                others.emplace_back(drain);
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the tasks are shared among those
            // that started, this one included.
        }
        for (std::uint32_t task = next++; task < count; task = next++) {
            const std::uint32_t now = run(task);
            if (done)
                done(now);
        }
    }
    if (outOfMemory)
        throw std::bad_alloc();
    if (done)
        done(finished);
}

// With 50000 items, 4 workers and 16384 least: 50000 / 16384 = 3 runs of 16667 items, the last
// ending at 50000. No items gives one empty run.
ItemRuns::ItemRuns(std::size_t count, unsigned workers, std::size_t least)
    : Count(static_cast<std::uint32_t>(std::clamp<std::size_t>(count / std::max<std::size_t>(least, 1), 1,
                                                               std::max(workers, 1u)))),
      total_(count),
      perRun_((count + Count - 1) / Count)
{
}
