/*
 * Checks UpdateChainLinks, which rewrites c of each chain link from its own a and b and the a of
 * the next course, the last course looking at the first, while a and b stay as they were and a bar
 * without courses stays empty.
 */
#include "lapping/ChainLinks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(ChainLinks, ThirdValueFollowsTheNextCourse)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* name;
        std::vector<ChainLink> links; // c as stored before the rule runs
        std::vector<std::int32_t> c;
    } cases[] = {
        {"tricot 1-0 / 1-2: both laps closed", {{1, 0, 9}, {1, 2, 9}}, {1, 1}},
        {"locknit 1-0 / 2-3: the first lap closed, the last open", {{1, 0, 0}, {2, 3, 0}}, {1, 2}},
        {"1-0 / 0-1: both laps open", {{1, 0, 7}, {0, 1, 7}}, {0, 1}},
        {"no overlap", {{2, 2, 5}}, {2}},
        {"one course follows itself", {{1, 3, 0}}, {2}},
        {"next a on b counts as open", {{0, 2, 0}, {2, 2, 0}}, {2, 2}},
        {"the last course looks at the first", {{3, 4, 0}, {4, 2, 0}, {1, 3, 0}}, {4, 2, 3}},
        {"closed laps at the ends of the range", {{kMin, kMax, 0}, {kMin, kMin, 0}}, {kMax - 1, kMin}},
        {"closed lap down to the smallest value", {{kMax, kMin, 0}, {0, 0, 0}}, {kMin + 1, 0}},
    };
    for (const auto& c : cases) {
        Kiv bar;
        bar.ChainLinks = c.links;
        // From the cases: for a < b, c is b - 1 when the next a lies below b, else b; for a > b, c
        // is b + 1 when the next a lies above b, else b; for a == b, c is a. Stepping only toward
        // a keeps kMin and kMax from overflowing.
        UpdateChainLinks(bar);
        std::vector<std::int32_t> got;
        for (const ChainLink& link : bar.ChainLinks)
            got.push_back(link.c);
        EXPECT_EQ(got, c.c) << c.name;
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(bar.ChainLinks[i].a, c.links[i].a) << c.name;
            EXPECT_EQ(bar.ChainLinks[i].b, c.links[i].b) << c.name;
        }
    }
}

TEST(ChainLinks, ABarWithoutCoursesIsLeftAlone)
{
    Kiv bar;
    UpdateChainLinks(bar);
    EXPECT_TRUE(bar.ChainLinks.empty());
}

} // namespace
