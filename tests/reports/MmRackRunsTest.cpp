/*
 * Checks that RunLines turns a bar's course states into runs of equal neighbouring MmPerRack
 * values, each written as first course ~ last course : value. Lines are padded to fixed widths by
 * default, or plain when asked. BarOf sets the chain-link count and the course-state count apart,
 * and the cases show that runs cover only the smaller of the two.
 */
#include "reports/MmRackRuns.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

// Gives the bar `links` empty chain links and one course state per value, so either count can be
// the smaller.
Kiv BarOf(const std::vector<std::int32_t>& values, std::size_t links)
{
    Kiv bar;
    bar.ChainLinks.resize(links);
    for (std::int32_t v : values) {
        CourseState2 s;
        s.MmPerRack = v;
        bar.CourseStates.push_back(s);
    }
    return bar;
}

TEST(MmRackRuns, RunsOfABar)
{
    // Padded lines right-align each course number in five characters and the value in five; a
    // longer value such as 123456 widens its field rather than being cut.
    const struct {
        std::vector<std::int32_t> values;
        std::size_t links;
        std::vector<std::string> padded;
        std::vector<std::string> plain;
    } cases[] = {
        {{1700, 1700, 1800, 1800, 1700}, 5,
         {"    1 ~     2 :  1700", "    3 ~     4 :  1800", "    5 ~     5 :  1700"},
         {"1 ~ 2 : 1700", "3 ~ 4 : 1800", "5 ~ 5 : 1700"}},
        {std::vector<std::int32_t>(480, 1700), 480, {"    1 ~   480 :  1700"}, {"1 ~ 480 : 1700"}},
        {{}, 0, {}, {}},
        {{1700}, 1, {"    1 ~     1 :  1700"}, {"1 ~ 1 : 1700"}},
        // more chain links than course states: only the courses that have a state
        {{1700, 1800}, 6, {"    1 ~     1 :  1700", "    2 ~     2 :  1800"}, {"1 ~ 1 : 1700", "2 ~ 2 : 1800"}},
        // fewer chain links: the bar's course count
        {{1700, 1700, 1800}, 2, {"    1 ~     2 :  1700"}, {"1 ~ 2 : 1700"}},
        {{123456, -5}, 2, {"    1 ~     1 : 123456", "    2 ~     2 :    -5"}, {"1 ~ 1 : 123456", "2 ~ 2 : -5"}},
    };
    // Each bar is checked in both forms: RunLines with true gives the plain one.
    for (const auto& c : cases) {
        const Kiv bar = BarOf(c.values, c.links);
        EXPECT_EQ(RunLines(bar), c.padded);
        EXPECT_EQ(RunLines(bar, true), c.plain);
    }
}

} // namespace
