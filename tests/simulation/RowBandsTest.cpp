#include "simulation/RowBands.h"

#include <gtest/gtest.h>

#include <atomic>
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

    const struct {
        std::uint32_t first, last;
    } items[] = {{0, 0}, {1, 3}, {0, 1}, {3, 3}, {2, 9}};
    for (const auto& i : items)
        bands.Count(i.first, i.last);
    bands.Start();
    for (std::uint32_t k = 0; k < std::size(items); ++k)
        bands.Add(items[k].first, items[k].last, k);
    const std::vector<std::vector<std::uint32_t>> want = {{0, 2}, {1, 2}, {1, 4}, {1, 3, 4}};
    for (std::uint32_t b = 0; b < bands.Count(); ++b) {
        const auto got = bands.Items(b);
        EXPECT_EQ(std::vector<std::uint32_t>(got.begin(), got.end()), want[b]) << b;
    }

    // Wide rows give bands of one row; a picture without rows none.
    EXPECT_EQ(RowBands(5, 1 << 20).Count(), 5u);
    EXPECT_EQ(RowBands(0, 600).Count(), 0u);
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

} // namespace
