/*
 * Covers TStringTable, which loads one section of a "<language>.kdw" file from a folder, with
 * English's file filling in texts the chosen language lacks, and StringTableText, which gives the
 * text at an index or a default. LanguageTables adds a cache that shares texts between tables and
 * reads a changed file again. The font helpers pick the program's face from the settings file, the
 * registry and the language, and ToolkitLocale names a locale for each language. The fixture
 * writes both language files afresh for each test, so a test may overwrite them.
 */
#include "common/Common.h"
#include "common/LanguageTables.h"
#include "common/StringTable.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class LanguageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // English holds every key of Main, plus a section that Korean lacks.
        dir.write("English.kdw", "[Main]\nLength=4\n0=New\n1=Open\n2=Save\n3=Quit\n[OnlyEnglish]\nLength=2\n0=a\n1=b\n");
        // Korean writes its section name and count key in other letter case, leaves key 1 out of
        // Main, and uses the two-character \n marker in Lines.
        dir.write("Korean.kdw", "[main]\nLENGTH=3\n0=\xEC\x83\x88\xEB\xA1\x9C\n2=\xEC\xA0\x80\xEC\x9E\xA5\n"
                                "[Lines]\nLength=2\n0=one\\ntwo\n1=a\\nb\\nc\\nd\n");
    }
    testenv::ScratchFolder dir;
};

TEST_F(LanguageFiles, MissingTextsFallBackToEnglish)
{
    TStringTable t;
    ASSERT_TRUE(t.Load(dir.path(), "Korean", "Main"));
    ASSERT_EQ(t.Count(), 3); // the count comes from the chosen language alone
    EXPECT_EQ(StringTableText(t, 0), "\xEC\x83\x88\xEB\xA1\x9C");
    EXPECT_EQ(StringTableText(t, 1), "Open");
    EXPECT_EQ(StringTableText(t, 2), "\xEC\xA0\x80\xEC\x9E\xA5");
    // Key 3 exists in English, but the count of 3 ends the table before it.
    EXPECT_EQ(StringTableText(t, 3), "");
    // The default is returned only when there is no text, and here English supplies one.
    EXPECT_EQ(StringTableText(t, 1, "Own"), "Open");
}

TEST_F(LanguageFiles, LineBreakMarkersBecomeCrLf)
{
    TStringTable t;
    ASSERT_TRUE(t.Load(dir.path(), "Korean", "Lines"));
    EXPECT_EQ(StringTableText(t, 0), "one\r\ntwo");
    EXPECT_EQ(StringTableText(t, 1), "a\r\nb\r\nc\r\nd");
}

TEST_F(LanguageFiles, EmptyTables)
{
    TStringTable t;
    // A section that only English has: the chosen file gives no count.
    EXPECT_FALSE(t.Load(dir.path(), "Korean", "OnlyEnglish"));
    // A failed load leaves an empty table.
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(StringTableText(t, 0), "");
    EXPECT_EQ(StringTableText(t, 0, "Own"), "Own");
    // A missing language file.
    EXPECT_FALSE(t.Load(dir.path(), "Chinese", "Main"));
    // Loading again replaces the texts.
    ASSERT_TRUE(t.Load(dir.path(), "English", "Main"));
    EXPECT_EQ(t.Count(), 4);
    // Index 5 is past English's count of 4.
    EXPECT_EQ(StringTableText(t, 5), "");
    ASSERT_TRUE(t.Load(dir.path(), "English", "OnlyEnglish"));
    EXPECT_EQ(t.Count(), 2);
}

TEST_F(LanguageFiles, LengthsBeyondTheKeysPresentCountOnlyThoseKeys)
{
    // Start-up loads every section: a damaged count must neither stop it
    // (2,147,483,647 texts cannot be had) nor take seconds and gigabytes.
    dir.write("Korean.kdw", "[Main]\nLength=2147483647\n0=a\n2=c\n"
                            "[Big]\nLength=100000000\n1=x\n007=leading zero\n+5=sign\n5a=letter\n"
                            "99999999999=too long\n100000000=at the count\n"
                            "[Short]\nLength=2\n0=kept\n1=kept\n5=beyond the count\n");
    // The expected counts are the smaller of Length and one past the highest accepted key,
    // English's keys included. Main is min(2147483647, 3 + 1) = 4. Big keeps only key 1, because
    // 007, +5, 5a, the 11-digit key and 100000000 (not below its Length) are all refused. Short
    // keeps keys 0 and 1 of its 2.
    const struct {
        const char* section;
        int count;
        std::vector<std::string> texts; // 0 to count - 1
    } cases[] = {
        // Key 3 is English's: the fallback still counts.
        {"Main", 4, {"a", "Open", "c", "Quit"}},
        {"Big", 2, {"", "x"}},
        {"Short", 2, {"kept", "kept"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        TStringTable t;
        EXPECT_TRUE(t.Load(dir.path(), "Korean", c.section));
        EXPECT_EQ(t.Count(), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(StringTableText(t, i), c.texts[std::size_t(i)]) << i;
        EXPECT_EQ(StringTableText(t, c.count), "");
        EXPECT_EQ(StringTableText(t, 7), "");
    }
}

TEST_F(LanguageFiles, LanguageNamesThatAreNotBareFallBackToEnglish)
{
    testenv::ScratchFolder other;
    other.write("Evil.kdw", "[Main]\nLength=1\n0=evil\n");
    // Absolute paths, relative paths with "..", a bare ".." and a backslash are all refused as
    // language names; Load still succeeds with English's "New" from dir and never the other
    // folder's text.
    const std::vector<std::string> bad_names = {other.path() + "/Evil", "../" + other.path().substr(1) + "/Evil", "..", "a\\b"};
    for (const std::string& bad : bad_names) {
        TStringTable t;
        EXPECT_TRUE(t.Load(dir.path(), bad, "Main")) << bad;
        EXPECT_EQ(StringTableText(t, 0), "New") << bad;
    }
    EXPECT_TRUE(IsBareLanguageName("Korean"));
    EXPECT_FALSE(IsBareLanguageName(""));
}

TEST_F(LanguageFiles, TheWindowsTablesAreReadOnceAndShared)
{
    // One cache serves every Load below, and another language or folder means another file.
    LanguageTables tables;
    TStringTable a, b, direct;
    ASSERT_TRUE(tables.Load(a, dir.path(), "Korean", "Main"));
    ASSERT_TRUE(tables.Load(b, dir.path(), "Korean", "Main"));
    ASSERT_TRUE(direct.Load(dir.path(), "Korean", "Main"));
    // The texts are those the files give, and the two tables hold one copy.
    ASSERT_EQ(a.Count(), direct.Count());
    for (int i = 0; i < direct.Count(); ++i)
        EXPECT_EQ(a.Text(i), direct.Text(i)) << i;
    // Equal addresses show that both tables share one stored text rather than copies.
    EXPECT_EQ(&a.Text(1), &b.Text(1));
    EXPECT_FALSE(tables.Load(a, dir.path(), "Korean", "OnlyEnglish"));
    // A failed load through the cache also empties the table.
    EXPECT_EQ(a.Count(), 0);

    // A file that changed is read again; one that went gives no tables.
    dir.write("Korean.kdw", "[Main]\nLength=1\n0=changed\n");
    ASSERT_TRUE(tables.Load(a, dir.path(), "Korean", "Main"));
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(StringTableText(a, 0), "changed");
    EXPECT_EQ(StringTableText(b, 0), "\xEC\x83\x88\xEB\xA1\x9C"); // a table handed out keeps its texts
    std::filesystem::remove(dir.file("Korean.kdw"));
    // With the file gone, the cached copy is not used.
    EXPECT_FALSE(tables.Load(a, dir.path(), "Korean", "Main"));
    // Another language or folder is another file.
    ASSERT_TRUE(tables.Load(a, dir.path(), "English", "Main"));
    EXPECT_EQ(StringTableText(a, 3), "Quit");
}

TEST(ProgramFont, FaceFromSettingsRegistryAndLanguage)
{
    testenv::ScratchFolder dir;
    platform::IniFile ini(dir.file("Environment.ini"));
    UiFontName = DefaultUiFontName(0);
    EXPECT_EQ(UiFontName, "MS Sans Serif");
    EXPECT_EQ(DefaultUiFontName(6), "Microsoft Sans Serif");

    platform::Font f;
    // With no Name in the settings file, the face comes out as the default stored above.
    LoadFontSetting(ini, f, "Font");
    EXPECT_EQ(f.name, "MS Sans Serif");

    LanguageName = "Korean";
    // With LanguageName set to Korean, the face becomes Gulim.
    ApplyKoreanFace(f);
    EXPECT_EQ(f.name, "Gulim");

    ini.writeString("Font", "Name", "Arial");
    // A Name in the settings file replaces the face set earlier.
    LoadFontSetting(ini, f, "Font");
    EXPECT_EQ(f.name, "Arial");
    {
        platform::RegistryIni reg(RegistryKeyPath + "\\");
        reg.writeString("Common", "DefaultFontName", "");
    }
    LoadFontSetting(ini, f, "Font");
    EXPECT_EQ(f.name, "Arial"); // an empty registry value does not override
    {
        platform::RegistryIni reg(RegistryKeyPath + "\\");
        reg.writeString("Common", "DefaultFontName", "Verdana");
    }
    LoadFontSetting(ini, f, "Font");
    // A non-empty registry value wins over the settings file's Name.
    EXPECT_EQ(f.name, "Verdana");

    // Saving writes the face (only the face) to the settings and the registry.
    f.name = "Tahoma";
    f.size = 20;
    SaveFontSetting(ini, f, "Font");
    EXPECT_EQ(platform::IniFile(dir.file("Environment.ini")).readString("Font", "Name", ""), "Tahoma");
    EXPECT_EQ(platform::RegistryIni(RegistryKeyPath + "\\").readString("Common", "DefaultFontName", ""), "Tahoma");
    {
        // The registry value is put back to empty, which LoadFontSetting ignores, so Tahoma does
        // not reach later reads of this registry.
        platform::RegistryIni reg(RegistryKeyPath + "\\");
        reg.writeString("Common", "DefaultFontName", "");
    }

    // ApplyLanguageFont takes its face from GlobalFont unless the language is Chinese, which gets
    // SimSun with the GB2312 charset; for English, the size stays at 12 and the charset is the
    // default.
    GlobalFont = std::make_unique<platform::Font>();
    GlobalFont->name = "Tahoma";
    platform::Font control;
    control.size = 12;
    LanguageName = "English";
    ApplyLanguageFont(control);
    EXPECT_EQ(control.name, "Tahoma");
    EXPECT_EQ(control.size, 12);
    EXPECT_EQ(control.charset, platform::Font::kDefaultCharset);
    LanguageName = "Chinese";
    ApplyLanguageFont(control);
    EXPECT_EQ(control.name, "SimSun");
    EXPECT_EQ(control.charset, platform::Font::kGb2312Charset);
    LanguageName = "chinese"; // compared with letter case
    platform::Font other;
    ApplyLanguageFont(other);
    EXPECT_EQ(other.name, "Tahoma");
    // This test resets GlobalFont and LanguageName itself, because it has no fixture to do so.
    GlobalFont.reset();
    LanguageName = "English";
}

} // namespace

namespace {

TEST(ToolkitLocale, EachLanguageNamesTheToolkitsTranslation)
{
    // Only Korean and Chinese name a locale; any other name, the empty one included, gives "".
    const struct {
        const char* language;
        const char* locale;
    } cases[] = {{"Korean", "ko"}, {"Chinese", "zh_CN"}, {"English", ""}, {"German", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ToolkitLocale(c.language), c.locale) << c.language;
}

} // namespace
