#pragma once
// Reading UTF-8 one character code at a time, for the places that measure,
// cut or check text by its characters.

#include <cstddef>
#include <string_view>

namespace platform {

// What stands in for the value of bytes that are no valid UTF-8.
inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

struct Utf8CodePoint {
    std::size_t length = 1; // bytes taken
    char32_t value = kNoCodePoint;
};

// The code point that starts at byte `pos` of `text` (pos < text.size()).
// A byte that starts no valid sequence (one cut short or with a wrong
// follow byte, an overlong form, a surrogate, a value past U+10FFFF) is read
// as one byte without a value.
Utf8CodePoint DecodeUtf8(std::string_view text, std::size_t pos);

} // namespace platform
