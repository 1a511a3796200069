#include "platform/sys/FileSystem.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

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

TEST(FileSystem, AWholeFileIsReadOnlyFromARegularFileAndNeverWaitsOnAPipe)
{
    testenv::ScratchFolder dir;
    const std::string bytes("one\0two\nthree", 13);
    dir.write("plain.bin", bytes);
    std::string read = "kept";
    ASSERT_TRUE(ReadWholeFile(dir.file("plain.bin"), read));
    EXPECT_EQ(read, bytes);
    dir.write("empty.bin", "");
    ASSERT_TRUE(ReadWholeFile(dir.file("empty.bin"), read));
    EXPECT_EQ(read, "");

    // A pipe nobody writes to would block the open and the read for ever;
    // a device may never end.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    read = "kept";
    for (const std::string& path : {dir.file("pipe"), std::string("/dev/zero"), dir.path(), dir.file("missing")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ReadWholeFile(path, read));
        EXPECT_EQ(read, "kept");
        RegularFile file;
        EXPECT_FALSE(file.open(path));
    }

    RegularFile file;
    ASSERT_TRUE(file.open(dir.file("plain.bin")));
    EXPECT_EQ(file.size(), 13u);
    char first[4] = {};
    ASSERT_TRUE(file.read(first, 4));
    EXPECT_EQ(std::string(first, 4), std::string("one\0", 4));
    char rest[20] = {};
    // The file ends before 20 more bytes.
    EXPECT_FALSE(file.read(rest, sizeof rest));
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
