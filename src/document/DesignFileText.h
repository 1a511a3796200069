#pragma once
// Texts in the design file's own sections: an i32 length L, the L bytes of the
// text and a terminating zero byte (L + 1 bytes). Yarn records and the cost
// record keep texts their own way.

#include "platform/sys/BinaryStream.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

// The smallest stored text: the length and the zero byte.
inline constexpr std::int64_t kMinDesignTextSize = 5;

bool WriteDesignText(platform::BinaryStream& file, const std::string& text);

// Reads one text. False, with `text` unchanged, when the length is negative
// or the L + 1 bytes are not all in the file. The text ends at its first zero
// byte, and at most `keep` bytes of it are kept; the whole stored text is
// consumed either way, so what follows stays aligned.
bool ReadDesignText(platform::BinaryStream& file, std::string& text,
                    std::size_t keep = std::numeric_limits<std::size_t>::max());
