#pragma once
// Replays a fuzzer's seed corpus and every crash it has found, so that the
// readers stay safe on them without fuzzing. A fuzzer's folder holds corpus/
// and crashes/; files whose names start with a dot are not inputs.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace testenv {

inline std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// Runs every input of folder/corpus and folder/crashes; returns how many came
// from the corpus.
template <class Run>
int ReplayFuzzInputs(const std::string& folder, Run run)
{
    int seeds = 0;
    for (const char* kind : {"corpus", "crashes"}) {
        const std::filesystem::path dir = folder + "/" + kind;
        if (!std::filesystem::exists(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
                continue;
            SCOPED_TRACE(entry.path().string());
            const std::vector<std::uint8_t> bytes = ReadFileBytes(entry.path());
            run(bytes.data(), bytes.size());
            seeds += std::string(kind) == "corpus";
        }
    }
    return seeds;
}

} // namespace testenv
