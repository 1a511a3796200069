#include "lapping/TricotELData.h"

#include "RecordingNotice.h"

#include <gtest/gtest.h>

#include <list>
#include <random>

namespace {

TEST(ELRepeatFinderTest, ExamplesTakeTheShortestRepeatingUnitAtEachCode)
{
    struct Case {
        const char* flat;
        const char* units;
    };
    const Case cases[] = {
        {"10 23 10 23 10", "(10 23) * 2 + (10) * 1"},
        {"11 11 22 11 11 22", "(11) * 2 + (22) * 1 + (11) * 2 + (22) * 1"},
        {"10 23 10 23 10 23", "(10 23) * 3"},
        {"10 12 23 10 12 23 10 12", "(10 12 23) * 2 + (10) * 1 + (12) * 1"},
        {"10 10 10", "(10) * 3"},
        {"12,3 4,56 12,3 4,56", "(12,3 4,56) * 2"},
        {"10", "(10) * 1"},
        {"", ""},
        {"no codes at all", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flat);
        const TricotELData data = FindELRepeats(c.flat);
        EXPECT_EQ(FormatELRepeats(data), c.units);
        for (const ArrayUnitRepeat& unit : data.Units) {
            EXPECT_EQ(unit.Start, -1);
            EXPECT_EQ(unit.End, -1);
        }
    }
}

// The candidate method, step by step: every unit that ends at a code becomes
// a candidate, candidates are fed the following codes, those that never
// repeat are dropped, and at each index the first remaining candidate that
// starts there is taken.
struct Decider {
    int UnitLength;
    int Start;
    int End;
    int Count;
    int Position;

    bool Feed(const std::vector<UnitCode>& codes, const UnitCode& code)
    {
        if (Position == -1)
            return false;
        if (!(code == codes[static_cast<std::size_t>(Start + Position)])) {
            Position = -1;
            return false;
        }
        if (++Position == UnitLength) {
            ++Count;
            Position = 0;
            End += UnitLength;
        }
        return true;
    }
};

std::string ReferenceRepeats(const std::string& flat)
{
    const std::vector<UnitCode> codes = ParseUnitCodes(flat);
    const int n = static_cast<int>(codes.size());
    std::list<Decider> candidates;
    for (int i = 0; i < n; ++i) {
        for (auto it = candidates.begin(); it != candidates.end();) {
            if (!it->Feed(codes, codes[static_cast<std::size_t>(i)]) && it->Count == 1)
                it = candidates.erase(it);
            else
                ++it;
        }
        for (int l = 0; l <= std::min(i, n / 2); ++l)
            candidates.push_back({l + 1, i - l, i, 1, 0});
    }
    candidates.remove_if([](const Decider& d) { return d.Count == 1; });
    TricotELData data;
    for (int j = 0; j < n;) {
        auto it = std::find_if(candidates.begin(), candidates.end(), [j](const Decider& d) { return d.Start == j; });
        if (it != candidates.end()) {
            data.AddUnit(*CodeArray(codes).SubArray(it->Start, it->Start + it->UnitLength - 1), it->Count);
            j = it->End + 1;
        } else {
            data.AddUnit(*CodeArray(codes).SubArray(j, j), 1);
            ++j;
        }
    }
    return FormatELRepeats(data);
}

// Random lists over few distinct codes repeat a lot, in nested and
// overlapping ways; the finder must agree with the candidate method on all.
TEST(ELRepeatFinderTest, AgreesWithTheCandidateMethod)
{
    std::mt19937 random(20240611);
    const char* alphabet[] = {"10", "23", "12", "1,12"};
    for (int round = 0; round < 400; ++round) {
        const int length = static_cast<int>(random() % 40);
        const int symbols = 1 + static_cast<int>(random() % 4);
        std::string flat;
        for (int i = 0; i < length; ++i)
            flat += std::string(i ? " " : "") + alphabet[random() % static_cast<unsigned>(symbols)];
        SCOPED_TRACE(flat);
        ASSERT_EQ(FormatELRepeats(FindELRepeats(flat)), ReferenceRepeats(flat));
    }
}

TEST(ELRepeatFinderTest, ALongRunGetsTheCountMessage)
{
    RecordingNotice notice;
    std::string flat;
    for (int i = 0; i < 2600; ++i)
        flat += "10 ";
    EXPECT_EQ(FormatELRepeats(FindELRepeats(flat)), "(10) * 2500");
    EXPECT_EQ(notice.Shown.size(), 1u);
}

TEST(ELRepeatFinderTest, TheSearchStopsAtTheCourseLimit)
{
    RecordingNotice notice;
    // Every code is a course: 5,000 are searched, one more is refused, as is
    // a text longer than any 5,000 codes need.
    std::string flat;
    for (int i = 0; i < 2500; ++i)
        flat += "10 23 ";
    EXPECT_EQ(FormatELRepeats(FindELRepeats(flat)), "(10 23) * 2500");
    EXPECT_THROW(FindELRepeats(flat + "12"), ELTooBig);
    EXPECT_THROW(FindELRepeats(std::string(160001, ' ')), ELTooBig);
    EXPECT_TRUE(notice.Shown.empty());
}

} // namespace
