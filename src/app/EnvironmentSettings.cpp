#include "app/EnvironmentSettings.h"

#include <algorithm>
#include <cctype>

namespace environment {

namespace {

std::string trimmed(const std::string& text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool sameLetters(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

const std::vector<std::string>& Languages()
{
    static const std::vector<std::string> list = {"English", "Korean", "Chinese"};
    return list;
}

const std::vector<std::string>& NeedleNumbers()
{
    static const std::vector<std::string> list = {"150", "300", "600"};
    return list;
}

std::optional<std::string> ListedLanguage(const std::string& text)
{
    const std::string t = trimmed(text);
    for (const std::string& language : Languages())
        if (sameLetters(t, language))
            return language;
    return std::nullopt;
}

std::optional<std::int32_t> ListedNeedleNumber(const std::string& text)
{
    const std::string t = trimmed(text);
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const std::int32_t value = std::stoi(t);
    for (const std::string& listed : NeedleNumbers())
        if (value == std::stoi(listed))
            return value;
    return std::nullopt;
}

} // namespace environment
