#include "platform/sys/AsciiText.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(AsciiText, OnlyTheLettersAToZChangeCase)
{
    // "Ä" in UTF-8, "Ä" in code page 1252 and a Korean syllable in UTF-8.
    const std::string other = "\xC3\x84\xC4\xEA\xB0\x80";
    EXPECT_EQ(AsciiLowerCase("Main.INI @[`{ Zz" + other), "main.ini @[`{ zz" + other);
    EXPECT_EQ(AsciiUpperCase("design.trc az" + other), "DESIGN.TRC AZ" + other);
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
        EXPECT_EQ(AsciiLower(ch), upper ? static_cast<char>(c + 32) : ch) << c;
        EXPECT_EQ(AsciiUpper(ch), lower ? static_cast<char>(c - 32) : ch) << c;
    }
}

TEST(AsciiText, EqualityIgnoresTheCaseOfAsciiLettersOnly)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Recent Files", "recent files", true},
        {"KOREAN", "Korean", true},
        {"", "", true},
        {"Korean", "Korea", false},
        {"[", "{", false}, // 0x5B and 0x7B differ by 32 but are no letters
        {"\xC3\x84", "\xC3\xA4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(AsciiText, TrimTakesTheGivenCharactersOffBothEnds)
{
    EXPECT_EQ(Trim(" \t\r\n Korean \v\f"), "Korean");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
    // Blanks only, as the settings files trim: a line end stays.
    EXPECT_EQ(Trim("\t key = 1 \r", kBlanks), "key = 1 \r");
}

} // namespace
