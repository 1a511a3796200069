#pragma once
// The values the environment window offers and the checks a typed value must
// pass before it is stored: a language of the list (its file must exist for the
// next start to have texts) and a needle number of the list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace environment {

const std::vector<std::string>& Languages();      // "English", "Korean", "Chinese"
const std::vector<std::string>& NeedleNumbers();  // "150", "300", "600"

// The listed language a text names, spelt as the list spells it (blanks around
// it and letter case do not count: "korean" names "Korean"); nothing for any
// other text, a part of a name among them.
std::optional<std::string> ListedLanguage(const std::string& text);
// 150, 300 or 600 from a text of digits (blanks around it allowed); nothing
// for any other text or number.
std::optional<std::int32_t> ListedNeedleNumber(const std::string& text);

} // namespace environment
