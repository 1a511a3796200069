#pragma once
// Program-wide state shared by every window: the data folder, the language,
// the program font and the shared string tables. Start-up sets them; windows
// read them when they are created.

#include "common/StringTable.h"
#include "platform/sys/Font.h"

#include <memory>
#include <string>

namespace platform { class IniFile; }

// The product's fixed texts.
inline constexpr const char* kApplicationName = "Lorvane";
inline constexpr const char* kProductTitle = "Lorvane CAD System";
inline constexpr const char* kVersionText = "3.2.1";
inline constexpr const char* kEditionSuffix = " (Zorvik)";

// The program's registry key; users append a backslash and name a subkey.
extern const std::string RegistryKeyPath;

extern std::string DataDir;
extern std::string LanguageName;            // "English" until start-up reads the setting
extern std::string UiFontName;              // the default face of the program font
extern std::unique_ptr<platform::Font> GlobalFont;
extern TStringTable CommonStrings;          // section Common: shared captions and prompts
extern TStringTable MessageStrings;         // section Message: shared messages

// The default face: "Microsoft Sans Serif" on systems that report major
// version 6, "MS Sans Serif" elsewhere (this system reports none).
std::string DefaultUiFontName(int osMajorVersion);

// Reads the face of the program font: key `Name` of `section` (default
// UiFontName), replaced by the registry value Common\DefaultFontName when that
// is not empty.
void LoadFontSetting(const platform::IniFile& ini, platform::Font& font, const std::string& section);
// Stores the face (only the face) in `section` and in the registry.
void SaveFontSetting(platform::IniFile& ini, const platform::Font& font, const std::string& section);
// Gives a window's or control's font the program face, and for Chinese the
// face "SimSun" with the GB2312 character set.
void ApplyLanguageFont(platform::Font& font);
// The start-up rule for Korean: a Sans Serif default becomes "Gulim".
void ApplyKoreanFace(platform::Font& font);
