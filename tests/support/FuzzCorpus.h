#pragma once
// Replaying a fuzzer's folder in the normal tests: its seed corpus and every
// input it ever crashed on, so that the code under fuzzing stays safe on them
// without a fuzzing build.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testenv {

// Feeds every file of fuzzFolder/corpus and fuzzFolder/crashes (names starting
// with a dot left out) to `run`, each under a trace that names it; returns the
// number of corpus files.
int ReplayFuzzInputs(const std::string& fuzzFolder,
                     const std::function<void(const std::uint8_t*, std::size_t)>& run);

// Writes one seed file for a corpus.
void WriteFuzzSeed(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace testenv
