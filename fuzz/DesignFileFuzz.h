#pragma once
// One input for the design-file readers: the whole-file reader and the
// preview reader, each on fresh scratch records. Shared by the fuzzer and by
// the test that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunDesignFileInput(const std::uint8_t* data, std::size_t size);
