// Replays the yarn record fuzzer's seed corpus and every crash it has found,
// so that the reader of .yn yarn files stays safe on them without fuzzing.

#include "../../fuzz/YarnRecordFuzz.h"
#include "DocumentSamples.h"
#include "document/YarnFile.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

const std::string kFuzzFolder = LV_YARN_RECORD_FUZZ_DIR;

std::vector<std::uint8_t> RecordOf(const Yarn& yarn)
{
    platform::MemoryStream out;
    WriteYarnRecord(yarn, out);
    return out.bytes();
}

TEST(YarnRecordCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GT(testenv::ReplayFuzzInputs(kFuzzFolder, RunYarnRecordInput), 0);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew:
// a plain and a designed yarn as written today, each older version, and a few
// records the reader refuses.
TEST(YarnRecordCorpusTest, DISABLED_WriteSeedCorpus)
{
    using samples::Bytes;
    const std::string dir = kFuzzFolder + "/corpus/";
    Yarn plain;
    plain.Name = "Nylon 40";
    plain.Code = "N40";
    plain.MaterialName = "nylon";
    testenv::WriteFileBytes(dir + "seed-v4-plain", RecordOf(plain));
    const std::vector<std::uint8_t> designed = RecordOf(samples::DesignedYarn(3));
    testenv::WriteFileBytes(dir + "seed-v4-designed", designed);
    const auto figures = [](Bytes& b, std::int32_t pictureSize, std::uint8_t isDesigned) -> Bytes& {
        return b.i32(5).f64(1.25).f64(75.0).i32(36).u8(1).u8(3).f64(0.5).f64(0.2).f64(0.4).i32(0x00336699)
            .u8(1).u8(isDesigned).i32(pictureSize);
    };
    const std::vector<std::uint8_t> picture(300, 0xAB);
    testenv::WriteFileBytes(dir + "seed-v1",
                            Bytes().i32(1).text("t3").text("mk").text("d").i32(5).f64(75.0).i32(36).u8(1).u8(3)
                                .f64(0.5).f64(0.2).f64(0.4).i32(0x00336699).u8(1).u8(1).i32(300).append(picture)
                                .f64(0.3).data);
    Bytes v2;
    figures(v2.i32(2).text("n").text("c").text("t3").text("mk").text("d"), 300, 1).append(picture).f64(0.3);
    testenv::WriteFileBytes(dir + "seed-v2", v2.data);
    Bytes v3;
    figures(v3.i32(3).text("n").text("c").text("t3").text("mk").text("d"), 0, 0).text("wool").text("matt");
    testenv::WriteFileBytes(dir + "seed-v3", v3.data);
    testenv::WriteFileBytes(dir + "seed-version-0", Bytes().i32(0).i32(99).data);
    std::vector<std::uint8_t> cut = designed;
    cut.resize(cut.size() / 2);
    testenv::WriteFileBytes(dir + "seed-cut-short", cut);
    Bytes odd;
    figures(odd.i32(4).text("").text("").text("").text("").text(""), 299, 1).zeros(299);
    testenv::WriteFileBytes(dir + "seed-picture-not-whole-columns", odd.data);
}

} // namespace
