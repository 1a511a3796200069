// A picture file the user picks on a slow source (a share on a slow link,
// served here by a file system of the test's own) is read while the
// windows are served every few tens of milliseconds, however long its bytes
// take; one on a source that hangs, before or during the read, ends as a
// file that cannot be read once it has given nothing for the stall time,
// the windows served all along. Skipped where FUSE cannot be mounted (not
// root, or no /dev/fuse).

#include "pictures/BmpCodec.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/PictureReader.h"
#include "pictures/PictureTestUtil.h"
#include "platform/sys/BusyWait.h"
#include "support/InstalledBusyWait.h"
#include "support/ScratchFolder.h"
#include "support/SlowFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace testpictures;

namespace {

// What the windows are given while a wait lasts: the longest time they went
// unserved, from the wait's start to its end.
struct ServedWindows final : platform::IBusyWait {
    int depth = 0;
    long long lastMs = 0;
    long long longestGapMs = 0;
    std::function<void(long long sinceBeginMs)> onServe;
    long long begunMs = 0;

    void begin() override
    {
        if (depth++ == 0)
            begunMs = lastMs = platform::MillisecondsNow();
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
    void note()
    {
        const long long now = platform::MillisecondsNow();
        longestGapMs = std::max(longestGapMs, now - lastMs);
        lastMs = now;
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

// The windows go unserved for at most this long: a window manager's ping is
// answered at once, and nothing offers to end the program.
constexpr long long kLongestUnservedMs = 500;

// Skipped where the tests' file system cannot be mounted; a folder for the
// file it serves.
class PickedFileOnSlowSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testenv::SlowFileSystem::canMount())
            GTEST_SKIP() << "FUSE cannot be mounted here (it needs /dev/fuse and root)";
    }
    const testenv::ScratchFolder folder;
};

} // namespace

TEST_F(PickedFileOnSlowSource, APictureThatComesSlowlyIsReadWhileTheWindowsAreServed)
{
    // 200 KB a second: its 1.2 MB take about 6 s, longer than the stall
    // time, so that a reader that told nothing until it had read the whole
    // file would be given up; a megabyte takes many times the windows'
    // patience.
    const ImageRecord picture = photoLikePicture(800, 500);
    const std::string local = writtenBitmap(folder, picture);
    const testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, local, 200e3);
    ASSERT_TRUE(share.served());
    ServedWindows windows;
    const testenv::InstalledBusyWait installed(windows);
    ImageRecord read;
    imagefile::FileFacts facts;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(imagefile::loadPicked(share.path(), read, facts, kLogoLikeBound), imagefile::LoadResult::Loaded);
    // It came slowly (the source's pace, not the machine's).
    const double seconds = secondsSince(start);
    EXPECT_GT(seconds, 4.0);
    std::printf("Read in %.1f s from the slow source, the windows unserved for %lld ms at the longest.\n", seconds,
                windows.longestGapMs);
    EXPECT_EQ(windows.depth, 0);
    EXPECT_LT(windows.longestGapMs, kLongestUnservedMs);
    ASSERT_EQ(read.width, 800);
    ASSERT_EQ(read.height, 500);
    for (std::int32_t y = 0; y < 500; ++y)
        ASSERT_TRUE(std::equal(read.row(y), read.row(y) + 800 * 3, picture.row(y))) << "row " << y;
}

TEST_F(PickedFileOnSlowSource, ASourceThatHangsIsGivenUpAfterTheStallTime)
{
    const std::string local = writtenBitmap(folder, photoLikePicture(640, 400));
    const int stallMs = magick::readerLimits(kLogoLikeBound, 0).stallMs;
    ASSERT_GT(stallMs, 0);
    // Hung before the pick (its open does not return), in the middle of the
    // open (the reader, killed, cannot end until the source answers), and in
    // the middle of the read, a second after it began.
    enum class Hangs { Before, InTheOpen, During };
    for (const Hangs hangs : {Hangs::Before, Hangs::InTheOpen, Hangs::During}) {
        SCOPED_TRACE(hangs == Hangs::Before      ? "hung before the read"
                     : hangs == Hangs::InTheOpen ? "hung in the open"
                                                 : "hung during the read");
        const testenv::SlowFileSystem share(LV_SLOW_FILE_SYSTEM, local, 200e3, hangs == Hangs::InTheOpen);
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
        imagefile::FileFacts facts;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(imagefile::loadPicked(share.path(), held, facts, kLogoLikeBound), imagefile::LoadResult::Unreadable);
        const double seconds = secondsSince(start);
        std::printf("Given up after %.1f s (hung after %.1f s), the windows unserved for %lld ms at the longest.\n",
                    seconds, double(hungAfterMs) / 1000, windows.longestGapMs);
        // Once the stall time has passed with nothing (the last bytes may
        // have come a little before the hang), and not long after: the
        // waits look every few tens of milliseconds.
        EXPECT_GE(seconds, double(stallMs) / 1000 - 0.05);
        EXPECT_LT(seconds, double(hungAfterMs + stallMs) / 1000 + 3);
        if (hangs == Hangs::During) {
            EXPECT_GT(hungAfterMs, 0);
        }
        EXPECT_EQ(windows.depth, 0);
        EXPECT_LT(windows.longestGapMs, kLongestUnservedMs);
        // The picture the caller held is kept.
        EXPECT_EQ(held.width, 2);
    }
}
