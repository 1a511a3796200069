#include "platform/sys/FileSystem.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(FileSystem, MaskMatching)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"a.trc", "*.trc", true}, {"A.TRC", "*.trc", true}, {"a.trcx", "*.trc", false},
        {"ab", "a?", true}, {"a", "a?", false}, {"noext", "*.*", true}, {"x.y", "*.*", true},
        {"anything", "*", true}, {"a.b.trc", "*.trc", true}, {"trc", "*.trc", false},
    };
    for (const auto& [name, mask, match] : cases)
        EXPECT_EQ(MatchesMask(name, mask), match) << name << " " << mask;
}

TEST(FileSystem, ListFolderSortsAndFilters)
{
    testenv::ScratchFolder dir;
    dir.write("b.trc", "");
    dir.write("a.TRC", "");
    dir.write("c.txt", "");
    dir.write(".hidden.trc", "");
    ASSERT_TRUE(CreateFolder(dir.file("sub")));
    auto list = ListFolder(dir.path(), "*.trc");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "a.TRC");
    EXPECT_EQ(list[1].name, "b.trc");
    EXPECT_EQ(list[2].name, "sub");
    EXPECT_TRUE(list[2].isFolder);
}

TEST(FileSystem, PathParts)
{
    EXPECT_EQ(FileNameOf("/a/b/c.trc"), "c.trc");
    EXPECT_EQ(FolderOf("/a/b/c.trc"), "/a/b");
    EXPECT_EQ(FolderOf("/c.trc"), "/");
    EXPECT_EQ(FolderOf("c.trc"), "");
    EXPECT_EQ(ExtensionOf("/a.b/c.trc"), ".trc");
    EXPECT_EQ(ExtensionOf("/a.b/c"), "");
}

TEST(FileSystem, ExistsSizeRename)
{
    testenv::ScratchFolder dir;
    dir.write("f", "12345");
    EXPECT_TRUE(FileExists(dir.file("f")));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_EQ(FileSize(dir.file("f")), 5);
    EXPECT_TRUE(RenameFile(dir.file("f"), dir.file("g")));
    EXPECT_FALSE(FileExists(dir.file("f")));
    EXPECT_TRUE(RemoveFile(dir.file("g")));
    EXPECT_TRUE(DiskSpaceOf(dir.path()).has_value());
    EXPECT_FALSE(ExecutableFolder().empty());
}

} // namespace
