// Replays the design-file fuzzer's seed corpus and every crash it has found,
// so that the readers stay safe on them without fuzzing.

#include "../../fuzz/DesignFileFuzz.h"
#include "DesignFileSamples.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {

const std::string kFuzzFolder = LV_FUZZ_DIR;

} // namespace

TEST(DesignFileCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunDesignFileInput), 10);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew
// from our own writers: one valid file of each layout version, and two shaped
// as the original program's.
TEST(DesignFileCorpusTest, DISABLED_WriteSeedCorpus)
{
    using testenv::WriteFileBytes;
    samples::DesignSample d;
    samples::FillRichDesign(d, 2, 3, 6, 4);
    d.metaData.Logo->Create(2, 2, 8);
    const std::string dir = kFuzzFolder + "/corpus/";
    for (int v : {1, 2, 3, 4, 5, 6, 99})
        WriteFileBytes(dir + "seed-v" + std::to_string(v) + ".trc", samples::LegacyDesignBytes(d, v));
    for (int v : {100, 101, 102})
        WriteFileBytes(dir + "seed-v" + std::to_string(v) + ".trc", samples::DesignBytesOfVersion(d, v));
    WriteFileBytes(dir + "seed-v102-compressed.trc", samples::DesignBytes(d, 2));
    // Files shaped as the original program saved them.
    for (int v : {101, 102})
        WriteFileBytes(dir + "seed-v" + std::to_string(v) + "-original.trc", samples::OriginalShapedDesignBytes(d, v, 1));
}
