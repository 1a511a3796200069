/*
 * Checks Kiv, the bar record: its defaults, how SetCourseCount grows and shrinks the four
 * per-course lists together, and how the threading runs expand into a needle array that
 * YarnAtNeedle and NeedleMark index with wrap-around. A run is {YarnIndex, Needles, Threaded,
 * Mark}. ExpandThreading must be called after the runs change, before needle lookups see the
 * change. The ThreadedBar fixture builds three yarns and six needles: two of yarn 0, one
 * unthreaded needle of yarn 1, and three of yarn 2.
 */
#include "document/Kiv.h"

#include "document/DocumentLimits.h"

#include <gtest/gtest.h>

namespace {

// Lays the links out as a, b, c triples in course order, so a whole chain can be compared with one
// flat list.
std::vector<std::int32_t> Flatten(const std::vector<ChainLink>& links)
{
    std::vector<std::int32_t> v;
    for (const ChainLink& l : links)
        v.insert(v.end(), {l.a, l.b, l.c});
    return v;
}

TEST(KivTest, NewBarHasOneDefaultRunAndNoCourses)
{
    const Kiv bar;
    ASSERT_EQ(bar.Threading.size(), 1u);
    EXPECT_EQ(bar.Threading[0].YarnIndex, 0);
    EXPECT_EQ(bar.Threading[0].Needles, 1);
    EXPECT_EQ(bar.Threading[0].Threaded, 1);
    EXPECT_EQ(bar.Threading[0].Mark, 0);
    EXPECT_EQ(bar.GetCourseCount(), 0);
    EXPECT_EQ(bar.Shown, 1);
    EXPECT_EQ(bar.RepeatShown, 0);
    EXPECT_EQ(bar.ThreadingShift, 0);
}

// Growing appends 2-3 / 1-0 by the index a link takes; shrinking keeps the
// first courses untouched.
TEST(KivTest, CourseCountGrowsAndShrinksEveryPerCourseList)
{
    struct Step {
        int courses;
        std::vector<std::int32_t> links;
    };
    // Course 3 reads 2,3,2 again after the shrink to 2 and the regrowth to 3. Shrinking discards
    // dropped courses, so regrown courses only get the pattern for their index.
    const Step steps[] = {
        {5, {2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
        {2, {2, 3, 2, 1, 0, 1}},
        {3, {2, 3, 2, 1, 0, 1, 2, 3, 2}},
        {0, {}},
    };
    Kiv bar;
    bar.SetCourseCount(1);
    // Course 0 gets values no new course would have. The checks below can then tell that it
    // survives every resize except the final one to 0.
    bar.ChainLinks[0] = {9, 8, 7};
    bar.CourseStates[0] = {1500, 1400, 90};
    bar.RaiseFlags[0] = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.courses);
        bar.SetCourseCount(step.courses);
        auto expected = step.links;
        if (!expected.empty())
            expected[0] = 9, expected[1] = 8, expected[2] = 7; // course 1 edited above survives
        EXPECT_EQ(Flatten(bar.ChainLinks), expected);
        EXPECT_EQ(bar.CourseCount, step.courses);
        EXPECT_EQ(bar.GetCourseCount(), step.courses);
        const auto count = static_cast<std::size_t>(step.courses);
        EXPECT_EQ(bar.CourseStates.size(), count);
        EXPECT_EQ(bar.RaiseFlags.size(), count);
        EXPECT_EQ(bar.ForceFlags.size(), count);
        // The indexing below is skipped when a list has the wrong length, because it would
        // otherwise read out of range.
        if (bar.CourseStates.size() != count || bar.RaiseFlags.size() != count || bar.ForceFlags.size() != count)
            continue;
        // Every course from 1 on is a new one. Each must hold the new-course defaults: 1700 mm per
        // rack, a default of 0, run-in ratio 100 and both flags clear.
        for (int c = 1; c < step.courses; ++c) {
            const auto i = static_cast<std::size_t>(c);
            EXPECT_EQ(bar.CourseStates[i].MmPerRack, 1700);
            EXPECT_EQ(bar.CourseStates[i].DefaultMmPerRack, 0);
            EXPECT_EQ(bar.CourseStates[i].RunInRatio, 100);
            EXPECT_EQ(bar.RaiseFlags[i], 0);
            EXPECT_EQ(bar.ForceFlags[i], 0);
        }
        if (step.courses > 0) {
            EXPECT_EQ(bar.CourseStates[0].MmPerRack, 1500);
            EXPECT_EQ(bar.RaiseFlags[0], 1);
        }
    }
}

class ThreadedBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            yarns.push_back(std::make_unique<Yarn>());
        bar.Threading = {{0, 2, 1, 0}, {1, 1, 0, 0}, {2, 3, 1, 0}};
        // After expansion, needles 0 and 1 carry yarn 0, needle 2 is unthreaded, and needles 3 to
        // 5 carry yarn 2, six needles in all.
        bar.ExpandThreading();
    }
    // The index of the yarn a needle carries, -1 for none.
    int YarnIndexAt(int needle, std::uint8_t firstOnly = 0) const
    {
        // Maps the returned pointer back to its index in the list. Null, or a pointer not in the
        // list, gives -1.
        const Yarn* y = bar.YarnAtNeedle(yarns, needle, firstOnly);
        for (std::size_t i = 0; i < yarns.size(); ++i)
            if (yarns[i].get() == y)
                return static_cast<int>(i);
        return -1;
    }
    YarnList yarns;
    Kiv bar;
};

TEST_F(ThreadedBar, NeedlesWrapIntoTheExpandedThreading)
{
    // A needle is taken modulo 6 into 0..5, negatives included: -1 maps to 5 (yarn 2), -4 to 2
    // (unthreaded) and -600001 to 5. The int32 extremes must map without overflow: INT32_MIN lands
    // on 4 and INT32_MAX on 1.
    ASSERT_EQ(bar.ExpandedCount(), 6);
    const struct {
        int needle;
        int yarn;
    } cases[] = {
        {0, 0}, {1, 0}, {6, 0}, {-6, 0}, {2, -1}, {-4, -1}, {3, 2}, {4, 2}, {5, 2}, {-1, 2},
        {-600001, 2}, {600000, 0}, {INT32_MIN, 2}, {INT32_MAX, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YarnIndexAt(c.needle), c.yarn) << "needle " << c.needle;
}

TEST_F(ThreadedBar, NeedleMarkIsOneForUnthreadedNeedles)
{
    bar.Threading[2].Mark = 1;
    bar.Threading[0].Mark = 0;
    bar.ExpandThreading();
    // Needle 2 is the unthreaded one, so it reads 1 although its run's mark is 0. Needle -5 wraps
    // to 1, in run 0. Needle 5 follows run 2's mark, and only after ExpandThreading runs again.
    EXPECT_EQ(bar.NeedleMark(2), 1);
    EXPECT_EQ(bar.NeedleMark(0), 0);
    EXPECT_EQ(bar.NeedleMark(5), 1);
    EXPECT_EQ(bar.NeedleMark(-5), 0);
    bar.Threading[2].Mark = 0;
    bar.ExpandThreading();
    EXPECT_EQ(bar.NeedleMark(5), 0);
}

TEST_F(ThreadedBar, FirstOnlyGivesTheFirstRunsYarnForNeedleZeroAlone)
{
    // With run 0 unthreaded, needle 0 normally carries no yarn, but firstOnly 1 still returns run
    // 0's yarn for it. Needles 6 and -6 wrap to needle 0, yet firstOnly gives them no yarn, and it
    // gives threaded needle 3 none either.
    bar.Threading[0].Threaded = 0;
    bar.ExpandThreading();
    EXPECT_EQ(YarnIndexAt(0, 1), 0);
    EXPECT_EQ(YarnIndexAt(0, 0), -1);
    for (int needle : {1, 3, 6, -6})
        EXPECT_EQ(YarnIndexAt(needle, 1), -1) << needle;
}

TEST_F(ThreadedBar, YarnIndexOutsideTheYarnListGivesNoYarn)
{
    // Yarn index 3 is past the three yarns and -1 is below them, so needles 0 and 1 give no yarn.
    // firstOnly on needle 0 does not get around that range check.
    bar.Threading = {{3, 1, 1, 0}, {-1, 1, 1, 0}, {1, 1, 1, 0}};
    bar.ExpandThreading();
    EXPECT_EQ(YarnIndexAt(0), -1);
    EXPECT_EQ(YarnIndexAt(1), -1);
    EXPECT_EQ(YarnIndexAt(2), 1);
    EXPECT_EQ(YarnIndexAt(0, 1), -1);
    yarns.clear();
    // With an empty yarn list, even the index 1 that resolved above gives null.
    EXPECT_EQ(bar.YarnAtNeedle(yarns, 2, 0), nullptr);
}

// A threading without needles must neither hang nor divide by zero; a run of 0
// or fewer needles covers none (it must not shorten the array the others fill),
// and a threading too large to be real expands to nothing.
TEST(KivTest, ThreadingWithoutNeedlesGivesNoYarnAndMarkOne)
{
    // The negative run beside the runs of 2 and 1 leaves three needles. A run of 1<<20 needles,
    // and two runs of INT32_MAX whose sum overflows int32, both expand to nothing.
    const struct {
        const char* name;
        std::vector<WaleState> runs;
        int expanded;
    } cases[] = {
        {"no runs", {}, 0},
        {"zero needles", {{0, 0, 1, 0}}, 0},
        {"negative needles", {{0, -5, 1, 0}}, 0},
        {"negative run beside others", {{0, 2, 1, 0}, {0, -3, 1, 0}, {0, 1, 1, 0}}, 3},
        {"beyond any machine", {{0, 1 << 20, 1, 0}, {0, 1, 1, 0}}, 0},
        {"sum past 32 bits", {{0, INT32_MAX, 1, 0}, {0, INT32_MAX, 1, 0}}, 0},
    };
    YarnList yarns;
    yarns.push_back(std::make_unique<Yarn>());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kiv bar;
        bar.Threading = c.runs;
        bar.ExpandThreading();
        EXPECT_EQ(bar.ExpandedCount(), c.expanded);
        // An empty expansion has no length to take a modulo by. Every needle, positive, negative
        // or large, must give null with or without firstOnly, and a mark of 1.
        if (c.expanded == 0) {
            for (int needle : {0, 1, -1, 12345}) {
                EXPECT_EQ(bar.YarnAtNeedle(yarns, needle, 0), nullptr);
                EXPECT_EQ(bar.YarnAtNeedle(yarns, needle, 1), nullptr);
                EXPECT_EQ(bar.NeedleMark(needle), 1);
            }
        } else {
            // Needle 2 is the third of three needles. It lies in the run of 1 that follows the
            // dropped negative run.
            EXPECT_EQ(bar.YarnAtNeedle(yarns, 2, 0), yarns[0].get());
        }
    }
}

} // namespace
