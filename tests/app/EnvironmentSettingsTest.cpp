/*
 * Checks the two checks behind the environment window's boxes: ListedLanguage and
 * ListedNeedleNumber. Each takes typed text and returns the listed value it names, or nothing when
 * it names none. The tables show which forms are accepted. Surrounding blanks and letter case are
 * forgiven, and so is a leading zero. Partial or longer names, signs, decimals, overflowing
 * numbers and path-like text are refused.
 */
#include "app/EnvironmentSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(EnvironmentSettings, LanguagesMustBeListedAndWhole)
{
    const struct {
        const char* typed;
        std::optional<std::string> stored;
    } cases[] = {
        {"English", "English"}, {"Korean", "Korean"}, {"Chinese", "Chinese"},
        {" korean ", "Korean"}, {"CHINESE", "Chinese"},
        {"Kor", std::nullopt},  {"Koreans", std::nullopt}, {"", std::nullopt},
        {"German", std::nullopt}, {"../English", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(environment::ListedLanguage(c.typed), c.stored) << '"' << c.typed << '"';
}

TEST(EnvironmentSettings, NeedleNumbersMustBeListed)
{
    const struct {
        const char* typed;
        std::optional<std::int32_t> stored;
    } cases[] = {
        {"150", 150}, {"300", 300}, {"600", 600}, {" 300 ", 300}, {"0300", 300},
        {"3", std::nullopt}, {"30", std::nullopt}, {"250", std::nullopt}, {"-300", std::nullopt},
        {"+300", std::nullopt}, {"300.0", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"99999999999999", std::nullopt}, {"$12C", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(environment::ListedNeedleNumber(c.typed), c.stored) << '"' << c.typed << '"';
}

} // namespace
