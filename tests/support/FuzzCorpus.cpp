/*
 * Feeds every input file of a fuzzer's corpus and crashes folders to a caller's run function, one
 * at a time, and writes single seed files for a corpus.
 */
#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace testenv {

int ReplayFuzzInputs(const std::string& fuzzFolder,
                     const std::function<void(const std::uint8_t*, std::size_t)>& run)
{
    int seeds = 0;
    // Corpus inputs are replayed before crash inputs; a folder that does not exist is skipped.
    for (const char* folder : {"corpus", "crashes"}) {
        const std::filesystem::path dir = fuzzFolder + "/" + folder;
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
                continue;
            // A failing expectation inside `run` reports which file it came from.
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
            run(bytes.data(), bytes.size());
            // Only corpus files are counted: the comparison adds 1 for corpus and 0 for crashes.
            seeds += std::string(folder) == "corpus";
        }
    }
    return seeds;
}

void WriteFuzzSeed(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

} // namespace testenv
