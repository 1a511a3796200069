// Replays the design-file fuzzer's seed corpus and every crash it has found,
// so that the readers stay safe on them without fuzzing.

#include "../../fuzz/DesignFileFuzz.h"
#include "DesignFileSamples.h"
#include "pictures/BmpCodec.h"
#include "pictures/PictureTestUtil.h"
#include "support/FuzzReplay.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const std::string kFuzzFolder = LV_FUZZ_DIR;

} // namespace

TEST(DesignFileCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFuzzFolder, RunDesignFileInput), 10);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew
// from our own writers: one valid file of each layout version, one with a
// run-length logo, and two shaped as the original program's.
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
    // A logo stored run-length coded, as other programs write bitmaps: a
    // picture of 2,000 x 2,000 from a few bytes of codes.
    {
        const std::vector<std::uint8_t> bytes = samples::DesignBytes(d);
        const std::vector<std::uint8_t> logo = bmp::encode(*d.metaData.Logo->GetHandle());
        const auto at = std::search(bytes.begin(), bytes.end(), logo.begin(), logo.end());
        ASSERT_NE(at, bytes.end());
        std::vector<std::uint8_t> withRle(bytes.begin(), at);
        const std::vector<std::uint8_t> rle = testpictures::bitmapFile(2000, 2000, 8, 1, 2, {200, 1, 0, 0, 3, 1, 0, 1});
        withRle.insert(withRle.end(), rle.begin(), rle.end());
        withRle.insert(withRle.end(), at + static_cast<std::ptrdiff_t>(logo.size()), bytes.end());
        WriteFileBytes(dir + "seed-v102-rle-logo.trc", withRle);
    }
    // Files shaped as the original program saved them.
    for (int v : {101, 102})
        WriteFileBytes(dir + "seed-v" + std::to_string(v) + "-original.trc", samples::OriginalShapedDesignBytes(d, v, 1));
}
