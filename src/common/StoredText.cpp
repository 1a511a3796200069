/*
 * Checks whether stored bytes are already UTF-8; if not, converts them with iconv from the chosen
 * language's Windows code page, marking bytes it cannot convert. Utf8FitLength trims a text to a
 * byte limit without splitting a character.
 */
#include "common/StoredText.h"

#include "common/Common.h"
#include "platform/sys/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const platform::Utf8CodePoint c = platform::DecodeUtf8(bytes, i);
        if (c.value == platform::kNoCodePoint)
            return false;
        i += c.length;
    }
    return true;
}

std::size_t Utf8FitLength(std::string_view text, std::size_t most)
{
    // For example, "aé" is 61 C3 A9; with most 2, byte 2 is a continuation byte, so the length
    // steps back to 1.
    std::size_t n = std::min(text.size(), most);
    // A cut before a continuation byte steps back to the start of its character.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

int CodePageOfLanguage(std::string_view language)
{
    if (language == "Korean")
        return 949;
    if (language == "Chinese")
        return 936;
    return 1252;
}

std::string StoredTextToUtf8(std::string_view bytes, int codePage)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    const std::string from = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(bytes.size(), '?');
    std::string out;
    // iconv advances a non-const input pointer, so the bytes are copied first.
    std::vector<char> in(bytes.begin(), bytes.end());
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the 256-byte buffer filled: its contents were appended and the loop
        // converts the rest. Any other failure skips one input byte.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An undecodable byte: mark it and go on after it.
            out += "\xEF\xBF\xBD";
            ++inPtr;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

std::string StoredTextToUtf8(std::string_view bytes)
{
    return StoredTextToUtf8(bytes, CodePageOfLanguage(LanguageName));
}
