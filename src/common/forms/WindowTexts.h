#pragma once
// What every window does first when it is created: take the program font and
// load its own section of the language file, with its caption from entry 0.

#include "common/StringTable.h"

#include <string>

namespace platform { class Form; }

// `fallbackCaption` stands while the language files have no text for it.
void LoadWindowTexts(platform::Form& form, TStringTable& table, const std::string& section,
                     const std::string& fallbackCaption);
