/*
 * Tests SetDesignBarCount and SetDesignCourseCount, which clamp an asked count into the design's
 * limits, return the count they applied, store it in the header and resize the layer's bars to
 * match.
 */
#include "document/DesignSize.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignSize, BarCountsAreHeldWithinTheLimitsAndNewBarsTakeTheCourseCount)
{
    const struct {
        std::int32_t asked, applied;
    } cases[] = {{4, 4}, {9, 6}, {0, 1}, {-3, 1}, {6, 6}, {2, 2}};
    MainData header;
    header.Course = 12;
    KivLayer layer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // The same header and layer carry over from case to case, so each call grows or shrinks
        // the bars left by the one before; every bar, new or kept, ends with the header's 12
        // courses.
        EXPECT_EQ(SetDesignBarCount(header, layer, c.asked), c.applied);
        EXPECT_EQ(header.Bar, c.applied);
        EXPECT_EQ(layer.Bars.size(), static_cast<std::size_t>(c.applied));
        for (const auto& bar : layer.Bars)
            EXPECT_EQ(bar->GetCourseCount(), 12);
    }
}

TEST(DesignSize, FewerBarsKeepTheFirstOnes)
{
    MainData header;
    header.Course = 3;
    KivLayer layer;
    SetDesignBarCount(header, layer, 5);
    for (std::size_t i = 0; i < 5; ++i)
        layer.Bars[i]->ThreadingShift = static_cast<std::int32_t>(10 + i);
    // Shrinking from five to two must keep the first bars as they were, shown by their shifts 10
    // and 11.
    SetDesignBarCount(header, layer, 2);
    ASSERT_EQ(layer.Bars.size(), 2u);
    EXPECT_EQ(layer.Bars[0]->ThreadingShift, 10);
    EXPECT_EQ(layer.Bars[1]->ThreadingShift, 11);
}

TEST(DesignSize, CourseCountsAreHeldWithinTheLimitsForEveryBar)
{
    const struct {
        std::int32_t asked, applied;
    } cases[] = {{20, 20}, {0, 0}, {5000, 5000}, {5001, 5000}, {-1, 0}};
    MainData header;
    KivLayer layer;
    SetDesignBarCount(header, layer, 3);
    for (const auto& c : cases) {
        EXPECT_EQ(SetDesignCourseCount(header, layer, c.asked), c.applied) << c.asked;
        EXPECT_EQ(header.Course, c.applied) << c.asked;
        for (const auto& bar : layer.Bars)
            EXPECT_EQ(bar->GetCourseCount(), c.applied) << c.asked;
    }
}

} // namespace
