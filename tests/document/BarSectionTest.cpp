/*
 * Tests reading and writing a bar section. A section is a version int and fixed header fields,
 * then counted lists of chain links, runs, course states and raise and force flags. Later versions
 * add the flag lists and store course states as versioned records instead of bare ints. Most read
 * cases start from a bar holding non-default values, so the tests can see which fields the reader
 * overwrites, which it keeps, and that a failed read changes nothing. Readers must consume exactly
 * the bytes given and reject every truncated prefix.
 */
#include "document/BarSection.h"

#include "DocumentSamples.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using samples::Bytes;

// A bar section of any version with two courses and one run; the course
// states are written as the version stores them.
Bytes BarSectionOfVersion(std::int32_t version)
{
    // Header: version, a reserved int 3, course count 2, threading shift -4 and a shown byte 0.
    Bytes b;
    b.i32(version).i32(3).i32(2).i32(-4).u8(0);
    // Two chain links of three ints each; the second ends in 6, which the test checks.
    b.i32(2).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);
    // One run as a version-1 record: yarn index 2, needles 5, threaded byte 0, mark byte 1.
    b.i32(1).i32(1).i32(2).i32(5).u8(0).u8(1);
    // Two course states. Before version 4 each is a bare MmPerRack int; from version 4 each is a
    // version-3 record of MmPerRack, default and run-in ratio.
    b.i32(2);
    if (version < 4)
        b.i32(1650).i32(1660);
    else
        b.i32(3).i32(1650).i32(1500).i32(95).i32(3).i32(1660).i32(1510).i32(96);
    // Raise flags start at version 2 and force flags at version 3, so each version lengthens the
    // section.
    if (version >= 2)
        b.i32(2).u8(1).u8(0);
    if (version >= 3)
        b.i32(2).u8(0).u8(1);
    return b;
}

TEST(BarSectionTest, EveryVersionReadsIntoDefaults)
{
    // For versions below 4 the expected states carry default 0 and ratio 100, since only MmPerRack
    // is stored.
    const struct {
        std::int32_t version;
        std::vector<CourseState2> states;
        std::vector<std::uint8_t> raise, force;
    } cases[] = {
        {1, {{1650, 0, 100}, {1660, 0, 100}}, {}, {}},
        {2, {{1650, 0, 100}, {1660, 0, 100}}, {1, 0}, {}},
        {3, {{1650, 0, 100}, {1660, 0, 100}}, {1, 0}, {0, 1}},
        {4, {{1650, 1500, 95}, {1660, 1510, 96}}, {1, 0}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Seven courses and RepeatShown 1 beforehand show that the read replaces the count with 2
        // and leaves the unstored field alone.
        Kiv bar;
        bar.SetCourseCount(7);
        bar.RepeatShown = 1;
        auto stream = BarSectionOfVersion(c.version).stream();
        EXPECT_TRUE(ReadBarSection(bar, stream, 102));
        // Zero remaining confirms the reader consumes exactly the section for each version.
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(bar.Reserved, 3);
        EXPECT_EQ(bar.CourseCount, 2);
        EXPECT_EQ(bar.ThreadingShift, -4);
        EXPECT_EQ(bar.Shown, 0);
        EXPECT_EQ(bar.RepeatShown, 1); // not stored: keeps its value
        EXPECT_EQ(bar.ChainLinks.size(), 2u);
        // The guard keeps a wrong size from indexing out of range after the failed expectation.
        if (bar.ChainLinks.size() == 2u) {
            EXPECT_EQ(bar.ChainLinks[1].c, 6);
        }
        EXPECT_EQ(bar.Threading.size(), 1u);
        if (bar.Threading.size() == 1u) {
            EXPECT_EQ(bar.Threading[0].YarnIndex, 2);
            EXPECT_EQ(bar.Threading[0].Needles, 5);
            EXPECT_EQ(bar.Threading[0].Threaded, 0);
            EXPECT_EQ(bar.Threading[0].Mark, 1);
        }
        EXPECT_EQ(bar.CourseStates.size(), c.states.size());
        for (std::size_t i = 0; i < std::min(c.states.size(), bar.CourseStates.size()); ++i) {
            EXPECT_EQ(bar.CourseStates[i].MmPerRack, c.states[i].MmPerRack);
            EXPECT_EQ(bar.CourseStates[i].DefaultMmPerRack, c.states[i].DefaultMmPerRack);
            EXPECT_EQ(bar.CourseStates[i].RunInRatio, c.states[i].RunInRatio);
        }
        EXPECT_EQ(bar.RaiseFlags, c.raise);
        EXPECT_EQ(bar.ForceFlags, c.force);
    }
}

TEST(BarSectionTest, RecordVersionsReadIntoDefaults)
{
    // A version-1 record holds a second int that is read and discarded, so the stream still ends
    // empty while the default stays 0.
    const struct {
        const char* name;
        Bytes bytes;
        CourseState2 state;
    } states[] = {
        {"version 0", Bytes().i32(0), {}},
        {"version 1 drops the computed value", Bytes().i32(1).i32(1600).i32(1234), {1600, 0, 100}},
        {"version 2", Bytes().i32(2).i32(1600).i32(1234), {1600, 1234, 100}},
        {"version 3", Bytes().i32(3).i32(1600).i32(1234).i32(88), {1600, 1234, 88}},
    };
    for (const auto& c : states) {
        SCOPED_TRACE(c.name);
        CourseState2 s;
        auto stream = c.bytes.stream();
        EXPECT_TRUE(ReadCourseStateRecord(s, stream));
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(s.MmPerRack, c.state.MmPerRack);
        EXPECT_EQ(s.DefaultMmPerRack, c.state.DefaultMmPerRack);
        EXPECT_EQ(s.RunInRatio, c.state.RunInRatio);
    }

    // A version-0 run record carries no fields; needles and threaded come back as 1.
    WaleState run;
    auto empty = Bytes().i32(0).stream();
    ASSERT_TRUE(ReadWaleStateRecord(run, empty));
    EXPECT_EQ(run.Needles, 1);
    EXPECT_EQ(run.Threaded, 1);
    platform::MemoryStream written;
    // The written record is version 1, two ints and two bytes: 14 bytes for one run.
    ASSERT_TRUE(WriteWaleStateRecord({4, 7, 0, 1}, written));
    EXPECT_EQ(written.bytes(), Bytes().i32(1).i32(4).i32(7).u8(0).u8(1).data);
}

TEST(BarSectionTest, WrittenBarReadsBackWhole)
{
    KivLayer layer;
    samples::FillLayer(layer, 1, 40);
    const Kiv& bar = *layer.Bars[0];
    platform::MemoryStream stream;
    ASSERT_TRUE(WriteBarSection(bar, stream));
    // 17 header bytes, 40 chain links of 12 bytes, 3 runs of 14 bytes, 40 course-state records of
    // 16 bytes, and 40 each of raise and force flags give 17 + 484 + 46 + 644 + 44 + 44 = 1279
    // bytes.
    EXPECT_EQ(stream.size(), 4 + 4 + 4 + 4 + 1 + 4 + 40 * 12 + 4 + 3 * 14 + 4 + 40 * 16 + 4 + 40 + 4 + 40);
    stream.seek(0);
    Kiv back;
    ASSERT_TRUE(ReadBarSection(back, stream, 100));
    platform::MemoryStream again;
    ASSERT_TRUE(WriteBarSection(back, again));
    // Writing the read-back bar again must give identical bytes, so every stored field survives
    // the round trip.
    EXPECT_EQ(again.bytes(), stream.bytes());
}

// Counts that break the design's limits or that the rest of the file cannot
// hold are refused before anything is allocated, and the bar stays as it was.
TEST(BarSectionTest, ImpossibleCountsFailAndLeaveTheBar)
{
    // A version-4 header with the given course count and shown byte 1; the other fields are zero.
    const auto head = [](std::int32_t courses) { return Bytes().i32(4).i32(0).i32(courses).i32(0).u8(1); };
    // Over-limit cases pad enough bytes that only the named count can cause the failure. The
    // past-the-end cases give too few bytes: 10 links need 120 bytes but get 119.
    const struct {
        const char* name;
        Bytes bytes;
        int fileVersion;
    } cases[] = {
        {"older file version", BarSectionOfVersion(4), 99},
        {"course count above 5,000", head(5001).i32(0).i32(0).i32(0).i32(0).i32(0), 102},
        {"negative course count", head(-1).i32(0).i32(0).i32(0).i32(0).i32(0), 102},
        {"5,001 chain links", head(1).i32(5001).zeros(5001 * 12 + 16), 102},
        {"negative chain-link count", head(1).i32(-1).zeros(64), 102},
        {"chain links past the end", head(1).i32(10).zeros(119), 102},
        {"runs past the end", head(1).i32(0).i32(1000000).zeros(100), 102},
        {"5,001 course states", head(1).i32(0).i32(0).i32(5001).zeros(5001 * 16 + 8), 102},
        {"5,001 raise flags", head(1).i32(0).i32(0).i32(0).i32(5001).zeros(5010), 102},
        {"force flags past the end", head(1).i32(0).i32(0).i32(0).i32(0).i32(3).u8(1).u8(1), 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three courses and reserved 42 set a known state; the checks below prove a failed read
        // left 42, three chain links and one run untouched.
        Kiv bar;
        bar.SetCourseCount(3);
        bar.Reserved = 42;
        auto stream = c.bytes.stream();
        EXPECT_FALSE(ReadBarSection(bar, stream, c.fileVersion));
        EXPECT_EQ(bar.Reserved, 42);
        EXPECT_EQ(bar.ChainLinks.size(), 3u);
        EXPECT_EQ(bar.Threading.size(), 1u);
    }

    const auto full = BarSectionOfVersion(4).data;
    std::vector<std::size_t> read, changed; // cuts read as whole, cuts that changed the runs
    // Every strict prefix of a valid version-4 section, from empty to one byte short, must fail,
    // and a fresh bar's single run must survive each failure.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        Kiv bar;
        platform::MemoryStream stream(std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<long>(cut)));
        if (ReadBarSection(bar, stream, 102))
            read.push_back(cut);
        if (bar.Threading.size() != 1u)
            changed.push_back(cut);
    }
    // Collecting cut positions reports every offending offset in one failure instead of one per
    // cut.
    EXPECT_EQ(read, std::vector<std::size_t>{});
    EXPECT_EQ(changed, std::vector<std::size_t>{});
}

} // namespace
