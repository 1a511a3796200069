// The zoom steps of the simulation window's popup menu and the 3D mapping
// programs it lists and starts.

#include "simulation/SimulationMenus.h"

#include "platform/sys/Registry.h"
#include "support/AdoptedPrograms.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A zoom between steps can still check a step: 1.3 checks 1.5, 2.7 checks 2, and 8.1 checks 8.
// Zooms 3 and 100.9 check none and give -1.
TEST(SimulationMenusTest, TheZoomChecksItsStep)
{
    const struct {
        std::int32_t zoom, tenths;
        const char* checked; // nullptr: none
    } cases[] = {
        {1, 0, "pmsmx1"}, {1, 2, "pmsmx1_2"}, {1, 5, "pmsmx1_5"}, {1, 3, "pmsmx1_5"}, {2, 0, "pmsmx2"},
        {2, 7, "pmsmx2"}, {4, 0, "pmsmx4"},   {8, 1, "pmsmx8"},   {16, 0, "pmsmx16"}, {3, 0, nullptr},
        {100, 9, nullptr},
    };
    for (const auto& c : cases) {
        const int step = CheckedZoomStep(c.zoom, c.tenths);
        SCOPED_TRACE(std::to_string(c.zoom) + "." + std::to_string(c.tenths));
        if (!c.checked) {
            EXPECT_EQ(step, -1);
            continue;
        }
        EXPECT_GE(step, 0);
        // Keeps a failed step of -1 from indexing kZoomSteps as a huge size_t.
        if (step >= 0) {
            EXPECT_STREQ(kZoomSteps[static_cast<std::size_t>(step)].Name, c.checked);
        }
    }
    // Every step checks itself.
    for (std::size_t i = 0; i < kZoomSteps.size(); ++i)
        EXPECT_EQ(CheckedZoomStep(kZoomSteps[i].Whole, kZoomSteps[i].Tenths), static_cast<int>(i));
}

// The survivors come out in reverse input order. "Tools", "", "9.9-b" and "12.345" are dropped,
// while "12345" and "1.2.3" stay.
TEST(SimulationMenusTest, VersionsAreListedLastToFirstAndOnlyShortNumbers)
{
    EXPECT_EQ(Kiv3DMenuVersions({"3.0", "2.10", "Tools", "12.345"}), (std::vector<std::string>{"2.10", "3.0"}));
    EXPECT_EQ(Kiv3DMenuVersions({"1", "", "1.2.3", "9.9-b", "12345"}), (std::vector<std::string>{"12345", "1.2.3", "1"}));
    EXPECT_TRUE(Kiv3DMenuVersions({}).empty());
}

// The registry store as an installer leaves it.
void Install(const std::string& version, const std::string& folder)
{
    // The program path is this folder joined with kiv3d.exe, as "/opt/kiv3d-3" gives
    // "/opt/kiv3d-3/kiv3d.exe" below.
    platform::RegistryIni registry(kKiv3DKey);
    registry.writeString(version + "\\Directory", "bin", folder);
}

// Removes the mapping programs' store when the test ends, however it ends.
struct InstalledStoreRemoval {
    InstalledStoreRemoval() = default;
    InstalledStoreRemoval(const InstalledStoreRemoval&) = delete;
    InstalledStoreRemoval& operator=(const InstalledStoreRemoval&) = delete;
    // Takes an error_code so that a missing store or a failed removal never throws from a
    // destructor.
    ~InstalledStoreRemoval()
    {
        std::error_code ec;
        fs::remove_all(platform::RegistryIni::storeFolder(kKiv3DKey), ec);
    }
};

TEST(SimulationMenusTest, TheInstalledVersionsComeFromTheRegistryStoreWhichIsNotMade)
{
    testenv::ScratchFolder scope; // nothing of the store exists yet
    const InstalledStoreRemoval removal;
    EXPECT_TRUE(InstalledKiv3DVersions().empty());
    EXPECT_FALSE(fs::exists(platform::RegistryIni::storeFolder(kKiv3DKey)));

    Install("3.0", "/opt/kiv3d-3");
    Install("2.10", "/opt/kiv3d-2");
    // A key that is not a version number: it is not listed, and its path lookup gives an empty
    // string.
    platform::RegistryIni(kKiv3DKey).writeString("Tools", "x", "y");
    EXPECT_EQ(InstalledKiv3DVersions(), (std::vector<std::string>{"2.10", "3.0"}));
    EXPECT_EQ(Kiv3DProgramPath("3.0"), "/opt/kiv3d-3/kiv3d.exe");
    EXPECT_EQ(Kiv3DProgramPath("Tools"), "");
    EXPECT_EQ(Kiv3DProgramPath("4.0"), "");
}

TEST(SimulationMenusTest, OnlyAnExecutableProgramIsStartedWithThePictureAsItsArgument)
{
    testenv::ScratchFolder folder;
    const InstalledStoreRemoval removal;
    Install("5.1", folder.path());
    // The name holds "$(x);" and spaces, so the script's copy matching it exactly shows that no
    // shell expanded the argument.
    const std::string picture = folder.file("sim $(x); y.bmp");
    // Not there yet, then not executable: nothing starts.
    EXPECT_FALSE(StartKiv3D("5.1", picture));
    folder.write("kiv3d.exe", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\n");
    EXPECT_FALSE(StartKiv3D("5.1", picture));
    // Only now is the file executable by its owner.
    fs::permissions(folder.file("kiv3d.exe"), fs::perms::owner_all);
    const testenv::AdoptedPrograms started;
    ASSERT_TRUE(StartKiv3D("5.1", picture));
    // The started child is waited for and must exit with 0 before its .arg file is read.
    ASSERT_EQ(started.WaitForOne(), 0);
    EXPECT_EQ(folder.read("kiv3d.exe.arg"), picture);
    EXPECT_FALSE(StartKiv3D("9.9", picture));
}

} // namespace
