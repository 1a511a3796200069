/*
 * Case folding works byte by byte on A to Z alone, and Trim cuts the given characters from both
 * ends.
 */
#include "platform/sys/AsciiText.h"

#include <algorithm>

namespace platform {

// Bytes of UTF-8 or a code page fall outside both ranges and pass unchanged, so "É" stays as it
// is.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiLowerCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

std::string AsciiUpperCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string Trim(std::string_view text, std::string_view characters)
{
    const std::size_t first = text.find_first_not_of(characters);
    // A text made only of trimmed characters, or an empty one, gives "". Otherwise " a b\t" gives
    // "a b".
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace platform
