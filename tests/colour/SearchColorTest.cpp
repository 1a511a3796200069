/*
 * Checks TSearchColor's ranking: each Search returns 1 if the candidate beats the kept best by a
 * smaller summed difference, then a smaller largest difference, 0 otherwise, and 2 for an exact
 * match, which keeps no new best.
 */
#include "colour/SearchColor.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchColor, FirstCandidateIsAlwaysTaken)
{
    TSearchColor search(0, 0, 0);
    // With nothing kept yet, even the farthest colour returns 1; repeating it is a full tie, so 0.
    EXPECT_EQ(search.Search(255, 255, 255), 1); // the largest sum, 765
    EXPECT_EQ(search.Search(255, 255, 255), 0);
}

TEST(SearchColor, SmallerSumThenSmallerLargestDifference)
{
    TSearchColor search(100, 100, 100);
    const struct {
        int r, g, b, result;
        const char* why;
    } steps[] = {
        {130, 100, 100, 1, "sum 30, largest 30"},
        {110, 110, 110, 1, "same sum, largest 10"},
        {90, 110, 110, 0, "full tie: the earlier one stays"},
        {105, 105, 115, 1, "sum 25"},
        {100, 100, 125, 0, "sum 25, largest 25"},
        {112, 106, 107, 1, "sum 25, largest 12"},
        {100, 100, 100, 2, "exact"},
        {112, 106, 107, 0, "the exact match changed nothing"},
        {101, 100, 100, 1, "sum 1"},
    };
    for (const auto& s : steps)
        EXPECT_EQ(search.Search(s.r, s.g, s.b), s.result) << s.why;
}

} // namespace
