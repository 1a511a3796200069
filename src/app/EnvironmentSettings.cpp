/*
 * Holds the two fixed lists the environment window offers and checks typed text against them. A
 * language matches by trimmed, case-blind comparison and comes back in the list's own spelling. A
 * needle number matches when its trimmed digits parse to the value of a listed entry.
 */
#include "app/EnvironmentSettings.h"

#include "platform/sys/AsciiText.h"

#include <algorithm>
#include <cctype>

namespace environment {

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
    const std::string t = platform::Trim(text);
    for (const std::string& language : Languages())
        if (platform::EqualIgnoringAsciiCase(t, language))
            return language;
    return std::nullopt;
}

std::optional<std::int32_t> ListedNeedleNumber(const std::string& text)
{
    const std::string t = platform::Trim(text);
    // Nine digits at most keeps std::stoi inside the 32-bit range, so it cannot throw. A sign or
    // an inner blank fails the digit test. Leading zeros pass: "0300" parses to 300 and matches
    // "300".
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const std::int32_t value = std::stoi(t);
    for (const std::string& listed : NeedleNumbers())
        if (value == std::stoi(listed))
            return value;
    return std::nullopt;
}

} // namespace environment
