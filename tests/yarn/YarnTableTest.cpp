// The yarn table's model and arithmetic, the designer's file side and the
// designed-yarn import, over small hand-built yarn files.
#include "yarn/YarnFileSide.h"
#include "yarn/YarnImport.h"
#include "yarn/YarnTable.h"

#include "YanSamples.h"
#include "pictures/DravinaBitmap.h"
#include "support/TestEnv.h"
#include "yarn/YanFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>

namespace {

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::unique_ptr<TDravinaBitmap> Picture(int width, std::uint8_t byte)
{
    auto p = std::make_unique<TDravinaBitmap>();
    p->Create(width, 100, 24);
    std::vector<std::uint8_t> rows(std::size_t(width) * 300, byte);
    p->PutRectRows(rows.data(), width * 3, TRect{0, 0, width, 100});
    return p;
}

} // namespace

TEST(YarnTable, GridArithmetic)
{
    EXPECT_EQ(yarntable::ColumnCount(804), 8);
    EXPECT_EQ(yarntable::ColumnCount(50), 1);
    EXPECT_EQ(yarntable::RowCount(0, 8), 1);  // an empty folder keeps one row
    EXPECT_EQ(yarntable::RowCount(10, 8), 2);
    EXPECT_EQ(yarntable::RowCount(16, 8), 2);
    EXPECT_EQ(yarntable::RowCountAfterRead(10, 8, 1), 2); // 8 cells <= 10 files: 10 / 8 + 1
    EXPECT_EQ(yarntable::RowCountAfterRead(10, 8, 3), 3); // enough cells: unchanged
    EXPECT_EQ(yarntable::CellIndex(1, 2, 8), 10);
    EXPECT_EQ(yarntable::StatusPanelWidth(850), 100); // (850 - 150) / 7
    EXPECT_EQ(yarntable::NameLeft(200, 41), 229);     // 200 + (96 - 41 + 4) / 2 = 200 + 29
}

TEST(YarnTable, StatusTexts)
{
    TYarnData yarn;
    yarn.Name = "wool.yan";
    yarn.Count = 30;
    yarn.CountUnit.Value = 0x82;
    yarn.TwistDirection = 1;
    yarn.PlyCount = 2;
    yarn.SetTwistTPI(12);
    yarn.ColorTotal = 3;
    const std::array<std::string, 7> expected{"wool.yan", "30 Y.S.W", "Z Twist", "2 Twist Yarn", "12 TPI",
                                              "Not Dyed", "3 Colors"};
    EXPECT_EQ(yarntable::StatusTexts(yarn), expected);
    yarn.CountUnit.Value = 0x01;
    yarn.Dyed = 1;
    yarn.TwistDirection = 0;
    EXPECT_EQ(yarntable::StatusTexts(yarn)[1], "30 Denier");
    EXPECT_EQ(yarntable::StatusTexts(yarn)[2], "S Twist");
    EXPECT_EQ(yarntable::StatusTexts(yarn)[5], "Dyed");
}

TEST(YarnTable, ReadsOnlyReadableFilesInNameOrder)
{
    testenv::ScratchFolder folder;
    for (int i = 0; i < 10; ++i) {
        std::vector<std::uint8_t> bytes = yansamples::YanBytes(yansamples::YanSpec{});
        if (i == 4)
            bytes.resize(bytes.size() / 2); // cut short
        WriteFile(folder.file("y" + std::to_string(i) + ".yan"), bytes);
    }
    folder.write("notes.txt", "not a yarn");
    YarnTableModel model;
    EXPECT_EQ(model.ReadFolder(folder.path()), 10);
    ASSERT_EQ(model.Yarns().size(), 9u);
    EXPECT_EQ(model.YarnAt(4)->Name, "y5.yan");
    EXPECT_EQ(model.YarnAt(9), nullptr);
    EXPECT_EQ(model.ReadFolder(folder.file("missing")), 0);
    EXPECT_TRUE(model.Yarns().empty());
}

// The table read again after its folder changed: the yarns read before lend
// their picture blocks, and every record holds exactly its file's blocks,
// whatever the blocks it got held before; a file that can no longer be read
// is left out.
TEST(YarnTable, ReadAgainHoldsEachFilesOwnBlocks)
{
    using yansamples::YanSpec;
    testenv::ScratchFolder folder;
    auto write = [&folder](const std::string& name, const YanSpec& spec) {
        WriteFile(folder.file(name), yansamples::YanBytes(spec));
    };
    YanSpec fancy;
    fancy.fancy = 1;
    fancy.fancySize = 800 * 300;
    write("a.yan", yansamples::DyedSpec(400));
    write("b.yan", YanSpec{});
    write("c.yan", fancy);
    YarnTableModel model;
    ASSERT_EQ(model.ReadFolder(folder.path()), 3);
    ASSERT_EQ(model.Yarns().size(), 3u);
    EXPECT_EQ(model.YarnAt(2)->FancyPicture, std::vector<std::uint8_t>(800 * 300, 0x11));

    YanSpec narrower = yansamples::DyedSpec(300);
    narrower.pictureByte = 0x41;
    write("a.yan", narrower);
    write("b.yan", YanSpec{.pictureByte = 0x22});
    std::vector<std::uint8_t> cut = yansamples::YanBytes(fancy);
    cut.resize(cut.size() - 1);
    WriteFile(folder.file("c.yan"), cut);
    YanSpec wider = yansamples::DyedSpec(1000);
    wider.pictureByte = 0x43;
    write("d.yan", wider);

    ASSERT_EQ(model.ReadFolder(folder.path()), 4);
    ASSERT_EQ(model.Yarns().size(), 3u);
    const struct {
        const char* name;
        std::size_t bytes;
        std::uint8_t byte;
    } expected[] = {{"a.yan", 300 * 300, 0x41}, {"b.yan", 30000, 0x22}, {"d.yan", 1000 * 300, 0x43}};
    for (std::size_t i = 0; i < 3; ++i) {
        const TYarnData& yarn = model.Yarns()[i];
        EXPECT_EQ(yarn.Name, expected[i].name);
        EXPECT_EQ(yarn.Picture, std::vector<std::uint8_t>(expected[i].bytes, expected[i].byte)) << yarn.Name;
        EXPECT_TRUE(yarn.FancyPicture.empty()) << yarn.Name;
    }
}

TEST(YarnFileSide, NameRuleAndPaths)
{
    const std::pair<const char*, const char*> names[] = {
        {"Noname.yan", "Noname.yan"}, {"cotton", "cotton.yan"}, {"A.YAN", "A.YAN.yan"}, {".yan", ".yan.yan"},
        {"x.yan", "x.yan"},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(CheckYarnFileName(in), out);
    EXPECT_EQ(YarnPathInFolder("/data/tricot", "a.yan"), "/data/tricot/a.yan");
    EXPECT_EQ(YarnPathInFolder("/data/tricot", "/tmp/a.yan"), "/tmp/a.yan");
}

TEST(YarnFileSide, RenameNeverReplaces)
{
    testenv::ScratchFolder folder;
    folder.write("a.yan", "A");
    folder.write("b.yan", "B");
    EXPECT_EQ(RenameWithoutReplacing(folder.file("a.yan"), folder.file("b.yan")), RenameOutcome::TargetExists);
    EXPECT_EQ(folder.read("b.yan"), "B");
    EXPECT_EQ(RenameWithoutReplacing(folder.file("a.yan"), folder.file("c.yan")), RenameOutcome::Renamed);
    EXPECT_EQ(folder.read("c.yan"), "A");
    EXPECT_EQ(RenameWithoutReplacing(folder.file("gone.yan"), folder.file("d.yan")), RenameOutcome::Failed);
}

TEST(YarnFileSide, FailedLoadLeavesTheRecordAlone)
{
    testenv::ScratchFolder folder;
    TYarnData loaded;
    loaded.Name = "kept";
    EXPECT_EQ(LoadYarnForDesigner(folder.file("none.yan"), loaded), kStatusFileMissing);
    auto bytes = yansamples::YanBytes(yansamples::YanSpec{});
    bytes.resize(60);
    WriteFile(folder.file("cut.yan"), bytes);
    EXPECT_NE(LoadYarnForDesigner(folder.file("cut.yan"), loaded), 0u);
    EXPECT_EQ(loaded.Name, "kept");
}

TEST(YarnFileSide, DyedRowsAreCentredAndBounded)
{
    // Height 60: target rows (100 - 60) / 2 = 20 to 79.
    EXPECT_FALSE(DyedSourceRow(60, 19));
    EXPECT_EQ(DyedSourceRow(60, 20), 0);
    EXPECT_EQ(DyedSourceRow(60, 79), 59);
    EXPECT_FALSE(DyedSourceRow(60, 80));
    // Height 150: source rows from 150 / 2 - 50 = 25.
    EXPECT_EQ(DyedSourceRow(150, 0), 25);

    TYarnData yarn;
    yarn.Length = 4;
    yarn.Height = 150; // taller than the 100 rows its block holds
    yarn.Picture.assign(4 * 300, 0x40);
    TDravinaBitmap layer, mask;
    ASSERT_TRUE(PlaceDyedPicture(yarn, layer, mask));
    EXPECT_EQ(layer.GetPixel(0, 0) & 0xFFFFFF, 0x404040u);  // source row 25
    EXPECT_EQ(layer.GetPixel(0, 99) & 0xFFFFFF, 0xFFFFFFu); // source row 124 is not in the block
}

TEST(YarnFileSide, DyedRowsMustLieInTheirBlock)
{
    // The block holds 100 rows of `width` pixels; the picture reads rows of
    // Length pixels. Height h above 100 reads rows h / 2 - 50 to h / 2 + 49:
    // 101 reads 0 to 99, 102 reads 1 to 100.
    struct Case { std::int16_t length, height; std::int32_t width; bool fits; };
    for (const Case& c : {Case{50, 60, 50, true}, Case{50, 100, 50, true}, Case{50, 101, 50, true},
                          Case{50, 102, 50, false}, Case{50, 150, 50, false}, Case{40, 100, 50, true},
                          Case{60, 100, 50, false}, Case{0, 100, 50, false}}) {
        TYarnData yarn;
        yarn.Dyed = 1;
        yarn.Length = c.length;
        yarn.Height = c.height;
        yarn.Picture.assign(static_cast<std::size_t>(c.width) * 300, 0x40);
        EXPECT_EQ(DyedPictureFits(yarn), c.fits) << c.length << " x " << c.height;
    }

    // The designer's load refuses such a file and leaves its record alone.
    testenv::ScratchFolder folder;
    auto spec = yansamples::DyedSpec(50);
    spec.height = 150;
    WriteFile(folder.file("tall.yan"), yansamples::YanBytes(spec));
    TYarnData loaded;
    loaded.Name = "kept";
    EXPECT_EQ(LoadYarnForDesigner(folder.file("tall.yan"), loaded), kStatusReadError);
    EXPECT_EQ(loaded.Name, "kept");
    spec.height = 60;
    WriteFile(folder.file("fits.yan"), yansamples::YanBytes(spec));
    EXPECT_EQ(LoadYarnForDesigner(folder.file("fits.yan"), loaded), 0u);
    EXPECT_EQ(loaded.Height, 60);
}

TEST(YarnFileSide, SaveStoresThumbnailAndFlags)
{
    testenv::ScratchFolder folder;
    auto yarnPicture = Picture(200, 0x80);
    auto fancy = Picture(200, 0xFF);
    TDravinaBitmap mask;
    mask.Create(200, 100, 1);
    std::vector<std::uint8_t> bits(25 * 100, 0xFF); // all transparent
    mask.PutRectRows(bits.data(), 25, TRect{0, 0, 200, 100});

    YarnSaveLayers layers{yarnPicture.get(), fancy.get(), &mask, 200, 5.0, false, false, 20, 50};
    TYarnData yarn;
    yarn.Name = "n";
    yarn.Count = 150;
    yarn.PlyCount = 1;
    yarn.Plies.resize(1);
    yarn.Length = 200;
    yarn.PictureWidth = 200;
    yarn.PictureHeight = 100;
    yarn.Hair = 1;
    yarn.Fancy = 1;
    ASSERT_EQ(PrepareYarnForSave(yarn, layers), 0u);
    EXPECT_EQ(yarn.PictureSize, 30000);
    EXPECT_EQ(yarn.FancySize, 0);
    EXPECT_EQ(yarn.Hair, 0);
    EXPECT_EQ(yarn.Fancy, 0);
    EXPECT_EQ(yarn.Picture[0], 0x80); // scale 5: one picture pixel a stored pixel

    const std::string path = folder.file("n.yan");
    ASSERT_EQ(SaveDesignedYarn(yarn, layers, path), 0u);
    EXPECT_TRUE(yarn.Picture.empty());
    TYarnData back;
    ASSERT_EQ(LoadYarnFile(back, path), 0u);
    EXPECT_EQ(back.PictureSize, 30000);

    // A dyed yarn stores its whole picture whatever the boxes show.
    yarn.Dyed = 1;
    layers.HairChecked = true;
    ASSERT_EQ(PrepareYarnForSave(yarn, layers), 0u);
    EXPECT_EQ(yarn.PictureSize, 200 * 300);
    EXPECT_EQ(yarn.Hair, 1);

    // A save that cannot write lets the blocks go as well.
    EXPECT_NE(SaveDesignedYarn(yarn, layers, folder.file("no/such/folder/x.yan")), 0u);
    EXPECT_TRUE(yarn.Picture.empty());
    EXPECT_TRUE(yarn.FancyPicture.empty());
}

TEST(YarnImport, DyedCount)
{
    // K = 3 899 880 / (3 ln 20 + 2) = 3 899 880 / 10.98720 = 354 949.7;
    // 0.2 mm: K x 0.01^2 = 35.49.
    EXPECT_NEAR(DyedYarnCount(0.2), 35.49, 0.005);
}

TEST(YarnImport, ValuesAndPicture)
{
    testenv::ScratchFolder folder;
    const std::string path = folder.file("dyed.yan");
    WriteFile(path, yansamples::YanBytes(yansamples::DyedSpec(50)));
    TYarnData designed;
    ASSERT_EQ(LoadYarnFile(designed, path), 0u);
    auto picture = ComposeYarnListPicture(designed);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width, 50);

    Yarn yarn;
    yarn.Solid = 1;
    yarn.Code = "code";
    yarn.Lustre = 3;
    ASSERT_TRUE(FillYarnFromDesign(yarn, designed, *picture, "dyed.yan"));
    EXPECT_EQ(yarn.Name, "dyed.yan");
    EXPECT_EQ(yarn.Code, "");
    EXPECT_EQ(yarn.Material, 2); // dyed: "-"
    EXPECT_EQ(yarn.Lustre, 6);
    EXPECT_EQ(yarn.Solid, 0);
    EXPECT_EQ(yarn.Designed, 1);
    EXPECT_EQ(yarn.PictureWidth(), 50);
    EXPECT_EQ(yarn.Colour, 0x404040);
    EXPECT_NEAR(yarn.Count, DyedYarnCount(designed.DiameterMm), 1e-9);

    // Units: an indirect unit gives COTTON, a direct one P; one Normal ply
    // without hair or fancy is solid, a Melange ply is not.
    struct Case {
        std::uint8_t unit, type, material, solid;
    } cases[] = {{0x80, 0, 4, 1}, {0x83, 0, 4, 1}, {0x00, 0, 0, 1}, {0x01, 1, 0, 0}};
    for (const Case& c : cases) {
        TYarnData d;
        d.CountUnit.Value = c.unit;
        d.Count = 150;
        d.PlyCount = 1;
        d.Plies.resize(1);
        d.Plies[0].YarnType = c.type;
        Yarn y;
        EXPECT_TRUE(FillYarnFromDesign(y, d, *picture, "p.yan"));
        EXPECT_EQ(y.Material, c.material);
        EXPECT_EQ(y.Solid, c.solid);
        EXPECT_EQ(y.Count, 150.0); // kept in the designed yarn's unit
    }
}

// A yarn file read where a share may hold the reading gives the bytes the
// reader took, and those bytes give the very yarn its file gives: of every
// version and kind, with bytes after the yarn left out. A file that holds
// no yarn gives no bytes.
TEST(YarnTable, AYarnReadAsBytesIsTheYarnOfItsFile)
{
    yansamples::YanSpec older;
    older.version = 409;
    yansamples::YanSpec dyed;
    dyed.dyed = 1;
    dyed.pictureSize = 800 * 300;
    yansamples::YanSpec fancy;
    fancy.fancy = 1;
    fancy.fancySize = 800 * 300;
    const struct {
        const char* what;
        yansamples::YanSpec spec;
        std::size_t trailing;
    } cases[] = {
        {"a generated yarn", yansamples::YanSpec{}, 0},
        {"one before TPM was kept", older, 0},
        {"a dyed yarn", dyed, 0},
        {"a fancy yarn", fancy, 0},
        {"one with bytes after it", yansamples::YanSpec{}, 5000},
    };
    testenv::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = yansamples::YanBytes(c.spec);
        const std::size_t yarnSize = bytes.size();
        bytes.resize(bytes.size() + c.trailing, 0xEE);
        WriteFile(folder.file("y.yan"), bytes);
        const std::optional<TYarnData> fromFile = YarnTableModel::ReadYarnFile(folder.path(), "y.yan");
        ASSERT_TRUE(fromFile);
        const std::optional<std::string> read = YarnTableModel::ReadYarnFileBytes(folder.path(), "y.yan");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), yarnSize);
        const std::optional<TYarnData> yarn = YarnTableModel::YarnFromBytes("y.yan", *read);
        ASSERT_TRUE(yarn);
        EXPECT_EQ(yarn->Name, fromFile->Name);
        EXPECT_EQ(yarn->Version, fromFile->Version);
        EXPECT_EQ(yarn->Count, fromFile->Count);
        EXPECT_EQ(yarn->TPI, fromFile->TPI);
        EXPECT_EQ(yarn->TPM, fromFile->TPM);
        EXPECT_EQ(yarn->Dyed, fromFile->Dyed);
        EXPECT_EQ(yarn->PlyCount, fromFile->PlyCount);
        EXPECT_EQ(yarn->ColorTotal, fromFile->ColorTotal);
        EXPECT_EQ(yarn->Plies.size(), fromFile->Plies.size());
        EXPECT_EQ(yarn->PictureWidth, fromFile->PictureWidth);
        EXPECT_EQ(yarn->Picture, fromFile->Picture);
        EXPECT_EQ(yarn->FancyPicture, fromFile->FancyPicture);
    }
    yansamples::YanSpec newer;
    newer.version = 412;
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"an empty file", {}},
        {"a yarn cut short", [] {
             std::vector<std::uint8_t> b = yansamples::YanBytes(yansamples::YanSpec{});
             b.resize(b.size() - 1);
             return b;
         }()},
        {"a newer version", yansamples::YanBytes(newer)},
    };
    for (const auto& c : refused) {
        WriteFile(folder.file("bad.yan"), c.bytes);
        EXPECT_FALSE(YarnTableModel::ReadYarnFileBytes(folder.path(), "bad.yan")) << c.what;
    }
    EXPECT_FALSE(YarnTableModel::ReadYarnFileBytes(folder.path(), "missing.yan"));
}

// Bytes that came from elsewhere are read with the file's checks: bytes cut
// anywhere short of the yarn's end give no yarn, never one read past them.
TEST(YarnTable, BytesCutShortGiveNoYarn)
{
    yansamples::YanSpec fancy;
    fancy.fancy = 1;
    fancy.fancySize = 800 * 300;
    for (const yansamples::YanSpec& spec : {yansamples::YanSpec{}, fancy}) {
        const std::vector<std::uint8_t> bytes = yansamples::YanBytes(spec);
        const std::string whole(bytes.begin(), bytes.end());
        ASSERT_TRUE(YarnTableModel::YarnFromBytes("y.yan", whole));
        // Every cut through the fields, then every 997th through the blocks.
        for (std::size_t cut = 0; cut < whole.size(); cut += cut < 400 ? 1 : 997)
            EXPECT_FALSE(YarnTableModel::YarnFromBytes("y.yan", whole.substr(0, cut))) << cut;
        EXPECT_FALSE(YarnTableModel::YarnFromBytes("y.yan", whole.substr(0, whole.size() - 1)));
    }
}
