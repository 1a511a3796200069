#pragma once
// One input for the LZW decoder: both entry points over the same bytes, and
// a small output that the decoder must stop at. Shared by the fuzzer and by
// the test that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunLzwInput(const std::uint8_t* data, std::size_t size);
