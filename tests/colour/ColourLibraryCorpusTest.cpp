// Replays the seed corpora of the user colour library and page-layout book
// fuzzers and every crash they have found.

#include "../../fuzz/UclFileFuzz.h"
#include "PclBookSamples.h"
#include "colour/UserColorLibrary.h"
#include "platform/sys/MemoryStream.h"
#include "support/FuzzReplay.h"

#include <gtest/gtest.h>

namespace {
const std::string kUclFolder = std::string(LV_FUZZ_DIR) + "/ucl-files";
const std::string kPclFolder = std::string(LV_FUZZ_DIR) + "/pcl-files";
} // namespace

TEST(ColourLibraryCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kUclFolder, RunUclFileInput), 3);
    EXPECT_GE(testenv::ReplayFuzzInputs(kPclFolder, RunPclFileInput), 3);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpora anew.
TEST(ColourLibraryCorpusTest, DISABLED_WriteSeedCorpus)
{
    TUserColorLibrary lib;
    TUserColorEntry a;
    a.Name = "Sky";
    a.Color = RGBQUAD{200, 100, 50, 0};
    TUserColorEntry b = a;
    b.Name = "Pearl";
    b.Kind = 22;
    b.PantoneColorName = "PANTONE 11-0601";
    b.BookName = "sample";
    TUserColorEntry c = a;
    c.Kind = 21;
    lib.Entries = {a, b, c};
    platform::MemoryStream three;
    lib.WriteLibrary(three);
    testenv::WriteFileBytes(kUclFolder + "/corpus/three-entries", three.bytes());
    testenv::WriteFileBytes(kUclFolder + "/corpus/empty", {0, 0, 0, 0});
    auto cut = three.bytes();
    cut.resize(cut.size() - 20);
    testenv::WriteFileBytes(kUclFolder + "/corpus/cut-short", cut);

    testenv::WriteFileBytes(kPclFolder + "/corpus/tagged", pclsamples::BookBytes(pclsamples::Book(9, true)));
    testenv::WriteFileBytes(kPclFolder + "/corpus/untagged", pclsamples::BookBytes(pclsamples::Book(9, false)));
    auto pcut = pclsamples::BookBytes(pclsamples::Book(4, true));
    pcut.resize(pcut.size() - 7);
    testenv::WriteFileBytes(kPclFolder + "/corpus/cut-short", pcut);
    // Tags repeated many times a record: what a tag list and a search cost grows with.
    testenv::WriteFileBytes(kPclFolder + "/corpus/repeated-tags",
                            pclsamples::BookBytes(pclsamples::RepeatedTagsBook(2, 2000)));
}
