#pragma once
// LZW streams for the decoder's tests and its fuzz seeds: codes packed by hand
// at given widths, and a GIF-style encoder that follows the decoder's own rule
// for when the code width grows.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lzwsamples {

using Bytes = std::vector<std::uint8_t>;

struct Code {
    int code = 0;
    int width = 9;
};

// The codes packed least significant bit first into sub-blocks of at most
// blockSize bytes, each after its length byte, then the zero-length terminator
// when `terminator`.
Bytes Pack(const std::vector<Code>& codes, int blockSize = 255, bool terminator = true);
// Codes that are all 9 bits wide, in one stream with its terminator.
Bytes Pack9(std::initializer_list<int> codes);
// A clear code, the codes of `data`, the end code. With clearWhenFull a clear
// code follows the moment the table fills; without it the table stays full.
Bytes Encode(const Bytes& data, bool clearWhenFull = true, int blockSize = 255);
// Reproducible test data: `size` bytes from an alphabet of `symbols` values.
Bytes Noise(std::size_t size, int symbols, std::uint32_t seed);

} // namespace lzwsamples
