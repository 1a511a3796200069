// The design file's own sections: design header, metadata, guide-bar data,
// simulation picture and design chart, and the texts inside them.

#include "DesignFileSamples.h"
#include "DocumentSamples.h"
#include "document/DesignFileText.h"
#include "document/MainDataSection.h"
#include "document/DesignChartData.h"
#include "lapping/GuideBarSection.h"
#include "reports/MetaDataSection.h"
#include "simulation/SimulationPictureSection.h"
#include "pictures/CompressedBlock.h"

#include <gtest/gtest.h>

namespace {

using samples::Bytes;
using samples::Written;

// A text as the design file stores it: length, bytes, zero.
Bytes& Text(Bytes& b, const std::string& s) { return b.text(s).u8(0); }

} // namespace

TEST(DesignFileTextTest, TextsKeepTheirBytesUpToTheFirstZeroAndFailPastTheEnd)
{
    // Each case gives the section bytes, whether the read succeeds, the text expected after it and
    // how many bytes must still be left in the stream.
    const struct {
        const char* name;
        Bytes bytes;
        bool ok;
        std::string text;
        std::int64_t left;
    } cases[] = {
        {"empty", Bytes().i32(0).u8(0), true, "", 0},
        {"plain", Bytes().text("abc").u8(0).u8(9), true, "abc", 1},
        {"embedded zero", Bytes().i32(3).raw("a\0b", 3).u8(0), true, "a", 0},
        {"negative length", Bytes().i32(-1).u8(0), false, "keep", 5},
        {"zero byte missing", Bytes().text("abc"), false, "keep", 7},
        {"length past the end", Bytes().i32(0x7FFFFFFF).u8(0), false, "keep", 5},
    };
    // In every failing case the stream still holds all its bytes (5, 7 and 5), so a failed read
    // leaves the position where it began. The embedded-zero case consumes all eight bytes yet
    // keeps only "a".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = c.bytes.stream();
        // Starting from "keep" shows that a failed read leaves the target text as it was.
        std::string text = "keep";
        EXPECT_EQ(ReadDesignText(in, text), c.ok);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(in.remaining(), c.left);
    }
}

// Version 2 stores the version, then path, spare, fabric code and first remark as texts, then bar,
// course and gauge as 32-bit integers and cpc and width as doubles.
TEST(MainDataSectionTest, WritesVersionTwoFieldByField)
{
    MainData h;
    h.FilePath = "/d/a.trc";
    h.Spare = "s";
    h.FabricCode = "FC";
    h.FirstRemark = "r";
    h.Bar = 3;
    h.Course = 120;
    h.Gauge = 28;
    h.Cpc = 20.5;
    h.Width = 105.0;
    Bytes expected;
    expected.i32(2);
    Text(expected, "/d/a.trc");
    Text(expected, "s");
    Text(expected, "FC");
    Text(expected, "r");
    expected.i32(3).i32(120).i32(28).f64(20.5).f64(105.0);
    EXPECT_EQ(Written(h, WriteMainDataSection), expected.data);
}

// Version 1 has only three texts and no fabric code, so the reader clears FabricCode rather than
// keeping "old", and reports the record as version 2.
TEST(MainDataSectionTest, OlderVersionsReadIntoDefaults)
{
    Bytes v1;
    v1.i32(1);
    Text(v1, "p");
    Text(v1, "s");
    Text(v1, "r");
    v1.i32(4).i32(10).i32(32).f64(18.0).f64(60.0);
    MainData h;
    h.FabricCode = "old";
    auto in = v1.stream();
    ASSERT_TRUE(ReadMainDataSection(h, in));
    EXPECT_EQ(h.Version, 2);
    EXPECT_EQ(h.FilePath, "p");
    EXPECT_EQ(h.FabricCode, "");
    EXPECT_EQ(h.FirstRemark, "r");
    EXPECT_EQ(h.Bar, 4);
    EXPECT_EQ(h.Width, 60.0);

    // A version 0 section is the version number alone; the reader resets Bar to 2 over the held 6
    // and Course to 16.
    auto v0 = Bytes().i32(0).stream();
    h.Bar = 6;
    ASSERT_TRUE(ReadMainDataSection(h, v0));
    EXPECT_EQ(h.Bar, 2);
    EXPECT_EQ(h.Course, 16);
    EXPECT_EQ(h.Version, 2);
}

// A 300-byte path and a 256-byte remark both come back as 255 bytes. Bar still reading 5 and no
// byte left over show that each length prefix matches the bytes written, so the fields after a cut
// text stay in place.
TEST(MainDataSectionTest, LongTextsAreCutTo255AndTheRestStaysAligned)
{
    MainData h;
    h.FilePath = std::string(300, 'p');
    h.FirstRemark = std::string(256, 'r');
    h.Bar = 5;
    platform::MemoryStream out;
    ASSERT_TRUE(WriteMainDataSection(h, out));
    // The stream is rewound so the reader starts at the version number.
    out.seek(0);
    MainData back;
    ASSERT_TRUE(ReadMainDataSection(back, out));
    EXPECT_EQ(back.FilePath, std::string(255, 'p'));
    EXPECT_EQ(back.FirstRemark, std::string(255, 'r'));
    EXPECT_EQ(back.Bar, 5);
    EXPECT_EQ(out.remaining(), 0);
}

// Bars must lie in 1 to 6 and courses in 0 to 5000, and versions above 2 are refused.
TEST(MainDataSectionTest, CountsOutsideTheDesignsLimitsAndNewerVersionsAreRefused)
{
    // Only version, bars and courses vary; the four texts are empty and gauge, cpc and width are
    // fixed.
    const auto header = [](std::int32_t version, std::int32_t bars, std::int32_t courses) {
        Bytes b;
        b.i32(version);
        for (int i = 0; i < 4; ++i)
            Text(b, "");
        return b.i32(bars).i32(courses).i32(28).f64(20.0).f64(100.0);
    };
    const struct {
        const char* name;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"1 bar, 0 courses", header(2, 1, 0), true},
        {"6 bars, 5000 courses", header(2, 6, 5000), true},
        {"0 bars", header(2, 0, 10), false},
        {"7 bars", header(2, 7, 10), false},
        {"5001 courses", header(2, 2, 5001), false},
        {"negative courses", header(2, 2, -1), false},
        {"version 3", header(3, 2, 16), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainData h;
        auto in = c.bytes.stream();
        EXPECT_EQ(ReadMainDataSection(h, in), c.ok);
    }
}

// Version 6 writes machine name, two further texts, the numeric fields (RPM set to 5, the rest at
// their defaults such as 24.0 hours and a cut yard of 100), the remark count with each remark,
// then a logo flag.
TEST(MetaDataSectionTest, WritesVersionSixWithTheLogoAsABitmapFile)
{
    MetaData d;
    d.MachineName = "M";
    d.Remarks = {"a", "bc"};
    d.RPM = 5;
    Bytes expected;
    expected.i32(6);
    Text(expected, "M");
    Text(expected, "");
    Text(expected, "");
    expected.i32(5).f64(20.28).f64(24.0).i32(85).i32(2).i32(0).f64(10.0).f64(10.0).f64(0.0).i32(100).i32(2);
    Text(expected, "a");
    Text(expected, "bc");
    // With no logo the section ends in a single zero flag byte.
    EXPECT_EQ(Written(d, WriteMetaDataSection), Bytes(expected).u8(0).data);

    // A 2 x 2 24-bit logo adds flag 1 and a bitmap file: 54 header bytes (14 file, 40 info) and 16
    // pixel bytes, each row's 6 bytes padded to 8.
    d.Logo->Create(2, 2, 24);
    const std::vector<std::uint8_t> withLogo = Written(d, WriteMetaDataSection);
    ASSERT_EQ(withLogo.size(), expected.data.size() + 1 + 54 + 16);
    EXPECT_EQ(withLogo[expected.data.size()], 1);
    EXPECT_EQ(withLogo[expected.data.size() + 1], 'B');
    EXPECT_EQ(withLogo[expected.data.size() + 2], 'M');

    // any flag but 0 says a logo follows
    for (const std::uint8_t flag : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{255}}) {
        SCOPED_TRACE(int{flag});
        // Only the flag byte is changed, so the same bitmap must be read whatever nonzero value
        // stands before it.
        std::vector<std::uint8_t> bytes = withLogo;
        bytes[expected.data.size()] = flag;
        platform::MemoryStream in(bytes);
        MetaData back;
        EXPECT_TRUE(ReadMetaDataSection(back, in));
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(back.Remarks, d.Remarks);
        EXPECT_EQ(back.Logo->Width, 2);
        EXPECT_EQ(back.Logo->BitsPerPixel, 24);
    }
}

TEST(MetaDataSectionTest, LogoTheReaderWouldRefuseIsNotWritten)
{
    // 20,001 x 200 is one column more than the reader takes
    const struct { std::int32_t width, height; bool written; } cases[] = {
        {20'000, 200, true}, {20'001, 200, false}, {4'000'001, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        MetaData d;
        // Creating the oversized logo succeeds, so any refusal comes from the writer itself.
        EXPECT_TRUE(d.Logo->Create(c.width, c.height, 8));
        platform::MemoryStream out;
        EXPECT_EQ(WriteMetaDataSection(d, out), c.written);
        if (!c.written)
            continue;
        platform::MemoryStream in(out.bytes());
        MetaData back;
        EXPECT_TRUE(ReadMetaDataSection(back, in));
        EXPECT_EQ(back.Logo->Width, c.width);
    }
}

// The layout grows by version: 1 adds machine name, date and six numeric fields, 2 adds three
// doubles and the cut yard, 4 adds the remarks, 5 adds the department, 6 adds the logo flag.
TEST(MetaDataSectionTest, EachOlderVersionReadsItsFieldsIntoDefaults)
{
    // Version 7 (a later program's) is read as 6.
    for (int v = 0; v <= 7; ++v) {
        SCOPED_TRACE(v);
        Bytes b;
        b.i32(v);
        if (v >= 1) {
            Text(b, "mach");
            Text(b, "date");
            if (v >= 5)
                Text(b, "dept");
            // The assertions below fix the order: the first integer is RPM and the second double
            // is the hours.
            b.i32(900).f64(21.0).f64(8.0).i32(70).i32(4).i32(50);
        }
        if (v >= 2)
            b.f64(11.0).f64(12.0).f64(13.0).i32(77);
        // Versions 1 and 2 carry 16 more bytes that the reader must step over, or bytes would be
        // left in the stream.
        if (v == 1 || v == 2)
            b.zeros(16);
        if (v >= 4) {
            b.i32(1);
            Text(b, "remark");
        }
        if (v >= 6)
            b.u8(0);
        // Remarks start as {"old"} and must come back empty before version 4, so older versions
        // clear rather than keep them.
        MetaData d;
        d.Remarks = {"old"};
        auto in = b.stream();
        EXPECT_TRUE(ReadMetaDataSection(d, in));
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(d.Version, 6);
        EXPECT_EQ(d.MachineName, v >= 1 ? "mach" : "");
        EXPECT_EQ(d.Department, v >= 5 ? "dept" : "");
        EXPECT_EQ(d.RPM, v >= 1 ? 900 : 0);
        EXPECT_EQ(d.Hours, v >= 1 ? 8.0 : 24.0);
        EXPECT_EQ(d.CutYard, v >= 2 ? 77 : 100);
        EXPECT_EQ(d.TestWidth, v >= 2 ? 11.0 : 10.0);
        EXPECT_EQ(d.Remarks, v >= 4 ? std::vector<std::string>{"remark"} : std::vector<std::string>{});
    }
}

// upToRemarks builds a version 6 section with empty texts and zero numbers up to the remark count;
// each case then breaks what follows.
TEST(MetaDataSectionTest, ImpossibleRemarkCountsBrokenLogosAndCutSectionsFail)
{
    const auto upToRemarks = [] {
        Bytes b;
        b.i32(6);
        for (int i = 0; i < 3; ++i)
            Text(b, "");
        return b.i32(0).f64(0).f64(0).i32(0).i32(0).i32(0).f64(0).f64(0).f64(0).i32(0);
    };
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"remark count past the end", upToRemarks().i32(1000).u8(0)},
        {"negative remark count", upToRemarks().i32(-1).u8(0)},
        {"logo that is not a bitmap", upToRemarks().i32(0).u8(1).raw("XX", 2).zeros(60)},
        {"logo cut short", upToRemarks().i32(0).u8(1).raw("BM", 2).i32(200).zeros(8)},
        {"run-length logo claiming 40,000 x 40,000 pixels",
         upToRemarks().i32(0).u8(1).raw("BM", 2).i32(14 + 40 + 1024 + 4).i32(0).i32(14 + 40 + 1024)
             .i32(40).i32(40000).i32(40000).u16(1).u16(8).i32(1).i32(4).zeros(16).zeros(1024).u8(0).u8(1).u8(0).u8(1)},
        {"version 7 without its fields", Bytes().i32(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MetaData d;
        auto in = c.bytes.stream();
        EXPECT_FALSE(ReadMetaDataSection(d, in));
    }
}

// Version 7 writes the double 40.0 and the integer 20, six formulas of 2, twelve zero flag bytes
// (six no-tension, six show-run-in) and six texts, the sixth holding "x".
TEST(GuideBarSectionTest, WritesVersionSeven)
{
    GuideBarData d;
    d.InOutDescription[5] = "x";
    Bytes expected;
    expected.i32(7).f64(40.0).i32(20);
    for (int i = 0; i < 6; ++i)
        expected.i32(2);
    expected.zeros(12);
    for (int i = 0; i < 5; ++i)
        Text(expected, "");
    Text(expected, "x");
    EXPECT_EQ(Written(d, WriteGuideBarSection), expected.data);
}

TEST(GuideBarSectionTest, OlderVersionsFillTheBarsTheyHold)
{
    // Each version adds fields: 1 the double and integer, 2 the formulas, 4 the no-tension flags,
    // 5 the run-in flags, 3 the texts, which still come last in the layout.
    for (int v = 0; v <= 7; ++v) {
        SCOPED_TRACE(v);
        // Versions up to 5 hold four bars, version 6 five and version 7 six.
        const int n = v <= 5 ? 4 : v == 6 ? 5 : 6;
        Bytes b;
        b.i32(v);
        if (v >= 1)
            b.f64(33.0).i32(11);
        if (v >= 2)
            for (int i = 0; i < n; ++i)
                b.i32(i % 2);
        if (v >= 4)
            for (int i = 0; i < n; ++i)
                b.u8(1);
        if (v >= 5)
            for (int i = 0; i < n; ++i)
                b.u8(1);
        if (v >= 3)
            for (int i = 0; i < n; ++i)
                Text(b, "t" + std::to_string(i));
        GuideBarData d;
        // The "stale" sixth text must be cleared whenever the version holds fewer than six bars.
        d.InOutDescription[5] = "stale";
        auto in = b.stream();
        EXPECT_TRUE(ReadGuideBarSection(d, in));
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(d.StoredDouble, v >= 1 ? 33.0 : 40.0);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const bool held = i < n;
            // Bars a version does not hold take the defaults: formula 2, both flags 0 and an empty
            // text.
            EXPECT_EQ(d.Formula[i], v >= 2 && held ? i % 2 : 2);
            EXPECT_EQ(d.NoTension[i], v >= 4 && held ? 1 : 0);
            EXPECT_EQ(d.ShowRunin[i], v >= 5 && held ? 1 : 0);
            EXPECT_EQ(d.InOutDescription[i], v >= 3 && held ? "t" + std::to_string(i) : "");
        }
    }
}

namespace {

// Serialises a chart through WriteSection; a failed write is reported in whichever test calls it.
std::vector<std::uint8_t> ChartBytes(const DesignChartData& d)
{
    platform::MemoryStream out;
    EXPECT_TRUE(d.WriteSection(out));
    return out.bytes();
}

// A chart record away from every default, standing for the open design's.
DesignChartData CurrentChart()
{
    // Each field is set away from the value a read would leave, so the tests can tell which fields
    // a read kept, cleared or replaced.
    DesignChartData d;
    d.Background = 2;
    d.ELMode = 1;
    d.ELTexts.fill("stale");
    d.ELDecoded.fill("stale");
    d.ELTotals.fill("9");
    d.ELApply.fill(1);
    d.Overlap.fill(1);
    d.Repeat.fill(1);
    d.Zoom = 1;
    return d;
}

} // namespace

// Each of the three backgrounds is read from a sample section, checked field by field, and written
// back; equal bytes show the writer keeps the same field order and lengths, and the "\r\n" inside
// a text survives.
TEST(DesignChartSectionTest, AnOriginalVersionSixSectionReadsWholeAndWritesBackByteForByte)
{
    for (std::int32_t background : {0, 1, 2}) {
        SCOPED_TRACE(background);
        const std::vector<std::uint8_t> original = samples::OriginalChartSection(background);
        DesignChartData d;
        platform::MemoryStream in(original);
        EXPECT_TRUE(d.ReadSection(in));
        EXPECT_EQ(in.remaining(), 0);
        EXPECT_EQ(d.Background, background);
        EXPECT_EQ(d.ELMode, 1);
        EXPECT_EQ(d.ELTexts[0], "(10 23) * 8 + (10 12) * 4\r\n");
        EXPECT_EQ(d.ELTotals[0], "24");
        EXPECT_EQ(d.ELDecoded[5], "2 3");
        EXPECT_EQ(d.ELTotals[2], "0");
        EXPECT_EQ(d.ELApply, (std::array<std::uint8_t, 6>{1, 0, 1, 0, 0, 1}));
        EXPECT_EQ(d.Overlap, (std::array<std::uint8_t, 6>{1, 1, 0, 1, 0, 1}));
        EXPECT_EQ(d.Repeat, (std::array<std::uint8_t, 6>{0, 1, 0, 0, 0, 1}));
        EXPECT_EQ(d.Zoom, 2);
        EXPECT_EQ(ChartBytes(d), original);
    }
}

TEST(DesignChartSectionTest, EachVersionReadsWhatItHoldsAndTheRestKeepsOrClears)
{
    // Version 1 adds the background, 2 the EL mode with a text, decoded text and total for each
    // bar, 3 the apply flags, 4 overlap and repeat flags, 5 the zoom; versions below 6 hold five
    // bars.
    for (int v = 0; v <= 6; ++v) {
        SCOPED_TRACE(v);
        const int n = v >= 6 ? 6 : 5;
        Bytes b;
        b.i32(v);
        if (v >= 1)
            b.i32(1);
        if (v >= 2) {
            b.u8(1);
            for (int j = 0; j < n; ++j)
                Text(Text(Text(b, "t" + std::to_string(j)), "d" + std::to_string(j)), std::to_string(j));
        }
        if (v >= 3)
            for (int j = 0; j < n; ++j)
                b.u8(j % 2 == 0 ? 1 : 0);
        if (v >= 4)
            for (int j = 0; j < 2 * n; ++j)
                b.u8(1);
        if (v >= 5)
            b.i32(2);
        DesignChartData d = CurrentChart();
        auto in = b.stream();
        EXPECT_TRUE(d.ReadSection(in));
        EXPECT_EQ(in.remaining(), 0);
        // Before version 1 the chart's background 2 is kept.
        EXPECT_EQ(d.Background, v >= 1 ? 1 : 2);
        // The EL page is cleared in every version before its texts are read.
        EXPECT_EQ(d.ELMode, v >= 2 ? 1 : 0);
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(j);
            const bool text = v >= 2 && j < n;
            EXPECT_EQ(d.ELTexts[j], text ? "t" + std::to_string(j) : "");
            EXPECT_EQ(d.ELDecoded[j], text ? "d" + std::to_string(j) : "");
            // An EL total that is not stored becomes "0", not "".
            EXPECT_EQ(d.ELTotals[j], text ? std::to_string(j) : "0");
            EXPECT_EQ(d.ELApply[j], v >= 3 && j < n && j % 2 == 0 ? 1 : 0);
            // Bars the version does not store keep what the chart shows; of
            // five stored flags the sixth is cleared.
            const int shown = v < 4 ? 1 : j < n ? 1 : 0;
            EXPECT_EQ(d.Overlap[j], shown);
            EXPECT_EQ(d.Repeat[j], shown);
        }
        // Before version 5 the zoom the chart held, 1, is kept.
        EXPECT_EQ(d.Zoom, v >= 5 ? 2 : 1);
    }
}

// Zooms 1 and 4 are taken as read while 0, 3, 8 and -4 become 1; backgrounds outside 0 to 2 become
// 0.
TEST(DesignChartSectionTest, BackgroundsAndZoomsTheChartCannotShowAreNotTaken)
{
    const struct {
        std::int32_t background, zoom;
        std::int32_t readBackground, readZoom;
    } cases[] = {
        {0, 4, 0, 4}, {2, 1, 2, 1}, {-1, 0, 0, 1}, {3, 3, 0, 1}, {0x7FFFFFFF, 8, 0, 1}, {1, -4, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.background) + " " + std::to_string(c.zoom));
        Bytes b;
        // A version 5 section holds five bars: 15 texts, then 15 flag bytes (5 apply, 5 overlap, 5
        // repeat), then the zoom.
        b.i32(5).i32(c.background).u8(0);
        for (int j = 0; j < 15; ++j)
            Text(b, "");
        b.zeros(15).i32(c.zoom);
        DesignChartData d = CurrentChart();
        auto in = b.stream();
        EXPECT_TRUE(d.ReadSection(in));
        EXPECT_EQ(d.Background, c.readBackground);
        EXPECT_EQ(d.Zoom, c.readZoom);
    }
    // A background set outside the three is written as 0.
    DesignChartData d;
    d.Background = 7;
    // The background follows the 4-byte version, so byte 4 holds it.
    EXPECT_EQ(ChartBytes(d)[4], 0);
}

// The cases are a newer version, text lengths past the end or negative, and every prefix of a good
// section, the empty one included; none may change the record.
TEST(DesignChartSectionTest, BrokenSectionsFailAndChangeNothing)
{
    const std::vector<std::uint8_t> original = samples::OriginalChartSection(1);
    std::vector<Bytes> cases;
    cases.push_back(Bytes().i32(7).i32(0));                         // newer than this program
    cases.push_back(Bytes().i32(2).i32(0).u8(0).i32(0x7FFFFFFF).u8(0)); // text longer than the file
    cases.push_back(Bytes().i32(2).i32(0).u8(0).i32(-3).u8(0));        // negative text length
    for (std::size_t cut = 0; cut < original.size(); ++cut)
        cases.push_back(Bytes().raw(original.data(), cut));
    // The bytes of an untouched chart serve as the reference, so any field a failed read changed
    // shows up in the comparison.
    const std::vector<std::uint8_t> before = ChartBytes(CurrentChart());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        DesignChartData d = CurrentChart();
        auto in = cases[i].stream();
        EXPECT_FALSE(d.ReadSection(in));
        EXPECT_EQ(ChartBytes(d), before);
    }
}

// Version 102 writes 1, width, height, a block mode byte (0 for raw rows) and the rows; a 2 x 1
// 24-bit row is 6 bytes padded to 8.
TEST(SimulationPictureSectionTest, WritesNoPictureAsOneZeroByteAndAPictureWithItsModeAndRows)
{
    TDravinaBitmap none;
    platform::MemoryStream out;
    ASSERT_TRUE(WriteSimulationPicture(none, out, 102, 0));
    EXPECT_EQ(out.bytes(), std::vector<std::uint8_t>{0});

    TDravinaBitmap picture;
    picture.Create(2, 1, 24);
    picture.GetHandle()->row(0)[0] = 7;
    out.clear();
    ASSERT_TRUE(WriteSimulationPicture(picture, out, 102, 0));
    EXPECT_EQ(out.bytes(), Bytes().u8(1).i32(2).i32(1).u8(0).u8(7).zeros(7).data);

    out.clear();
    // Version 3 writes no mode byte and stores the rows raw even though mode 2 was asked.
    ASSERT_TRUE(WriteSimulationPicture(picture, out, 3, 2));
    EXPECT_EQ(out.bytes(), Bytes().u8(1).i32(2).i32(1).u8(7).zeros(7).data);
}

// Each limit stops the stream partway, from before the first byte to inside the 40 x 30 picture's
// rows.
TEST(SimulationPictureSectionTest, AWriteThatFailsMidSectionFailsWithoutAStrayByte)
{
    TDravinaBitmap picture;
    picture.Create(40, 30, 24);
    for (std::size_t limit : {0u, 1u, 5u, 9u, 10u, 100u, 3000u}) {
        SCOPED_TRACE(limit);
        platform::MemoryStream out;
        out.setWriteLimit(limit);
        EXPECT_FALSE(WriteSimulationPicture(picture, out, 102, 0));
        // Only a prefix of the real section was written, never a 0 after it.
        platform::MemoryStream whole;
        EXPECT_TRUE(WriteSimulationPicture(picture, whole, 102, 0));
        EXPECT_LE(out.bytes().size(), whole.bytes().size());
        // The guard keeps std::equal from reading past the whole section when the size check above
        // has already failed.
        if (out.bytes().size() <= whole.bytes().size()) {
            EXPECT_TRUE(std::equal(out.bytes().begin(), out.bytes().end(), whole.bytes().begin()));
        }
    }
}

// A 3 x 2 24-bit picture has rows of 9 bytes padded to 12, so 24 bytes in all; each version's
// reader must consume exactly what its writer wrote, for both modes.
TEST(SimulationPictureSectionTest, ReadsEveryFileVersionsLayout)
{
    TDravinaBitmap picture;
    picture.Create(3, 2, 24);
    for (int i = 0; i < 12; ++i)
        picture.GetHandle()->pixels.get()[i] = static_cast<std::uint8_t>(i + 1);
    for (int v : {1, 2, 3, 4, 99, 102}) {
        for (std::uint8_t mode : {std::uint8_t(0), std::uint8_t(2)}) {
            SCOPED_TRACE(std::to_string(v) + " mode " + std::to_string(mode));
            platform::MemoryStream out;
            EXPECT_TRUE(WriteSimulationPicture(picture, out, v, mode));
            out.seek(0);
            TDravinaBitmap back;
            EXPECT_TRUE(ReadSimulationPicture(back, out, v));
            EXPECT_EQ(out.remaining(), 0);
            EXPECT_EQ(back.Width, 3);
            // The check is skipped when the read gave no picture, so no null handle is
            // dereferenced.
            if (back.Width == 3 && back.GetHandle()) {
                EXPECT_EQ(std::memcmp(back.GetHandle()->pixels.get(), picture.GetHandle()->pixels.get(), 24), 0);
            }
        }
    }
}

// Each size is judged against the pixel limit and the bytes left before any memory is taken.
TEST(SimulationPictureSectionTest, SizesTheRestOfTheFileCannotHoldAreRefusedBeforeAllocating)
{
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"zero width", Bytes().u8(1).i32(0).i32(5).u8(0)},
        {"negative height", Bytes().u8(1).i32(5).i32(-5).u8(0)},
        {"pixels beyond the limit", Bytes().u8(1).i32(30000).i32(20001).u8(0).zeros(100)},
        {"pixels beyond 32 bits", Bytes().u8(1).i32(0x7FFFFFFF).i32(0x7FFFFFFF).u8(2).i32(10).zeros(10)},
        {"raw rows past the end", Bytes().u8(1).i32(60000).i32(60000).u8(0).zeros(100)},
        {"compressed block claiming too much", Bytes().u8(1).i32(60000).i32(60000).u8(2).i32(10).zeros(10)},
        {"compressed block longer than the file", Bytes().u8(1).i32(30000).i32(24000).u8(2).i32(2100000).zeros(100)},
        {"refused block mode", Bytes().u8(1).i32(1).i32(1).u8(1).zeros(4)},
        {"cut short", Bytes().u8(1).i32(2).i32(2).u8(0).zeros(15)},
        // Allocated, then broken: the picture, whose memory was not cleared,
        // must not stay behind.
        {"compressed block that is no zlib stream", Bytes().u8(1).i32(4).i32(4).u8(2).i32(10).zeros(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDravinaBitmap picture;
        auto in = c.bytes.stream();
        EXPECT_FALSE(ReadSimulationPicture(picture, in, 102));
        // Every refusal leaves the picture without a handle.
        EXPECT_EQ(picture.GetHandle(), nullptr);
    }
}

// A simulation can be far taller than it is wide: 5,000 courses at a high
// zoom make a tile of more than 100,000 rows. The limit is the picture's
// pixels, not a side.
TEST(SimulationPictureSectionTest, ATallPictureWithinThePixelLimitIsRead)
{
    // A 1 x 70,000 picture is read even though its height is far beyond the 20,001 refused above,
    // since only its 70,000 pixels count.
    TDravinaBitmap tall;
    ASSERT_TRUE(tall.Create(1, 70000, 24));
    tall.GetHandle()->row(69999)[2] = 9;
    platform::MemoryStream out;
    // Mode 2 sends the rows through a compressed block; the mark in the last row's third byte
    // shows the whole tile came back.
    ASSERT_TRUE(WriteSimulationPicture(tall, out, 102, 2));
    out.seek(0);
    TDravinaBitmap back;
    ASSERT_TRUE(ReadSimulationPicture(back, out, 102));
    EXPECT_EQ(back.Height, 70000);
    EXPECT_EQ(back.GetHandle()->row(69999)[2], 9);
}

// "No picture" in the file leaves no picture behind, whatever was held
// before; an empty or 8-bit picture is written as "no picture".
TEST(SimulationPictureSectionTest, NoPictureEmptiesThePictureAndAnEmptyPictureIsWrittenAsNone)
{
    for (int version : {1, 3, 4, 102}) {
        SCOPED_TRACE(version);
        TDravinaBitmap held;
        EXPECT_TRUE(held.Create(4, 4, 24));
        auto in = Bytes().u8(0).stream();
        // In every version that has the section, a zero flag clears the 4 x 4 picture held before.
        EXPECT_TRUE(ReadSimulationPicture(held, in, version));
        EXPECT_EQ(held.GetHandle(), nullptr);
        EXPECT_EQ(held.Width, 0);

        TDravinaBitmap eightBit;
        EXPECT_TRUE(eightBit.Create(4, 4, 8));
        for (const TDravinaBitmap* none : {&held, &eightBit}) {
            platform::MemoryStream out;
            EXPECT_TRUE(WriteSimulationPicture(*none, out, version, 0));
            EXPECT_EQ(out.bytes(), std::vector<std::uint8_t>{0});
        }
    }
    // Files of version 0 and below have no section at all.
    TDravinaBitmap held;
    ASSERT_TRUE(held.Create(4, 4, 24));
    auto in = Bytes().u8(0).stream();
    EXPECT_TRUE(ReadSimulationPicture(held, in, 0));
    // At version 0 the zero byte is not read, so the held picture keeps its width of 4.
    EXPECT_EQ(held.Width, 4);
    platform::MemoryStream out;
    ASSERT_TRUE(WriteSimulationPicture(held, out, 0, 0));
    EXPECT_TRUE(out.bytes().empty());
}
