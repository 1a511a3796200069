// Replays the seed corpora of the palette file and colour selection list
// fuzzers and every crash they have found.

#include "../../fuzz/ChoiceColorFuzz.h"
#include "../../fuzz/PaletteFileFuzz.h"
#include "colour/ChoiceColor.h"
#include "colour/Palette.h"
#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

const std::string kPaletteFolder = std::string(LV_FUZZ_DIR) + "/palette-files";
const std::string kChoiceFolder = std::string(LV_FUZZ_DIR) + "/choice-colors";

std::vector<std::uint8_t> WithForm(std::uint8_t form, const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> input(bytes.size() + 1, form);
    std::copy(bytes.begin(), bytes.end(), input.begin() + 1);
    return input;
}

} // namespace

TEST(PaletteCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kPaletteFolder, RunPaletteFileInput), 4);
    EXPECT_GE(testenv::ReplayFuzzInputs(kChoiceFolder, RunChoiceColorInput), 3);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpora anew
// from our own writers: each palette layout, and lists of each record form.
TEST(PaletteCorpusTest, DISABLED_WriteSeedCorpus)
{
    TPalette p;
    p.SetNormal(2, 10, 20, 30);
    p.SetPrinterColor(3, 0x0A05, 7, 200, 100, 50);
    p.SetUserColor(4, 6, 2, 3, 4, 5, 6, "noname.ucl", "sky", "19-4052", "cotton");
    p.SetPantone1000(5, 30, 4, 1, 2, 3);
    platform::MemoryStream current;
    p.SaveToStream(current);

    // Version 100: the 10-byte short records of old palette files.
    platform::MemoryStream shortForm;
    shortForm.writeBytes("CP", 2);
    shortForm.writeU16(100);
    for (int i = 0; i < 256; ++i) {
        shortForm.writeU16(static_cast<std::uint16_t>(i % 3));
        shortForm.writeU16(30);
        shortForm.writeU8(2);
        shortForm.writeU8(0);
        shortForm.writeU32(0x00112233u + static_cast<std::uint32_t>(i));
    }
    // The older palette: 225 records of 8 bytes, kinds 0 to 3.
    std::vector<std::uint8_t> legacy;
    for (int i = 0; i < 225; ++i)
        for (const int b : {i % 4, i % 64, 63 - i % 64, 7, 30, 0, 2, 0})
            legacy.push_back(static_cast<std::uint8_t>(b));

    const std::string dir = kPaletteFolder + "/corpus/";
    testenv::WriteFileBytes(dir + "current", current.bytes());
    testenv::WriteFileBytes(dir + "short-records", shortForm.bytes());
    testenv::WriteFileBytes(dir + "older-palette", legacy);
    testenv::WriteFileBytes(dir + "header-only", {'C', 'P', 110, 0});

    auto list = std::make_unique<TChoiceColor>();
    for (const int code : {4, 2, 3, 5})
        list->Add(p, code);
    platform::MemoryStream listBytes;
    list->SaveToFile(listBytes);
    auto empty = std::make_unique<TChoiceColor>();
    platform::MemoryStream emptyBytes;
    empty->SaveToFile(emptyBytes);
    const std::string choices = kChoiceFolder + "/corpus/";
    testenv::WriteFileBytes(choices + "full-records", WithForm(1, listBytes.bytes()));
    testenv::WriteFileBytes(choices + "empty-list", WithForm(1, emptyBytes.bytes()));
    testenv::WriteFileBytes(choices + "short-form-flag", WithForm(0, listBytes.bytes()));
}
