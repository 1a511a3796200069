// Replays the LZW fuzzer's seed corpus and every crash it has found, so that
// the decoder stays safe on them without fuzzing.

#include "../../fuzz/LzwFuzz.h"
#include "LzwSamples.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

const std::string kFuzzFolder = LV_LZW_FUZZ_DIR;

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

TEST(LzwCorpusTest, SeedsAndFoundCrashesDecodeWithoutHarm)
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
            RunLzwInput(bytes.data(), bytes.size());
            seeds += std::string(folder) == "corpus";
        }
    }
    EXPECT_GE(seeds, 6);
}

// Run by hand (--gtest_also_run_disabled_tests) to make the seed corpus anew:
// short streams of nine-bit codes, encoded data that widens the codes to 12
// bits with and without clearing the full table, and damaged streams.
TEST(LzwCorpusTest, DISABLED_WriteSeedCorpus)
{
    using namespace lzwsamples;
    const std::string dir = kFuzzFolder + "/corpus/";
    WriteAll(dir + "seed-two-strings", Pack9({256, 65, 66, 258, 257}));
    WriteAll(dir + "seed-own-entry", Pack9({256, 65, 258, 257}));
    WriteAll(dir + "seed-clear-twice", Pack9({256, 65, 66, 256, 67, 68, 258, 257}));
    WriteAll(dir + "seed-bad-code", Pack9({256, 65, 300, 66, 257}));
    WriteAll(dir + "seed-no-end-code", Pack9({256, 65, 66}));
    WriteAll(dir + "seed-clears-when-full", Encode(Noise(6000, 256, 2), true));
    WriteAll(dir + "seed-stays-full", Encode(Noise(6000, 256, 3), false));
    WriteAll(dir + "seed-long-strings", Encode(Noise(20000, 2, 4), true, 31));
}
