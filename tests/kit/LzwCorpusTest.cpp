// Replays the LZW fuzzer's seed corpus and every crash it has found, so that
// the decoder stays safe on them without fuzzing.

#include "../../fuzz/LzwFuzz.h"
#include "LzwSamples.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

const std::string kFuzzFolder = LV_LZW_FUZZ_DIR;

TEST(LzwCorpusTest, SeedsAndFoundCrashesDecodeWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunLzwInput), 6);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew:
// short streams of nine-bit codes, encoded data that widens the codes to 12
// bits with and without clearing the full table, and damaged streams.
TEST(LzwCorpusTest, DISABLED_WriteSeedCorpus)
{
    using namespace lzwsamples;
    using testenv::WriteFileBytes;
    const std::string dir = kFuzzFolder + "/corpus/";
    WriteFileBytes(dir + "seed-two-strings", Pack9({256, 65, 66, 258, 257}));
    WriteFileBytes(dir + "seed-own-entry", Pack9({256, 65, 258, 257}));
    WriteFileBytes(dir + "seed-clear-twice", Pack9({256, 65, 66, 256, 67, 68, 258, 257}));
    WriteFileBytes(dir + "seed-bad-code", Pack9({256, 65, 300, 66, 257}));
    WriteFileBytes(dir + "seed-no-end-code", Pack9({256, 65, 66}));
    WriteFileBytes(dir + "seed-clears-when-full", Encode(Noise(6000, 256, 2), true));
    WriteFileBytes(dir + "seed-stays-full", Encode(Noise(6000, 256, 3), false));
    WriteFileBytes(dir + "seed-long-strings", Encode(Noise(20000, 2, 4), true, 31));
}

} // namespace
