#pragma once
// One input for the palette file reader: the bytes of a palette file in any
// of its three layouts (full records, short records, the older headerless
// palette). Shared by the fuzzer and by the test that replays its corpus and
// every crash it found.

#include <cstddef>
#include <cstdint>

void RunPaletteFileInput(const std::uint8_t* data, std::size_t size);
