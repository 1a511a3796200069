/*
 * Tests for RegistryIni, which maps a registry-style key path to a folder under XDG_CONFIG_HOME
 * and keeps string values there, grouped in sections. A later object opened on the same key reads
 * what an earlier one wrote. Section and value names match without regard to case. An empty value
 * counts as present. A store that cannot be opened returns defaults and refuses writes.
 */
#include "platform/sys/Registry.h"
#include "support/TestEnv.h"

#include <cstdlib>
#include <gtest/gtest.h>

using platform::RegistryIni;

namespace {

TEST(Registry, KeyPathMapsBelowTheConfigurationFolder)
{
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryIni::storeFolder("\\Software\\Harnick\\Lorvane\\3.2.1\\"), config + "/Harnick/Lorvane/3.2.1");
    EXPECT_EQ(RegistryIni::storeFolder("SOFTWARE\\Harnick\\Kiv3D\\"), config + "/Harnick/Kiv3D");
    // A ".." component, or nothing after Software, maps to an empty folder.
    EXPECT_EQ(RegistryIni::storeFolder("\\Software\\..\\x"), "");
    EXPECT_EQ(RegistryIni::storeFolder("\\Software\\"), "");
}

TEST(Registry, ValuesPersistBetweenAccessorsAndEmptyDiffersFromMissing)
{
    const std::string key = "\\Software\\HarnickTest\\Reg1\\";
    {
        RegistryIni reg(key);
        ASSERT_TRUE(reg.opened());
        EXPECT_FALSE(reg.valueExists("Common", "Defaultdir"));
        ASSERT_TRUE(reg.writeString("Common", "Defaultdir", ""));
        ASSERT_TRUE(reg.writeString("Recent Files", "0", "/a/b.trc"));
    }
    RegistryIni reg(key);
    EXPECT_TRUE(reg.valueExists("common", "defaultdir"));
    EXPECT_EQ(reg.readString("Common", "Defaultdir", "x"), "");
    EXPECT_EQ(reg.readString("Recent Files", "0", ""), "/a/b.trc");
    EXPECT_EQ(reg.readString("Recent Files", "1", "none"), "none");
}

TEST(Registry, SubkeyNamesAreTheFirstLevel)
{
    const std::string key = "\\Software\\HarnickTest\\Kiv3D\\";
    RegistryIni reg(key);
    ASSERT_TRUE(reg.writeString("3.0\\Directory", "bin", "/opt/kiv"));
    ASSERT_TRUE(reg.writeString("3.1\\Directory", "bin", "/opt/kiv31"));
    ASSERT_TRUE(reg.writeString("3.0", "x", "y"));
    // Only the part before the first backslash counts, so both "3.0" sections give one name.
    EXPECT_EQ(reg.subkeyNames(), (std::vector<std::string>{"3.0", "3.1"}));
}

TEST(Registry, AnUnopenableStoreReadsDefaultsAndIgnoresWrites)
{
    // If the variable was unset, it is restored as an empty string.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/proc/no-such-place", 1);
    RegistryIni reg("\\Software\\Harnick\\Lorvane\\3.2.1\\");
    EXPECT_FALSE(reg.opened());
    EXPECT_EQ(reg.readString("Common", "DefaultFontName", "dflt"), "dflt");
    EXPECT_FALSE(reg.writeString("Common", "DefaultFontName", "x"));
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

} // namespace
