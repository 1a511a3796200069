#pragma once
// A font description as windows and pictures use it: a face name resolved by
// the system's font substitution, a point size, a character set number (kept
// for files and for the Chinese rule of the language settings), a style and a
// colour. Plain data, shared by domain code and windows.

#include <cstdint>
#include <string>

namespace platform {

struct Font {
    static constexpr int kDefaultCharset = 1;
    static constexpr int kGb2312Charset = 134;

    std::string name = "MS Sans Serif";
    int size = 8; // points
    int charset = kDefaultCharset;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t color = 0x00000000; // 0x00BBGGRR

    bool operator==(const Font&) const = default;
};

} // namespace platform
