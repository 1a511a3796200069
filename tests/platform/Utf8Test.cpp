/*
 * Checks that DecodeUtf8 reads the whole UTF-8 sequence starting at a byte offset, and that a
 * sequence that is cut short, overlong, a surrogate, past U+10FFFF or has a bad lead or follow
 * byte yields length 1 and kNoCodePoint, so a caller steps past one byte.
 */
#include "platform/sys/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using platform::DecodeUtf8;
using platform::kNoCodePoint;

TEST(Utf8, EachSequenceIsReadOrTakenAsOneByteWithoutAValue)
{
    const struct {
        const char* name;
        std::string text;
        // A byte offset: "대" fills bytes 0 to 2, so offset 3 starts "산".
        std::size_t pos;
        std::size_t length;
        char32_t value;
    } cases[] = {
        {"ASCII", "aé", 0, 1, U'a'},
        {"two bytes", "aé", 1, 2, U'é'},
        {"three bytes", "대산", 3, 3, U'산'},
        {"four bytes", "\xF0\x9F\x8E\xA8", 0, 4, 0x1F3A8},
        {"cut short at the end", "a\xE2\x82", 1, 1, kNoCodePoint},
        {"a wrong follow byte", "\xC3" "a", 0, 1, kNoCodePoint},
        {"a follow byte alone", "\x80", 0, 1, kNoCodePoint},
        {"overlong", "\xC0\xAF", 0, 1, kNoCodePoint},
        {"a surrogate", "\xED\xA0\x80", 0, 1, kNoCodePoint},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 1, kNoCodePoint},
        {"no lead byte of UTF-8", "\xF8\x88\x80\x80\x80", 0, 1, kNoCodePoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Utf8CodePoint got = DecodeUtf8(c.text, c.pos);
        EXPECT_EQ(got.length, c.length);
        EXPECT_EQ(got.value, c.value);
    }
}
