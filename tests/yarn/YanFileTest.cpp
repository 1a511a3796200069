/*
 * Tests how designed-yarn files are read and written, and the twist rules of the yarn and ply
 * records. Most tests build file bytes from a YanSpec with YanBytes, read them through an
 * in-memory stream into a TYarnData, then write the record back and compare bytes. Refusals are
 * checked by writing the record before and after a failed read: the bytes must not change. Only
 * the last test touches the disk, in a scratch folder.
 */
#include "yarn/YanFile.h"

#include "YanSamples.h"
#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace yansamples;

namespace {

// Takes the record by value, expects a write status of 0, and returns the whole file's bytes so
// that tests can compare files byte for byte.
std::vector<std::uint8_t> Written(TYarnData yarn)
{
    platform::MemoryStream out;
    EXPECT_EQ(WriteYarnData(yarn, out), 0u);
    return out.bytes();
}

// Returns the reader's status unchanged, so that callers can check both success (0) and each
// refusal code.
StatusCode Read(TYarnData& yarn, const std::vector<std::uint8_t>& bytes)
{
    platform::MemoryStream in(bytes);
    return ReadYarnData(yarn, in);
}

TEST(YarnRecordTest, NewPlyAndTwistRules)
{
    const TInfor ply;
    EXPECT_EQ(ply.CountUnit.Value, 0);
    EXPECT_EQ(ply.Count, 5);
    EXPECT_EQ(ply.TPI, 5);
    EXPECT_EQ(ply.TPM, -196);  // -(5 x 100 / 2.54) = -196.85
    EXPECT_EQ(ply.ColorCount, 1);
    EXPECT_TRUE(ply.Values.empty());

    // Each case enters one twist unit, and TInfor and TYarnData must derive the same other unit:
    // it is negated and cut toward zero. For example, 200 TPM gives -(200 x 0.0254) = -5.08, so
    // TPI is -5. The cases show IsTwistInTPI true only for a positive TPI: 0 and -3 TPI read as
    // TPM.
    const struct {
        const char* name;
        bool asTPI;
        std::int32_t entered, tpi, tpm;
        bool inTPI;
    } cases[] = {
        {"5 TPI", true, 5, 5, -196, true},
        {"200 TPM", false, 200, -5, 200, false},  // -(200 x 0.0254) = -5.08
        {"0 TPI reads as TPM", true, 0, 0, 0, false},
        {"20 TPM", false, 20, 0, 20, false},      // -0.508 cuts to 0
        {"-3 TPI", true, -3, -3, 118, false},     // 118.11
    };
    for (const auto& c : cases) {
        TInfor p;
        TYarnData y;
        if (c.asTPI) {
            p.SetTwistTPI(c.entered);
            y.SetTwistTPI(c.entered);
        } else {
            p.SetTwistTPM(c.entered);
            y.SetTwistTPM(c.entered);
        }
        EXPECT_EQ(p.TPI, c.tpi) << c.name;
        EXPECT_EQ(p.TPM, c.tpm) << c.name;
        EXPECT_EQ(p.IsTwistInTPI(), c.inTPI) << c.name;
        // GetTPI and GetTPM give magnitudes, so a stored -196 reports 196.
        EXPECT_EQ(p.GetTPI(), std::abs(c.tpi)) << c.name;
        EXPECT_EQ(p.GetTPM(), std::abs(c.tpm)) << c.name;
        EXPECT_EQ(y.TPI, c.tpi) << c.name;
        EXPECT_EQ(y.TPM, c.tpm) << c.name;
        EXPECT_EQ(y.IsTwistInTPI(), c.inTPI) << c.name;
    }
    // A TPM beyond 32 bits (-(2^31 - 1) x 39.37) is held at the end of the range.
    TInfor huge;
    // INT32_MAX x 39.37 overflows 32 bits, so the TPM is held at INT32_MIN. GetTPM still reports
    // INT32_MAX for it.
    huge.SetTwistTPI(INT32_MAX);
    EXPECT_EQ(huge.TPM, INT32_MIN);
    EXPECT_EQ(huge.GetTPM(), INT32_MAX);
    // A negative TPI at the end of the range gives the positive end, INT32_MAX.
    huge.SetTwistTPI(INT32_MIN);
    EXPECT_EQ(huge.TPM, INT32_MAX);
}

TEST(YarnRecordTest, AssignRenumbersTheValues)
{
    TInfor source;
    source.YarnType = 2;
    source.Count = 40;
    source.ColorCount = 3;
    source.Colors = {1, 2, 3};
    source.ValueCount = 3;
    // Indices 7, 9 and -1 are renumbered 0, 1 and 2 in order. The copy's own earlier value {0, 99}
    // is dropped.
    source.Values = {{7, 10}, {9, 20}, {-1, 30}};
    TInfor copy;
    copy.ValueCount = 1;
    copy.Values = {{0, 99}};
    copy.Assign(source);
    EXPECT_EQ(copy.Count, 40);
    EXPECT_EQ(copy.Colors, source.Colors);
    ASSERT_EQ(copy.ValueCount, 3);
    EXPECT_EQ(copy.Values, (std::vector<TInforValue>{{0, 10}, {1, 20}, {2, 30}}));

    TInfor plain;  // no Values: the copy has none either
    copy.Assign(plain);
    EXPECT_EQ(copy.ValueCount, 0);
    EXPECT_TRUE(copy.Values.empty());
}

TEST(YanFileTest, WritesTheFieldsAtTheirOffsets)
{
    YanSpec spec;
    TYarnData yarn;
    // A round trip: the default file read and then written gives back exactly the same bytes.
    ASSERT_EQ(Read(yarn, YanBytes(spec)), 0u);
    const std::vector<std::uint8_t> bytes = Written(yarn);
    EXPECT_EQ(bytes, YanBytes(spec));
    // Fixed fields: version at 2, ply count at 14, yarn TPM at 19, the first
    // ply at 30; a ply record without values is 56 bytes.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 411);
    EXPECT_EQ(bytes[14], 2);
    // The stored yarn TPM -236 is compared as its 32-bit two's complement pattern.
    EXPECT_EQ(bytes[19] | bytes[20] << 8 | bytes[21] << 16 | bytes[22] << 24, -236 & 0xFFFFFFFF);
    EXPECT_EQ(bytes[30], 0x01);
    // The second ply starts at 30 + 56. Its byte 1 is the yarn type.
    EXPECT_EQ(bytes[30 + 56 + 1], 1);                   // second ply: melange
    EXPECT_EQ(bytes[30 + 56 + 52], 2);                  // its value count
    // Values follow the 56-byte fixed part of the ply. Two values make this ply 64 bytes, so each
    // value takes 4 bytes.
    EXPECT_EQ(bytes[30 + 56 + 56 + 2], 30);             // its first value
    // After the plies (30 + 56 + 64 = 150): 64 bytes of figures (four
    // doubles, six and two 32-bit integers), then block 1.
    EXPECT_EQ(bytes.size(), 150u + 64u + 30000u);
    EXPECT_EQ(bytes[150 + 64], 0x5A);
}

TEST(YanFileTest, ReadsEveryVersion)
{
    const struct {
        std::uint16_t version;
        std::int32_t yarnTPM, plyTPM;
        double fancyWidth;
    } cases[] = {
        // Before 410 TPM is not stored: -(6 x 39.37) = -236.2, -(12 x 39.37) = -472.4.
        {409, -236, -472, 0.0},
        {300, -236, -472, 0.0},
        {410, -236, -472, 0.0},   // no FancyWidth yet
        {411, -236, -472, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        YanSpec spec;
        spec.version = c.version;
        spec.tpm = 0;           // written only from 410 on: must be derived before
        spec.plies[0].tpm = 0;
        // From 410 on, the spec stores the TPM values that older versions must derive from TPI 6
        // (yarn) and 12 (plies).
        if (c.version >= 410) {
            spec.tpm = -236;
            spec.plies[0].tpm = -472;
            spec.plies[1].tpm = -472;
        }
        TYarnData yarn;
        const StatusCode read = Read(yarn, YanBytes(spec));
        EXPECT_EQ(read, 0u);
        if (read != 0u)
            continue;
        EXPECT_EQ(yarn.Version, c.version);
        EXPECT_EQ(yarn.TPI, 6);
        EXPECT_EQ(yarn.TPM, c.yarnTPM) << c.version;
        EXPECT_EQ(yarn.Plies[0].TPM, c.plyTPM) << c.version;
        EXPECT_EQ(yarn.FancyWidth, c.fancyWidth) << c.version;
        EXPECT_EQ(yarn.PlyCount, 2);
        EXPECT_EQ(yarn.ColorTotal, 3);
        EXPECT_EQ(yarn.Plies[1].Values, (std::vector<TInforValue>{{0, 30}, {1, 70}}));
        EXPECT_EQ(yarn.Plies[1].Colors[1], 0x0000FF00u);
        EXPECT_EQ(yarn.HairLength, 50);
        EXPECT_EQ(yarn.Picture, std::vector<std::uint8_t>(30000, 0x5A));
        // A later save is version 411 with both twist values.
        const std::vector<std::uint8_t> saved = Written(yarn);
        YanSpec expected = spec;
        expected.version = 411;
        expected.tpm = c.yarnTPM;
        // In every version the second ply also ends with -472, so its TPM is derived from the same
        // TPI of 12.
        for (auto& p : expected.plies)
            p.tpm = c.plyTPM;
        expected.fancyWidth = c.fancyWidth;
        EXPECT_EQ(saved, YanBytes(expected)) << c.version;
    }
}

TEST(YanFileTest, DiameterFancyAndTrailingBytes)
{
    YanSpec spec;
    spec.diameterPx = 0;
    spec.thickness = 12;
    spec.fancy = 2;        // only exactly 1 stores block 2
    spec.fancySize = 240000;
    std::vector<std::uint8_t> bytes = YanBytes(spec);
    // Bytes after the last block are ignored: the read still succeeds.
    bytes.resize(bytes.size() + 17, 0xEE);  // never read
    TYarnData yarn;
    ASSERT_EQ(Read(yarn, bytes), 0u);
    // A stored DiameterPx of 0 is read as the Thickness, 12.
    EXPECT_EQ(yarn.DiameterPx, 12.0);
    // With fancy 2 no block 2 is read, although fancySize asks for 240,000 bytes.
    EXPECT_TRUE(yarn.FancyPicture.empty());

    spec.fancy = 1;
    // A block of 800 x 300 = 240,000 bytes is accepted and read whole. The refusal case below
    // shows that a block of 300 bytes is not.
    spec.fancySize = 800 * 300;
    ASSERT_EQ(Read(yarn, YanBytes(spec)), 0u);
    EXPECT_EQ(yarn.FancyPicture, std::vector<std::uint8_t>(240000, 0x11));

    spec.fancy = 0;
    spec.dyed = 1;
    spec.pictureWidth = 120;
    spec.pictureSize = 120 * 300;
    ASSERT_EQ(Read(yarn, YanBytes(spec)), 0u);
    // A dyed picture 120 pixels wide takes 120 x 300 = 36,000 bytes.
    EXPECT_EQ(yarn.Picture.size(), 36000u);
}

// Every refusal leaves the caller's record as it was.
TEST(YanFileTest, RefusesFilesTheDesignerCannotMake)
{
    const std::vector<std::uint8_t> good = YanBytes(YanSpec{});
    // Dropping the last 100 bytes cuts the file inside block 1, the 30,000-byte thumbnail.
    std::vector<std::uint8_t> cut = good;
    cut.resize(good.size() - 100);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        StatusCode code;
    } cases[] = {
        {"version 412", YanBytes({.version = 412}), kStatusNewerVersion},
        {"cut inside block 1", cut, kStatusReadError},
        {"cut in the header", {good.begin(), good.begin() + 20}, kStatusReadError},
        {"empty", {}, kStatusReadError},
        {"no plies", YanBytes({.plies = {}}), kStatusReadError},
        {"five plies", YanBytes({.plies = std::vector<PlySpec>(5)}), kStatusReadError},
        {"no colours", YanBytes({.plies = {PlySpec{.colorCount = 0}}}), kStatusReadError},
        {"nine colours", YanBytes({.plies = {PlySpec{.colorCount = 9}}}), kStatusReadError},
        {"values not one a colour", YanBytes({.plies = {PlySpec{.colorCount = 2, .values = {50}}}}), kStatusReadError},
        {"yarn count 0", YanBytes({.count = 0}), kStatusReadError},
        {"yarn count 2001", YanBytes({.count = 2001}), kStatusReadError},
        {"ply count 0", YanBytes({.plies = {PlySpec{.count = 0}}}), kStatusReadError},
        {"ply count 40000", YanBytes({.plies = {PlySpec{.count = 40000}}}), kStatusReadError},
        {"resolution 0", YanBytes({.resolution = 0}), kStatusReadError},
        {"height 99", YanBytes({.pictureHeight = 99}), kStatusReadError},
        {"width 0", YanBytes({.pictureWidth = 0}), kStatusReadError},
        {"thumbnail too small", YanBytes({.pictureSize = 29997}), kStatusReadError},
        {"dyed with a thumbnail", YanBytes({.dyed = 1}), kStatusReadError},
        {"fancy block of another size", YanBytes({.fancy = 1, .fancySize = 300}), kStatusReadError},
        {"picture size beyond the file", YanBytes({.pictureSize = 0x7FFFFFFF, .pictureBytes = 30000}), kStatusReadError},
        // Before 410 TPM is worked out from TPI: a TPI the twist field cannot
        // hold (0 to 10,000) is refused before any arithmetic on it.
        {"409 yarn TPI 10001", YanBytes({.version = 409, .tpi = 10001}), kStatusReadError},
        {"409 yarn TPI -1", YanBytes({.version = 409, .tpi = -1}), kStatusReadError},
        {"409 ply TPI 2^31 - 1", YanBytes({.version = 409, .plies = {PlySpec{.tpi = 0x7FFFFFFF}}}), kStatusReadError},
        {"300 ply TPI -2^31", YanBytes({.version = 300, .plies = {PlySpec{.tpi = INT32_MIN}}}), kStatusReadError},
    };
    // The end of the field's range is read: -(10,000 x 39.37) = -393,700.8.
    TYarnData largest;
    ASSERT_EQ(Read(largest, YanBytes({.version = 409, .tpi = 10000, .plies = {PlySpec{.tpi = 10000}}})), 0u);
    EXPECT_EQ(largest.TPM, -393700);
    EXPECT_EQ(largest.Plies[0].TPM, -393700);
    // Each case starts from a good read and a set name. The refused read must keep the written
    // bytes, the name and version 411.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TYarnData yarn;
        EXPECT_EQ(Read(yarn, good), 0u);
        yarn.Name = "kept.yan";
        const std::vector<std::uint8_t> before = Written(yarn);
        EXPECT_EQ(Read(yarn, c.bytes), c.code) << c.name;
        EXPECT_EQ(Written(yarn), before) << c.name;
        EXPECT_EQ(yarn.Name, "kept.yan") << c.name;
        EXPECT_EQ(yarn.Version, 411) << c.name;
    }
}

// Blocks kept from records dropped before serve later reads: only one that
// holds the bytes and is at most twice their size, each once; a read through
// them gives exactly the record a read into fresh memory gives, and a refused
// file still leaves the caller's record as it was.
TEST(YanFileTest, ReadsIntoKeptBlocks)
{
    YanBlockStore store;
    store.Keep(std::vector<std::uint8_t>(1000, 0xEE));
    store.Keep(std::vector<std::uint8_t>(100, 0xEE));
    store.Keep({});
    // Take(n) serves only a kept block of at least n bytes and at most 2n. Otherwise it gives an
    // empty vector with no capacity. Here 1,000 > 2 x 499, so nothing is served.
    EXPECT_EQ(store.Take(499).capacity(), 0u);  // 1,000 is more than twice 499
    const std::vector<std::uint8_t> fit = store.Take(500);
    EXPECT_GE(fit.capacity(), 1000u);
    EXPECT_TRUE(fit.empty());
    EXPECT_EQ(store.Take(500).capacity(), 0u);  // taken once
    // The 100-byte block serves 60, since 100 <= 120.
    EXPECT_GE(store.Take(60).capacity(), 100u);
    // No block is left for 1 byte: the 1,000 was taken, the 100 is too big and the empty one holds
    // nothing.
    EXPECT_EQ(store.Take(1).capacity(), 0u);

    YanSpec fancy = DyedSpec(400);
    fancy.fancy = 1;
    fancy.fancySize = 400 * 300;
    for (const YanSpec& spec : {YanSpec{}, DyedSpec(300), fancy}) {
        SCOPED_TRACE(testing::Message() << "version " << spec.version << (spec.dyed ? ", dyed" : ""));
        const std::vector<std::uint8_t> bytes = YanBytes(spec);
        TYarnData fresh;
        EXPECT_EQ(Read(fresh, bytes), 0u);
        for (int i = 0; i < 3; ++i)
            store.Keep(std::vector<std::uint8_t>(std::size_t(400 * 300), 0xEE));
        TYarnData reused;
        platform::MemoryStream in(bytes);
        EXPECT_EQ(ReadYarnData(reused, in, &store), 0u);
        EXPECT_EQ(Written(reused), Written(fresh));
        EXPECT_EQ(reused.Picture, fresh.Picture);
        EXPECT_EQ(reused.FancyPicture, fresh.FancyPicture);
    }

    TYarnData yarn;
    ASSERT_EQ(Read(yarn, YanBytes(YanSpec{})), 0u);
    const std::vector<std::uint8_t> before = Written(yarn);
    // A 30,000-byte block fits the default thumbnail exactly. The file cut by one byte inside that
    // block must still be refused without touching the record.
    store.Keep(std::vector<std::uint8_t>(30000, 0xEE));
    std::vector<std::uint8_t> cut = YanBytes({.pictureByte = 0x77});
    cut.resize(cut.size() - 1);
    platform::MemoryStream in(cut);
    EXPECT_EQ(ReadYarnData(yarn, in, &store), kStatusReadError);
    EXPECT_EQ(Written(yarn), before);
}

TEST(YanFileTest, WriterZeroesUnusedColoursAndFixesADyedDiameter)
{
    TYarnData yarn;
    ASSERT_EQ(Read(yarn, YanBytes(YanSpec{})), 0u);
    yarn.Plies[0].Colors[5] = 0x00ABCDEF;  // beyond its one colour
    yarn.Dyed = 1;
    yarn.Thickness = 16;
    const std::vector<std::uint8_t> bytes = Written(yarn);
    // Ply 0's colours begin 20 bytes into the ply at 30, 4 bytes each. Colour 5 lies beyond the
    // ply's one colour, so it is written as 0.
    EXPECT_EQ(bytes[30 + 20 + 5 * 4], 0);
    // Dyed: DiameterPx = Thickness, DiameterMm = 25.4 / 160 x 16 = 2.54.
    platform::MemoryStream in(bytes);
    // The figures start at 150. Read DiameterPx, skip two 32-bit integers, then read DiameterMm.
    in.seek(150);
    double px = 0, mm = 0;
    std::int32_t skip = 0;
    in.readF64(px);
    in.readI32(skip);
    in.readI32(skip);
    in.readF64(mm);
    EXPECT_EQ(px, 16.0);
    EXPECT_DOUBLE_EQ(mm, 2.54);

    platform::MemoryStream full;
    // A stream that takes only 200 bytes cannot hold the file, so the writer reports
    // kStatusWriteError.
    full.setWriteLimit(200);
    EXPECT_EQ(WriteYarnData(yarn, full), kStatusWriteError);
}

TEST(YanFileTest, LoadAndSaveFiles)
{
    const testenv::ScratchFolder scratch;
    const std::filesystem::path dir = scratch.path();
    const std::string path = (dir / "twisted.yan").string();

    TYarnData yarn;
    // Nothing exists at the path yet, and a folder cannot be loaded as a file.
    EXPECT_EQ(LoadYarnFile(yarn, path), kStatusCannotOpen);
    EXPECT_EQ(LoadYarnFile(yarn, dir.string()), kStatusCannotOpen);  // a folder
    // Saving into a missing folder fails. The folder is not made.
    EXPECT_EQ(SaveYarnFile(yarn, (dir / "missing" / "x.yan").string()), kStatusCannotOpen);

    // A three-ply yarn saved first; a two-ply yarn over it leaves exactly its own bytes.
    YanSpec three;
    three.plies.push_back(PlySpec{});
    testenv::WriteFileBytes(path, YanBytes(three));
    ASSERT_EQ(LoadYarnFile(yarn, path), 0u);
    // The record's Name is the file's name without its folder.
    EXPECT_EQ(yarn.Name, "twisted.yan");
    EXPECT_EQ(yarn.PlyCount, 3);
    TYarnData two;
    ASSERT_EQ(Read(two, YanBytes(YanSpec{})), 0u);
    ASSERT_EQ(SaveYarnFile(two, path), 0u);
    // The shorter two-ply file replaces the three-ply one exactly, with no old bytes left at the
    // end.
    EXPECT_EQ(testenv::ReadFileBytes(path), YanBytes(YanSpec{}));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind

    // A refused file keeps the loaded record and its name.
    testenv::WriteFileBytes((dir / "new.yan").string(), YanBytes({.version = 500}));
    EXPECT_EQ(LoadYarnFile(yarn, (dir / "new.yan").string()), kStatusNewerVersion);
    EXPECT_EQ(yarn.Name, "twisted.yan");
    EXPECT_EQ(yarn.PlyCount, 3);
}

} // namespace
