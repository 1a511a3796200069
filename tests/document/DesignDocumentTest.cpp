// The open design as one object: New in place, the whole swap, and opening
// or saving a file through it.

#include "designfile/DesignFile.h"
#include "document/DesignFileSamples.h"
#include "document/LayerSection.h"
#include "document/MainDataSection.h"
#include "lapping/GuideBarSection.h"
#include "reports/MetaDataSection.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/MemoryStream.h"
#include "support/ScratchDataFolder.h"

#include <gtest/gtest.h>

namespace {

using samples::DesignSample;

// Serialises the whole design in block mode 0 so that two designs can be compared byte for byte. A
// failed write fails the calling test.
std::vector<std::uint8_t> Bytes(const DesignDocument& design)
{
    platform::MemoryStream out;
    EXPECT_TRUE(WriteDesignFile(design, out, 0));
    return out.bytes();
}

using DesignDocumentTest = testenv::ScratchDataFolderTest;

TEST_F(DesignDocumentTest, ResetMakesANewDesignOfTheSettingsAndKeepsTheChart)
{
    // Reset takes its starting bar and course counts from this ini file in the scratch folder. The
    // course count written here, 9000, is expected to come back as 5000, so the value read is held
    // to a limit.
    platform::IniFile ini(folder.file("Environment.ini"));
    ini.writeInteger("Main", "Bar", 4);
    ini.writeInteger("Main", "Course", 9000);
    DesignSample design;
    samples::FillRichDesign(design);
    design.layer.CursorColumn = 17;
    design.chart.Zoom = 1;
    const KivLayer* layer = &design.layer;

    // After Reset, the header and layer take the ini's 4 bars and 5000 courses. Every other record
    // returns to its default-constructed value, and only chart.Zoom keeps the 1 set above.
    design.Reset();
    EXPECT_EQ(&design.layer, layer);
    EXPECT_EQ(design.header.Bar, 4);
    EXPECT_EQ(design.header.Course, 5000);
    ASSERT_EQ(design.layer.Bars.size(), 4u);
    EXPECT_EQ(design.layer.GetCourseCount(), 5000);
    EXPECT_EQ(design.layer.CursorColumn, 0); // a whole new layer, chart state included
    EXPECT_EQ(design.layer.Yarns.size(), 1u);
    EXPECT_EQ(design.picture.Width, 0);
    EXPECT_TRUE(design.metaData.MachineName.empty());
    EXPECT_TRUE(design.treatment.Courses.empty());
    EXPECT_EQ(design.cost.ExchangeRate, CostData().ExchangeRate);
    EXPECT_EQ(design.guideBar.StoredInt, GuideBarData().StoredInt);
    EXPECT_EQ(design.simulation.Fuzz, SimulationData().Fuzz);
    EXPECT_EQ(design.chart.Zoom, 1);
}

TEST_F(DesignDocumentTest, SwapExchangesEveryRecordAndMovesThePictures)
{
    DesignSample rich, plain;
    // A rich design of 5 bars, 30 courses and a 37 x 23 picture is set against a plain one of a
    // single bar whose picture is empty.
    samples::FillRichDesign(rich, 5, 30, 37, 23);
    plain.layer.AddBar();
    plain.layer.SetCourseCount(plain.header.Course);
    // Byte images taken before the swap. Afterwards each design must write exactly the bytes the
    // other one wrote.
    const std::vector<std::uint8_t> richBytes = Bytes(rich), plainBytes = Bytes(plain);
    TDravinaBitmap* picture = &rich.picture;
    // The address of the picture's pixel block, kept to show after Swap that the block itself
    // moved into `plain`.
    const std::uint8_t* pixels = rich.picture.GetHandle()->pixels.get();

    rich.Swap(plain);
    EXPECT_EQ(Bytes(rich), plainBytes);
    EXPECT_EQ(Bytes(plain), richBytes);
    // The picture member stays where it is and only its contents change hands, so rich's picture
    // is now empty.
    EXPECT_EQ(&rich.picture, picture);
    EXPECT_EQ(rich.picture.Width, 0);
    EXPECT_EQ(plain.picture.Width, 37);
    // The picture's rows moved: one block, never a copy beside the first.
    EXPECT_EQ(plain.picture.GetHandle()->pixels.get(), pixels);

    // A picture that is no simulation picture (8 bits) is not carried over.
    DesignSample other;
    // An 8-bit picture. The checks below expect it to be dropped rather than moved into plain,
    // while plain's 24-bit block still moves across into other.
    ASSERT_TRUE(other.picture.Create(5, 4, 8));
    plain.Swap(other);
    EXPECT_EQ(plain.picture.Width, 0);
    EXPECT_EQ(other.picture.Width, 37);
    EXPECT_EQ(other.picture.GetHandle()->pixels.get(), pixels);
}

TEST_F(DesignDocumentTest, OpenAndSaveGoThroughTheFileAndKeepTheDesignOnFailure)
{
    DesignSample design;
    samples::FillRichDesign(design);
    const std::string path = folder.file("lace.trc");
    // Saving returns 0 on success and records the saved path in the header.
    ASSERT_EQ(SaveDesign(path, design, 2), 0u);
    EXPECT_EQ(design.header.FilePath, path);
    // A folder that does not exist takes nothing and keeps the path.
    EXPECT_EQ(SaveDesign(folder.file("none/lace.trc"), design, 2), kStatusCannotOpen);
    EXPECT_EQ(design.header.FilePath, path);

    DesignSample open;
    open.metaData.MachineName = "kept only when the file fails";
    // An image of the target design taken before the failed opens. Both a missing file and a file
    // 10 bytes short must leave it byte-identical.
    const std::vector<std::uint8_t> before = Bytes(open);
    EXPECT_EQ(OpenDesign(folder.file("missing.trc"), open).result, DesignReadResult::CannotOpen);
    const std::string whole = folder.read("lace.trc");
    folder.write("cut.trc", whole.substr(0, whole.size() - 10));
    // A file cut short opens, so it reports Corrupt rather than CannotOpen.
    EXPECT_EQ(OpenDesign(folder.file("cut.trc"), open).result, DesignReadResult::Corrupt);
    EXPECT_EQ(Bytes(open), before);

    const DesignReadOutcome outcome = OpenDesign(path, open);
    ASSERT_EQ(outcome.result, DesignReadResult::Ok);
    // Files written now carry version 102. The opened design writes back exactly the bytes of the
    // design that was saved.
    EXPECT_EQ(outcome.fileVersion, 102);
    EXPECT_EQ(Bytes(open), Bytes(design));
}

// A file that ends inside the simulation settings stops the read there: the
// open design keeps all of its own, the settings included.
TEST_F(DesignDocumentTest, AFileCutInsideTheSimulationSettingsOpensNothing)
{
    DesignSample design;
    samples::FillRichDesign(design);
    const std::vector<std::uint8_t> whole = Bytes(design);
    platform::MemoryStream before;
    // Writes every section that comes before the simulation settings, in file order, to measure
    // their total length.
    ASSERT_TRUE(WriteMainDataSection(design.header, before) && WriteMetaDataSection(design.metaData, before)
                && WriteLayerSection(design.layer, before) && design.treatment.WriteSection(before)
                && WriteGuideBarSection(design.guideBar, before));
    // kSectionsOffset is where the sections begin in the file, so `settings` is the file offset at
    // which the simulation settings start.
    const std::size_t settings = static_cast<std::size_t>(kSectionsOffset) + before.bytes().size();

    DesignSample open;
    open.simulation.Fuzz = 12;
    open.simulation.Randomness = 1;
    // Taken with a non-default Fuzz and Randomness, so that any partial read of the settings would
    // change these bytes.
    const std::vector<std::uint8_t> openBytes = Bytes(open);
    // Cuts 1, 4, 40 and 80 bytes into the settings. Each must be refused, and each must leave the
    // open design as it was.
    for (std::size_t length : {settings + 1, settings + 4, settings + 40, settings + 80}) {
        SCOPED_TRACE(length);
        folder.write("cut.trc", std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_EQ(OpenDesign(folder.file("cut.trc"), open).result, DesignReadResult::Corrupt);
        EXPECT_EQ(Bytes(open), openBytes);
    }
}

} // namespace
