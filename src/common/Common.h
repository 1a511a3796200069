#pragma once
// Program-wide state shared by every window: the data folders, the language,
// the program font and the shared string tables. Start-up sets them; windows
// read them when they are created.
//
// Two folders stand for the program's data folder. The shipped folder, data/
// beside the executable, holds what the program ships (language files,
// pictures) and is only read. The data folder `DataDir` is the user's: every
// file the program writes goes there, so a rebuild never touches a user's
// work. A file that is read is looked for in the data folder first, so a user
// may override a shipped file by putting one there.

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

extern std::string DataDir;                 // the user's data folder
extern std::string ShippedDataDir;          // data/ beside the executable, read-only
extern std::string LanguageName;            // "English" until start-up reads the setting
extern std::string UiFontName;              // the default face of the program font
extern std::unique_ptr<platform::Font> GlobalFont;
extern TStringTable CommonStrings;          // section Common: shared captions and prompts
extern TStringTable MessageStrings;         // section Message: shared messages

struct DataFolders {
    std::string data;
    std::string shipped;
};
// Where the two folders are: the registry value Common\Defaultdir names the
// data folder (an empty value counts as absent), otherwise it is
// $XDG_DATA_HOME/Harnick/Lorvane. Changes nothing.
DataFolders FindDataFolders();
// Sets DataDir and ShippedDataDir and makes the data folder and the
// subfolders the program writes into when they are missing.
void SetUpDataFolders();
// The subfolders of the data folder made at start-up.
inline constexpr const char* kDataSubfolders[] = {"tricot", "bmp", "layer", "Upload"};
// The other folders of the data folder that the program writes into or reads
// from while it runs: the layers' scratch files, the colour libraries and
// their books, the colour library's backup, the cost tables, the yarns.
inline constexpr const char* kOtherProgramFolders[] = {"scratch", "color", "color/Pantone", "Backup", "cost", "yarn"};
// Whether `folder` is a folder the program uses while it runs (the data
// folder, which also holds the undo files, a folder the program keeps in it,
// or the shipped folder) or holds one of them: renaming it or moving it to
// the trash would take that folder from under the running program.
bool HoldsAProgramFolder(const std::string& folder);
// The path to read the file `relative` of the data folder from: the user's
// copy when there is one, else the shipped one (also when neither exists).
std::string DataFile(const DataFolders& folders, const std::string& relative);
std::string DataFile(const std::string& relative);
// The folder that holds the chosen language's file (the data folder's copy
// first), and `section` of that file loaded into a table. The files are read
// once and the tables shared (LanguageTables.h).
std::string LanguageFolder();
bool LoadLanguageTable(TStringTable& table, const std::string& section);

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
// The toolkit's locale for a language of the program, for the toolkit's own
// texts (the buttons of message boxes): "ko" for Korean, "zh_CN" for Chinese,
// empty (the toolkit's English) for any other.
std::string ToolkitLocale(const std::string& language);
