/*
 * Tests ReadLayerSection and WriteLayerSection against byte images built with samples::Bytes. For
 * file versions of 100 and above, the section is versioned; it replaces the layer's yarns, yarn
 * uses, bars, needle repeat and repeat mode, while chart state such as the cursor and the
 * selection keeps its value. File versions 1 to 99 use an older layout of legacy yarn blocks and
 * per-bar runs that carry their own yarn figures, which the reader turns into yarns and runs. A
 * file version of 0 or less reads nothing. A failed read must leave the layer as it was; Mark and
 * ExpectMarked check this by comparing written bytes.
 */
#include "document/LayerSection.h"

#include "DocumentSamples.h"
#include "document/OldWaleState2.h"

#include <gtest/gtest.h>

namespace {

using samples::Bytes;

// A version-4 bar section of `courses` default courses and one default run.
Bytes& DefaultBar(Bytes& b, int courses = 1)
{
    // Each per-course list is preceded by a count equal to courses. The lists are chain links as
    // 2,3,2 triples, course states ending in 1700, 0 and 100, and then two byte-flag lists of
    // zeros, which match the defaults Kiv gives a new course.
    b.i32(4).i32(0).i32(courses).i32(0).u8(1).i32(courses);
    for (int c = 0; c < courses; ++c)
        b.i32(2).i32(3).i32(2);
    b.i32(1).i32(1).i32(0).i32(1).u8(1).u8(0);
    b.i32(courses);
    for (int c = 0; c < courses; ++c)
        b.i32(3).i32(1700).i32(0).i32(100);
    return b.i32(courses).zeros(static_cast<std::size_t>(courses)).i32(courses).zeros(static_cast<std::size_t>(courses));
}

Bytes WithoutLastByte(Bytes b)
{
    // Removes the final byte, so the section ends one byte short. In the cases below, that byte is
    // the repeat-mode byte.
    b.data.pop_back();
    return b;
}

// A layer with a marker in each stored member, to see that a failed read left it.
void Mark(KivLayer& layer)
{
    // FillLayer sets every stored member. The cursor column is chart state that the section does
    // not carry, so it is marked and checked separately.
    samples::FillLayer(layer, 2, 3, 5);
    layer.CursorColumn = 17;
}

void ExpectMarked(const KivLayer& layer)
{
    KivLayer marked;
    Mark(marked);
    // The written bytes cover every stored member, so equal bytes mean the read changed none of
    // them. The cursor is not in those bytes and is compared on its own.
    EXPECT_EQ(samples::LayerBytes(layer), samples::LayerBytes(marked));
    EXPECT_EQ(layer.CursorColumn, 17);
}

TEST(LayerSectionTest, WrittenLayerReadsBackWholeAndKeepsTheChartState)
{
    KivLayer layer;
    samples::FillLayer(layer, 6, 50);
    const auto bytes = samples::LayerBytes(layer);

    KivLayer back;
    // Chart state and an extra bar are set on the target. The read must keep the cursor and the
    // selection mode but replace the bars, so bar 0 no longer shows the repeat.
    back.CursorColumn = 9;
    back.SelectionMode = 2;
    back.AddBar()->RepeatShown = 1;
    platform::MemoryStream stream(bytes);
    ASSERT_TRUE(ReadLayerSection(back, stream, 102));
    // The read must consume exactly the written bytes, and the layer must write back to the same
    // image byte for byte.
    EXPECT_EQ(stream.remaining(), 0);
    EXPECT_EQ(samples::LayerBytes(back), bytes);
    EXPECT_EQ(back.CursorColumn, 9);
    EXPECT_EQ(back.SelectionMode, 2);
    ASSERT_EQ(back.Bars.size(), 6u);
    EXPECT_EQ(back.Bars[0]->RepeatShown, 0); // bars are read anew
    EXPECT_EQ(back.Yarns[1]->Picture, layer.Yarns[1]->Picture);
    EXPECT_EQ(back.YarnUses[1]->Total, 2401);
    EXPECT_EQ(back.Bars[5]->ChainLinks[49].a, layer.Bars[5]->ChainLinks[49].a);
    EXPECT_EQ(back.NeedleRepeat, 24);
    EXPECT_EQ(back.RepeatMode, 0);
}

TEST(LayerSectionTest, SectionVersionsReadIntoDefaults)
{
    // Builds a section of the given version with needle repeat 36, no yarns, one yarn use and one
    // bar of two courses. Only version 2 and later append the repeat-mode byte.
    const auto layerOf = [](std::int32_t version) {
        Bytes b;
        b.i32(version).i32(36).i32(0);
        b.i32(1).i32(1).i32(0).i32(1).i32(2).i32(3).i32(4).f64(1.0).f64(2.0).f64(3.0).i32(1680);
        b.i32(1);
        DefaultBar(b, 2);
        if (version >= 2)
            b.u8(1);
        return b;
    };
    const struct {
        std::int32_t version;
        std::uint8_t repeatMode;
    } cases[] = {{1, 0}, {2, 1}};
    // A version-1 section has no mode byte and ends with mode 0, not a new layer's default of 1.
    // Version 2 reads the stored 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        KivLayer layer;
        auto stream = layerOf(c.version).stream();
        EXPECT_TRUE(ReadLayerSection(layer, stream, 100));
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(layer.RepeatMode, c.repeatMode);
        EXPECT_EQ(layer.NeedleRepeat, 36);
        EXPECT_TRUE(layer.Yarns.empty());
        EXPECT_EQ(layer.YarnUses.size(), 1u);
        if (layer.YarnUses.size() == 1u) {
            EXPECT_EQ(layer.YarnUses[0]->BarIndex, 1);
            EXPECT_EQ(layer.YarnUses[0]->Total, 4);
            EXPECT_EQ(layer.YarnUses[0]->Percent, 3.0);
            EXPECT_EQ(layer.YarnUses[0]->MmPerRack, 1680);
        }
        EXPECT_EQ(layer.Bars.size(), 1u);
        if (layer.Bars.size() == 1u) {
            EXPECT_EQ(layer.GetCourseCount(), 2);
        }
    }

    YarnUse use;
    use.Total = 5;
    // A record holding only a leading 0 reads as success and leaves Total at its earlier value.
    auto empty = Bytes().i32(0).stream();
    ASSERT_TRUE(ReadYarnUseRecord(use, empty));
    EXPECT_EQ(use.Total, 5);
}

TEST(LayerSectionTest, FileVersionOfZeroOrLessReadsNothing)
{
    KivLayer layer;
    Mark(layer);
    auto stream = Bytes().i32(2).stream();
    // File versions 0 and -3 both return success without reading. The stream position stays 0 and
    // the layer keeps every marker.
    EXPECT_TRUE(ReadLayerSection(layer, stream, 0));
    EXPECT_TRUE(ReadLayerSection(layer, stream, -3));
    EXPECT_EQ(stream.position(), 0);
    ExpectMarked(layer);
}

TEST(LayerSectionTest, ImpossibleSectionsFailAndLeaveTheLayer)
{
    // Writes the counts as given but backs them with at most two zero yarns and seven default
    // bars. Counts larger than that are read against a stream that runs short.
    const auto section = [](std::int32_t version, std::int32_t yarns, std::int32_t uses, std::int32_t bars) {
        Bytes b;
        b.i32(version).i32(12).i32(yarns);
        for (int i = 0; i < yarns && i < 2; ++i)
            b.i32(0);
        b.i32(uses).i32(bars);
        for (int i = 0; i < bars && i < 7; ++i)
            DefaultBar(b);
        return b.u8(1);
    };
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"section version 0", section(0, 0, 0, 1)},
        {"no bars", section(2, 0, 0, 0)},
        {"seven bars", section(2, 0, 0, 7)},
        {"negative bar count", section(2, 0, 0, -1)},
        {"negative yarn count", section(2, -1, 0, 1)},
        {"more yarns than the file holds", section(2, 1000, 0, 1)},
        {"more yarn uses than the file holds", section(2, 0, 1000, 1)},
        {"repeat mode missing", WithoutLastByte(section(2, 0, 0, 1))},
    };
    // Each case must fail: a rejected section version, bar counts of 0, 7 or below 0, a negative
    // yarn count, counts the remaining bytes cannot hold, or a missing repeat-mode byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivLayer layer;
        Mark(layer);
        auto stream = c.bytes.stream();
        EXPECT_FALSE(ReadLayerSection(layer, stream, 102));
        ExpectMarked(layer);
    }

    KivLayer sample;
    samples::FillLayer(sample, 2, 4);
    const auto full = samples::LayerBytes(sample);
    std::vector<std::size_t> read; // cuts read as whole
    // Every strict prefix of a complete section must fail and leave the layer marked. The list of
    // prefixes read as whole must therefore stay empty.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        KivLayer layer;
        Mark(layer);
        platform::MemoryStream stream(std::vector<std::uint8_t>(full.begin(), full.begin() + static_cast<long>(cut)));
        if (ReadLayerSection(layer, stream, 102))
            read.push_back(cut);
        ExpectMarked(layer);
    }
    EXPECT_EQ(read, std::vector<std::size_t>{});
}

TEST(LayerSectionTest, FailedWritesAreReported)
{
    KivLayer layer;
    samples::FillLayer(layer, 3, 20);
    const std::size_t size = samples::LayerBytes(layer).size();
    // Write limits taken every 97 bytes below the full size must each make the write report
    // failure. A limit equal to the full size lets the write succeed.
    for (std::size_t limit = 0; limit < size; limit += 97) {
        platform::MemoryStream stream;
        stream.setWriteLimit(limit);
        EXPECT_FALSE(WriteLayerSection(layer, stream)) << limit;
    }
    platform::MemoryStream stream;
    stream.setWriteLimit(size);
    EXPECT_TRUE(WriteLayerSection(layer, stream));
}

// --- The older layout (file versions 1 to 99) ---

Bytes& LegacyYarn(Bytes& b, std::int32_t bar, std::uint8_t material, double count, std::int32_t filaments,
                  std::uint8_t lustre, std::int32_t colour)
{
    // A 64-byte legacy yarn block: bar, a material byte padded to 4, count, filaments, a lustre
    // byte padded to 4 and colour. The fixed use figures that follow come back as the YarnUse's
    // MmPerRack, MetresPerYard, Total, GramsPerYard and Percent.
    return b.i32(bar).u8(material).zeros(3).f64(count).i32(filaments).u8(lustre).zeros(3).i32(colour)
        .i32(1650).f64(2.5).i32(1200).zeros(4).f64(0.75).f64(60.0);
}

Bytes& OldRun(Bytes& b, int fileVersion, std::int32_t needles, std::int32_t colour, double count,
              std::int32_t filaments, std::uint8_t threaded, std::int32_t materialAndLustre, std::uint8_t mark)
{
    // In an older run, the threaded byte is padded to 4 only for file version 1, and the mark byte
    // exists only from file version 2. The size check below expects OldWaleStateSize to match
    // this.
    b.i32(needles).i32(colour).f64(count).i32(0).i32(filaments).u8(threaded);
    if (fileVersion <= 1)
        b.zeros(3);
    b.i32(materialAndLustre);
    if (fileVersion >= 2)
        b.u8(mark);
    return b;
}

TEST(LayerSectionTest, OlderLayerBlocksBecomeYarnsAndRuns)
{
    for (int fileVersion : {1, 2, 50, 99}) {
        SCOPED_TRACE(fileVersion);
        Bytes b;
        // The image opens with two bars and one legacy yarn block. The block names bar 1, and
        // BarIndex reads back as 1.
        b.i32(2).i32(1);
        LegacyYarn(b, 1, 2, 40.0, 20, 6, 0xFFFFFF);
        // Bar 1: a run matching the legacy yarn, a run of 0 needles that is
        // dropped, and a run whose figures no yarn has.
        b.i32(7).i32(2).i32(1).u8(1).i32(2).i32(2).i32(3).i32(2).i32(1).i32(0).i32(1);
        b.i32(3);
        // This run's colour, count, filaments and material-lustre value 2*256+6 match the legacy
        // yarn, so it maps to yarn 0. The third run's figures are new and become yarn 1; its
        // Material 1 and Lustre 3 are split from 1*256+3.
        OldRun(b, fileVersion, 3, 0xFFFFFF, 40.0, 20, 1, 2 * 256 + 6, 1);
        OldRun(b, fileVersion, 0, 0x0000FF, 70.0, 34, 1, 0, 0);
        OldRun(b, fileVersion, 2, 0x00FF00, 70.0, 34, 0, 1 * 256 + 3, 0);
        b.i32(2).i32(1600).i32(1610);
        // Bar 2: only a dropped run, so it gets one default run.
        b.i32(0).i32(1).i32(0).u8(0).i32(1).i32(1).i32(0).i32(1).i32(1);
        OldRun(b, fileVersion, -1, 0, 1.0, 1, 1, 0, 0);
        b.i32(0);
        // The expected size is built from the parts: the 8-byte header, the 64-byte yarn, each
        // bar's fixed fields and counts, and the version-dependent run size. The reader must
        // consume exactly that many bytes.
        EXPECT_EQ(b.data.size(), 8u + 64 + 17 + 24 + 4 + 3 * OldWaleStateSize(fileVersion) + 12 + 17 + 12 + 4
                                     + OldWaleStateSize(fileVersion) + 4);

        KivLayer layer;
        auto stream = b.stream();
        EXPECT_TRUE(ReadLayerSection(layer, stream, fileVersion));
        EXPECT_EQ(stream.remaining(), 0);

        EXPECT_EQ(layer.Yarns.size(), 2u);
        if (layer.Yarns.size() != 2u)
            continue;
        EXPECT_EQ(layer.Yarns[0]->Material, 2);
        EXPECT_EQ(layer.Yarns[0]->Lustre, 6);
        EXPECT_EQ(layer.Yarns[1]->Colour, 0x00FF00);
        EXPECT_EQ(layer.Yarns[1]->Count, 70.0);
        EXPECT_EQ(layer.Yarns[1]->Filaments, 34);
        EXPECT_EQ(layer.Yarns[1]->Material, 1);
        EXPECT_EQ(layer.Yarns[1]->Lustre, 3);
        // A yarn built from a run takes the reflectance 0.3 of a new Yarn.
        EXPECT_EQ(layer.Yarns[1]->Refl, 0.3);
        EXPECT_EQ(layer.YarnUses.size(), 1u);
        if (layer.YarnUses.size() != 1u)
            continue;
        const YarnUse& use = *layer.YarnUses[0];
        EXPECT_EQ(use.YarnIndex, 0);
        EXPECT_EQ(use.BarIndex, 1);
        EXPECT_EQ(use.MmPerRack, 1650);
        EXPECT_EQ(use.MetresPerYard, 2.5);
        EXPECT_EQ(use.Total, 1200);
        EXPECT_EQ(use.GramsPerYard, 0.75);
        EXPECT_EQ(use.Percent, 60.0);
        EXPECT_EQ(use.Use, 0);
        EXPECT_EQ(use.Beam, 0);

        EXPECT_EQ(layer.Bars.size(), 2u);
        if (layer.Bars.size() != 2u)
            continue;
        const Kiv& bar = *layer.Bars[0];
        EXPECT_EQ(bar.Reserved, 7);
        EXPECT_EQ(bar.CourseCount, 2);
        EXPECT_EQ(bar.ThreadingShift, 1);
        EXPECT_EQ(bar.ChainLinks.size(), 2u);
        if (bar.ChainLinks.size() != 2u)
            continue;
        EXPECT_EQ(bar.ChainLinks[1].a, 1);
        EXPECT_EQ(bar.Threading.size(), 2u);
        if (bar.Threading.size() != 2u)
            continue;
        EXPECT_EQ(bar.Threading[0].YarnIndex, 0);
        EXPECT_EQ(bar.Threading[0].Needles, 3);
        // The mark byte exists only from file version 2, so version 1 reads the mark as 0.
        EXPECT_EQ(bar.Threading[0].Mark, fileVersion >= 2 ? 1 : 0);
        EXPECT_EQ(bar.Threading[1].YarnIndex, 1);
        EXPECT_EQ(bar.Threading[1].Threaded, 0);
        EXPECT_EQ(bar.CourseStates.size(), 2u);
        if (bar.CourseStates.size() != 2u)
            continue;
        EXPECT_EQ(bar.CourseStates[1].MmPerRack, 1610);
        EXPECT_EQ(bar.CourseStates[1].DefaultMmPerRack, 0);
        EXPECT_EQ(bar.CourseStates[1].RunInRatio, 100);
        // The older layout holds no raise flags, so the list stays empty although the bar has two
        // courses.
        EXPECT_TRUE(bar.RaiseFlags.empty());
        // Bar 2's only run had -1 needles and was dropped. The bar gets one default run of one
        // needle, and its stored shown byte of 0 is kept.
        EXPECT_EQ(layer.Bars[1]->Threading.size(), 1u);
        if (layer.Bars[1]->Threading.size() != 1u)
            continue;
        EXPECT_EQ(layer.Bars[1]->Threading[0].Needles, 1);
        EXPECT_EQ(layer.Bars[1]->Shown, 0);

        EXPECT_EQ(layer.NeedleRepeat, 5); // Lcm6 of 5 and 1
        EXPECT_EQ(layer.RepeatMode, 1);
    }
}

TEST(LayerSectionTest, OlderLayerBlockWithoutYarnsGetsOneDefaultYarn)
{
    Bytes b;
    // The run's figures equal a new yarn's defaults. The layer ends with one yarn, which run 0
    // uses, and NeedleRepeat is 4, from the single run of 4 needles.
    b.i32(1).i32(0).i32(0).i32(4).i32(0).u8(1).i32(0).i32(1);
    OldRun(b, 5, 4, 0xFFFFFF, 40.0, 20, 1, 0, 0);
    b.i32(0);
    KivLayer layer;
    auto stream = b.stream();
    ASSERT_TRUE(ReadLayerSection(layer, stream, 5));
    ASSERT_EQ(layer.Yarns.size(), 1u);
    EXPECT_EQ(layer.Bars[0]->Threading[0].YarnIndex, 0);
    EXPECT_EQ(layer.NeedleRepeat, 4);

    // Counts beyond the limits or the file fail, leaving the layer.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no bars", Bytes().i32(0).i32(0)},
        {"seven bars", Bytes().i32(7).i32(0).zeros(7 * 25)},
        {"yarns past the end", Bytes().i32(1).i32(2).zeros(64 + 25)},
        {"bars past the end", Bytes().i32(2).i32(0).zeros(25)},
        {"course count above 5,000", Bytes().i32(1).i32(0).i32(0).i32(5001).i32(0).u8(1).zeros(12)},
        {"old runs past the end", Bytes().i32(1).i32(0).i32(0).i32(1).i32(0).u8(1).i32(0).i32(2).zeros(34)},
    };
    // Each must fail: bar counts of 0 or 7, yarn, bar or run counts the remaining bytes cannot
    // hold, and a course count above 5,000. The marked layer must come out unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KivLayer marked;
        Mark(marked);
        auto s = c.bytes.stream();
        EXPECT_FALSE(ReadLayerSection(marked, s, 5));
        ExpectMarked(marked);
    }
}

} // namespace
