#pragma once
// Status codes: the 32-bit results of file and picture operations.
//
// 0 is success; the top two bits give the class: 01 error, 10 warning,
// 11 information, 00 no message. The texts come from the `Status` section of
// the language files, keyed by the entry index that each code maps to.

#include "common/StringTable.h"
#include "platform/sys/SafeSave.h"

#include <cstdint>
#include <string>

using StatusCode = std::uint32_t;

// The codes of the program's files.
inline constexpr StatusCode kStatusOutOfMemory = 0x40000010;
inline constexpr StatusCode kStatusCannotOpen = 0x40000101;
inline constexpr StatusCode kStatusReadError = 0x40000104;
inline constexpr StatusCode kStatusWriteError = 0x40000105;
inline constexpr StatusCode kStatusFolderNotWritable = 0x40000106;
inline constexpr StatusCode kStatusLinkLoop = 0x40000107;
inline constexpr StatusCode kStatusTooManyLinks = 0x40000108;
inline constexpr StatusCode kStatusNewerVersion = 0x40000110;

// The code of a save that failed for `error`: a file that may not be
// written gives the write error.
StatusCode SaveErrorStatus(platform::SaveError error);

enum class StatusClass { None, Error, Warning, Information };

StatusClass StatusClassOf(StatusCode code);
// The entry index of the status-text table, or -1 for a code without one.
int StatusTextIndex(StatusCode code);
std::string StatusCodeText(StatusCode code);

// The status-text table; start-up loads it with the other language sections.
extern TStringTable StatusStrings;
bool LoadStatusTexts(const std::string& folder, const std::string& language);
