/*
 * Builds whole sample designs and their file bytes for the design-file tests, the fuzz corpus and
 * the benchmarks. FillRichDesign moves the records of a DesignSample away from their defaults, and
 * FillFabricPicture gives it a textured 24-bit picture. The byte builders then turn a filled
 * design into files in several ways. They write the current layout through WriteDesignFile and
 * trim and restamp those bytes for versions 100 and 101. They append hand-laid chart and cost
 * records to them, or assemble the older layout field by field from the design's own records.
 */
#include "DesignFileSamples.h"

#include "pictures/CompressedBlock.h"
#include "document/LayerSection.h"
#include "document/MainDataSection.h"
#include "lapping/GuideBarSection.h"
#include "reports/MetaDataSection.h"
#include "simulation/SimulationDataSection.h"
#include "simulation/SimulationPictureSection.h"

#include <cstdio>

namespace samples {

DesignSample::DesignSample()
{
    // Every sample starts with a needle number of 150.
    header.NeedleNumber = 150;
}


void FillFabricPicture(TDravinaBitmap& picture, int width, int height)
{
    // The picture is 24-bit, so each row holds three bytes per pixel, written below at x*3, x*3+1
    // and x*3+2.
    picture.Create(width, height, 24);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = picture.GetHandle()->row(y);
        for (int x = 0; x < width; ++x) {
            // A linear congruential step from a fixed seed, so the picture is the same on every
            // run. Bits 16 to 18 of the state add noise from 0 to 7.
            noise = noise * 1103515245u + 12345u;
            // A loop every 6 x 8 pixels, shaded towards its edges.
            const int dx = x % 6 - 3, dy = y % 8 - 4;
            // dx*dx spans 0..9 and dy spans -4..3, so the shade runs from 200-12*12 = 56 up to
            // 200+48+7 = 255 and every channel fits a byte. For example, at x%6 = 0 and y%8 = 0
            // the shade is 200-12*(9-4) = 140 plus the noise.
            const int shade = 200 - 12 * (dx * dx + dy) + static_cast<int>((noise >> 16) & 7);
            row[x * 3] = static_cast<std::uint8_t>(shade / 2);
            row[x * 3 + 1] = static_cast<std::uint8_t>(shade / 3 + 40);
            row[x * 3 + 2] = static_cast<std::uint8_t>(shade);
        }
    }
}

void FillRichDesign(DesignSample& d, int bars, int courses, int pictureWidth, int pictureHeight)
{
    // The layer is filled first with the requested bars and courses. The header's Bar and Course
    // below are set to the same counts, so header and layer agree.
    FillLayer(d.layer, bars, courses, 1);
    d.header.FilePath = "/home/designer/tricot/lace.trc";
    d.header.Spare = "spare";
    d.header.FabricCode = "LC-204";
    d.header.FirstRemark = "first remark";
    d.header.Bar = bars;
    d.header.Course = courses;
    d.header.Gauge = 32;
    d.header.Cpc = 18.5;
    d.header.Width = 210.25;

    d.metaData.MachineName = "HKS 3-M";
    d.metaData.ProductionDate = "2024-05-01";
    d.metaData.Department = "Lace";
    d.metaData.Remarks = {"first remark", "", "third line"};
    d.metaData.RPM = 1800;
    d.metaData.CoursesPerCm = 19.5;
    d.metaData.Hours = 22.5;
    d.metaData.Efficiency = 80;
    d.metaData.WidthCount = 3;
    d.metaData.DailyProduction = 1234;
    d.metaData.TestWidth = 12.5;
    d.metaData.TestHeight = 11.0;
    d.metaData.TestWeight = 3.25;
    d.metaData.CutYard = 90;
    // A 5 x 3 logo at 24 bits has 15 bytes per row. The loop below fills them with x*16+y, so no
    // two bytes of the logo are equal.
    d.metaData.Logo->Create(5, 3, 24);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 15; ++x)
            d.metaData.Logo->GetHandle()->row(y)[x] = static_cast<std::uint8_t>(x * 16 + y);

    d.treatment.Method = 1;
    // The treatment gets one row per course, and each row marks one slot, cycling through the
    // first six.
    d.treatment.SetCourseCount(courses);
    for (std::size_t c = 0; c < d.treatment.Courses.size(); ++c)
        d.treatment.Courses[c][c % 6] = 1;

    d.guideBar.StoredDouble = 41.5;
    d.guideBar.StoredInt = 21;
    // Each per-bar field cycles with its own period, so neighbouring bars differ in several
    // fields.
    for (int b = 0; b < GuideBarData::kBars; ++b) {
        d.guideBar.Formula[b] = b % 3;
        d.guideBar.NoTension[b] = static_cast<std::uint8_t>(b % 2);
        d.guideBar.ShowRunin[b] = static_cast<std::uint8_t>(b / 3);
        d.guideBar.InOutDescription[b] = "bar " + std::to_string(b + 1) + " in 1 out 1";
    }

    SimulationData& s = d.simulation;
    s.CoursesPerCm = 18.0;
    s.WalesPerInch = 32.0;
    s.Width = 60.0;
    s.PixelsPerWale = 6.5;
    s.PixelsPerCourse = 8.25;
    s.RepeatsAcross = 2;
    s.RepeatsDown = 3;
    s.BackView = 1;
    s.ColourOnColour = 1;
    s.Fuzz = 2;
    s.BackgroundColour = 0x102030;
    s.ZoomWhole = 2;
    s.ZoomTenths = 5;
    s.Optimise = 0;
    s.Effect = 1;
    s.Intensity = 6;
    s.Invert = 1;
    s.Randomness = 1;

    // A zero width or height leaves the picture empty, as for a design that was never simulated.
    if (pictureWidth > 0 && pictureHeight > 0)
        FillFabricPicture(d.picture, pictureWidth, pictureHeight);

    d.chart.Background = 1;
    d.chart.ELMode = 1;
    d.chart.ELTexts[0] = "(10 23) * 2";
    d.chart.ELDecoded[0] = "10 23 10 23";
    d.chart.ELTotals[0] = '2';
    d.chart.ELTexts[5] = "(1 0) * 3";
    d.chart.ELApply = {1, 0, 0, 0, 0, 1};
    d.chart.Overlap = {1, 1, 0, 0, 0, 1};
    d.chart.Repeat = {0, 1, 0, 0, 0, 0};
    d.chart.Zoom = 2;

    d.cost.ExchangeRate = 1300.0;
    d.cost.SetItemName(0, "Power");
    d.cost.CostItemAmount[0] = 512.0;
}

std::vector<std::uint8_t> DesignBytes(DesignSample& design, std::uint8_t blockMode)
{
    platform::MemoryStream out;
    WriteDesignFile(design, out, blockMode);
    return out.bytes();
}

std::vector<std::uint8_t> DesignBytesOfVersion(DesignSample& design, std::int32_t fileVersion)
{
    // Sections are dropped from the end of the current-layout bytes. Below 102 the cost record of
    // CostData::kStoredSize bytes goes. Below 101 the chart section goes as well, its size
    // measured by writing the chart alone. This relies on chart and cost being the last two
    // sections, in that order.
    std::vector<std::uint8_t> bytes = DesignBytes(design);
    if (fileVersion < 102)
        bytes.resize(bytes.size() - static_cast<std::size_t>(CostData::kStoredSize));
    if (fileVersion < 101) {
        platform::MemoryStream chart;
        design.chart.WriteSection(chart);
        bytes.resize(bytes.size() - chart.bytes().size());
    }
    // Only the version field at offset 0 is overwritten, copied in the machine's own byte order.
    std::memcpy(bytes.data(), &fileVersion, 4);
    return bytes;
}

std::vector<std::uint8_t> OriginalChartSection(std::int32_t background)
{
    Bytes b;
    // Section version 6, then the background, then one byte that turns EL mode on.
    b.i32(6).i32(background).u8(1);
    const char* const texts[6][3] = {
        {"(10 23) * 8 + (10 12) * 4\r\n", "10 23 10 23 10 23 10 23 10 23 10 23 10 23 10 23 10 12 10 12 10 12 10 12", "24"},
        {"(12 10) * 24", "12 10 12 10", "24"},
        {"", "", "0"},
        {"(1 0) * 2", "1 0 1 0", "4"},
        {"", "", "0"},
        {"(2 3) * 1", "2 3", "2"},
    };
    // Each of the six slots stores three texts: the EL text, its decoded form and its total. Each
    // text is followed by a zero byte.
    for (const auto& slot : texts)
        for (const char* text : slot)
            b.text(text).u8(0);
    b.u8(1).u8(0).u8(1).u8(0).u8(0).u8(1);  // EL applied
    b.u8(1).u8(1).u8(0).u8(1).u8(0).u8(1);  // overlap
    b.u8(0).u8(1).u8(0).u8(0).u8(0).u8(1);  // repeat
    b.i32(2);                               // zoom X 1/2
    return b.data;
}

std::vector<std::uint8_t> OriginalCostRecord()
{
    Bytes b;
    // Field layout: a 4-byte version, two 8-byte rates, eight 128-byte names, then 8 amounts and
    // 14 further numbers. That makes 22 numbers and 4+16+1024+176 = 1220 bytes in all.
    b.i32(1).f64(1350.5).f64(21.0);
    for (int i = 0; i < 8; ++i) {
        char name[128] = {};
        // snprintf writes at most 127 characters plus the terminator. The rest of the array stays
        // zero from its initializer, so each name is stored zero-padded to 128 bytes.
        std::snprintf(name, sizeof name, "cost item %d", i + 1);
        b.raw(name, sizeof name);
    }
    for (int i = 0; i < 8; ++i)
        b.f64(100.0 * (i + 1) + 0.25);
    for (int i = 0; i < 14; ++i)
        b.f64(1.5 + i);
    return b.data;
}

std::vector<std::uint8_t> OriginalShapedDesignBytes(DesignSample& design, std::int32_t fileVersion,
                                                    std::int32_t background)
{
    // Starts from the version-100 bytes, which end after the simulation picture. It then restamps
    // the version and appends only the records that version holds: the chart from 101 and the cost
    // record from 102.
    std::vector<std::uint8_t> bytes = DesignBytesOfVersion(design, 100);
    std::memcpy(bytes.data(), &fileVersion, 4);
    Bytes b;
    b.data = std::move(bytes);
    if (fileVersion >= 101)
        b.append(OriginalChartSection(background));
    if (fileVersion >= 102)
        b.append(OriginalCostRecord());
    return b.data;
}

namespace {

void LegacyLayer(Bytes& b, const KivLayer& layer, int fileVersion)
{
    // The older layer block has the bar count and the yarn-use count first. Then comes one yarn
    // record per use, with its yarn's figures copied in, and then each bar.
    b.i32(static_cast<std::int32_t>(layer.Bars.size())).i32(static_cast<std::int32_t>(layer.YarnUses.size()));
    for (const auto& use : layer.YarnUses) {
        const Yarn& y = *layer.Yarns[static_cast<std::size_t>(use->YarnIndex)];
        // The zero bytes after the one-byte fields and after Total fill the gaps in the fixed
        // record layout.
        b.i32(use->BarIndex).u8(y.Material).zeros(3).f64(y.Count).i32(y.Filaments).u8(y.Lustre).zeros(3);
        b.i32(y.Colour).i32(use->MmPerRack).f64(use->MetresPerYard).i32(use->Total).zeros(4);
        b.f64(use->GramsPerYard).f64(use->Percent);
    }
    for (const auto& bar : layer.Bars) {
        b.i32(bar->Reserved).i32(bar->CourseCount).i32(bar->ThreadingShift).u8(bar->Shown);
        b.i32(static_cast<std::int32_t>(bar->ChainLinks.size()));
        for (const ChainLink& l : bar->ChainLinks)
            b.i32(l.a).i32(l.b).i32(l.c);
        b.i32(static_cast<std::int32_t>(bar->Threading.size()));
        for (const WaleState& run : bar->Threading) {
            const Yarn& y = *layer.Yarns[static_cast<std::size_t>(run.YarnIndex)];
            b.i32(run.Needles).i32(y.Colour).f64(y.Count).i32(0).i32(y.Filaments).u8(run.Threaded);
            // Version 1 pads the threaded flag out to four bytes. From version 2 the run ends with
            // a one-byte mark instead, so the run record's size depends on the version.
            if (fileVersion <= 1)
                b.zeros(3);
            // Material and lustre share one integer as material*256 + lustre. For example,
            // material 2 with lustre 1 gives 513.
            b.i32(y.Material * 256 + y.Lustre);
            if (fileVersion >= 2)
                b.u8(run.Mark);
        }
        b.i32(static_cast<std::int32_t>(bar->CourseStates.size()));
        for (const CourseState2& state : bar->CourseStates)
            b.i32(state.MmPerRack);
    }
}

} // namespace

std::vector<std::uint8_t> LegacyDesignBytes(DesignSample& d, std::int32_t fileVersion)
{
    Bytes b;
    const SimulationData& s = d.simulation;
    b.i32(fileVersion);
    // After the 4-byte version come the 61 header bytes. They are nine 4-byte integers, three
    // 8-byte doubles and one byte: 36 + 24 + 1 = 61.
    b.i32(d.header.Bar).i32(d.header.Course).i32(static_cast<std::int32_t>(s.WalesPerInch)).f64(s.CoursesPerCm);
    b.i32(s.RepeatsAcross).i32(s.RepeatsDown).u8(s.BackView).i32(s.Fuzz).i32(d.header.Gauge).f64(d.header.Cpc);
    b.f64(d.header.Width).i32(s.BackgroundColour).i32(s.ZoomWhole);
    platform::MemoryStream rest;
    // Metadata exists only from version 5. Lower versions go straight on to the layer block.
    if (fileVersion > 4)
        WriteMetaDataSection(d.metaData, rest);
    b.append(rest.bytes());
    LegacyLayer(b, d.layer, fileVersion);
    // The treatment method is followed by four zero bytes.
    b.i32(d.treatment.Method).zeros(4);
    rest.clear();
    // The picture section is written with this file's version and zlib blocks, after `rest` has
    // been emptied of the metadata.
    WriteSimulationPicture(d.picture, rest, fileVersion, kBlockZlib);
    b.append(rest.bytes());
    return b.data;
}

} // namespace samples
