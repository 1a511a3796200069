/*
 * Exercises TChoiceColor, a list of up to 256 distinct colour codes taken from a TPalette, in
 * memory, as a binary stream and as an INI section. Codes holds the chosen codes in the order they
 * were added, with 255 in unused slots. Numbers maps each code back to its slot, with 255 meaning
 * not chosen. Each refusal test first puts known content in the list, so a refused load can be
 * seen to leave it untouched.
 */
#include "colour/ChoiceColor.h"

#include "colour/Palette.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/MemoryStream.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct ChoiceColorTest : ::testing::Test {
    ChoiceColorTest()
    {
        // The colour arguments run red, green, blue: code 3 is later read back as RGBQUAD{32, 31,
        // 30, 0}, whose first byte is blue.
        palette.SetNormal(3, 30, 31, 32);
        palette.SetNormal(7, 70, 71, 72);
        // Code 9 is the only user colour, so only it carries a ColorName and the Infor value 0x13
        // in the INI form.
        palette.SetUserColor(9, 3, 5, 6, 90, 91, 92, "my.ucl", "rose");
    }
    TPalette palette;
    std::unique_ptr<TChoiceColor> list = std::make_unique<TChoiceColor>();
};

TEST_F(ChoiceColorTest, AddKeepsEachCodeOnce)
{
    EXPECT_TRUE(list->Add(palette, 7));
    EXPECT_TRUE(list->Add(palette, 3));
    EXPECT_FALSE(list->Add(palette, 7));
    EXPECT_EQ(list->ChosenCount, 2);
    EXPECT_EQ(list->Codes[0], 7);
    EXPECT_EQ(list->Codes[1], 3);
    EXPECT_EQ(list->Codes[2], 255);
    EXPECT_EQ(list->Numbers[7], 0);
    EXPECT_EQ(list->Numbers[3], 1);
    EXPECT_EQ(list->Colors[1].Rgb, (RGBQUAD{32, 31, 30, 0}));

    // Deleting slot 0 moves code 3 down into it and renumbers it, and the deleted code's Numbers
    // entry goes back to 255.
    EXPECT_TRUE(list->Delete(7));
    EXPECT_EQ(list->ChosenCount, 1);
    EXPECT_EQ(list->Codes[0], 3);
    EXPECT_EQ(list->Numbers[3], 0);
    EXPECT_EQ(list->Numbers[7], 255);
    EXPECT_FALSE(list->Delete(7));
    EXPECT_FALSE(list->Delete(256));
    EXPECT_FALSE(list->Delete(-1));
}

TEST_F(ChoiceColorTest, AddStopsAt256Colours)
{
    for (int code = 0; code < 256; ++code)
        ASSERT_TRUE(list->Add(palette, code)) << code;
    EXPECT_FALSE(list->Add(palette, 0));
    EXPECT_EQ(list->ChosenCount, 256);
    // Code 255 sits in slot 255, so its Numbers entry reads 255, the same value that marks an
    // unchosen code.
    EXPECT_EQ(list->Numbers[255], 255);
}

TEST_F(ChoiceColorTest, BinaryFormLayoutAndRoundTrip)
{
    list->Add(palette, 7);
    list->Add(palette, 3);
    platform::MemoryStream out;
    ASSERT_TRUE(list->SaveToFile(out));
    // 4 (count) + 2 x 9 (plain full records) + 2 codes + 256 numbers = 280.
    const auto& b = out.bytes();
    // Only ChosenCount codes are written but all 256 Numbers entries are, so each added colour
    // adds 10 bytes: 9 for the record and 1 for the code.
    ASSERT_EQ(b.size(), 280u);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[4 + 5], 72);  // blue of the first record
    EXPECT_EQ(b[22], 7);      // the codes
    EXPECT_EQ(b[23], 3);
    EXPECT_EQ(b[24 + 7], 0);  // Numbers[7]
    EXPECT_EQ(b[24 + 3], 1);
    EXPECT_EQ(b[24 + 4], 255);

    out.seek(0);
    auto back = std::make_unique<TChoiceColor>();
    ASSERT_TRUE(back->LoadFromFile(out, true));
    EXPECT_EQ(back->ChosenCount, 2);
    EXPECT_EQ(back->Codes, list->Codes);
    EXPECT_EQ(back->Numbers, list->Numbers);
    EXPECT_TRUE(back->Colors[0].Compare(list->Colors[0]));
}

TEST_F(ChoiceColorTest, BinaryReaderRefusesBadLists)
{
    // Builds a stream by hand: the count, one all-default record per code, the codes, and a
    // Numbers table of all 255. With an empty code list, as for counts 257 and -1, no records
    // follow the count.
    auto bytesOf = [](std::int32_t count, std::vector<std::uint8_t> codes) {
        platform::MemoryStream s;
        s.writeI32(count);
        for (std::size_t i = 0; i < codes.size(); ++i)
            TColorData{}.SaveToFile(s);
        s.writeBytes(codes.data(), codes.size());
        const std::vector<std::uint8_t> numbers(256, 255);
        s.writeBytes(numbers.data(), numbers.size());
        return s.bytes();
    };
    std::vector<std::uint8_t> cut = bytesOf(2, {1, 2});
    // Dropping the last Numbers byte leaves a stream that is well formed except for its length.
    cut.pop_back();
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"count above 256", bytesOf(257, {})},
        {"negative count", bytesOf(-1, {})},
        {"repeated code", bytesOf(2, {5, 5})},
        {"cut short", cut},
    };
    list->Add(palette, 9);
    for (const auto& [name, bytes] : cases) {
        platform::MemoryStream in(bytes);
        EXPECT_FALSE(list->LoadFromFile(in, true)) << name;
        // A refused load must rewind the stream to where it started and leave the list holding
        // only code 9.
        EXPECT_EQ(in.position(), 0) << name;
        EXPECT_EQ(list->ChosenCount, 1) << name;
        EXPECT_EQ(list->Codes[0], 9) << name;
    }
}

TEST_F(ChoiceColorTest, IniFormRoundTripAndUserTexts)
{
    testenv::ScratchFolder folder;
    const std::string ini = folder.file("choice.ini");
    list->Add(palette, 9);
    list->Add(palette, 3);
    ASSERT_TRUE(list->SaveToIniFile(ini, "Chosen"));
    const platform::IniFile file(ini);
    EXPECT_EQ(file.readInteger("Chosen", "Count", -1), 2);
    // RGB is red x 65536 + green x 256 + blue: 90 x 65536 + 91 x 256 + 92.
    EXPECT_EQ(file.readInteger("Chosen", "RGB(0)", -1), 90 * 65536 + 91 * 256 + 92);
    EXPECT_EQ(file.readInteger("Chosen", "Infor(0)", -1), 0x13);
    EXPECT_EQ(file.readString("Chosen", "ColorName(0)", ""), "rose");
    // Code 3 is a plain colour, so no ColorName key is written for its slot.
    EXPECT_FALSE(file.valueExists("Chosen", "ColorName(1)"));
    EXPECT_EQ(file.readInteger("Chosen", "Code(1)", -1), 3);

    auto back = std::make_unique<TChoiceColor>();
    ASSERT_TRUE(back->LoadFromIniFile(ini, "Chosen"));
    EXPECT_EQ(back->ChosenCount, 2);
    EXPECT_EQ(back->Numbers[9], 0);
    EXPECT_EQ(back->Numbers[3], 1);
    EXPECT_TRUE(back->Colors[0].Compare(list->Colors[0]));
}

TEST_F(ChoiceColorTest, IniRefusalsAndTheEmptyList)
{
    testenv::ScratchFolder folder;
    const std::string ini = folder.file("choice.ini");
    folder.write("choice.ini", "[Big]\nCount=257\n[Twice]\nCount=2\nCode(0)=4\nCode(1)=4\n");
    list->Add(palette, 7);
    EXPECT_FALSE(list->LoadFromIniFile(ini, "Big"));
    EXPECT_FALSE(list->LoadFromIniFile(ini, "Twice"));
    // Both refusals, a count above 256 and code 4 listed twice, leave the list as it was.
    EXPECT_EQ(list->ChosenCount, 1);
    EXPECT_EQ(list->Codes[0], 7);

    // Saving an empty list over an older section leaves nothing to reload.
    ASSERT_TRUE(list->SaveToIniFile(ini, "Old"));
    auto empty = std::make_unique<TChoiceColor>();
    ASSERT_TRUE(empty->SaveToIniFile(ini, "Old"));
    // Loading the emptied section succeeds with a count of zero and resets Numbers, so code 7 no
    // longer maps to a slot.
    ASSERT_TRUE(list->LoadFromIniFile(ini, "Old"));
    EXPECT_EQ(list->ChosenCount, 0);
    EXPECT_EQ(list->Numbers[7], 255);
}

} // namespace
