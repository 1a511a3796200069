#pragma once
// ASCII case folding and trimming. Settings keys, registry names, file masks,
// extensions and listed words compare without regard to the case of the
// letters A to Z only: every other byte (UTF-8 or a code page) stays as it
// is, whatever the locale the process runs in.

#include <string>
#include <string_view>

namespace platform {

char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// What Trim takes off: ASCII white space, or only blanks as the settings
// files know them.
inline constexpr std::string_view kAsciiWhitespace = " \t\r\n\v\f";
inline constexpr std::string_view kBlanks = " \t";

// The text without the given characters at either end.
std::string Trim(std::string_view text, std::string_view characters = kAsciiWhitespace);

} // namespace platform
