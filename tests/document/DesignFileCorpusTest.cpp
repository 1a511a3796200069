// Replays the design-file fuzzer's seed corpus and every crash it has found,
// so that the readers stay safe on them without fuzzing.

#include "../../fuzz/DesignFileFuzz.h"
#include "DesignFileSamples.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

const std::string kFuzzFolder = LV_FUZZ_DIR;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(DesignFileCorpusTest, SeedsAndFoundCrashesReadWithoutHarm)
{
    int seeds = 0;
    for (const char* folder : {"corpus", "crashes"}) {
        const std::filesystem::path dir = kFuzzFolder + "/" + folder;
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
                continue;
            SCOPED_TRACE(entry.path().string());
            const std::vector<std::uint8_t> bytes = ReadAll(entry.path());
            RunDesignFileInput(bytes.data(), bytes.size());
            seeds += std::string(folder) == "corpus";
        }
    }
    EXPECT_GE(seeds, 10);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew
// from our own writers: one valid file of each layout version, and two shaped
// as the original program's.
TEST(DesignFileCorpusTest, DISABLED_WriteSeedCorpus)
{
    samples::DesignSample d;
    samples::FillRichDesign(d, 2, 3, 6, 4);
    d.metaData.Logo->Create(2, 2, 8);
    const std::string dir = kFuzzFolder + "/corpus/";
    for (int v : {1, 2, 3, 4, 5, 6, 99})
        WriteAll(dir + "seed-v" + std::to_string(v) + ".trc", samples::LegacyDesignBytes(d, v));
    for (int v : {100, 101, 102})
        WriteAll(dir + "seed-v" + std::to_string(v) + ".trc", samples::DesignBytesOfVersion(d, v));
    WriteAll(dir + "seed-v102-compressed.trc", samples::DesignBytes(d, 2));
    // Files shaped as the original program saved them.
    for (int v : {101, 102})
        WriteAll(dir + "seed-v" + std::to_string(v) + "-original.trc", samples::OriginalShapedDesignBytes(d, v, 1));
}
