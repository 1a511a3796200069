// Replays the colour book fuzzer's seed corpus and every crash it has found.

#include "../../fuzz/ColourBookFuzz.h"
#include "colour/SampleBooks.h"
#include "support/FuzzReplay.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

const std::string kFolder = std::string(LV_FUZZ_DIR) + "/colour-books";

} // namespace

TEST(ColourBookCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(kFolder, RunColourBookInput), 10);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew:
// two-page sample books of each kind, and the PANTONE books also with the
// older versions 200 and 250 and without their magic letters.
TEST(ColourBookCorpusTest, DISABLED_WriteSeedCorpus)
{
    testenv::ScratchFolder books;
    ASSERT_TRUE(WriteSampleBooks(books.path(), 2));
    const std::pair<const char*, std::uint8_t> kinds[] = {
        {"Standard.dvk", 0}, {"Textile.dvk", 1}, {"Thousand.ptc", 2}, {"Textile.ptc", 3}};
    for (auto [name, kind] : kinds) {
        std::vector<std::uint8_t> bytes = testenv::ReadFileBytes(books.file(name));
        bytes.insert(bytes.begin(), kind);
        const std::string stem = kFolder + "/corpus/" + std::to_string(kind) + "-";
        testenv::WriteFileBytes(stem + "current", bytes);
        if (kind < 2)
            continue;
        for (std::uint8_t version : {200, 250}) {
            std::vector<std::uint8_t> old = bytes;
            old[3] = version;
            old[4] = 0;
            testenv::WriteFileBytes(stem + std::to_string(version), old);
        }
        std::vector<std::uint8_t> headerless = bytes;
        headerless[1] = 'X';
        testenv::WriteFileBytes(stem + "headerless", headerless);
    }
}
