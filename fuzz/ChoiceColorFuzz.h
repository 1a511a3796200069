#pragma once
// One input for the colour selection list's binary reader. The first byte
// chooses the record form (bit 0: full records); the rest is the list as a
// file holds it. Shared by the fuzzer and by the test that replays its corpus
// and every crash it found.

#include <cstddef>
#include <cstdint>

void RunChoiceColorInput(const std::uint8_t* data, std::size_t size);
