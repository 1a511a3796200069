// The two folders that stand for the program's data folder: the user's, which
// every write goes to, and the shipped one beside the executable, read when
// the user has no copy of a file.

#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Registry.h"
#include "support/TestEnv.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each test gets its own config and data homes through XDG_CONFIG_HOME and XDG_DATA_HOME, so
// registry values and the per-user folder start empty, and the three globals the tests assign are
// put back afterwards.
class DataFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DataDir, ShippedDataDir and LanguageName are saved in this order, and TearDown restores
        // them by the same indices.
        saved_ = {DataDir, ShippedDataDir, LanguageName};
        // A registry of its own, without any value, and a data home of its own.
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    }
    void TearDown() override
    {
        testenv::PinProcess();
        DataDir = saved_[0];
        ShippedDataDir = saved_[1];
        LanguageName = saved_[2];
    }
    // Writes Common/Defaultdir under RegistryKeyPath, in the registry that SetUp pointed at the
    // scratch config folder.
    static void setDefaultdir(const std::string& value)
    {
        platform::RegistryIni(RegistryKeyPath + "\\").writeString("Common", "Defaultdir", value);
    }

    testenv::ScratchFolder config, dataHome, own, shipped;

private:
    std::array<std::string, 3> saved_;
};

TEST_F(DataFolders, TheUsersFolderUnlessTheRegistryNamesAnother)
{
    // The folder expected when the registry names none: a fixed path under the scratch
    // XDG_DATA_HOME.
    const std::string perUser = dataHome.path() + "/Harnick/Lorvane";
    struct Case {
        const char* name;
        std::optional<std::string> defaultdir;
        std::string expected;
    } cases[] = {
        {"no value", std::nullopt, perUser},
        {"an empty value counts as absent", std::string(), perUser},
        {"a named folder", own.path(), own.path()},
    };
    // The cases share one registry and run in order, so each case's value replaces the last: none,
    // then empty, then own.path().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.defaultdir)
            setDefaultdir(*c.defaultdir);
        const ::DataFolders found = FindDataFolders();
        EXPECT_EQ(found.data, c.expected);
        // The shipped folder is the "data" folder beside the executable, whatever the registry
        // holds.
        EXPECT_EQ(found.shipped, JoinPath(platform::ExecutableFolder(), "data"));
    }
}

TEST_F(DataFolders, StartUpMakesTheDataFolderAndItsSubfolders)
{
    SetUpDataFolders();
    EXPECT_EQ(DataDir, dataHome.path() + "/Harnick/Lorvane");
    for (const char* sub : {"tricot", "bmp", "layer", "Upload"})
        EXPECT_TRUE(platform::FolderExists(JoinPath(DataDir, sub))) << sub;
    // A second call must find the existing folders and not fail on them.
    SetUpDataFolders(); // a second start finds them
    EXPECT_TRUE(platform::FolderExists(JoinPath(DataDir, "tricot")));
}

TEST_F(DataFolders, AReadLooksInTheUsersFolderFirst)
{
    own.write("mine.kdw", "x");
    own.write("both.kdw", "x");
    shipped.write("both.kdw", "x");
    shipped.write("shipped.kdw", "x");
    // Built directly, with data first and shipped second, so this test needs no registry or
    // environment.
    const ::DataFolders folders{own.path(), shipped.path()};
    EXPECT_EQ(DataFile(folders, "mine.kdw"), own.file("mine.kdw"));
    EXPECT_EQ(DataFile(folders, "both.kdw"), own.file("both.kdw"));
    EXPECT_EQ(DataFile(folders, "shipped.kdw"), shipped.file("shipped.kdw"));
    // A file in neither folder still gets the shipped path, not an empty string.
    EXPECT_EQ(DataFile(folders, "neither.kdw"), shipped.file("neither.kdw"));
}

TEST_F(DataFolders, LanguageTablesComeFromTheShippedFilesUnlessTheUserHasOwn)
{
    DataDir = own.path();
    ShippedDataDir = shipped.path();
    LanguageName = "English";
    // LoadLanguageTable reads the globals set above; only the shipped copy exists here, so it is
    // the one used.
    shipped.write("English.kdw", "[Main]\nLength=1\n0=Shipped\n");
    TStringTable table;
    ASSERT_TRUE(LoadLanguageTable(table, "Main"));
    EXPECT_EQ(table.Text(0), "Shipped");
    // Writing the user's copy after the first load shows that the next load looks again and
    // prefers it.
    own.write("English.kdw", "[Main]\nLength=1\n0=Own\n");
    ASSERT_TRUE(LoadLanguageTable(table, "Main"));
    EXPECT_EQ(table.Text(0), "Own");
}

} // namespace
