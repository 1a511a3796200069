#pragma once
// Decoding of LZW data as GIF images store it: codes of 9 to 12 bits packed
// least significant bit first into data sub-blocks of at most 255 bytes, each
// after its length byte, with 8-bit roots, clear code 256 and end code 257.
// The caller positions the source at the first length byte of the image data
// (after the minimum-code-size byte).
//
// The source is read in chunks of up to 4096 bytes, so after a call it may
// stand beyond the last byte the decoder used; the first form returns how many
// bytes it used. Every call keeps its own tables: calls are independent and may
// run at the same time on different sources.
//
// Decoding stops at the end code, at the end of the input, when the next
// string does not fit in `out` (what fits is written), or at a code the table
// cannot hold yet; `stop`, when given, says which.

#include "platform/sys/BinaryStream.h"

#include <cstdint>
#include <span>

enum class LzwStop {
    EndCode,     // the end code; the rest of the sub-blocks up to the terminator was skipped
    EndOfInput,  // the source or the allowance ran out, or the terminator came before the end code
    OutputFull,  // the next string did not fit in the output
    BadCode,     // a code beyond the next free entry, or that entry with no code before it
};

// Decodes until the end code, reading without limit; returns the number of
// input bytes used.
std::int64_t LZWdecoder(platform::BinaryStream& handle, std::span<std::uint8_t> out,
                        LzwStop* stop = nullptr);
// Decodes until the end code, reading at most `size` bytes of the source;
// returns the number of bytes written to out.
std::int64_t LZWdecoder(platform::BinaryStream& handle, std::span<std::uint8_t> out, int size,
                        LzwStop* stop = nullptr);
