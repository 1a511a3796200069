#include "simulation/RowBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

namespace {

TEST(RowBandsTest, BandsOfWholeRowsKeepTheirItemsInOrder)
{
    // 1 KiB rows: 256 rows a band, the last one shorter.
    RowBands bands(1000, 1024);
    ASSERT_EQ(bands.Count(), 4u);
    EXPECT_EQ(bands.Top(3), 768);
    EXPECT_EQ(bands.Bottom(3), 1000);
    EXPECT_EQ(bands.BandOf(255), 0u);
    EXPECT_EQ(bands.BandOf(256), 1u);

    const RowBands::Range items[] = {{0, 0}, {1, 3}, {0, 1}, {3, 3}, {2, 9}};
    const std::vector<std::uint32_t> order = {0, 1, 2, 3, 4};
    bands.List(order, 1, [&](std::uint32_t, std::uint32_t item, std::vector<RowBands::Range>& ranges) {
        ranges.assign(1, items[item]);
    });
    const std::vector<std::vector<std::uint32_t>> want = {{0, 2}, {1, 2}, {1, 4}, {1, 3, 4}};
    for (std::uint32_t b = 0; b < bands.Count(); ++b) {
        const auto got = bands.Items(b);
        EXPECT_EQ(std::vector<std::uint32_t>(got.begin(), got.end()), want[b]) << b;
    }

    // Wide rows give bands of one row; a picture without rows none.
    EXPECT_EQ(RowBands(5, 1 << 20).Count(), 5u);
    EXPECT_EQ(RowBands(0, 600).Count(), 0u);
}

// Several workers listing items give the lists one gives: every band's items
// in the items' order, however the items are shared out.
TEST(RowBandsTest, ListingByWorkersKeepsTheItemsInOrder)
{
    // 200,000 items in a scrambled order, each reaching one or two runs of
    // the 8 bands; some reach none.
    std::vector<std::uint32_t> order(200000);
    for (std::uint32_t k = 0; k < order.size(); ++k)
        order[k] = (k * 7919u) % 200000u;
    const auto rangesOf = [](std::uint32_t item, std::vector<RowBands::Range>& ranges) {
        ranges.clear();
        if (item % 11 == 0)
            return;
        const std::uint32_t first = item % 8;
        ranges.push_back({first, std::min(first + item % 3, 7u)});
        if (first >= 4 && item % 5 == 0)
            ranges.push_back({0, first - 4});
    };

    // Every band's items as one pass over the items in order lists them.
    std::vector<std::vector<std::uint32_t>> want(8);
    std::vector<RowBands::Range> ranges;
    for (const std::uint32_t item : order) {
        rangesOf(item, ranges);
        for (const auto& r : ranges)
            for (std::uint32_t b = r.First; b <= r.Last; ++b)
                want[b].push_back(item);
    }

    for (const unsigned workers : {1u, 3u, 8u}) {
        SCOPED_TRACE(workers);
        RowBands shared(8 * 256, 1024);
        std::vector<std::atomic<int>> calls(workers);
        shared.List(order, workers, [&](std::uint32_t run, std::uint32_t item, std::vector<RowBands::Range>& r) {
            ASSERT_LT(run, workers);
            ++calls[run];
            rangesOf(item, r);
        });
        for (std::uint32_t b = 0; b < 8; ++b) {
            const auto got = shared.Items(b);
            EXPECT_TRUE(std::equal(want[b].begin(), want[b].end(), got.begin(), got.end())) << "band " << b;
        }
        EXPECT_GT(calls[workers - 1].load(), 0);
    }
}

TEST(RowBandsTest, RunWorksEveryBandOnce)
{
    RowBands bands(10000, 1024);
    std::vector<std::atomic<int>> worked(bands.Count());
    std::uint32_t lastDone = 0;
    bands.Run(
        4, [&](std::uint32_t band) { ++worked[band]; },
        [&](std::uint32_t finished) {
            EXPECT_GE(finished, lastDone);
            lastDone = finished;
        });
    for (const auto& w : worked)
        EXPECT_EQ(w.load(), 1);
    EXPECT_EQ(lastDone, bands.Count());
}

// A task that runs out of memory ends there: the others still run, on this
// thread or another, and the run then reports it.
TEST(RowBandsTest, RunTasksReportsATaskOutOfMemoryOnceAllHaveRun)
{
    for (const unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(workers);
        std::vector<std::atomic<int>> ran(40);
        EXPECT_THROW(RunTasks(40, workers,
                              [&](std::uint32_t task) {
                                  ++ran[task];
                                  if (task % 5 == 2)
                                      throw std::bad_alloc();
                              }),
                     std::bad_alloc);
        for (const auto& r : ran)
            EXPECT_EQ(r.load(), 1);
    }
}

} // namespace
