// Replays the colour record fuzzer's seed corpus and every crash it has found.

#include "../../fuzz/ColorRecordFuzz.h"
#include "colour/ColorData.h"
#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const std::string kFuzzFolder = std::string(LV_FUZZ_DIR) + "/colour-records";

// The form byte of a fuzz input followed by the records.
std::vector<std::uint8_t> Input(std::uint8_t form, const platform::MemoryStream& records)
{
    std::vector<std::uint8_t> bytes(records.bytes().size() + 1, form);
    std::copy(records.bytes().begin(), records.bytes().end(), bytes.begin() + 1);
    return bytes;
}

} // namespace

TEST(ColorRecordCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunColorRecordInput), 4);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew
// from our own writers: each record form, each kind with texts, tag blocks.
TEST(ColorRecordCorpusTest, DISABLED_WriteSeedCorpus)
{
    TColorData plain, printer, legacy, user, pantone;
    plain.SetNormal(10, 20, 30);
    printer.SetPrinterColor(0x0A05, 7, 200, 100, 50);
    legacy.SetPantone1000(30, 4, 1, 2, 3);
    user.SetUserColor(6, 2, 3, 4, 5, 6, "noname.ucl", "sky", "19-4052", "cotton");
    pantone.KindWord = 6;
    pantone.PantoneColorName = "11-0601";

    TAdditionalColorData tags;
    const std::int32_t order = 379;
    const std::uint8_t one = 1;
    tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &order);
    tags.AddTag(TAG_PANTONE_COLOR, TAG_CHAR_TYPE, 8, "11-0601");
    tags.AddTag(TAG_PANTONE_PEARL_COLOR_WARNING_MSG, TAG_BYTE_TYPE, 1, &one);
    tags.AddTag(TAG_BOOK_NAME, TAG_CHAR_TYPE, 6, "paper");

    platform::MemoryStream full;
    for (const TColorData* e : {&plain, &printer, &legacy, &user, &pantone})
        e->SaveToFile(full);
    platform::MemoryStream tagged;
    pantone.SaveToFile(tagged, &tags);
    user.SaveToFile(tagged);
    pantone.SaveToFile(tagged, &tags);

    // Short records as old palette files hold them: kinds 0, 1 and 2.
    platform::MemoryStream shortForm;
    for (const std::uint16_t kind : {0, 1, 2, 0x12}) {
        shortForm.writeU16(kind);
        shortForm.writeU16(30);
        shortForm.writeU8(2);
        shortForm.writeU8(0);
        shortForm.writeU32(0x00112233);
    }

    const std::string dir = kFuzzFolder + "/corpus/";
    testenv::WriteFileBytes(dir + "full-records", Input(1, full));
    testenv::WriteFileBytes(dir + "tagged-records", Input(3, tagged));
    testenv::WriteFileBytes(dir + "tagged-form-untagged-records", Input(3, full));
    testenv::WriteFileBytes(dir + "untagged-form-tagged-records", Input(1, tagged));
    testenv::WriteFileBytes(dir + "short-records", Input(0, shortForm));
}
