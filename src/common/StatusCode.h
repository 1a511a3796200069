#pragma once
// Status codes: the 32-bit results of file and picture operations.
//
// 0 is success; the top two bits give the class: 01 error, 10 warning,
// 11 information, 00 no message. The texts come from the `Status` section of
// the language files, keyed by the entry index that each code maps to.

#include "common/StringTable.h"

#include <cstdint>
#include <string>

using StatusCode = std::uint32_t;

enum class StatusClass { None, Error, Warning, Information };

StatusClass StatusClassOf(StatusCode code);
// The entry index of the status-text table, or -1 for a code without one.
int StatusTextIndex(StatusCode code);
std::string StatusCodeText(StatusCode code);

// The status-text table; start-up loads it with the other language sections.
extern TStringTable StatusStrings;
bool LoadStatusTexts(const std::string& folder, const std::string& language);
