/*
 * Holds the program-wide folder, language and font state and the functions that fill and read it.
 * SetUpDataFolders copies what FindDataFolders finds into DataDir and ShippedDataDir and makes the
 * folders on disk; DataFile, LanguageFolder, LoadLanguageTable and HoldsAProgramFolder read those
 * two globals, so they depend on it having run first. The font face comes from an ini section but
 * yields to a registry value under RegistryKeyPath. LanguageName picks the language file, the
 * Chinese and Korean faces and the toolkit locale.
 */
#include "common/Common.h"

#include "common/Helpers.h"
#include "common/LanguageTables.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"

#include <algorithm>
#include <vector>

// The version text ends the key, so each version keeps its own settings, e.g.
// "\Software\Harnick\Lorvane\3.2.1".
const std::string RegistryKeyPath = std::string("\\Software\\Harnick\\Lorvane\\") + kVersionText;

std::string DataDir;
std::string ShippedDataDir;
std::string LanguageName = "English";
std::string UiFontName;
std::unique_ptr<platform::Font> GlobalFont;
TStringTable CommonStrings;
TStringTable MessageStrings;

DataFolders FindDataFolders()
{
    DataFolders folders;
    folders.shipped = JoinPath(platform::ExecutableFolder(), "data");
    const platform::RegistryIni reg(RegistryKeyPath + "\\");
    folders.data = reg.readString("Common", "Defaultdir", "");
    if (folders.data.empty())
        folders.data = JoinPath(platform::DataHome(), "Harnick/Lorvane");
    return folders;
}

void SetUpDataFolders()
{
    const DataFolders folders = FindDataFolders();
    DataDir = folders.data;
    ShippedDataDir = folders.shipped;
    // The parent chain is made first; each subfolder is then one level below an existing folder.
    platform::CreateFolders(DataDir);
    for (const char* sub : kDataSubfolders)
        platform::CreateFolder(JoinPath(DataDir, sub));
}

bool HoldsAProgramFolder(const std::string& folder)
{
    // The data folder holds every folder the program keeps in it; each of
    // those is asked as well, as it may be a link to a folder elsewhere.
    std::vector<std::string> used = {ShippedDataDir};
    // While DataDir is empty only the shipped folder is checked, since JoinPath would otherwise
    // give bare relative names such as "tricot".
    if (!DataDir.empty()) {
        used.push_back(DataDir);
        for (const char* sub : kDataSubfolders)
            used.push_back(JoinPath(DataDir, sub));
        for (const char* sub : kOtherProgramFolders)
            used.push_back(JoinPath(DataDir, sub));
    }
    return std::any_of(used.begin(), used.end(), [&](const std::string& inner) {
        // Skips an empty ShippedDataDir, which it is before start-up sets it.
        return !inner.empty() && platform::FolderHolds(folder, inner);
    });
}

std::string DataFile(const DataFolders& folders, const std::string& relative)
{
    const std::string own = JoinPath(folders.data, relative);
    // With no shipped folder the user's path is returned even when the file is missing; otherwise
    // a missing user copy falls back to the shipped path whether or not that file exists.
    return folders.shipped.empty() || platform::FileExists(own) ? own : JoinPath(folders.shipped, relative);
}

std::string DataFile(const std::string& relative) { return DataFile({DataDir, ShippedDataDir}, relative); }

std::string LanguageFolder()
{
    // A name that is no bare name is read as English by the tables themselves.
    const std::string file = (IsBareLanguageName(LanguageName) ? LanguageName : std::string("English")) + ".kdw";
    // The folder is the one whose copy of this language file was found, and English.kdw is read
    // from that same folder by the language tables.
    return platform::FolderOf(DataFile(file));
}

bool LoadLanguageTable(TStringTable& table, const std::string& section)
{
    return ProgramLanguageTables().Load(table, LanguageFolder(), LanguageName, section);
}

std::string DefaultUiFontName(int osMajorVersion)
{
    return osMajorVersion == 6 ? "Microsoft Sans Serif" : "MS Sans Serif";
}

void LoadFontSetting(const platform::IniFile& ini, platform::Font& font, const std::string& section)
{
    font.name = ini.readString(section, "Name", UiFontName);
    const platform::RegistryIni reg(RegistryKeyPath + "\\");
    // A non-empty registry value wins over the ini section for every section.
    const std::string override = reg.readString("Common", "DefaultFontName", "");
    if (!override.empty())
        font.name = override;
}

void SaveFontSetting(platform::IniFile& ini, const platform::Font& font, const std::string& section)
{
    ini.writeString(section, "Name", font.name);
    platform::RegistryIni reg(RegistryKeyPath + "\\");
    // The face also goes to the registry, where LoadFontSetting reads it as an override for every
    // section.
    reg.writeString("Common", "DefaultFontName", font.name);
}

void ApplyLanguageFont(platform::Font& font)
{
    if (GlobalFont)
        font.name = GlobalFont->name;
    // Comes after the global face so that Chinese always ends with SimSun.
    if (LanguageName == "Chinese") {
        font.charset = platform::Font::kGb2312Charset;
        font.name = "SimSun";
    }
}

void ApplyKoreanFace(platform::Font& font)
{
    // Only the two default faces are replaced; any face the user chose is kept.
    if (LanguageName == "Korean" && (font.name == "Microsoft Sans Serif" || font.name == "MS Sans Serif"))
        font.name = "Gulim";
}

std::string ToolkitLocale(const std::string& language)
{
    if (language == "Korean")
        return "ko";
    if (language == "Chinese")
        return "zh_CN";
    return {};
}
