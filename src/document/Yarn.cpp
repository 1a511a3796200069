/*
 * Measures and cuts texts to their stored fixed form, which the yarn record writer and reader both
 * use.
 */
#include "document/Yarn.h"

#include <algorithm>
#include <cstring>

std::size_t FixedTextLength(const std::string& text)
{
    const std::size_t limit = std::min(text.size(), Yarn::kFixedTextLength);
    const void* zero = std::memchr(text.data(), 0, limit);
    // For example, "ab" followed by a zero byte and "c" gives 2.
    return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()) : limit;
}

std::string FixedTextFrom(std::string bytes)
{
    bytes.resize(FixedTextLength(bytes));
    return bytes;
}
