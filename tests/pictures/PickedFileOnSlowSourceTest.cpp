// A picture file the user picks on a slow source (a share on a slow link,
// served here by a file system of the test's own through the page cache)
// is read while the windows are served every few tens of milliseconds,
// however long the system's requests of the source take; one on a source
// that hangs, before or during the read, ends as a file that cannot be read
// once it has given nothing for the source's stall time, the windows served
// all along, also where the reader, killed, cannot end until the source
// answers. Skipped where FUSE cannot be mounted (not root, or no
// /dev/fuse).

#include "pictures/BmpCodec.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/PictureReader.h"
#include "pictures/PictureTestUtil.h"
#include "platform/sys/BusyWait.h"
#include "support/InstalledBusyWait.h"
#include "support/ScratchFolder.h"
#include "support/RunnableWait.h"
#include "support/UnreapedChildren.h"
#include "support/SlowFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <cstdio>
#include <fstream>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace testpictures;

namespace {

using testenv::RunnableWaitMs;

// What the windows are given while a wait lasts: the longest time they went
// unserved, from the wait's start to its end. On a busy machine a thread
// that serves them every few tens of milliseconds may still stand runnable
// for a processor for a while: `longestGapMs` leaves that time out (where
// the system tells it), so that it counts what the program itself does
// between two serves; `longestWallGapMs` counts it in.
struct ServedWindows final : platform::IBusyWait {
    int depth = 0;
    long long lastMs = 0;
    double lastRunnableWaitMs = -1;
    long long longestGapMs = 0;
    long long longestWallGapMs = 0;
    std::function<void(long long sinceBeginMs)> onServe;
    long long begunMs = 0;
    // The user calls the wait off once it has lasted this long; never
    // where negative.
    long long callOffAfterMs = -1;

    void begin() override
    {
        if (depth++ == 0) {
            begunMs = lastMs = platform::MillisecondsNow();
            lastRunnableWaitMs = RunnableWaitMs();
        }
    }
    void serve() override
    {
        note();
        if (onServe)
            onServe(lastMs - begunMs);
    }
    void end() override
    {
        if (depth > 0)
            note();
        --depth;
    }
    bool cancelled() const override
    {
        return depth > 0 && callOffAfterMs >= 0 && platform::MillisecondsNow() - begunMs >= callOffAfterMs;
    }
    void note()
    {
        const long long now = platform::MillisecondsNow();
        const double runnableWaitMs = RunnableWaitMs();
        long long gap = now - lastMs;
        longestWallGapMs = std::max(longestWallGapMs, gap);
        if (runnableWaitMs >= 0 && lastRunnableWaitMs >= 0)
            gap -= static_cast<long long>(runnableWaitMs - lastRunnableWaitMs);
        longestGapMs = std::max(longestGapMs, gap);
        lastMs = now;
        lastRunnableWaitMs = runnableWaitMs;
    }
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A bitmap, written into the folder.
std::string writtenBitmap(const testenv::ScratchFolder& folder, const ImageRecord& picture)
{
    const std::vector<std::uint8_t> bytes = bmp::encode(picture);
    const std::string path = folder.file("logo.bmp");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The windows go unserved for at most this long by what the program does:
// a window manager's ping is answered at once, and nothing offers to end the
// program. Counted with the time the serving thread stood waiting for a
// processor, a bound far above what a busy machine takes, below the 5 s a
// window manager gives its ping.
constexpr long long kLongestUnservedMs = 500;
constexpr long long kLongestUnservedOnABusyMachineMs = 4000;

// Skipped where the tests' file system cannot be mounted; a folder for the
// file it serves.
class PickedFileOnSlowSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
    }
    // Reads the share's file as the logo is read, `windows` served
    // meanwhile, and gives the seconds it took; the read must give
    // `picture` pixel for pixel.
    static double readWhole(const testenv::SlowFileSystem& share, const ImageRecord& picture, ServedWindows& windows)
    {
        const testenv::InstalledBusyWait installed(windows);
        ImageRecord read;
        imagefile::FileFacts facts;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(imagefile::loadPicked(share.path(), read, facts, kLogoLikeBound), imagefile::LoadResult::Loaded);
        const double seconds = secondsSince(start);
        EXPECT_EQ(read.width, picture.width);
        EXPECT_EQ(read.height, picture.height);
        if (read.width == picture.width && read.height == picture.height)
            for (std::int32_t y = 0; y < picture.height; ++y)
                if (!std::equal(read.row(y), read.row(y) + picture.width * 3, picture.row(y))) {
                    ADD_FAILURE() << "row " << y << " differs";
                    break;
                }
        return seconds;
    }

    const testenv::ScratchFolder folder;
};

} // namespace

TEST_F(PickedFileOnSlowSource, APictureOnAShareAt12KBASecondIsReadWhileTheWindowsAreServed)
{
    // 180 KB at 12 KB a second: 15 s, the page cache asking the share for
    // up to 128 KiB at a time, 11 s, in which the reader waits in one read
    // and neither its processor time moves nor a byte passes: far past the
    // stall time of its work (5 s), within the source's.
    const ImageRecord picture = photoLikePicture(300, 200);
    const std::string local = writtenBitmap(folder, picture);
    const testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, local, 12e3);
    ASSERT_TRUE(share.served());
    ServedWindows windows;
    const double seconds = readWhole(share, picture, windows);
    // It came at the source's pace, not the machine's.
    EXPECT_GT(seconds, 12.0);
    std::printf("Read in %.1f s from the slow source, the windows unserved for %lld ms at the longest (%lld ms with "
                "the waits for a processor).\n",
                seconds, windows.longestGapMs, windows.longestWallGapMs);
    EXPECT_EQ(windows.depth, 0);
    EXPECT_LT(windows.longestGapMs, kLongestUnservedMs);
    EXPECT_LT(windows.longestWallGapMs, kLongestUnservedOnABusyMachineMs);
}

TEST_F(PickedFileOnSlowSource, AShareSlowToCloseTheFileIsRead)
{
    // 768,054 bytes at 200 KB a second, 3.8 s, and 8 s to close the file:
    // far past the decode's stall time (5 s), within the source's, which
    // holds until the reader has closed the file.
    const ImageRecord picture = photoLikePicture(640, 400);
    const std::string local = writtenBitmap(folder, picture);
    const testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, local, 200e3, false, 8);
    ASSERT_TRUE(share.served());
    ServedWindows windows;
    const double seconds = readWhole(share, picture, windows);
    EXPECT_GT(seconds, 8.0);
    std::printf("Read in %.1f s from the share slow to close.\n", seconds);
    EXPECT_LT(windows.longestGapMs, kLongestUnservedMs);
    EXPECT_LT(windows.longestWallGapMs, kLongestUnservedOnABusyMachineMs);
}

namespace {


// Hung before the pick (its measure or open does not return), in the middle
// of the open (the reader, killed, cannot end until the source answers),
// and in the middle of the read, a second after it began.
enum class Hangs { Before, InTheOpen, During };

class ASourceThatHangs : public PickedFileOnSlowSource, public ::testing::WithParamInterface<Hangs> {
protected:
    // The share's file read as the logo into `held`, on a thread of its
    // own, so that a read that never ends fails its test rather than hangs.
    std::future<imagefile::LoadResult> readOnAThreadOfItsOwn(const testenv::SlowFileSystem& share, ImageRecord& held)
    {
        return std::async(std::launch::async, [&share, &held, this] {
            return imagefile::loadPicked(share.path(), held, facts_, kLogoLikeBound);
        });
    }

private:
    imagefile::FileFacts facts_;
};

} // namespace

TEST_P(ASourceThatHangs, IsGivenUpAfterTheSourcesStallTimeTheWindowsServed)
{
    const Hangs hangs = GetParam();
    const std::string local = writtenBitmap(folder, photoLikePicture(640, 400));
    const int stallMs = magick::pickedFileLimits(kLogoLikeBound, 0).requestStallMs;
    ASSERT_GT(stallMs, 0);
    testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, local, 200e3, hangs == Hangs::InTheOpen);
    ASSERT_TRUE(share.served());
    ServedWindows windows;
    long long hungAfterMs = 0;
    if (hangs == Hangs::Before)
        share.hang();
    else if (hangs == Hangs::During)
        windows.onServe = [&](long long sinceBeginMs) {
            if (hungAfterMs == 0 && sinceBeginMs >= 1000) {
                hungAfterMs = sinceBeginMs;
                share.hang();
            }
        };
    const testenv::InstalledBusyWait installed(windows);
    ImageRecord held;
    ASSERT_TRUE(imaging::create(held, 2, 2, 24));
    const auto start = std::chrono::steady_clock::now();
    std::future<imagefile::LoadResult> read = readOnAThreadOfItsOwn(share, held);
    // A read that waits on the reader it killed, which cannot end until the
    // source answers, is let go by ending the source: the test fails rather
    // than hangs.
    const auto bound = std::chrono::milliseconds(stallMs + 20000);
    if (read.wait_for(bound) != std::future_status::ready) {
        ADD_FAILURE() << "the read was not given up within " << bound.count() << " ms";
        share.end();
    }
    EXPECT_EQ(read.get(), imagefile::LoadResult::Unreadable);
    const double seconds = secondsSince(start);
    std::printf("Given up after %.1f s (hung after %.1f s), the windows unserved for %lld ms at the longest (%lld ms "
                "with the waits for a processor).\n",
                seconds, double(hungAfterMs) / 1000, windows.longestGapMs, windows.longestWallGapMs);
    // Once the stall time has passed with nothing (the last bytes may
    // have come a little before the hang), and not long after: the waits
    // look every few tens of milliseconds.
    EXPECT_GE(seconds, double(stallMs) / 1000 - 0.05);
    EXPECT_LT(seconds, double(hungAfterMs + stallMs) / 1000 + 3);
    if (hangs == Hangs::During) {
        EXPECT_GT(hungAfterMs, 0);
    }
    EXPECT_EQ(windows.depth, 0);
    EXPECT_LT(windows.longestGapMs, kLongestUnservedMs);
    EXPECT_LT(windows.longestWallGapMs, kLongestUnservedOnABusyMachineMs);
    // The picture the caller held is kept.
    EXPECT_EQ(held.width, 2);
}

TEST_P(ASourceThatHangs, IsCalledOffByTheUserWithinASecondTheReaderReapedOnceItCanEnd)
{
    const Hangs hangs = GetParam();
    const std::string local = writtenBitmap(folder, photoLikePicture(640, 400));
    const std::vector<pid_t> before = testenv::UnreapedChildren();
    testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, local, 200e3, hangs == Hangs::InTheOpen);
    ASSERT_TRUE(share.served());
    ServedWindows windows;
    if (hangs == Hangs::Before)
        share.hang();
    else if (hangs == Hangs::During)
        windows.onServe = [&](long long sinceBeginMs) {
            if (sinceBeginMs >= 1000)
                share.hang();
        };
    windows.callOffAfterMs = 2000;
    const testenv::InstalledBusyWait installed(windows);
    ImageRecord held;
    ASSERT_TRUE(imaging::create(held, 2, 2, 24));
    const auto start = std::chrono::steady_clock::now();
    std::future<imagefile::LoadResult> read = readOnAThreadOfItsOwn(share, held);
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the read was not called off within 20 s";
        share.end();
    }
    EXPECT_EQ(read.get(), imagefile::LoadResult::Cancelled);
    const double seconds = secondsSince(start);
    std::printf("Called off at 2 s, ended at %.2f s.\n", seconds);
    EXPECT_LT(seconds, 2.0 + 1.0);
    EXPECT_EQ(windows.depth, 0);
    EXPECT_EQ(held.width, 2);
    // A reader held in a request of the share ends once the share does,
    // and is reaped then.
    share.end();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testenv::UnreapedChildren() != before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(testenv::UnreapedChildren(), before) << "a reader was left behind";
}

INSTANTIATE_TEST_SUITE_P(PickedFileOnSlowSource, ASourceThatHangs,
                         ::testing::Values(Hangs::Before, Hangs::InTheOpen, Hangs::During),
                         [](const ::testing::TestParamInfo<Hangs>& info) {
                             return info.param == Hangs::Before      ? std::string("BeforeThePick")
                                    : info.param == Hangs::InTheOpen ? std::string("InTheOpen")
                                                                     : std::string("DuringTheRead");
                         });
