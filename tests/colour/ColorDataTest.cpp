/*
 * Checks TColorData, one colour entry with a kind word, page, number, RGBQUAD and up to four
 * texts. The tests cover how its setters, comparison, copying and legacy remapping treat the flag
 * bits of the kind word. In KindWord the low bits give the kind, 0x10 is the bit SetUserColor
 * adds, and 0x80 is the protect flag. The helpers build a user entry and a kind 6 entry with
 * Pantone texts, which the later tests start from.
 */
#include "colour/ColorData.h"

#include <gtest/gtest.h>

namespace {

TColorData UserColor(std::uint16_t kind, const char* library, const char* name)
{
    TColorData e;
    e.SetUserColor(kind, 7, 3, 10, 20, 30, library, name);
    return e;
}

// SetUserColor adds 0x10 and gives 22, so the kind is reset to 6 to keep the Pantone texts without
// that bit.
TColorData PantoneColor(const char* text, const char* book)
{
    TColorData e;
    e.SetUserColor(6, 12, 4, 1, 2, 3, "lib", "name", text, book);
    e.KindWord = 6;
    return e;
}

TEST(ColorData, NewEntryIsAllZero)
{
    const TColorData e;
    EXPECT_EQ(e.KindWord, 0);
    EXPECT_EQ(e.Page, 0);
    EXPECT_EQ(e.Number, 0);
    EXPECT_EQ(e.Rgb, RGBQUAD{});
    EXPECT_EQ(e.GetColor(), clBlack);
    EXPECT_TRUE(e.LibraryFileName.empty() && e.ColorName.empty() && e.PantoneColorName.empty() && e.BookName.empty());
}

TEST(ColorData, KindWordBits)
{
    TColorData e;
    e.KindWord = 0x0090;
    // SetKind keeps 0x80 but replaces the rest of the low byte, so 0x90 becomes 0x83. SetNormal
    // then leaves only 0x80.
    e.SetKind(3);
    EXPECT_EQ(e.KindWord, 0x0083);
    e.SetNormal(1, 2, 3);
    EXPECT_EQ(e.KindWord, 0x0080);
    EXPECT_EQ(e.GetProtect(), 1);

    e.KindWord = 0x2F15; // bits 8-15 and the user bit
    EXPECT_EQ(e.GetKind(), 0x15);
    // GetKind drops bits 8-15 of 0x2F15 but keeps 0x10. SetKind writes bits 8-15 as given, so
    // 0x2003 stands whole, while SetProtect clears them and sets or clears only 0x80.
    e.SetKind(0x2003);
    EXPECT_EQ(e.KindWord, 0x2003);
    e.SetProtect(1);
    EXPECT_EQ(e.KindWord, 0x0083); // bits 8-15 go with the protect write
    e.SetProtect(0);
    EXPECT_EQ(e.KindWord, 0x0003);
    EXPECT_EQ(e.GetProtect(), 0);
}

TEST(ColorData, SettersKeepFlagsAndClearReserved)
{
    struct Setter {
        const char* name;
        void (TColorData::*set)(std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t);
        std::uint16_t kind;
    };
    const Setter setters[] = {
        {"printer", &TColorData::SetPrinterColor, 0},        {"Pantone 1000", &TColorData::SetPantone1000, 1},
        {"Pantone textile", &TColorData::SetPantoneTextile, 2}, {"DV standard", &TColorData::SetDVStandardColor, 3},
        {"DV textile", &TColorData::SetDVTextileColor, 4},   {"Pantone", &TColorData::SetPantoneColor, 5},
    };
    for (const Setter& s : setters) {
        TColorData e = UserColor(0, "lib", "name");
        // Bits 0xE0 are set before each setter, and each setter keeps them while it replaces the
        // kind. Each setter also clears the reserved byte and the library and name texts.
        e.KindWord |= 0xE0;
        e.Rgb.rgbReserved = 9;
        (e.*s.set)(301, 6, 10, 20, 30);
        EXPECT_EQ(e.KindWord, s.kind | 0xE0) << s.name;
        EXPECT_EQ(e.Page, 301) << s.name;
        EXPECT_EQ(e.Number, 6) << s.name;
        EXPECT_EQ(e.Rgb, (RGBQUAD{30, 20, 10, 0})) << s.name;
        EXPECT_EQ(e.GetColor(), 10u + 20 * 256 + 30 * 65536) << s.name;
        EXPECT_TRUE(e.LibraryFileName.empty() && e.ColorName.empty()) << s.name;
    }
}

TEST(ColorData, SetUserColorTakesPantoneTextsOnlyWhenGiven)
{
    TColorData e;
    e.SetUserColor(3, 25, 2, 1, 2, 3, "B", "A");
    // Kind 3 plus 0x10 gives 0x13, and kind 6 below gives 0x16, which is 22.
    EXPECT_EQ(e.KindWord, 0x13);
    EXPECT_EQ(e.LibraryFileName, "B");
    EXPECT_EQ(e.ColorName, "A");
    EXPECT_TRUE(e.PantoneColorName.empty() && e.BookName.empty());

    e.SetUserColor(6, 12, 4, 1, 2, 3, "lib", "name", "19-4052", "cotton");
    EXPECT_EQ(e.KindWord, 22);
    EXPECT_EQ(e.PantoneColorName, "19-4052");
    EXPECT_EQ(e.BookName, "cotton");
}

TEST(ColorData, CompareLooksAtTheTextsOfItsKind)
{
    const TColorData a = UserColor(0, "lib", "name");
    TColorData b = a;
    EXPECT_TRUE(a.Compare(b));
    b.ColorName = "other";
    EXPECT_FALSE(a.Compare(b));
    b = a;
    b.Rgb.rgbReserved = 7; // not part of the colour
    EXPECT_TRUE(a.Compare(b));
    b.Rgb.rgbGreen = 21;
    EXPECT_FALSE(a.Compare(b));

    // A kind 6 entry also compares its Pantone texts, so a different BookName makes entries
    // unequal.
    const TColorData p = PantoneColor("19-4052", "cotton");
    TColorData q = p;
    EXPECT_TRUE(p.Compare(q));
    q.BookName = "paper";
    EXPECT_FALSE(p.Compare(q));

    // A plain colour carries no texts, so stray ones do not count.
    TColorData n1, n2;
    n1.SetNormal(1, 2, 3);
    n2.SetNormal(1, 2, 3);
    n2.ColorName = "stray";
    EXPECT_TRUE(n1.Compare(n2));
}

TEST(ColorData, CopyTakesTheTextsOfTheSourceKind)
{
    TColorData target = UserColor(0, "old lib", "old name");
    // Copy takes the kind, the colour and the texts that belong to the source's kind, and clears
    // the library and name texts the target held.
    const TColorData p = PantoneColor("19-4052", "");
    target.Copy(p);
    EXPECT_TRUE(target.Compare(p));
    EXPECT_EQ(target.KindWord, 6);
    EXPECT_EQ(target.PantoneColorName, "19-4052");
    EXPECT_TRUE(target.LibraryFileName.empty() && target.ColorName.empty());

    TColorData plain;
    plain.SetNormal(9, 9, 9);
    plain.Rgb.rgbReserved = 5;
    target.Copy(plain);
    EXPECT_TRUE(target.PantoneColorName.empty());
    // Copying a plain entry clears the Pantone text and takes all four RGBQUAD bytes, reserved
    // included, although Compare ignores that byte.
    EXPECT_EQ(target.Rgb.rgbReserved, 5); // all four colour bytes

    target = UserColor(2, "lib", "name");
    // Copying an entry onto itself keeps its texts.
    target.Copy(target);
    EXPECT_EQ(target.ColorName, "name");
}

TEST(ColorData, SetUserColorFromSourceMarksTheSource)
{
    TColorData source;
    source.SetDVStandardColor(25, 1, 5, 6, 7);
    TColorData e;
    // SetUserColor from a source adds 0x10 to the source as well as to the new entry, so kind 3
    // becomes 0x13 on both.
    e.SetUserColor(source);
    EXPECT_EQ(source.KindWord, 0x13);
    EXPECT_EQ(e.KindWord, 0x13);
    EXPECT_TRUE(e.Compare(source));
}

TEST(ColorData, SetPantoneColor2)
{
    TColorData source = UserColor(6, "lib", "name");
    source.PantoneColorName = "11-0601";
    ASSERT_EQ(source.KindWord, 22);
    TColorData e;
    // The new entry takes kind 22 while the source loses 0x10 and drops to 6. In the second call
    // the flagged kind 4 entry (0x84) yields 0x84 and itself becomes 0x86, and the texts come from
    // the extra arguments.
    e.SetPantoneColor2(source);
    EXPECT_EQ(e.KindWord, 22);
    EXPECT_EQ(source.KindWord, 6);
    EXPECT_EQ(e.PantoneColorName, "11-0601");
    EXPECT_EQ(e.ColorName, "name");

    TColorData flagged;
    flagged.SetDVTextileColor(1001, 2, 3, 4, 5);
    flagged.KindWord |= 0x80;
    e.SetPantoneColor2(flagged, "19-4052", "cotton");
    EXPECT_EQ(e.KindWord, 0x84);
    EXPECT_EQ(e.PantoneColorName, "19-4052");
    EXPECT_EQ(e.BookName, "cotton");
    EXPECT_EQ(flagged.KindWord, 0x86);
}

TEST(ColorData, LegacyRemap)
{
    const struct {
        std::uint16_t kind, page, wantKind, wantPage;
    } cases[] = {
        {1, 30, 3, 25},     {1, 31, 3, 31},     {1, 11, 3, 21},       {1, 1020, 3, 168},
        {2, 7, 4, 1007},    {18, 7, 20, 1007},  {17, 30, 19, 25},     {0x81, 13, 0x83, 23},
        {0, 30, 0, 30},     {3, 30, 3, 30},     {22, 30, 22, 30},     {0x2001, 20, 0x2003, 24},
    };
    for (const auto& c : cases) {
        TColorData e;
        e.KindWord = c.kind;
        e.Page = c.page;
        e.PantoneToDVColor();
        EXPECT_EQ(e.KindWord, c.wantKind) << c.kind << "/" << c.page;
        EXPECT_EQ(e.Page, c.wantPage) << c.kind << "/" << c.page;
    }
    // Every table entry maps to its index plus 21, so the first entry becomes page 21.
    for (std::size_t i = 0; i < PantoneBookPageTable.size(); ++i) {
        TColorData e;
        e.SetPantone1000(PantoneBookPageTable[i], 0, 0, 0, 0);
        e.PantoneToDVColor();
        EXPECT_EQ(e.Page, i + 21) << PantoneBookPageTable[i];
    }
}

TEST(ColorData, SetKivColor)
{
    const struct {
        const char* name;
        TKivColor record;
        std::uint16_t kind, page;
        std::uint8_t number;
        RGBQUAD rgb;
    } cases[] = {
        {"kind 5 is a plain colour", {5, 63, 0, 32, 300, 9, 0}, 0, 0, 0, {130, 0, 255, 0}},
        {"plain", {0, 1, 2, 3, 0, 0, 0}, 0, 0, 0, {12, 8, 4, 0}},
        {"printer", {0, 10, 20, 30, 512, 7, 0}, 0, 512, 7, {121, 81, 40, 0}},
        {"Pantone 1000 remapped", {1, 0, 0, 0, 30, 2, 0}, 3, 25, 2, {0, 0, 0, 0}},
        {"Pantone textile remapped", {2, 0, 0, 0, 7, 2, 0}, 4, 1007, 2, {0, 0, 0, 0}},
        {"channels above 6 bits keep 8 bits", {0, 255, 64, 0, 0, 0, 0}, 0, 0, 0, {0, 4, 0xFF, 0}},
    };
    for (const auto& c : cases) {
        TColorData e = UserColor(0, "lib", "name");
        // SetKivColor must clear the 0x80 bit, the reserved byte 3 and the texts that are set
        // here.
        e.KindWord |= 0x80;
        e.Rgb.rgbReserved = 3;
        e.SetKivColor(c.record);
        EXPECT_EQ(e.KindWord, c.kind) << c.name;
        EXPECT_EQ(e.Page, c.page) << c.name;
        EXPECT_EQ(e.Number, c.number) << c.name;
        EXPECT_EQ(e.Rgb, c.rgb) << c.name;
        EXPECT_TRUE(e.LibraryFileName.empty()) << c.name;
    }
}

} // namespace
