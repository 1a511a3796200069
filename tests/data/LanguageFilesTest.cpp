// Consistency of the three language files that ship in data/.
//
// Every window reads its texts by index from one section, and a text missing
// in Korean or Chinese falls back to English only when the section's Length in
// that file covers it. So the files must agree section by section: the same
// sections, the same Length, the same numbered keys, and translations that keep
// the line-break markers, format placeholders and menu accelerators of English.

#include "common/StatusCode.h"
#include "platform/sys/IniFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using platform::IniFile;

namespace {

const std::vector<std::string> kLanguages = {"English", "Korean", "Chinese"};
const std::vector<std::string> kTranslations = {"Korean", "Chinese"};

// The sections the program loads, and the status-text table.
const std::vector<std::string> kSections = {
    "Common", "Message", "Main", "Environment", "Viewer", "FileManager", "Guide Bar", "Treatment",
    "Design", "DesignViewer", "Editor", "PathData", "InputMode3", "Simulation", "Simulation Adv",
    "Capture", "Palette", "ColorLibrary", "ColorChart", "PaletteFileManager", "UserColor", "UserColorData",
    "DTPColorLibrary", "YarnDesign", "BaseYarnDesign", "YarnRepeat", "YarnUnit", "YarnTable",
    "YarnList", "Composition", "MetaData", "Cost", "Print", "HiddenPrintData", "Print_landscape",
    "Print_cost", "Status"};

std::string filePath(const std::string& language)
{
    return testenv::SourceDataFolder() + "/" + language + ".kdw";
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const IniFile& file(const std::string& language)
{
    static std::map<std::string, std::unique_ptr<IniFile>> files;
    auto& f = files[language];
    if (!f)
        f = std::make_unique<IniFile>(filePath(language));
    return *f;
}

int lengthOf(const std::string& language, const std::string& section)
{
    return file(language).readInteger(section, "Length", -1);
}

std::string text(const std::string& language, const std::string& section, int index)
{
    return file(language).readString(section, std::to_string(index), "");
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The offset of the first byte that breaks UTF-8 (overlong forms and
// surrogates included), or -1 when the text is valid.
long firstInvalidUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return static_cast<long>(i);
        }
        if (i + extra >= s.size())
            return static_cast<long>(i);
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return static_cast<long>(i);
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return static_cast<long>(i);
        i += extra + 1;
    }
    return -1;
}

int countLineBreakMarkers(const std::string& s)
{
    int n = 0;
    for (auto p = s.find("\\n"); p != std::string::npos; p = s.find("\\n", p + 2))
        ++n;
    return n;
}

// printf-style placeholders in their order ("%d", "%s", "%.2f"); "%%" is none.
std::vector<std::string> placeholders(const std::string& s)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%')
            continue;
        if (i + 1 < s.size() && s[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < s.size() && std::strchr("-+ #0123456789.", s[j]))
            ++j;
        if (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j])))
            out.push_back(s.substr(i, j - i + 1));
        i = j;
    }
    return out;
}

// The letter after a single "&" (a menu accelerator), upper case, or 0.
char accelerator(const std::string& s)
{
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&')
            continue;
        if (s[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 1])));
    }
    return 0;
}

TEST(LanguageFiles, AreValidUtf8)
{
    for (const auto& language : kLanguages) {
        const std::string bytes = readBytes(filePath(language));
        EXPECT_FALSE(bytes.empty()) << filePath(language);
        EXPECT_EQ(firstInvalidUtf8(bytes), -1) << language << ": byte offset of the first bad sequence";
    }
}

// The reader keeps the first of two equal section names or keys and ignores
// the second, so a doubled entry would hide a text without any sign.
TEST(LanguageFiles, NameNoSectionOrKeyTwice)
{
    for (const auto& language : kLanguages) {
        std::istringstream lines(readBytes(filePath(language)));
        std::set<std::string> sections;
        std::set<std::string> keys;
        std::string section;
        std::string line;
        while (std::getline(lines, line)) {
            const std::string t = trim(line);
            if (t.empty() || t[0] == ';')
                continue;
            if (t[0] == '[') {
                section = lower(trim(t.substr(1, t.find(']') - 1)));
                EXPECT_TRUE(sections.insert(section).second) << language << ": [" << section << "] twice";
                keys.clear();
                continue;
            }
            const auto eq = t.find('=');
            EXPECT_NE(eq, std::string::npos) << language << ": stray line \"" << t << "\"";
            if (eq == std::string::npos)
                continue;
            const std::string key = lower(trim(t.substr(0, eq)));
            EXPECT_TRUE(keys.insert(key).second) << language << ": [" << section << "] key " << key << " twice";
        }
    }
}

TEST(LanguageFiles, HoldEverySectionWithTheSameLength)
{
    for (const auto& section : kSections) {
        const int english = lengthOf("English", section);
        EXPECT_GE(english, 0) << "English [" << section << "] lacks a Length";
        for (const auto& language : kTranslations)
            EXPECT_EQ(lengthOf(language, section), english) << language << " [" << section << "]";
    }
    // A section that only one file has would be read by no window.
    for (const auto& language : kLanguages)
        for (const auto& name : file(language).sectionNames())
            EXPECT_TRUE(std::any_of(kSections.begin(), kSections.end(),
                                    [&](const std::string& s) { return lower(s) == lower(name); }))
                << language << ": unknown section [" << name << "]";
}

TEST(LanguageFiles, NumberTheTextsFromZeroBelowTheLength)
{
    for (const auto& language : kLanguages) {
        for (const auto& section : kSections) {
            const int length = lengthOf(language, section);
            for (const auto& key : file(language).keyNames(section)) {
                if (lower(key) == "length")
                    continue;
                const bool decimal = !key.empty() && key.size() <= 5 &&
                                     std::all_of(key.begin(), key.end(), ::isdigit) &&
                                     (key == "0" || key[0] != '0');
                EXPECT_TRUE(decimal) << language << " [" << section << "] key \"" << key << "\"";
                if (decimal) {
                    EXPECT_LT(std::stoi(key), length) << language << " [" << section << "] key " << key;
                }
            }
        }
    }
}

TEST(LanguageFiles, GiveEveryTextOfAFilledSectionInEveryLanguage)
{
    for (const auto& section : kSections) {
        const int length = lengthOf("English", section);
        for (int i = 0; i < length; ++i) {
            EXPECT_FALSE(text("English", section, i).empty()) << "English [" << section << "] " << i;
            for (const auto& language : kTranslations)
                EXPECT_FALSE(text(language, section, i).empty()) << language << " [" << section << "] " << i;
        }
    }
}

TEST(LanguageFiles, KeepLineBreaksPlaceholdersAndAcceleratorsOfEnglish)
{
    for (const auto& section : kSections) {
        const int length = lengthOf("English", section);
        for (int i = 0; i < length; ++i) {
            const std::string english = text("English", section, i);
            for (const auto& language : kTranslations) {
                const std::string t = text(language, section, i);
                if (t.empty())
                    continue; // falls back to English
                const std::string where = language + " [" + section + "] " + std::to_string(i);
                EXPECT_EQ(countLineBreakMarkers(t), countLineBreakMarkers(english)) << where;
                EXPECT_EQ(placeholders(t), placeholders(english)) << where;
                EXPECT_EQ(accelerator(t), accelerator(english)) << where;
            }
        }
    }
}

// The status texts name their code so that a user can report it. The codes
// are found through the program's own code-to-index map.
TEST(LanguageFiles, NameTheCodeInEveryStatusText)
{
    int mapped = 0;
    for (const StatusCode classBits : {0x40000000u, 0x80000000u, 0xC0000000u}) {
        for (StatusCode low = 0; low <= 0xFFF; ++low) {
            const StatusCode code = classBits | low;
            const int index = StatusTextIndex(code);
            if (index < 0)
                continue;
            ++mapped;
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", code);
            for (const auto& language : kLanguages)
                EXPECT_NE(text(language, "Status", index).find(hex), std::string::npos)
                    << language << " [Status] " << index << " should name " << hex;
        }
    }
    EXPECT_GT(mapped, 0);
}

} // namespace
