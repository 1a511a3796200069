#include "platform/sys/FileSystem.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
    // a device may never end (the null device, which ends at once, stands
    // for one here, so that a reader that took it would fail this test
    // rather than read for ever).
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    read = "kept";
    for (const std::string& path : {dir.file("pipe"), std::string("/dev/null"), dir.path(), dir.file("missing")}) {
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

namespace {

// The names of the files opened under a watched folder since the watch
// began (inotify's IN_OPEN), read without waiting.
class OpenWatch {
public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watch(const std::string& folder) const { return fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN) >= 0; }
    std::vector<std::string> opened() const
    {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                names.push_back(event->len > 0 ? event->name : ".");
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return names;
    }

private:
    int fd_;
};

} // namespace

TEST(FileSystem, APipeADeviceOrAFolderIsRefusedWithoutBeingOpened)
{
    // Opening one can act by itself: a FIFO's writer let go, a tape rewound
    // when it is closed. The device is a node of the null device's numbers
    // in the folder, where only root may make one.
    testenv::ScratchFolder dir;
    dir.write("plain.bin", "bytes");
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0700), 0);
    std::vector<std::string> refused = {"pipe", "folder"};
    if (::mknod(dir.file("device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        refused.push_back("device");
    else
        std::printf("No device node tried: only root may make one (%s).\n", std::strerror(errno));
    OpenWatch watch;
    ASSERT_TRUE(watch.watch(dir.path()));
    ASSERT_TRUE(watch.watch(dir.file("folder")));
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        RegularFile file;
        EXPECT_FALSE(file.open(dir.file(name)));
        std::string read = "kept";
        EXPECT_FALSE(ReadWholeFile(dir.file(name), read));
        EXPECT_EQ(read, "kept");
    }
    EXPECT_EQ(watch.opened(), std::vector<std::string>{});
    // The watch sees an open: the regular file's.
    RegularFile file;
    EXPECT_TRUE(file.open(dir.file("plain.bin")));
    EXPECT_EQ(watch.opened(), std::vector<std::string>{"plain.bin"});
}

TEST(FileSystem, AFileOpenedIsTheRegularFileThatWasLookedAt)
{
    // Its name swapped with a FIFO's over and over while it is opened: an
    // open that succeeds has the regular file, never the FIFO, whose read
    // (nobody writes to it) would end at once with nothing.
    testenv::ScratchFolder dir;
    const std::string bytes = "the picture's bytes";
    dir.write("file", bytes);
    ASSERT_EQ(::mkfifo(dir.file("other").c_str(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread swapping([&] {
        while (!done)
            ::renameat2(AT_FDCWD, dir.file("file").c_str(), AT_FDCWD, dir.file("other").c_str(), RENAME_EXCHANGE);
    });
    int opened = 0, refused = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        RegularFile file;
        if (!file.open(dir.file("file"))) {
            ++refused;
            continue;
        }
        ++opened;
        std::string read(bytes.size(), '\0');
        const bool whole = file.size() == bytes.size() && file.read(read.data(), read.size()) && read == bytes;
        EXPECT_TRUE(whole) << "opened " << file.size() << " bytes: " << read;
        if (!whole)
            break;
    }
    done = true;
    swapping.join();
    std::printf("%d opens of the regular file, %d refused.\n", opened, refused);
    EXPECT_GT(opened, 0);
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
