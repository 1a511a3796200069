#include "common/Common.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"

const std::string RegistryKeyPath = std::string("\\Software\\Harnick\\Lorvane\\") + kVersionText;

std::string DataDir;
std::string LanguageName = "English";
std::string UiFontName;
std::unique_ptr<platform::Font> GlobalFont;
TStringTable CommonStrings;
TStringTable MessageStrings;

std::string DefaultUiFontName(int osMajorVersion)
{
    return osMajorVersion == 6 ? "Microsoft Sans Serif" : "MS Sans Serif";
}

void LoadFontSetting(const platform::IniFile& ini, platform::Font& font, const std::string& section)
{
    font.name = ini.readString(section, "Name", UiFontName);
    const platform::RegistryIni reg(RegistryKeyPath + "\\");
    const std::string override = reg.readString("Common", "DefaultFontName", "");
    if (!override.empty())
        font.name = override;
}

void SaveFontSetting(platform::IniFile& ini, const platform::Font& font, const std::string& section)
{
    ini.writeString(section, "Name", font.name);
    platform::RegistryIni reg(RegistryKeyPath + "\\");
    reg.writeString("Common", "DefaultFontName", font.name);
}

void ApplyLanguageFont(platform::Font& font)
{
    if (GlobalFont)
        font.name = GlobalFont->name;
    if (LanguageName == "Chinese") {
        font.charset = platform::Font::kGb2312Charset;
        font.name = "SimSun";
    }
}

void ApplyKoreanFace(platform::Font& font)
{
    if (LanguageName == "Korean" && (font.name == "Microsoft Sans Serif" || font.name == "MS Sans Serif"))
        font.name = "Gulim";
}
