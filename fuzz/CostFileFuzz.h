#pragma once
// One input for the cost file reader: the bytes of a .cst file. Shared by the
// fuzzer and by the test that replays its corpus and every crash it found.

#include <cstddef>
#include <cstdint>

void RunCostFileInput(const std::uint8_t* data, std::size_t size);
