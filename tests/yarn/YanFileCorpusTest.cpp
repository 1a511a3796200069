// Replays the designed-yarn fuzzer's seed corpus and every crash it has
// found, so that the reader stays safe on them without fuzzing.

#include "../../fuzz/YanFileFuzz.h"
#include "YanSamples.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

using namespace yansamples;

namespace {

const std::string kFuzzFolder = LV_YAN_FUZZ_DIR;

TEST(YanFileCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunYanFileInput), 8);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew:
// every version the reader takes, a dyed yarn, a fancy block, and a few files
// it refuses (one an old file whose twist cannot be converted). Pictures are kept small: a dyed or fancy yarn 4 pixels long.
TEST(YanFileCorpusTest, DISABLED_WriteSeedCorpus)
{
    const std::string dir = kFuzzFolder + "/corpus/";
    testenv::WriteFileBytes(dir + "seed-v411-two-plies", YanBytes({}));
    testenv::WriteFileBytes(dir + "seed-v410", YanBytes({.version = 410}));
    testenv::WriteFileBytes(dir + "seed-v409", YanBytes({.version = 409}));
    testenv::WriteFileBytes(dir + "seed-rainbow-four-plies",
                            YanBytes({.plies = {PlySpec{}, PlySpec{.type = 2, .colorCount = 3,
                                                        .colors = {1, 2, 3}, .values = {10, 20, 5}},
                                                PlySpec{.direction = 1}, PlySpec{.count = 2000}}}));
    testenv::WriteFileBytes(dir + "seed-dyed", YanBytes({.dyed = 1, .pictureWidth = 4, .pictureSize = 1200}));
    testenv::WriteFileBytes(dir + "seed-fancy", YanBytes({.hair = 1, .fancy = 1, .pictureWidth = 4,
                                                          .fancySize = 1200}));
    testenv::WriteFileBytes(dir + "seed-newer-version", YanBytes({.version = 412}));
    std::vector<std::uint8_t> cut = YanBytes({});
    cut.resize(cut.size() / 2);
    testenv::WriteFileBytes(dir + "seed-cut-short", cut);
    testenv::WriteFileBytes(dir + "seed-v409-twist-beyond-range",
                            YanBytes({.version = 409, .plies = {PlySpec{.tpi = 0x7FFFFFFF}}}));
    testenv::WriteFileBytes(dir + "seed-values-not-one-a-colour",
                            YanBytes({.plies = {PlySpec{.colorCount = 3, .values = {50, 50}}}}));
}

} // namespace
