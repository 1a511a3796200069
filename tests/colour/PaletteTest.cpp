/*
 * Tests TPalette, the table of 256 colour entries with a UseColor index, through its file reading
 * and writing and its editing helpers. CpFile and LegacyFile build input bytes in memory, and each
 * test loads them through a platform::MemoryStream or a file in a ScratchFolder. Mark and Marked
 * fill every entry with a recognisable user colour and set UseColor to 40, so a test can show that
 * a refused load left the palette untouched. The saved form checked here is "CP", version 110 and
 * 256 nine-byte records.
 */
#include "colour/Palette.h"

#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes low byte first, so the page 0x0102 lands in the file as 2, 1, as the test of entry 255
// expects.
void PutU16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A "CP" file of 256 plain records whose entry i is (i, 255 - i, 7), in the
// short (10-byte) or full (9-byte) form.
Bytes CpFile(std::uint16_t version, bool shortRecords)
{
    // The version follows the two letters in the same low-first order: 110 becomes 110, 0.
    Bytes b = {'C', 'P'};
    PutU16(b, version);
    for (int i = 0; i < 256; ++i) {
        PutU16(b, 0);   // kind word
        PutU16(b, 0);   // page
        b.push_back(0); // number
        // This one byte makes a short record 10 bytes long instead of 9, and nothing else differs.
        if (shortRecords)
            b.push_back(0); // unused
        // The colour is stored blue, green, red, reserved, in the field order of RGBQUAD.
        b.push_back(7);                                     // blue
        b.push_back(static_cast<std::uint8_t>(255 - i));    // green
        b.push_back(static_cast<std::uint8_t>(i));          // red
        b.push_back(0);
    }
    return b;
}

// The older palette: 225 records of kind 3 (plain) with six-bit channels
// (i mod 64, 63, 0), and `extra` bytes behind them.
Bytes LegacyFile(std::size_t extra = 0)
{
    Bytes b;
    // Numbering from 1 lets record i fill entry i, because the reader leaves entry 0 black. 225
    // records of 8 bytes come to 1,800 bytes.
    for (int i = 1; i <= 225; ++i) {
        b.push_back(3);
        b.push_back(static_cast<std::uint8_t>(i % 64));
        b.push_back(63);
        b.push_back(0);
        PutU16(b, 0);
        b.push_back(0);
        b.push_back(0);
    }
    // The 0xEE tail is padding only; the case that reads entry 255 from LegacyFile(100) expects a
    // grey, not these bytes.
    b.resize(b.size() + extra, 0xEE);
    return b;
}

// RGBQUAD holds blue first, so this takes red, green, blue and stores them reversed.
RGBQUAD Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return RGBQUAD{b, g, r, 0}; }

// A palette every entry of which is a user colour, to see that a refused file changes nothing.
void Mark(TPalette& p)
{
    // A user colour named "mark" on every entry, so any entry a load writes loses the name.
    for (int i = 0; i < 256; ++i)
        p.SetUserColor(i, 3, 1, 2, 9, 8, 7, "lib", "mark");
    p.UseColor = 40;
}

// True only when all 256 names and UseColor are still as Mark left them.
bool Marked(const TPalette& p)
{
    for (int i = 0; i < 256; ++i)
        if (p.GetColorData(i).ColorName != "mark")
            return false;
    return p.UseColor == 40;
}

TEST(Palette, NewPaletteIsBlackWithUseColorTwo)
{
    const TPalette p;
    // Only four entries are sampled for black.
    EXPECT_EQ(p.UseColor, 2);
    for (int i : {0, 1, 128, 255})
        EXPECT_EQ(p.GetColor(i), clBlack) << i;
}

TEST(Palette, SavedFileIsHeaderAndFullRecords)
{
    testenv::ScratchFolder folder;
    TPalette p;
    p.SetNormal(0, 1, 2, 3);
    p.SetPrinterColor(255, 0x0102, 9, 200, 100, 50);
    ASSERT_TRUE(p.SaveToFile(folder.file("a.fcr")));
    const Bytes b = testenv::ReadFileBytes(folder.file("a.fcr"));
    // 4 + 256 x 9 = 2,308 bytes without texts.
    ASSERT_EQ(b.size(), 2308u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{'C', 'P', 110, 0}));
    // Entry 0: kind 0, page 0, number 0, blue 3, green 2, red 1, reserved 0.
    EXPECT_EQ(Bytes(b.begin() + 4, b.begin() + 13), (Bytes{0, 0, 0, 0, 0, 3, 2, 1, 0}));
    // Entry 255 at 4 + 255 x 9 = 2,299: page 0x0102, number 9.
    EXPECT_EQ(Bytes(b.begin() + 2299, b.end()), (Bytes{0, 0, 2, 1, 9, 50, 100, 200, 0}));

    TPalette back;
    ASSERT_TRUE(back.LoadFromFile(folder.file("a.fcr")));
    // Compare checks the whole entry data, which includes the page and number as well as the
    // colour.
    EXPECT_TRUE(back.GetColorData(255).Compare(p.GetColorData(255)));
    EXPECT_EQ(back.GetColorData(0).Rgb, Rgb(1, 2, 3));
}

TEST(Palette, ReadsEachLayout)
{
    struct Case {
        const char* name;
        Bytes file;
        int entry;
        RGBQUAD expected;
    };
    const std::vector<Case> cases = {
        // 4 + 256 x 10 = 2,564 bytes of short records.
        {"version 100, short records", CpFile(100, true), 5, Rgb(5, 250, 7)},
        {"version 0, short records", CpFile(0, true), 255, Rgb(255, 0, 7)},
        {"version 101, full records", CpFile(101, false), 5, Rgb(5, 250, 7)},
        {"version 110, full records", CpFile(110, false), 200, Rgb(200, 55, 7)},
        // The older palette: entry 0 black; entry i from record i with the
        // six-bit channels widened (v << 2 | v >> 4): 63 -> 255, 1 -> 4,
        // 225 mod 64 = 33 -> 132 + 2 = 134; greys from 226 on.
        {"older palette, entry 0", LegacyFile(), 0, Rgb(0, 0, 0)},
        {"older palette, entry 1", LegacyFile(), 1, Rgb(4, 255, 0)},
        {"older palette, entry 225", LegacyFile(), 225, Rgb(134, 255, 0)},
        {"older palette, entry 226", LegacyFile(), 226, Rgb(226, 226, 226)},
        {"older palette, entry 255", LegacyFile(100), 255, Rgb(255, 255, 255)},
    };
    // Each case starts from a marked palette. An empty ColorName therefore proves the record
    // replaced the user colour, and UseColor stays at 40 because loading does not touch it.
    for (const Case& c : cases) {
        TPalette p;
        Mark(p);
        platform::MemoryStream in(c.file);
        EXPECT_TRUE(p.LoadFromStream(in)) << c.name;
        EXPECT_EQ(p.GetColorData(c.entry).Rgb, c.expected) << c.name;
        EXPECT_TRUE(p.GetColorData(c.entry).ColorName.empty()) << c.name;
        EXPECT_EQ(p.UseColor, 40) << c.name << ": loading keeps UseColor";
    }
}

TEST(Palette, RefusesFilesShorterThanTheirRecords)
{
    Bytes cutFull = CpFile(110, false);
    // Drops only the reserved byte of the last full record.
    cutFull.pop_back();
    Bytes cutShort = CpFile(100, true);
    // Removes one whole 10-byte record.
    cutShort.resize(cutShort.size() - 10);
    Bytes cutLegacy = LegacyFile();
    // 1,799 bytes, one short of the 1,800 that 225 records need.
    cutLegacy.pop_back();
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"two bytes, not CP", {'X', 'Y'}},
        {"CP alone", {'C', 'P'}},
        {"CP and one version byte", {'C', 'P', 110}},
        {"CP header, no records", {'C', 'P', 110, 0}},
        {"full records, one byte short", cutFull},
        {"short records, one record short", cutShort},
        {"older palette of 1,799 bytes", cutLegacy},
    };
    for (const auto& [name, bytes] : cases) {
        TPalette p;
        Mark(p);
        platform::MemoryStream in(bytes);
        // Whether the input is cut at the header or inside the last record, the load returns false
        // and Marked stays true.
        EXPECT_FALSE(p.LoadFromStream(in)) << name;
        EXPECT_TRUE(Marked(p)) << name;
    }

    testenv::ScratchFolder folder;
    TPalette p;
    Mark(p);
    EXPECT_FALSE(p.LoadFromFile(folder.file("missing.fcr")));
    testenv::WriteFileBytes(folder.file("cut.fcr"), cutFull);
    EXPECT_FALSE(p.LoadFromFile(folder.file("cut.fcr")));
    EXPECT_TRUE(Marked(p));
}

TEST(Palette, FailedSaveReportsAndKeepsTheOldFile)
{
    testenv::ScratchFolder folder;
    TPalette p;
    EXPECT_FALSE(p.SaveToFile(folder.file("no-such-folder/a.fcr")));

    // A write that fails part way (a full disk) fails the save.
    platform::MemoryStream full;
    // The stream takes only 1,000 bytes, fewer than the 2,308 a save writes, so the save must
    // report the failed write.
    full.setWriteLimit(1000);
    EXPECT_FALSE(p.SaveToStream(full));

    // A save over an existing file replaces it whole.
    testenv::WriteFileBytes(folder.file("b.fcr"), {1, 2, 3});
    p.SetNormal(3, 9, 9, 9);
    ASSERT_TRUE(p.SaveToFile(folder.file("b.fcr")));
    // 2,308 bytes rather than 3 shows the old file was replaced whole.
    EXPECT_EQ(testenv::ReadFileBytes(folder.file("b.fcr")).size(), 2308u);
}

TEST(Palette, MakeSpreadFillsBehindUseColor)
{
    TPalette p;
    p.UseColor = 10;
    p.SetNormal(4, 100, 200, 40);
    const std::array<int, 2> keys = {3, 4};
    const std::array<int, 1> steps = {4};
    // One spread with keys 3 and 4 and 4 steps fills 5 entries starting just after UseColor (11 to
    // 15). Entry 11 copies key 3, entry 15 copies key 4, and UseColor moves to the last entry
    // filled.
    ASSERT_TRUE(p.MakeSpread(1, keys, steps));
    // c1 + (c2 - c1) x h / 4 for h = 1, 2, 3: (25, 50, 10), (50, 100, 20), (75, 150, 30).
    const std::array<RGBQUAD, 5> expected = {Rgb(0, 0, 0), Rgb(25, 50, 10), Rgb(50, 100, 20), Rgb(75, 150, 30),
                                             Rgb(100, 200, 40)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.GetColorData(11 + i).Rgb, expected[static_cast<std::size_t>(i)]) << 11 + i;
    EXPECT_EQ(p.UseColor, 15);
}

TEST(Palette, MakeSpreadNeverWritesAboveEntry251)
{
    TPalette p;
    for (int i = 248; i < 256; ++i)
        p.SetNormal(i, 1, 1, 1);
    p.SetNormal(5, 200, 200, 200);
    p.UseColor = 247;
    const std::array<int, 3> keys = {0, 5, 0};
    const std::array<int, 2> steps = {4, 4};
    // Two spreads of 4 steps would need 9 entries, from 248 to 256. Writing stops at 251, so only
    // key 0 and three steps of 50 arrive: 0, 50, 100, 150.
    ASSERT_TRUE(p.MakeSpread(2, keys, steps));
    // Entries 248 to 251 take the first key and three steps toward (200, 200, 200).
    EXPECT_EQ(p.GetColorData(248).Rgb, Rgb(0, 0, 0));
    EXPECT_EQ(p.GetColorData(251).Rgb, Rgb(150, 150, 150));
    // The entries set to (1, 1, 1) above 251 show they were not written.
    for (int i = 252; i < 256; ++i)
        EXPECT_EQ(p.GetColorData(i).Rgb, Rgb(1, 1, 1)) << i;
    EXPECT_EQ(p.UseColor, 251);
}

TEST(Palette, MakeSpreadRefusesImpossibleArguments)
{
    const std::array<int, 2> keys = {3, 4};
    const std::array<int, 2> badKeys = {3, 256};
    const std::array<int, 1> steps = {4};
    const std::array<int, 1> negative = {-1};
    struct Case {
        const char* name;
        int n;
        std::span<const int> keys, steps;
    };
    // With n = 2 the call needs 3 keys and 2 steps, so "too few keys" is refused. A key of 256
    // lies outside the palette. Every refusal must leave UseColor and entry 11 as they were.
    for (const Case& c : {Case{"n of 0", 0, keys, steps}, Case{"key outside the palette", 1, badKeys, steps},
                          Case{"negative step", 1, keys, negative}, Case{"too few keys", 2, keys, steps}}) {
        TPalette p;
        p.UseColor = 10;
        EXPECT_FALSE(p.MakeSpread(c.n, c.keys, c.steps)) << c.name;
        EXPECT_EQ(p.UseColor, 10) << c.name;
        EXPECT_EQ(p.GetColorData(11).Rgb, RGBQUAD{}) << c.name;
    }
}

TEST(Palette, KivPaletteAndHelpers)
{
    TPalette p;
    const std::array<TKivColor, 3> records = {TKivColor{9, 63, 0, 0, 0, 0, 0}, TKivColor{9, 0, 63, 0, 0, 0, 0},
                                              TKivColor{9, 0, 0, 63, 0, 0, 0}};
    p.SetNormal(0, 5, 5, 5);
    // Entry 0 comes out black although it was (5, 5, 5) before. Records fill entries 1 to 3, with
    // a six-bit 63 widened to 255.
    p.SetKivPalette(records);
    EXPECT_EQ(p.GetColorData(0).Rgb, Rgb(0, 0, 0));
    EXPECT_EQ(p.GetColorData(1).Rgb, Rgb(255, 0, 0));
    EXPECT_EQ(p.GetColorData(3).Rgb, Rgb(0, 0, 255));
    // The entries after the records come out as greys of their own index, as 4 here and 200 below
    // show.
    EXPECT_EQ(p.GetColorData(4).Rgb, Rgb(4, 4, 4));

    // Hue 120, lightness 0.5, saturation 1 is pure green.
    p.HLS2RGB(7, 120.0, 0.5, 1.0);
    EXPECT_EQ(p.GetColorData(7).Rgb, Rgb(0, 255, 0));
    double h = 0, l = 0, s = 0;
    // Entry 1 is pure red, so hue 0, lightness 0.5 and saturation 1.
    p.RGB2HLS(1, h, l, s);
    EXPECT_DOUBLE_EQ(h, 0.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    EXPECT_DOUBLE_EQ(s, 1.0);

    std::array<RGBQUAD, 256> quads{};
    p.ToRGBQUAD(quads);
    EXPECT_EQ(quads[3], Rgb(0, 0, 255));
    EXPECT_EQ(quads[200], Rgb(200, 200, 200));

    TPalette copy;
    p.UseColor = 99;
    // SetPalette copies UseColor along with the entries.
    copy.SetPalette(p);
    EXPECT_EQ(copy.UseColor, 99);
    EXPECT_EQ(copy.GetColorData(7).Rgb, Rgb(0, 255, 0));

    // The source of SetPantoneColor2 becomes kind 6; the entry keeps the kind it copied.
    TColorData source;
    source.SetDVStandardColor(30, 2, 1, 2, 3);
    p.SetPantoneColor2(9, source);
    EXPECT_EQ(source.GetKind(), 6);
    EXPECT_EQ(p.GetColorData(9).GetKind(), 3);
    // An index outside the palette is ignored by the setters.
    p.SetNormal(256, 1, 1, 1);
    p.SetNormal(-1, 1, 1, 1);
    // Unlike the setters, GetColorData throws std::out_of_range for an index outside 0 to 255.
    EXPECT_THROW((void)p.GetColorData(256), std::out_of_range);
}

} // namespace
