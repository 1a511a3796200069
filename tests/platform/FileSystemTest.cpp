#include "platform/sys/FileSystem.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sched.h>
#include <string>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>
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

namespace {

// The names of the files opened under a watched folder since the watch
// began (inotify's IN_OPEN), "." for a watched file itself, read without
// waiting.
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


// Runs `opening` in a thread of its own, which it is given `limit` to end.
// Should it not have ended, it is taken to wait in an open: the test fails
// saying `waiting`, and `letGo` is called every 10 ms until the thread ends,
// to free it. So an open that waits fails its test in seconds rather than
// at the test run's time limit. A thread still not ended 5 s after it was
// let go ends the test program, saying so.
void RunUnderWatchdog(const std::function<void()>& opening, std::chrono::milliseconds limit,
                      const std::function<void()>& letGo, const std::string& waiting)
{
    std::promise<void> ended;
    std::future<void> end = ended.get_future();
    std::thread thread([&] {
        opening();
        ended.set_value();
    });
    if (end.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << waiting << ": the opens had not ended after " << limit.count() << " ms";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do
            letGo();
        while (end.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready
               && std::chrono::steady_clock::now() < giveUp);
        if (end.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            std::fprintf(stderr, "The opens still wait 5 s after they were let go (%s).\n", waiting.c_str());
            std::abort();
        }
    }
    thread.join();
}

// Lets go of an open that waits in a FIFO for a writer: the FIFO opened
// for writing without waiting, which succeeds while a reader waits in its
// open, and frees it (and opens after it wait no more). Held until it goes.
class FifoWriter {
public:
    explicit FifoWriter(std::string path) : path_(std::move(path)) {}
    ~FifoWriter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    void open()
    {
        if (fd_ < 0)
            fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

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
    FifoWriter writer(dir.file("pipe"));
    RunUnderWatchdog(
        [&] {
            for (const std::string& path : {dir.file("pipe"), std::string("/dev/null"), dir.path(), dir.file("missing")}) {
                SCOPED_TRACE(path);
                EXPECT_FALSE(ReadWholeFile(path, read));
                EXPECT_EQ(read, "kept");
                RegularFile file;
                EXPECT_FALSE(file.open(path));
            }
        },
        std::chrono::seconds(5), [&] { writer.open(); }, "an open waited in the pipe");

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
    FifoWriter writer(dir.file("pipe"));
    RunUnderWatchdog(
        [&] {
            for (const std::string& name : refused) {
                SCOPED_TRACE(name);
                RegularFile file;
                EXPECT_FALSE(file.open(dir.file(name)));
                std::string read = "kept";
                EXPECT_FALSE(ReadWholeFile(dir.file(name), read));
                EXPECT_EQ(read, "kept");
            }
        },
        std::chrono::seconds(5), [&] { writer.open(); }, "an open waited in the pipe");
    EXPECT_EQ(watch.opened(), std::vector<std::string>{});
    // The watch sees an open: the regular file's.
    RegularFile file;
    EXPECT_TRUE(file.open(dir.file("plain.bin")));
    EXPECT_EQ(watch.opened(), std::vector<std::string>{"plain.bin"});
}

TEST(FileSystem, AFileOpenedIsTheRegularFileThatWasLookedAt)
{
    // Its name swapped over and over with another's while it is opened again
    // and again, the other a FIFO, a device or a link to a FIFO: an open that
    // succeeds has the regular file, whose bytes it reads, and the other is
    // never opened (a FIFO's open would wait for a writer, and a read of it
    // or of the device would end at once with nothing). The device is a node
    // of the null device's numbers, which only root may make.
    enum class Other { Fifo, Device, LinkToFifo };
    const std::pair<Other, const char*> cases[] = {
        {Other::Fifo, "a FIFO"}, {Other::Device, "a device"}, {Other::LinkToFifo, "a link to a FIFO"}};
    const auto swappedFor = std::chrono::milliseconds(1500);
    std::string noDevice;
    for (const auto& [other, name] : cases) {
        SCOPED_TRACE(name);
        testenv::ScratchFolder dir;
        const std::string bytes = "the picture's bytes";
        dir.write("file", bytes);
        // A FIFO is also named "fifo", where the watchdog finds it however
        // the names stand.
        if (other == Other::Device) {
            if (::mknod(dir.file("other").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                noDevice = std::strerror(errno);
                continue;
            }
        } else {
            ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
            ASSERT_EQ(other == Other::Fifo ? ::link(dir.file("fifo").c_str(), dir.file("other").c_str())
                                           : ::symlink("fifo", dir.file("other").c_str()),
                      0);
        }
        OpenWatch watch;
        ASSERT_TRUE(watch.watch(dir.file(other == Other::Device ? "other" : "fifo")));

        std::atomic<bool> done{false};
        std::thread swapping([&] {
            while (!done)
                ::renameat2(AT_FDCWD, dir.file("file").c_str(), AT_FDCWD, dir.file("other").c_str(), RENAME_EXCHANGE);
        });
        int opened = 0, refused = 0;
        FifoWriter writer(dir.file("fifo"));
        RunUnderWatchdog(
            [&] {
                const auto until = std::chrono::steady_clock::now() + swappedFor;
                while (std::chrono::steady_clock::now() < until) {
                    RegularFile file;
                    if (!file.open(dir.file("file"))) {
                        ++refused;
                        continue;
                    }
                    ++opened;
                    std::string read(bytes.size(), '\0');
                    const bool whole =
                        file.size() == bytes.size() && file.read(read.data(), read.size()) && read == bytes;
                    EXPECT_TRUE(whole) << "opened " << file.size() << " bytes: " << read;
                    if (!whole)
                        break;
                }
            },
            swappedFor + std::chrono::seconds(5), [&] { writer.open(); }, "an open waited in the FIFO");
        done = true;
        swapping.join();
        std::printf("%s: %d opens of the regular file, %d refused.\n", name, opened, refused);
        EXPECT_TRUE(watch.opened().empty()) << "the other was opened";
        EXPECT_GT(opened, 0);
    }
    if (!noDevice.empty())
        GTEST_SKIP() << "No device node tried: only root may make one (" << noDevice << ")";
}

TEST(FileSystem, AFileLeasedToAnotherProcessIsRefusedRatherThanWaitedFor)
{
    // An open of a file another process holds a write lease on waits until
    // the holder lets the lease go, or the system takes it (45 s by
    // default). The lease is the test's own, which any other open of the
    // file breaks as another process's would; no signal is sent to the test
    // when it is asked to let go (the lease has no owner).
    testenv::ScratchFolder dir;
    dir.write("leased", "bytes");
    const int holder = ::open(dir.file("leased").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    if (::fcntl(holder, F_SETLEASE, F_WRLCK) != 0) {
        const std::string why = std::strerror(errno);
        ::close(holder);
        GTEST_SKIP() << "No lease could be taken (" << why << ")";
    }
    EXPECT_EQ(::fcntl(holder, F_SETOWN, 0), 0);
    bool opened = true;
    RunUnderWatchdog(
        [&] {
            RegularFile file;
            opened = file.open(dir.file("leased"));
        },
        std::chrono::seconds(5), [&] { ::fcntl(holder, F_SETLEASE, F_UNLCK); }, "an open waited for the lease");
    EXPECT_FALSE(opened);
    // The lease given up, the file opens.
    EXPECT_EQ(::fcntl(holder, F_SETLEASE, F_UNLCK), 0);
    ::close(holder);
    RegularFile file;
    EXPECT_TRUE(file.open(dir.file("leased")));
}

TEST(FileSystem, AFileIsOpenedOnlyThroughTheProcessFileSystem)
{
    // The file a name leads to is opened through /proc/self/fd, which opens
    // the file a descriptor holds where /proc is the process file system.
    // Without it every file is refused; where its descriptors lead to another
    // regular file, that file is refused too. Each /proc is a folder mounted
    // on /proc in a mount namespace of one thread's own, which only root may
    // make; the rest of the process keeps the real /proc. Only /proc's mount
    // is made private in that namespace before the folder goes over it, so
    // that the folder reaches no other namespace through a shared mount: the
    // root's mount cannot be named where the root is no mount point (a
    // chroot), and nothing else is mounted on.
    testenv::ScratchFolder dir;
    dir.write("file", "bytes");
    dir.write("another", "other bytes");
    const std::pair<bool, const char*> cases[] = {{false, "no /proc"},
                                                  {true, "a /proc whose descriptors lead to another file"}};
    for (const auto& [leadsElsewhere, name] : cases) {
        SCOPED_TRACE(name);
        std::string notMade;
        bool openedBefore = false, openedAfter = true;
        std::thread own([&, leadsElsewhere = leadsElsewhere] {
            RegularFile file;
            openedBefore = file.open(dir.file("file"));
            file.close();
            const auto failed = [&](const char* step) { notMade = std::string(step) + ": " + std::strerror(errno); };
            if (::unshare(CLONE_NEWNS) != 0)
                return failed("no mount namespace of the thread's own (only root may make one)");
            if (::mount(nullptr, "/proc", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return failed("/proc's mount not made private (is /proc a mount point?)");
            if (::mount("lorvane-test", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
                return failed("no folder mounted on /proc");
            if (leadsElsewhere) {
                // Every descriptor up to past the next one the process makes.
                const int next = ::open("/", O_PATH | O_CLOEXEC);
                if (next >= 0)
                    ::close(next);
                if (next < 0 || ::mkdir("/proc/self", 0755) != 0 || ::mkdir("/proc/self/fd", 0755) != 0)
                    return failed("no /proc/self/fd made in the folder");
                for (int n = 0; n <= next + 64; ++n)
                    if (::symlink(dir.file("another").c_str(), ("/proc/self/fd/" + std::to_string(n)).c_str()) != 0)
                        return failed("no descriptor's link made in the folder");
            }
            openedAfter = file.open(dir.file("file"));
        });
        own.join();
        EXPECT_TRUE(openedBefore);
        if (!notMade.empty())
            GTEST_SKIP() << "No /proc of a thread's own made: " << notMade;
        EXPECT_FALSE(openedAfter);
    }
    // The folder went with the thread's namespace: the process opens files
    // through its real /proc still.
    RegularFile file;
    EXPECT_TRUE(file.open(dir.file("file")));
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

// A folder that answers is told as the folder list will see it: entered and
// listed. (That one which does not answer is let go of at the bound is shown
// by the windows' tests beside a stopped share.)
TEST(FileSystem, AFolderThatAnswersIsToldFromWhatIsNoFolder)
{
    testenv::ScratchFolder dir;
    dir.write("file", "x");
    ASSERT_TRUE(CreateFolder(dir.file("sub")));
    ASSERT_EQ(::symlink(dir.file("sub").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()), 0);
    const struct {
        std::string path;
        bool answers;
    } cases[] = {
        {dir.file("sub"), true},       {dir.file("link"), true},   {"/", true},
        {dir.file("file"), false},     {dir.file("gone"), false},  {dir.file("dangling"), false},
        {dir.file("file/sub"), false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderAnswersWithin(c.path, std::chrono::seconds(10)), c.answers) << "'" << c.path << "'";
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
