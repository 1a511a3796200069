// The design file as a whole: container, section order, versions 1 to 103,
// the older layout and the preview.

#include "DesignFileSamples.h"
#include "pictures/CompressedBlock.h"
#include "designfile/DesignThumbnail.h"
#include "designfile/LegacyDesign.h"
#include "document/LayerSection.h"
#include "document/MainDataSection.h"
#include "lapping/GuideBarSection.h"
#include "reports/MetaDataSection.h"
#include "simulation/SimulationDataSection.h"
#include "simulation/SimulationPictureSection.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using samples::Bytes;
using samples::DesignSample;
using samples::Written;

// Reads a whole file image from memory into `into`. The outcome carries both the result and the
// file version read.
DesignReadOutcome Read(const std::vector<std::uint8_t>& bytes, DesignSample& into)
{
    platform::MemoryStream in(bytes);
    return ReadDesignFile(in, into);
}

} // namespace

TEST(DesignFileTest, DefaultAndRichDesignsRoundTripInBothBlockModes)
{
    for (bool rich : {false, true}) {
        for (std::uint8_t mode : {kBlockRaw, kBlockZlib}) {
            SCOPED_TRACE(std::string(rich ? "rich" : "default") + " mode " + std::to_string(mode));
            DesignSample design;
            if (rich) {
                samples::FillRichDesign(design);
            } else {
                // Bars and course rows are made to match the default header, so that header, layer
                // and treatment agree before writing.
                for (int i = 0; i < design.header.Bar; ++i)
                    design.layer.AddBar();
                design.layer.SetCourseCount(design.header.Course);
                design.treatment.SetCourseCount(design.header.Course);
            }
            const std::vector<std::uint8_t> bytes = samples::DesignBytes(design, mode);
            DesignSample back;
            const DesignReadOutcome outcome = Read(bytes, back);
            EXPECT_EQ(outcome.result, DesignReadResult::Ok);
            if (outcome.result != DesignReadResult::Ok)
                continue;
            // Every design written now carries file version 102.
            EXPECT_EQ(outcome.fileVersion, 102);
            // Everything read is written again to the same bytes.
            EXPECT_EQ(samples::DesignBytes(back, mode), bytes);
            EXPECT_EQ(back.header.FilePath, design.header.FilePath);
            EXPECT_EQ(back.layer.Bars.size(), design.layer.Bars.size());
            EXPECT_EQ(back.picture.Width, design.picture.Width);
            EXPECT_EQ(back.metaData.Logo->Width, design.metaData.Logo->Width);
            EXPECT_EQ(back.treatment.Courses, design.treatment.Courses);
            EXPECT_EQ(back.cost.ItemName(0), design.cost.ItemName(0));
        }
    }
}

TEST(DesignFileTest, ContainerHoldsVersionThumbnailZerosAndTheSectionsInOrder)
{
    DesignSample d;
    samples::FillRichDesign(d);
    const std::vector<std::uint8_t> bytes = samples::DesignBytes(d, kBlockZlib);

    TDravinaBitmap thumbnail;
    // The thumbnail is made from the design's picture and stored raw. At 80 x 100 pixels of 3
    // bytes each, it takes 24000 bytes.
    ASSERT_TRUE(MakeThumbnail(d.picture, thumbnail));
    platform::MemoryStream thumbBytes;
    thumbnail.WriteBlock(thumbBytes, kBlockRaw);
    ASSERT_EQ(thumbBytes.bytes().size(), 24000u);

    Bytes expected;
    // The container is a 4-byte version, the 24000-byte thumbnail and 996 zero bytes, so the
    // sections start at offset 4+24000+996 = 25000.
    expected.i32(102).append(thumbBytes.bytes()).zeros(996);
    ASSERT_EQ(expected.data.size(), 25000u);
    // The sections follow in this fixed order, each written by its own writer. The picture's
    // writer is the only one that also takes the file version and the block mode.
    expected.append(Written(d.header, WriteMainDataSection));
    expected.append(Written(d.metaData, WriteMetaDataSection));
    expected.append(Written(d.layer, WriteLayerSection));
    expected.append(Written(d.treatment, &TreatmentData::WriteSection));
    expected.append(Written(d.guideBar, WriteGuideBarSection));
    expected.append(Written(d.simulation, WriteSimulationData));
    expected.append(Written(d.picture, [](const TDravinaBitmap& p, auto& s) {
        return WriteSimulationPicture(p, s, 102, kBlockZlib);
    }));
    expected.append(Written(d.chart, &DesignChartData::WriteSection));
    expected.append(Written(d.cost, WriteCostData));
    EXPECT_EQ(bytes, expected.data);
}

TEST(DesignFileTest, ThumbnailShrinksThePictureByDroppingPixelsAndIsWhiteWithoutOne)
{
    TDravinaBitmap none, thumbnail;
    ASSERT_TRUE(MakeThumbnail(none, thumbnail));
    EXPECT_EQ(thumbnail.Width, 80);
    EXPECT_EQ(thumbnail.Height, 100);
    // With no picture at all, the thumbnail is 80 x 100 and all white.
    EXPECT_EQ(thumbnail.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(thumbnail.GetPixel(79, 99), 0xFFFFFFu);

    // A picture twice the size: every thumbnail pixel is one picture pixel.
    TDravinaBitmap picture;
    // 160 x 200 is exactly twice 80 x 100, so thumbnail pixel (x, y) must come from picture pixel
    // (2x, 2y), whose bytes are 2x, 2y and 9.
    picture.Create(160, 200, 24);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 160; ++x) {
            std::uint8_t* p = picture.GetHandle()->row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 9;
        }
    ASSERT_TRUE(MakeThumbnail(picture, thumbnail));
    for (int y : {0, 37, 99})
        for (int x : {0, 41, 79}) {
            const std::uint32_t c = thumbnail.GetPixel(x, y);
            // GetPixel puts a pixel's first stored byte in bits 16 to 23 and its third byte in
            // bits 0 to 7. At x=41 and y=37 this expects 82, 74 and 9.
            EXPECT_EQ(c & 0xFF, 9u);
            EXPECT_EQ((c >> 8) & 0xFF, static_cast<std::uint32_t>(2 * y));
            EXPECT_EQ(c >> 16, static_cast<std::uint32_t>(2 * x));
        }

    // A design that was never simulated: white thumbnail and "no picture".
    DesignSample plain;
    samples::FillRichDesign(plain, 2, 4, 0, 0);
    const std::vector<std::uint8_t> bytes = samples::DesignBytes(plain);
    // Bytes 4 to 24003 are the thumbnail, right after the version. With no picture, every one of
    // them is 0xFF.
    EXPECT_TRUE(std::all_of(bytes.begin() + 4, bytes.begin() + 24004, [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(DesignFileTest, OlderFileVersionsHoldFewerSections)
{
    for (int v : {100, 101, 102}) {
        SCOPED_TRACE(v);
        DesignSample d;
        samples::FillRichDesign(d);
        DesignSample back;
        // For versions below 102 the file has no cost record, and the test expects 1200 here. This
        // stale value therefore shows whether the reader replaced it.
        back.cost.ExchangeRate = 1.0; // stale, must not survive
        const DesignReadResult read = Read(samples::DesignBytesOfVersion(d, v), back).result;
        EXPECT_EQ(read, DesignReadResult::Ok);
        if (read != DesignReadResult::Ok)
            continue;
        // Sections a version lacks come back as exchange rate 1200, zoom 4 and an empty EL text.
        // They do not keep the sample's 1300, 2 and "(1 0) * 3".
        EXPECT_EQ(back.cost.ExchangeRate, v >= 102 ? 1300.0 : 1200.0);
        EXPECT_EQ(back.chart.Zoom, v >= 101 ? 2 : 4);
        EXPECT_EQ(back.chart.ELTexts[5], v >= 101 ? "(1 0) * 3" : "");
        EXPECT_EQ(back.layer.Bars.size(), 6u);
        EXPECT_EQ(back.guideBar.StoredDouble, 41.5);
        // ContentsOfVersion reports which optional sections a version holds. Every version in this
        // loop holds metadata and guide bars.
        const DesignFileContents c = ContentsOfVersion(v);
        EXPECT_TRUE(c.metaData);
        EXPECT_TRUE(c.guideBar);
        EXPECT_EQ(c.chart, v >= 101);
        EXPECT_EQ(c.cost, v >= 102);
    }
}

TEST(DesignFileTest, NewerAndImpossibleVersionsAreRefused)
{
    DesignSample d;
    samples::FillRichDesign(d);
    const struct {
        std::int32_t version;
        DesignReadResult result;
    } cases[] = {
        {103, DesignReadResult::VersionError},
        {0x7FFFFFFF, DesignReadResult::VersionError},
        {0, DesignReadResult::Corrupt},
        {-1, DesignReadResult::Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<std::uint8_t> bytes = samples::DesignBytes(d);
        std::memcpy(bytes.data(), &c.version, 4);
        DesignSample back;
        back.header.FabricCode = "untouched";
        EXPECT_EQ(Read(bytes, back).result, c.result);
        EXPECT_EQ(back.header.FabricCode, "untouched");
    }
}

TEST(DesignFileTest, TheHeadersCourseCountWinsAndItsBarCountFollowsTheLayer)
{
    DesignSample d;
    samples::FillRichDesign(d, 3, 10);
    // These header counts disagree with the layer's 3 bars and 10 courses. After reading, the bar
    // count comes from the layer (3), while the header's course count of 12 is applied to every
    // bar and to the treatment.
    d.header.Course = 12;
    d.header.Bar = 5;
    DesignSample back;
    ASSERT_EQ(Read(samples::DesignBytes(d), back).result, DesignReadResult::Ok);
    EXPECT_EQ(back.header.Bar, 3);
    for (const auto& bar : back.layer.Bars)
        EXPECT_EQ(bar->ChainLinks.size(), 12u);
    EXPECT_EQ(back.treatment.Courses.size(), 12u);
}

TEST(DesignFileTest, TruncatedFilesAreCorruptAtEveryCut)
{
    DesignSample d;
    samples::FillRichDesign(d, 2, 6, 9, 7);
    for (std::uint8_t mode : {kBlockRaw, kBlockZlib}) {
        const std::vector<std::uint8_t> bytes = samples::DesignBytes(d, mode);
        // The cost record comes last; it may end at any of its field
        // boundaries (the later fields keep their defaults): version 4,
        // two rates 8 each, eight names 128 each, 22 numbers 8 each.
        const std::size_t costStart = bytes.size() - 1220;
        // Ok cuts lie at the start of the record, after the version (+4) and after each rate (+12,
        // +20). They also lie after each name (+148 up to +1044) and after each number from +1044
        // on. The full length is never cut, because the loop below stops before it.
        std::set<std::size_t> costBoundaries = {costStart, costStart + 4, costStart + 12};
        for (std::size_t at = costStart + 20; at <= costStart + 1044; at += 128)
            costBoundaries.insert(at);
        for (std::size_t at = costStart + 1044; at < bytes.size(); at += 8)
            costBoundaries.insert(at);
        // Every cut read otherwise than it should.
        std::vector<std::size_t> wrong;
        // Within the first 25000 bytes (version, thumbnail and zeros) cuts are sampled every 997
        // bytes. Past that point every single cut is tried.
        for (std::size_t cut = 0; cut < bytes.size(); cut += (cut < 25000 ? 997 : 1)) {
            std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            DesignSample back;
            const DesignReadOutcome outcome = Read(shorter, back);
            // A cut must read Ok exactly at a cost-record boundary and Corrupt everywhere else.
            // Cuts that read otherwise are gathered so that all of them are reported together.
            if (outcome.result != (costBoundaries.count(cut) ? DesignReadResult::Ok : DesignReadResult::Corrupt))
                wrong.push_back(cut);
        }
        EXPECT_EQ(wrong, std::vector<std::size_t>{}) << "mode " << int(mode);
    }
    for (int v : {2, 5, 99}) {
        const std::vector<std::uint8_t> bytes = samples::LegacyDesignBytes(d, v);
        std::vector<std::size_t> read; // cuts not refused as corrupt
        // The older layout has no tail that may be cut off, so every shorter file must be Corrupt.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            DesignSample back;
            if (Read(shorter, back).result != DesignReadResult::Corrupt)
                read.push_back(cut);
        }
        EXPECT_EQ(read, std::vector<std::size_t>{}) << "version " << v;
    }
}

TEST(LegacyDesignTest, HeaderIsSixtyOneBytesOfTheListedFields)
{
    Bytes b;
    // The fields, in the order LegacyDesignBytes writes them, are bars 2 and courses 10. Then come
    // wales per inch 30 and courses per cm 17, repeats 2 and 3, back view 1 and fuzz 4. Last are
    // gauge 28, cpc 20, width 100, background and zoom 5.
    b.i32(2).i32(10).i32(30).f64(17.0).i32(2).i32(3).u8(1).i32(4).i32(28).f64(20.0).f64(100.0).i32(0x123).i32(5);
    ASSERT_EQ(b.data.size(), 61u);
    ASSERT_EQ(kLegacyHeaderSize, 61);
    LegacyDesignHeader h;
    auto in = b.stream();
    ASSERT_TRUE(ReadLegacyDesignHeader(h, in));
    // The reader takes exactly the 61 header bytes and no more.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(h.SimWalesPerInch, 30);
    EXPECT_EQ(h.Fuzz, 4);
    EXPECT_EQ(h.Width, 100.0);
    EXPECT_EQ(h.Zoom, 5);
}

TEST(LegacyDesignTest, OldLayoutFilesOpenIntoTheHeaderSettingsLayerTreatmentAndPicture)
{
    for (int v : {1, 2, 4, 5, 99}) {
        SCOPED_TRACE(v);
        DesignSample d;
        samples::FillRichDesign(d, 2, 8, 11, 5);
        DesignSample back;
        back.metaData.MachineName = "kept";
        back.guideBar.StoredInt = 77;
        const std::vector<std::uint8_t> bytes = samples::LegacyDesignBytes(d, v);
        const DesignReadOutcome outcome = Read(bytes, back);
        EXPECT_EQ(outcome.result, DesignReadResult::Ok);
        if (outcome.result != DesignReadResult::Ok)
            continue;
        EXPECT_EQ(outcome.fileVersion, v);

        // The older layout stores no path and no fabric code, so both come out empty.
        EXPECT_EQ(back.header.FilePath, "");
        EXPECT_EQ(back.header.FabricCode, "");
        EXPECT_EQ(back.header.Bar, 2);
        EXPECT_EQ(back.header.Course, 8);
        EXPECT_EQ(back.header.Gauge, 32);
        EXPECT_EQ(back.header.Cpc, 18.5);
        EXPECT_EQ(back.header.Width, 210.25);

        const SimulationData& s = back.simulation;
        EXPECT_EQ(s.WalesPerInch, 32.0);
        // The simulation width is derived as gauge * header width / wales per inch: 32 * 210.25 /
        // 32.
        EXPECT_EQ(s.Width, 32 * 210.25 / 32);
        EXPECT_EQ(s.CoursesPerCm, 18.0);
        EXPECT_EQ(s.BackgroundColor, 0x102030);
        // The whole zoom comes from the header, and the tenths are reset to 0.
        EXPECT_EQ(s.Zoom, 2);
        EXPECT_EQ(s.ZoomTenths, 0);
        // VertRepeats takes the sample's RepeatsAcross (2) and HorzRepeats takes its RepeatsDown
        // (3).
        EXPECT_EQ(s.VertRepeats, 2);
        EXPECT_EQ(s.HorzRepeats, 3);
        EXPECT_EQ(s.BackView, 1);
        EXPECT_EQ(s.Fuzz, 2);
        EXPECT_EQ(s.Effect, 0);     // reset
        EXPECT_EQ(s.Intensity, 4);  // reset

        // Metadata is read only from version 5, so earlier files leave the target's own machine
        // name. No version of this layout touches the guide bars.
        EXPECT_EQ(back.metaData.MachineName, v > 4 ? "HKS 3-M" : "kept");
        EXPECT_EQ(back.guideBar.StoredInt, 77);
        EXPECT_EQ(back.treatment.Method, 1);
        EXPECT_EQ(back.treatment.Courses.size(), 8u);
        EXPECT_EQ(back.layer.Bars.size(), 2u);
        if (back.layer.Bars.size() == 2u) {
            EXPECT_EQ(back.layer.Bars[1]->ChainLinks[3].a, d.layer.Bars[1]->ChainLinks[3].a);
            // The threading mark exists only from version 2, so a version-1 file reads it as 0.
            EXPECT_EQ(back.layer.Bars[0]->Threading[0].Mark, v >= 2 ? 1 : 0);
        }
        EXPECT_EQ(back.picture.Width, 11);
        if (back.picture.Width == 11) {
            // The picture's pixels come back byte for byte.
            EXPECT_EQ(std::memcmp(back.picture.GetHandle()->pixels.get(), d.picture.GetHandle()->pixels.get(),
                                  static_cast<std::size_t>(d.picture.GetHandle()->byteSize())),
                      0);
        }
        const DesignFileContents c = ContentsOfVersion(v);
        EXPECT_EQ(c.metaData, v > 4);
        EXPECT_FALSE(c.guideBar);
    }
}

// The old header's simulation figures are held within the settings' ranges;
// a wales per inch of 0 or less gives no width and keeps the default one.
TEST(LegacyDesignTest, OldHeaderSettingsOutsideTheirRangesAreClampedAndRandomnessIsKept)
{
    const struct {
        const char* name;
        double wpi, cpc;
        std::int32_t gauge, zoom;
        double expectedWpi, expectedWidth, expectedCpc;
        std::int32_t expectedZoom;
    } cases[] = {
        {"usable", 40.0, 18.0, 20, 3, 40.0, 20 * 210.25 / 40, 18.0, 3},
        {"wales per inch 0", 0.0, 18.0, 20, 3, 28.0, 54.0, 18.0, 3},
        {"wales per inch negative", -12.0, 18.0, 20, 3, 28.0, 54.0, 18.0, 3},
        {"gauge 0", 40.0, 18.0, 0, 3, 40.0, 1.0, 18.0, 3},
        {"density and zoom 0", 40.0, 0.0, 20, 0, 40.0, 20 * 210.25 / 40, 1.0, 1},
        {"density and zoom too large", 40.0, 400.0, 20, 250, 40.0, 20 * 210.25 / 40, 100.0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesignSample d;
        samples::FillRichDesign(d, 2, 8, 0, 0);
        d.simulation.WalesPerInch = c.wpi;
        d.simulation.CoursesPerCm = c.cpc;
        d.simulation.Zoom = c.zoom;
        d.header.Gauge = c.gauge;
        DesignSample back;
        back.simulation.Randomness = 1;
        EXPECT_EQ(Read(samples::LegacyDesignBytes(d, 5), back).result, DesignReadResult::Ok);
        const SimulationData& s = back.simulation;
        EXPECT_EQ(s.WalesPerInch, c.expectedWpi);
        EXPECT_EQ(s.Width, c.expectedWidth);
        EXPECT_EQ(s.CoursesPerCm, c.expectedCpc);
        EXPECT_EQ(s.Zoom, c.expectedZoom);
        EXPECT_EQ(s.Randomness, 1); // the old header holds none: it stays as it was
        // The gauge itself is kept as stored, 0 included.
        EXPECT_EQ(back.header.Gauge, c.gauge);
    }
}

TEST(LegacyDesignTest, HeaderCountsOutsideTheDesignsLimitsAreCorrupt)
{
    DesignSample d;
    samples::FillRichDesign(d, 2, 8, 0, 0);
    // The sample's layer has 2 bars. Header bar counts of 0 and 7 lie outside what a design
    // allows, so each file is refused as corrupt.
    for (std::int32_t bars : {0, 7}) {
        d.header.Bar = bars;
        DesignSample back;
        EXPECT_EQ(Read(samples::LegacyDesignBytes(d, 5), back).result, DesignReadResult::Corrupt);
    }
}

TEST(DesignPreviewTest, CurrentLayoutGivesItsThumbnailAndHeader)
{
    DesignSample d;
    samples::FillRichDesign(d);
    const std::vector<std::uint8_t> bytes = samples::DesignBytes(d, kBlockZlib);
    TDravinaBitmap expected;
    MakeThumbnail(d.picture, expected);

    platform::MemoryStream in(bytes);
    TDravinaBitmap thumbnail;
    MainData header;
    // Given a thumbnail, the preview fills both the thumbnail and the main header. Called with
    // nullptr below, it fills only the header.
    ASSERT_TRUE(ReadDesignPreview(in, &thumbnail, header));
    EXPECT_EQ(header.FabricCode, "LC-204");
    EXPECT_EQ(header.Course, 40);
    ASSERT_EQ(thumbnail.Width, 80);
    EXPECT_EQ(std::memcmp(thumbnail.GetHandle()->pixels.get(), expected.GetHandle()->pixels.get(), 24000), 0);

    platform::MemoryStream again(bytes);
    MainData headerOnly;
    ASSERT_TRUE(ReadDesignPreview(again, nullptr, headerOnly));
    EXPECT_EQ(headerOnly.FirstRemark, "first remark");

    // A version the program cannot open is still previewed.
    std::vector<std::uint8_t> newer = bytes;
    // Only the first byte of the version changes, from 102 to 103.
    newer[0] = 103;
    platform::MemoryStream newerIn(newer);
    EXPECT_TRUE(ReadDesignPreview(newerIn, &thumbnail, header));
}

TEST(DesignPreviewTest, OldLayoutShrinksItsPictureAndReadsNothingWithoutAThumbnail)
{
    DesignSample d;
    samples::FillRichDesign(d, 2, 8, 160, 200);
    // A version-5 file in the older layout with a 160 x 200 picture. Its preview thumbnail must
    // match the one made from that picture directly.
    const std::vector<std::uint8_t> bytes = samples::LegacyDesignBytes(d, 5);
    TDravinaBitmap expected;
    MakeThumbnail(d.picture, expected);

    platform::MemoryStream in(bytes);
    TDravinaBitmap thumbnail;
    MainData header;
    header.FabricCode = "untouched";
    ASSERT_TRUE(ReadDesignPreview(in, &thumbnail, header));
    // The older layout has no main header section, so the header is left as it was.
    EXPECT_EQ(header.FabricCode, "untouched");
    EXPECT_EQ(std::memcmp(thumbnail.GetHandle()->pixels.get(), expected.GetHandle()->pixels.get(), 24000), 0);

    // Without a thumbnail nothing after the version is read: the version alone will do.
    platform::MemoryStream none(Bytes().i32(5).data);
    EXPECT_TRUE(ReadDesignPreview(none, nullptr, header));

    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 10);
    platform::MemoryStream cutIn(cut);
    // Cutting 10 bytes off the end reaches into the picture, which is the last part of the file,
    // so the preview fails.
    EXPECT_FALSE(ReadDesignPreview(cutIn, &thumbnail, header));
}
