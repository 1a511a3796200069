/*
 * Decodes one UTF-8 sequence from its lead byte, whose bit pattern sets the length, the bits it
 * contributes and the smallest value that length may carry. Every failure returns the default
 * Utf8CodePoint: one byte with kNoCodePoint, so a caller steps past one bad byte and reads on from
 * the next.
 */
#include "platform/sys/Utf8.h"

namespace platform {

Utf8CodePoint DecodeUtf8(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = 0;
    char32_t value = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (length > text.size() - pos)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80)
            return {};
        // Each follow byte adds six bits. For E2 80 8E: 0x2, then 0x80, then 0x200E.
        value = (value << 6) | (b & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {length, value};
}

} // namespace platform
