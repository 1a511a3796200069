#pragma once
// One block of bytes in a stream, stored raw or zlib-compressed. The block
// does not record its own mode or uncompressed length: whoever writes it must
// arrange for the reader to know both.
//
// Modes: 0 (and every value but 1 and 2) raw, the bytes and nothing else;
// 1 refused (writing and reading fail); 2 a 32-bit little-endian stored length
// S followed by S bytes, the zlib `compress` stream when that is shorter than
// the data, else the data itself (S then equals the data length).

#include <cstdint>

namespace platform { class BinaryStream; }

inline constexpr std::uint8_t kBlockRaw = 0;
inline constexpr std::uint8_t kBlockRefused = 1;
inline constexpr std::uint8_t kBlockZlib = 2;

// True when the whole block was written; the stream is left after it.
bool WriteBlock(platform::BinaryStream& file, const void* data, std::uint64_t length, std::uint8_t mode);

// Reads a block of `length` uncompressed bytes into buffer. True only when the
// buffer got exactly `length` bytes. A mode-2 block is always consumed whole
// when the stream holds it, so what follows stays aligned: a stored length
// above the expected one is skipped and fails, and a compressed block must
// inflate to exactly the expected length.
bool ReadBlock(platform::BinaryStream& file, void* buffer, std::uint64_t length, std::uint8_t mode);

// Whether a block of `length` uncompressed bytes in `mode` can be what lies
// at the stream's position, before a reader allocates for it. The stream is
// left where it was (a mode-2 block's stored length is looked at, not
// consumed).
enum class BlockFit {
    Fits,
    Truncated,  // the block (or its stored length) ends past the end of the stream
    Corrupt,    // mode 1; or a stored length above `length`, which no writer
                // gives, or one far below it, which no deflate stream inflates to
};
BlockFit CheckBlockFits(platform::BinaryStream& file, std::uint64_t length, std::uint8_t mode);
