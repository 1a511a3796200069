// Replays the LZW fuzzer's seed corpus and every crash it has found, so that
// the decoder stays safe on them without fuzzing.

#include "../../fuzz/LzwFuzz.h"
#include "LzwSamples.h"
#include "support/FuzzCorpus.h"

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
    using testenv::WriteFuzzSeed;
    const std::string dir = kFuzzFolder + "/corpus/";
    WriteFuzzSeed(dir + "seed-two-strings", Pack9({256, 65, 66, 258, 257}));
    WriteFuzzSeed(dir + "seed-own-entry", Pack9({256, 65, 258, 257}));
    WriteFuzzSeed(dir + "seed-clear-twice", Pack9({256, 65, 66, 256, 67, 68, 258, 257}));
    WriteFuzzSeed(dir + "seed-bad-code", Pack9({256, 65, 300, 66, 257}));
    WriteFuzzSeed(dir + "seed-no-end-code", Pack9({256, 65, 66}));
    WriteFuzzSeed(dir + "seed-clears-when-full", Encode(Noise(6000, 256, 2), true));
    WriteFuzzSeed(dir + "seed-stays-full", Encode(Noise(6000, 256, 3), false));
    WriteFuzzSeed(dir + "seed-long-strings", Encode(Noise(20000, 2, 4), true, 31));
}

} // namespace
