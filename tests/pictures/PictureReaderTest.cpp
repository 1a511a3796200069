// Pictures read through ImageMagick in the reader process: the same pictures
// as a read in this process gives, read under the reader's system-call
// filter, and a file that cannot be read for whatever the reader does wrong
// (passes a limit, stops working, dies, answers cut short or beyond what was
// asked, ends in a way that cannot be learnt, tries to reach outside its
// filter), with the program and the record it held unharmed and nothing
// left behind; and a real picture read however busy the machine.

#include "pictures/BmpCodec.h"
#include "pictures/ImageFile.h"
#include "pictures/JpegCodec.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureReader.h"
#include "pictures/ReaderSetup.h"
#include "platform/sys/BusyWait.h"
#include "platform/sys/LimitedChild.h"
#include "platform/sys/Process.h"
#include "support/BusyProcessors.h"
#include "support/FuzzReplay.h"
#include "support/InstalledBusyWait.h"
#include "support/ScratchFolder.h"
#include "support/SanitizedBuild.h"
#include "support/UnreapedChildren.h"
#include "support/StartedSignals.h"

#include "../../fuzz/ReaderAnswerFuzz.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

using namespace testpictures;

namespace {

using Bytes = std::vector<std::uint8_t>;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A picture written by ImageMagick in `format`, as another program writes it.
Bytes written(const ImageRecord& picture, const std::string& format,
              MagickCore::CompressionType compression = MagickCore::UndefinedCompression, bool palette = false,
              int depth = 8)
{
    std::vector<std::uint8_t> bgr;
    for (std::int32_t y = 0; y < picture.height; ++y)
        bgr.insert(bgr.end(), picture.row(y), picture.row(y) + 3 * picture.width);
    Magick::Image image(std::size_t(picture.width), std::size_t(picture.height), "BGR", MagickCore::CharPixel,
                        bgr.data());
    image.magick(format);
    image.depth(std::size_t(depth));
    if (compression != MagickCore::UndefinedCompression)
        image.compressType(compression);
    if (palette)
        image.type(MagickCore::PaletteType);
    Magick::Blob blob;
    image.write(&blob);
    const auto* p = static_cast<const std::uint8_t*>(blob.data());
    return Bytes(p, p + blob.length());
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file of `bytes` bytes beginning with `head`, the rest a hole that reads
// as zeros and takes no room on the disk.
void writeSparseFile(const std::string& path, const Bytes& head, std::uint64_t bytes)
{
    writeFile(path, head);
    ASSERT_EQ(::truncate(path.c_str(), off_t(bytes)), 0);
}

// This process's processor time (not its children's) and its peak memory.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void expectSamePicture(const ImageRecord& a, const ImageRecord& b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_EQ(a.bitsPerPixel, b.bitsPerPixel);
    const std::size_t rowBytes = (std::size_t(a.width) * a.bitsPerPixel + 7) / 8;
    for (std::int32_t y = 0; y < a.height; ++y)
        ASSERT_EQ(Bytes(a.row(y), a.row(y) + rowBytes), Bytes(b.row(y), b.row(y) + rowBytes)) << "row " << y;
    if (a.bitsPerPixel <= 8) {
        for (std::size_t i = 0; i < (std::size_t(1) << a.bitsPerPixel); ++i) {
            ASSERT_EQ(std::memcmp(&a.palette[i], &b.palette[i], sizeof a.palette[i]), 0) << "entry " << i;
        }
    }
}

// Counts what the windows would be given while a wait lasts.
struct CountingWait final : platform::IBusyWait {
    int begun = 0, served = 0, ended = 0;
    void begin() override { ++begun; }
    void serve() override { ++served; }
    void end() override { ++ended; }
};

// The processor time of the children this process has reaped.
double childrensProcessorSeconds()
{
    struct rusage used{};
    getrusage(RUSAGE_CHILDREN, &used);
    return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec)
         + double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

void put(Bytes& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// A whole request to the reader (PictureReader.h) for `file` of `format`,
// within no bound but the files'.
Bytes requestFor(const std::string& format, const Bytes& file)
{
    const imaging::FileBound b;
    const std::string head = "LVPR" + std::string(1, char(format.size())) + format;
    Bytes r(head.begin(), head.end());
    put(r, std::uint32_t(b.maxSide), 4);
    put(r, std::uint64_t(b.runLengthSparsest), 8);
    put(r, std::uint64_t(b.maxPixels), 8);
    put(r, std::uint32_t(b.reducedRows), 4);
    put(r, std::uint64_t(b.carriedPixels), 8);
    put(r, std::uint64_t(b.uncarriedPixels), 8);
    put(r, file.size(), 8);
    r.insert(r.end(), file.begin(), file.end());
    return r;
}

// The processes whose environment holds `mark` ("NAME=value").
std::vector<pid_t> processesMarked(const std::string& mark)
{
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string environment = testenv::FileContents(entry.path().string() + "/environ");
        if (environment.find(mark + '\0') != std::string::npos)
            found.push_back(pid_t(std::stol(name)));
    }
    return found;
}

} // namespace

TEST(PictureReader, TheReaderProcessGivesThePicturesThisProcessReads)
{
    const ImageRecord photo = photoLikePicture(160, 120);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"photo.png", written(photo, "PNG")},
        {"palette.png", written(photo, "PNG", MagickCore::UndefinedCompression, true)},
        {"lzw.tif", written(photo, "TIFF", MagickCore::LZWCompression)},
        {"zip.tif", written(photo, "TIFF", MagickCore::ZipCompression)},
        {"jpeg.tif", written(photo, "TIFF", MagickCore::JPEGCompression)},
        {"photo.pct", written(photo, "PICT")},
        {"photo.psd", written(photo, "PSD")},
        {"deep.psd", written(photo, "PSD", MagickCore::UndefinedCompression, false, 16)},
        {"photo.pcx", written(photo, "PCX")},
        {"palette.pcx", written(photo, "PCX", MagickCore::UndefinedCompression, true)},
        {"photo.tga", written(photo, "TGA")},
        {"photo.ras", written(photo, "SUN")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageRecord there, here;
        imagefile::FileFacts thereFacts, hereFacts;
        ASSERT_EQ(imagefile::decode(c.file.data(), c.file.size(), c.name, there, thereFacts),
                  imagefile::LoadResult::Loaded);
        magick::readInThisProcess(true);
        EXPECT_EQ(imagefile::decode(c.file.data(), c.file.size(), c.name, here, hereFacts),
                  imagefile::LoadResult::Loaded);
        magick::readInThisProcess(false);
        EXPECT_EQ(thereFacts.bits, hereFacts.bits);
        ASSERT_EQ(there.width, 160);
        ASSERT_EQ(there.height, 120);
        ASSERT_EQ(here.width, 160);
        for (std::int32_t y = 0; y < 120; ++y)
            ASSERT_EQ(Bytes(there.row(y), there.row(y) + 480), Bytes(here.row(y), here.row(y) + 480)) << "row " << y;
    }
}

TEST(PictureReader, AReaderThatPassesALimitDiesOrAnswersWrongIsAFileThatCannotBeRead)
{
    // A stall of seconds, which a busy machine's pauses in a reader that
    // works never reach.
    const platform::ChildLimits limits{0, 1, 3000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const imaging::FileBound bound{1000, 0, 1000 * 1000};
    const struct {
        const char* does;
        bool reads;
        std::int32_t width, height; // the size the read gives
    } cases[] = {
        {"valid", true, 4, 3},
        {"slow", true, 4, 3}, // answers after sleeping 0.6 s, well within its stall time
        {"not decoded, its size", false, 30000, 20000},
        {"sleeps", false, 0, 0},
        {"stops itself", false, 0, 0},
        {"spins", false, 0, 0},
        {"crashes", false, 0, 0},
        {"aborts after answering", false, 0, 0},
        {"cut short", false, 0, 0},
        {"more than its picture", false, 0, 0},
        {"beyond the bound", false, 0, 0},
        {"a depth of 7", false, 0, 0},
        {"another mark", false, 0, 0},
        {"exits 1 after answering", false, 0, 0},
        {"a size of one side", false, 0, 0},
        {"nothing", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.does);
        ImageRecord record;
        ASSERT_TRUE(imaging::create(record, 2, 2, 24));
        const Bytes file = text(c.does);
        const auto start = std::chrono::steady_clock::now();
        const magick::ReadResult read = magick::read(file.data(), file.size(), "TGA", bound, record);
        // Its second of processor time may take many on a busy machine;
        // everything else ends within seconds past the stall time, long
        // before the reader that sleeps would wake.
        EXPECT_LT(secondsSince(start), std::string(c.does) == "spins" ? 60.0 : 15.0);
        EXPECT_EQ(read.decoded, c.reads);
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        // The record the caller held is replaced only by a whole picture.
        EXPECT_EQ(record.width, c.reads ? 4 : 2);
        if (c.reads) {
            EXPECT_EQ(imaging::pixelValue(record, 3, 2), 0x808080u);
        }
    }
    // Through the image file reader and the logo's message path alike.
    const Bytes crashes = text("crashes");
    ImageRecord r;
    imagefile::FileFacts facts;
    EXPECT_EQ(imagefile::decode(crashes.data(), crashes.size(), "crash.tga", r, facts),
              imagefile::LoadResult::Unreadable);
    const Bytes large = text("not decoded, its size");
    EXPECT_EQ(imagefile::decode(large.data(), large.size(), "large.tga", r, facts, bound),
              imagefile::LoadResult::TooLarge);
    EXPECT_EQ(facts.width, 30000);
}

TEST(PictureReader, TheReaderReadsUnderItsSystemCallFilter)
{
    // A picture whose answer, 3 bytes a pixel, fills the socket many times
    // over: the reader waits to write it, its read done, until it is taken.
    const Bytes tga = written(photoLikePicture(1200, 900), "TGA");
    const Bytes request = requestFor("TGA", tga);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pair[1], 0);
    posix_spawn_file_actions_adddup2(&files, pair[1], 1);
    const std::string reader = platform::HelperProgram("lorvane-picture-reader");
    char* const arguments[] = {const_cast<char*>(reader.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, reader.c_str(), &files, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&files);
    close(pair[1]);
    ASSERT_EQ(spawned, 0);
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = send(pair[0], request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        sent += std::size_t(n);
    }
    shutdown(pair[0], SHUT_WR);

    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    std::string status;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (status.find("Seccomp:\t2\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        status = testenv::FileContents(statusFile);
    }
    // Filtered (mode 2: a filter), by one filter, for good.
    EXPECT_NE(status.find("Seccomp:\t2\n"), std::string::npos) << status;
    EXPECT_NE(status.find("Seccomp_filters:\t1\n"), std::string::npos) << status;
    EXPECT_NE(status.find("NoNewPrivs:\t1\n"), std::string::npos) << status;
    // Still there, its answer not taken.
    int end = 0;
    EXPECT_EQ(waitpid(pid, &end, WNOHANG), 0);

    // Taken, the whole answer comes and the reader ends well.
    Bytes answer;
    std::uint8_t chunk[65536];
    for (ssize_t n; (n = recv(pair[0], chunk, sizeof chunk, 0)) > 0;)
        answer.insert(answer.end(), chunk, chunk + n);
    close(pair[0]);
    ASSERT_EQ(waitpid(pid, &end, 0), pid);
    EXPECT_TRUE(WIFEXITED(end) && WEXITSTATUS(end) == 0) << "status " << end;
    ASSERT_EQ(answer.size(), std::size_t(14) + 1200 * 900 * 3);
    EXPECT_EQ(answer[4], 1); // decoded
}

TEST(PictureReader, AReaderThatStopsInTheMiddleOfTheProgramsRequestIsGivenUpAfterItsOwnStallTime)
{
    // The program sends the bytes it holds as fast as the reader takes
    // them: the source's longer stall time, for a file the reader reads
    // itself, is not this request's. 8 MB fill the socket many times over.
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, nullptr);
    const imaging::FileBound bound{1000, 0, 1000 * 1000};
    const platform::ChildLimits limits = magick::pickedFileLimits(bound, 0);
    ASSERT_LT(limits.stallMs, limits.requestStallMs);
    const Bytes file(std::size_t(8) << 20, 0);
    ImageRecord record;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(magick::read(file.data(), file.size(), "STOPS", bound, record).decoded);
    const double seconds = secondsSince(start);
    EXPECT_GE(seconds, limits.stallMs / 1000.0 - 0.05);
    EXPECT_LT(seconds, (limits.stallMs + limits.requestStallMs) / 2000.0);
}

TEST(PictureReader, AReaderThatTriesToReachOutsideItsFilterIsEndedAndLeavesNothing)
{
    const platform::ChildLimits limits{0, 2, 5000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const imaging::FileBound bound{1000, 0, 1000 * 1000};
    const testenv::ScratchFolder folder;
    const auto readOf = [&](const std::string& does, ImageRecord& record) {
        const Bytes file = text(does);
        return magick::read(file.data(), file.size(), "TGA", bound, record);
    };

    // Within the filter, a reader still answers.
    ImageRecord record;
    EXPECT_TRUE(readOf("filtered, valid", record).decoded);
    EXPECT_EQ(record.width, 4);

    // Past it, it ends by SIGSYS, and the read is one that cannot be read:
    // no file made, no program started.
    const std::string made = folder.file("made");
    ImageRecord untouched;
    ASSERT_TRUE(imaging::create(untouched, 2, 2, 24));
    EXPECT_FALSE(readOf("filtered, creates " + made, untouched).decoded);
    EXPECT_EQ(untouched.width, 2);
    EXPECT_FALSE(std::filesystem::exists(made));
    const std::string started = folder.file("started");
    EXPECT_FALSE(readOf("filtered, starts " + started, untouched).decoded);
    EXPECT_EQ(untouched.width, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(started));
    EXPECT_TRUE(processesMarked("LV_OUTLIVES=" + started).empty());

    // The same reader without the filter leaves its program running after
    // the read, as a reader taken over by its picture could before the
    // filter: the check above would have seen it. It is ended here.
    const std::string control = folder.file("control");
    EXPECT_TRUE(readOf("starts " + control, record).decoded);
    std::vector<pid_t> left;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((left.empty() || !std::filesystem::exists(control)) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = processesMarked("LV_OUTLIVES=" + control);
    }
    EXPECT_TRUE(std::filesystem::exists(control));
    EXPECT_FALSE(left.empty());
    for (const pid_t pid : left)
        kill(pid, SIGKILL);
}

TEST(PictureReader, AReadPastTheReadersMemoryIsAFileThatCannotBeRead)
{
    if (testenv::SanitizedBuild())
        GTEST_SKIP() << "this build bounds the reader by its time alone";
    // A PICT of 2,000 x 1,500 takes the reader about 330 MiB.
    const Bytes pict = written(photoLikePicture(2000, 1500), "PICT");
    ImageRecord r;
    imagefile::FileFacts facts;
    {
        const platform::ChildLimits small{std::uint64_t(160) << 20, 10, 20000};
        const ReaderSetup limited({}, &small);
        EXPECT_EQ(imagefile::decode(pict.data(), pict.size(), "big.pct", r, facts), imagefile::LoadResult::Unreadable);
    }
    EXPECT_EQ(imagefile::decode(pict.data(), pict.size(), "big.pct", r, facts), imagefile::LoadResult::Loaded);
    EXPECT_EQ(r.width, 2000);
}

TEST(PictureReader, AMissingReaderIsAFileThatCannotBeReadAtOnce)
{
    const ReaderSetup missing("/nonexistent/lorvane-picture-reader", nullptr);
    const Bytes png = blackPng(8, 8);
    ImageRecord r;
    imagefile::FileFacts facts;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(imagefile::decode(png.data(), png.size(), "a.png", r, facts), imagefile::LoadResult::Unreadable);
    EXPECT_LT(secondsSince(start), 1.0);
    EXPECT_EQ(r.allocated, false);
}

TEST(PictureReader, AnAnswerBeyondTheBoundByOnePixelIsRefusedAndOneAtItTaken)
{
    const platform::ChildLimits limits{0, 2, 2000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    // Sides of 1,000 at most; a million pixels at most, with sides that do
    // not bound them (1,000,001 is 101 x 9,901).
    const imaging::FileBound sides{1000, 0, 1000 * 1000};
    const imaging::FileBound pixels{20000, 0, 1000 * 1000};
    const struct {
        const char* does; // every answer whole and well formed
        imaging::FileBound bound;
        bool reads;
    } cases[] = {
        {"a whole picture of 1000 x 1", sides, true},
        {"a whole picture of 1001 x 1", sides, false},
        {"a whole picture of 1 x 1000", sides, true},
        {"a whole picture of 1 x 1001", sides, false},
        {"a whole picture of 1000 x 1000", sides, true},
        {"a whole picture of 1000 x 1000", pixels, true},
        {"a whole picture of 101 x 9901", pixels, false},
        {"a whole picture of 9901 x 101", pixels, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.does);
        ImageRecord record;
        const Bytes file = text(c.does);
        const magick::ReadResult read = magick::read(file.data(), file.size(), "TGA", c.bound, record);
        EXPECT_EQ(read.decoded, c.reads);
        EXPECT_EQ(record.allocated, c.reads);
    }
}

TEST(PictureReader, AReaderWhoseEndCannotBeLearntIsAFileThatCannotBeRead)
{
    // The reader's own stall time: the valid reads must not end early on a
    // busy machine.
    const platform::ChildLimits limits{0, 2, 5000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const imaging::FileBound bound{1000, 0, 1000 * 1000};
    ImageRecord record;
    {
        // Started with SIGCHLD ignored, the program would have its
        // readers reaped by the system: a reader that answers whole, then
        // exits 1 or aborts, is not taken for one that exited with 0, nor
        // is any other.
        const testenv::ChildrenReapedBySystem reaped;
        for (const char* does : {"exits 1 after answering", "aborts after answering", "valid"}) {
            SCOPED_TRACE(does);
            const Bytes file = text(does);
            EXPECT_FALSE(magick::read(file.data(), file.size(), "TGA", bound, record).decoded);
            EXPECT_FALSE(record.allocated);
        }
    }
    // As the program's main leaves it, the reader's end is learnt again.
    const Bytes valid = text("valid");
    EXPECT_TRUE(magick::read(valid.data(), valid.size(), "TGA", bound, record).decoded);
    const Bytes exits = text("exits 1 after answering");
    EXPECT_FALSE(magick::read(exits.data(), exits.size(), "TGA", bound, record).decoded);
}

TEST(PictureReader, AReaderThatWorksOnAMachineBusyManyTimesOverIsWaitedFor)
{
    // A second of processor time, on one processor shared with six threads
    // that spin: seven seconds in all or more, past its processor limit and
    // its stall time, yet it works all the while. The stall time is
    // seconds: a busy machine leaves a reader that works without the
    // processor for hundreds of milliseconds now and then.
    const int stallMs = 3000;
    const platform::ChildLimits limits{0, 2, stallMs};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const imaging::FileBound bound{1000, 0, 1000 * 1000};
    const Bytes file = text("works 1 s");
    ImageRecord record;
    const testenv::BusyProcessors busy(1, 6);
    ASSERT_TRUE(busy.held());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(magick::read(file.data(), file.size(), "TGA", bound, record).decoded);
    EXPECT_GT(secondsSince(start), stallMs / 1000.0);
    EXPECT_EQ(record.width, 4);
}

TEST(PictureReader, TheLogosLargestRealPictureIsReadOnAMachineBusyManyTimesOver)
{
    if (testenv::SanitizedBuild())
        GTEST_SKIP() << "the reader under AddressSanitizer takes many times as long";
    // A PICT of 4,096 x 3,072, the logo's most pixels, read with the logo's
    // own limits on one processor shared with four threads that spin: the
    // reader gets a fifth of it at most, and its read takes five times its
    // processor time in all or more. The rest of a busy machine's work goes
    // mostly to the other processors, which are less busy than this one, so
    // that the read keeps far from the reader's backstop (260 s) on a
    // machine busy three times over its cores.
    const std::int32_t width = 4096, height = 3072;
    const Bytes pict = written(photoLikePicture(width, height), "PICT");
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    const ReaderSetup own({}, nullptr);
    ImageRecord record;
    double seconds = 0;
    const double processorBefore = childrensProcessorSeconds();
    {
        const testenv::BusyProcessors busy(1, 4);
        ASSERT_TRUE(busy.held());
        const auto start = std::chrono::steady_clock::now();
        const magick::ReadResult read = magick::read(pict.data(), pict.size(), "PICT", logo, record);
        seconds = secondsSince(start);
        EXPECT_TRUE(read.decoded);
    }
    const double processor = childrensProcessorSeconds() - processorBefore;
    EXPECT_EQ(record.width, width);
    EXPECT_EQ(record.height, height);
    std::printf("The logo's largest PICT read in %.1f s, %.1f s of the reader's processor time.\n", seconds,
                processor);
    // The machine was busy for the reader: it waited for the processor
    // most of the time.
    EXPECT_GT(seconds, 3 * processor);
}

TEST(PictureReader, TheLimitsLeaveTheLargestRealPictureOfTheBoundItsRoom)
{
    // The logo's bound: 12 Mi pixels.
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    const platform::ChildLimits forLogo = magick::readerLimits(logo, 40'000'000);
    // A PICT of 4,096 x 3,072 (38 MB) takes the reader 760 MiB and 2.7 to
    // 4.3 s of processor time on a fast machine, up to 8.1 s on a loaded one.
    EXPECT_GE(forLogo.memoryBytes, std::uint64_t(900) << 20);
    EXPECT_LE(forLogo.memoryBytes, std::uint64_t(1200) << 20);
    EXPECT_GE(forLogo.processorSeconds, 24);
    // The clock ends only a reader that has stopped working, a few seconds
    // after it stopped; the backstop lies ten times its processor time on.
    EXPECT_GE(forLogo.stallMs, 3000);
    EXPECT_LE(forLogo.stallMs, 5000);
    EXPECT_GE(forLogo.backstopMs, forLogo.processorSeconds * 1000 * 10);
    // A small picture's bound gets less processor time and an earlier
    // backstop, the same stall time.
    const platform::ChildLimits forTile = magick::readerLimits({256, 0, 256 * 256}, 1000);
    EXPECT_LT(forTile.memoryBytes, forLogo.memoryBytes);
    EXPECT_LT(forTile.processorSeconds, forLogo.processorSeconds);
    EXPECT_LT(forTile.backstopMs, forLogo.backstopMs);
    EXPECT_EQ(forTile.stallMs, forLogo.stallMs);
}

TEST(PictureReader, AJpegsProcessorTimeFollowsHowItsHeaderSaysItIsCoded)
{
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    // The densest JPEG of each coding the logo takes, 16,384 x 8,192 inks
    // at quality 100 and full resolution (BM_DenseJpeg in
    // picture_reader_bench), and the most processor time the reader took
    // for it as the logo (the first also with three busy loops a core,
    // where djpeg's grew by half). Each gets three times that at least. The
    // last is the progressive Huffman-coded twin of a grainy photo of 470
    // MB coded arithmetically, which was read in 14.7 s with 54 s of
    // processor time given it; it keeps those at least.
    struct Case {
        const char* name;
        bool progressive, arithmetic;
        std::uint64_t fileBytes;
        double measuredSeconds;
        int givenBefore;
    };
    const Case cases[] = {
        {"arithmetic, progressive", true, true, 582'929'668, 111.7, 0},
        {"arithmetic, sequential", false, true, 586'366'000, 88.5, 0},
        {"Huffman, progressive", true, false, 569'843'000, 21.3, 0},
        {"Huffman, sequential", false, false, 664'590'000, 10.2, 0},
        {"the photo's Huffman twin", true, false, 465'000'000, 14.7, 54},
        // Written from chosen coefficients, every AC coefficient +-16,384:
        // its predictable decisions cost little of the file, a great deal
        // of the decoder's time. The first took libjpeg 47.9 s on a quiet
        // machine; the second, chosenCoefficientsInksJpeg's, took the
        // reader 102.6 s at a load of 28 to 34
        // (BM_DenseJpeg/arithmetic_sequential_chosen).
        {"arithmetic, sequential, of chosen coefficients", false, true, 66'800'000, 47.9, 0},
        {"the same, written here, on a busy machine", false, true, 72'987'469, 102.6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegCoding coding;
        coding.progressive = c.progressive;
        coding.arithmetic = c.arithmetic;
        coding.fullColour = true;
        coding.inks = JpegCoding::Inks::Cmyk;
        const Bytes head = jpegWithoutData(16384, 8192, coding);
        ASSERT_LE(head.size(), imagefile::kHeadBytes);
        const imagefile::DecodeCost cost = imagefile::decodeCost(head.data(), head.size(), c.fileBytes, logo);
        const platform::ChildLimits limits = magick::pickedFileLimits(logo, c.fileBytes, cost);
        EXPECT_GE(limits.processorSeconds, 3 * c.measuredSeconds);
        EXPECT_GE(limits.processorSeconds, c.givenBefore);
        // A header behind 3 MB of Exif and profiles, which the program
        // does not see, is given as much as the dearest coding.
        const Bytes hidden = jpegPaddedTo(head, head.size() + (std::size_t(3) << 20));
        const imagefile::DecodeCost unseen =
            imagefile::decodeCost(hidden.data(), imagefile::kHeadBytes, c.fileBytes, logo);
        EXPECT_GE(magick::pickedFileLimits(logo, c.fileBytes, unseen).processorSeconds, limits.processorSeconds);
    }
}

// Processor seconds this thread has taken.
double threadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

TEST(PictureReader, AJpegsProcessorTimeHoldsItsDearestCoefficientsThreeTimesOver)
{
    if (testenv::SanitizedBuild())
        GTEST_SKIP() << "The sanitizers' checks cost the decode many times its work.";
    // Files whose every coefficient costs the decoder the most work its
    // coding allows, a predictable magnitude that costs the file little,
    // decoded as the logo (at 1/8) in this thread. A decode's work grows
    // with its coefficients, so each file's time a coefficient holds for
    // its twin of the logo's most pixels, 16,384 x 8,192, whose file grows
    // with it: the reader's processor time for that twin holds three times
    // it at least. A progressive file's scans: libjpeg's own, and 81 of
    // bands refined bit by bit.
    std::vector<jpeg_scan_info> refinedBands;
    const auto scan = [&refinedBands](int components, int first, int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = components;
        for (int c = 0; c < components; ++c)
            s.component_index[c] = first + c;
        s.Ss = ss;
        s.Se = se;
        s.Ah = ah;
        s.Al = al;
        refinedBands.push_back(s);
    };
    scan(4, 0, 0, 0, 0, 0);
    for (int c = 0; c < 4; ++c)
        for (int band = 1; band <= 63; band += 16) {
            scan(1, c, band, std::min(band + 15, 63), 0, 4);
            for (int bit = 4; bit > 0; --bit)
                scan(1, c, band, std::min(band + 15, 63), bit, bit - 1);
        }
    struct Case {
        const char* name;
        bool progressive, arithmetic, refined;
        int magnitude;
    };
    const Case cases[] = {
        {"arithmetic, sequential", false, true, false, 16384},
        {"arithmetic, sequential, the largest magnitude", false, true, false, 32767},
        {"arithmetic, progressive", true, true, false, 32767},
        {"arithmetic, progressive, bands refined", true, true, true, 32767},
        {"Huffman, sequential", false, false, false, 1023},
        {"Huffman, progressive", true, false, false, 1023},
        {"Huffman, progressive, bands refined", true, false, true, 1023},
    };
    constexpr std::int32_t kWidth = 512, kHeight = 1600;
    constexpr std::int64_t kTwinWidth = 16384, kTwinHeight = 8192;
    constexpr double kTwinTimes = double(kTwinWidth * kTwinHeight) / double(kWidth * kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegCoding coding;
        coding.progressive = c.progressive;
        coding.arithmetic = c.arithmetic;
        if (c.refined)
            coding.scans = refinedBands;
        const Bytes file = chosenCoefficientsInksJpeg(kWidth, kHeight, coding, c.magnitude);
        ImageRecord logo;
        const double before = threadProcessorSeconds();
        ASSERT_TRUE(jpeg::decode(file.data(), file.size(), logo, kLogoLikeBound));
        const double decoded = threadProcessorSeconds() - before;
        EXPECT_EQ(logo.height, kHeight / 8);
        jpeg::FrameFacts twin;
        ASSERT_TRUE(jpeg::readFrameFacts(file.data(), file.size(), twin));
        twin.width = kTwinWidth;
        twin.height = kTwinHeight;
        twin.coefficientBytes *= std::int64_t(kTwinTimes);
        const auto twinBytes = std::uint64_t(double(file.size()) * kTwinTimes);
        const platform::ChildLimits limits =
            magick::pickedFileLimits(kLogoLikeBound, twinBytes, {0, jpeg::decodeSeconds(twin, twinBytes)});
        std::printf("%s: %.1f MB, %.3f s of processor time; its twin: %.1f MB, %.1f s of %d s\n", c.name,
                    double(file.size()) / 1e6, decoded, double(twinBytes) / 1e6, decoded * kTwinTimes,
                    limits.processorSeconds);
        EXPECT_GE(limits.processorSeconds, 3 * decoded * kTwinTimes);
    }
}

TEST(PictureReader, AnAbsurdJpegHeaderLeavesTheReadersTimesWithinTheirTypes)
{
    // The largest frame a header may claim, coded the dearest way, for
    // files of any size: the processor time and the backstop stay positive
    // and grow with the file, up to where they stop.
    jpeg::FrameFacts facts;
    facts.progressive = facts.arithmetic = true;
    facts.components = 4;
    facts.width = facts.height = 65535;
    facts.coefficientBytes = INT64_MAX;
    const imaging::FileBound any{65535, 0, INT64_MAX};
    int seconds = 0;
    for (const std::uint64_t fileBytes :
         {std::uint64_t(1) << 30, std::uint64_t(1) << 40, std::uint64_t(1) << 50, std::uint64_t(1) << 62}) {
        SCOPED_TRACE(fileBytes);
        const std::int64_t decode = jpeg::decodeSeconds(facts, fileBytes);
        EXPECT_GT(decode, 0);
        const platform::ChildLimits limits = magick::readerLimits(any, std::size_t(fileBytes), {0, decode});
        EXPECT_GE(limits.processorSeconds, seconds);
        EXPECT_GT(limits.backstopMs, 0);
        EXPECT_GE(std::int64_t(limits.backstopMs), std::int64_t(limits.processorSeconds) * 1000 * 10);
        seconds = limits.processorSeconds;
    }
}

TEST(PickedPictureFiles, EveryFormatIsReadInTheReaderAsThisProcessReadsIt)
{
    testenv::ScratchFolder dir;
    const ImageRecord photo = photoLikePicture(161, 121);
    ImageRecord grey, twoTone;
    ASSERT_TRUE(imaging::create(grey, 33, 17, 8));
    ASSERT_TRUE(imaging::create(twoTone, 35, 9, 1));
    for (std::int32_t y = 0; y < 17; ++y)
        for (std::int32_t x = 0; x < 33; ++x)
            grey.row(y)[x] = std::uint8_t(x * 7 + y * 3);
    for (std::int32_t y = 0; y < 9; ++y)
        twoTone.row(y)[0] = std::uint8_t(0xA5 ^ y);
    JpegCoding progressive;
    progressive.progressive = true;
    JpegCoding greyJpeg;
    greyJpeg.grey = true;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"photo.bmp", bmp::encode(photo)},
        {"grey.bmp", bmp::encode(grey)},
        {"two-tone.bmp", bmp::encode(twoTone)},
        {"photo.jpg", encodedJpeg(photo, {})},
        {"progressive.jpg", encodedJpeg(photo, progressive)},
        {"grey.jpg", encodedJpeg(photo, greyJpeg)},
        {"photo.png", written(photo, "PNG")},
        {"palette.png", written(photo, "PNG", MagickCore::UndefinedCompression, true)},
        {"photo.tif", written(photo, "TIFF", MagickCore::LZWCompression)},
        {"photo.pct", written(photo, "PICT")},
        {"photo.tga", written(photo, "TGA")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeFile(path, c.file);
        ImageRecord here, there;
        imagefile::FileFacts hereFacts, thereFacts;
        ASSERT_EQ(imagefile::load(path, here, hereFacts, kLogoLikeBound), imagefile::LoadResult::Loaded);
        ASSERT_EQ(imagefile::loadPicked(path, there, thereFacts, kLogoLikeBound), imagefile::LoadResult::Loaded);
        EXPECT_EQ(thereFacts.bits, hereFacts.bits);
        EXPECT_EQ(thereFacts.width, hereFacts.width);
        EXPECT_EQ(thereFacts.height, hereFacts.height);
        expectSamePicture(here, there);
        // Bitmaps and JPEG too go nowhere but to the reader.
        const ReaderSetup missing("/nonexistent/lorvane-picture-reader", nullptr);
        ImageRecord none;
        EXPECT_EQ(imagefile::loadPicked(path, none, thereFacts, kLogoLikeBound), imagefile::LoadResult::Unreadable);
        EXPECT_FALSE(none.allocated);
    }
}

TEST(PickedPictureFiles, AFileLargerThanItsFormatHoldsIsRefusedBeforeItIsRead)
{
    testenv::ScratchFolder dir;
    // A reader that measures the file as the reader does and leaves a mark
    // beside it when it is told to read on.
    const ReaderSetup marking(LV_FAKE_PICTURE_READER, nullptr);
    const Bytes png = blackPng(8, 8);
    const Bytes jpeg = encodedJpeg(photoLikePicture(16, 16), {});
    const Bytes bitmap = bmp::encode(photoLikePicture(4, 4));
    const Bytes tiff = written(photoLikePicture(4, 4), "TIFF");
    const Bytes psd = written(photoLikePicture(4, 4), "PSD");
    // Far past the figures at the logo's bound (a TIFF's and a Photoshop
    // file's 960 MiB, a JPEG's 656 MiB).
    const struct {
        const char* name;
        const Bytes& head;
        std::uint64_t bytes;
    } cases[] = {
        {"huge.png", png, std::uint64_t(512) << 20},  {"huge.jpg", jpeg, std::uint64_t(4) << 30},
        {"huge.bmp", bitmap, std::uint64_t(1) << 30}, {"huge.tif", tiff, std::uint64_t(4) << 30},
        {"huge.psd", psd, std::uint64_t(4) << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeSparseFile(path, c.head, c.bytes);
        ImageRecord record;
        ASSERT_TRUE(imaging::create(record, 2, 2, 24));
        imagefile::FileFacts facts;
        const double processor = processorSeconds();
        const long peak = peakKiB();
        EXPECT_EQ(imagefile::loadPicked(path, record, facts, kLogoLikeBound), imagefile::LoadResult::Unreadable);
        EXPECT_LT(processorSeconds() - processor, 1.0);
        EXPECT_LT(peakKiB() - peak, 100 * 1024);
        EXPECT_EQ(record.width, 2);
        EXPECT_FALSE(std::filesystem::exists(path + ".read-on"));
    }
    // A file within its figure is read on (the stand-in then answers
    // nothing).
    const std::string path = dir.file("small.psd");
    writeFile(path, psd);
    ImageRecord record;
    imagefile::FileFacts facts;
    EXPECT_EQ(imagefile::loadPicked(path, record, facts, kLogoLikeBound), imagefile::LoadResult::Unreadable);
    EXPECT_TRUE(std::filesystem::exists(path + ".read-on"));
}

namespace {

// A file whose first bytes tell the stand-in reader what to do, the rest
// zeros, `bytes` in all.
void writeTellingFile(const std::string& path, const std::string& does, std::uint64_t bytes)
{
    writeFile(path, text(does + std::string(1, '\0')));
    ASSERT_EQ(::truncate(path.c_str(), off_t(bytes)), 0);
}

// Takes any file of any kind, up to a megabyte.
const magick::PickedFileCheck kAnyFile = [](const std::uint8_t*, std::size_t, std::uint64_t) { return true; };
constexpr std::uint64_t kMostPickedBytes = 1 << 20;

} // namespace

TEST(PickedPictureFiles, WhatTheReaderTellsOfAFileIsTakenOnlyAsTheProtocolHasIt)
{
    // 300,000 bytes: their first 1,024, then five pieces of 64 KiB.
    testenv::ScratchFolder dir;
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, nullptr);
    const imaging::FileBound bound{1000, 0, 1000 * 1000};
    const struct {
        const char* does;
        bool loads;
        bool readOn;
    } cases[] = {
        {"answers whole", true, true},
        // Longer than the head's room, which takes 1,024 bytes: not a byte
        // of it is taken.
        {"claims a head of 2000 bytes", false, false},
        {"claims a head of 10 bytes", false, false},
        {"claims a size of 0", false, false},
        {"claims a size of 1048577", false, false},
        {"claims a size of 18446744073709551615", false, false},
        {"tells a piece not read", false, true},
        {"tells one piece too few", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.does);
        const std::string path = dir.file("told");
        std::filesystem::remove(path + ".read-on");
        writeTellingFile(path, c.does, 300000);
        ImageRecord record;
        ASSERT_TRUE(imaging::create(record, 2, 2, 24));
        imagefile::FileFacts facts;
        EXPECT_EQ(magick::readPickedFile(path, kAnyFile, kMostPickedBytes, bound, record, facts),
                  c.loads ? imagefile::LoadResult::Loaded : imagefile::LoadResult::Unreadable);
        EXPECT_EQ(record.width, c.loads ? 4 : 2);
        EXPECT_EQ(std::filesystem::exists(path + ".read-on"), c.readOn);
    }
}

TEST(PickedPictureFiles, TheReadersBackstopCountsFromTheLastPieceItRead)
{
    // Six pieces, one every 300 ms: the file comes for longer than the
    // backstop of a second, which counts only once the reader has read it.
    testenv::ScratchFolder dir;
    const platform::ChildLimits limits{0, 5, 3000, 1000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const std::string path = dir.file("slow");
    writeTellingFile(path, "tells its pieces every 300 ms", 1024 + 6 * 65536);
    ImageRecord record;
    imagefile::FileFacts facts;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(magick::readPickedFile(path, kAnyFile, kMostPickedBytes, {1000, 0, 1000 * 1000}, record, facts),
              imagefile::LoadResult::Loaded);
    EXPECT_GT(secondsSince(start), 1.5);
    EXPECT_EQ(record.width, 4);
}

TEST(PickedPictureFiles, OnceTheLastPieceIsToldTheDecodesStallTimeHoldsNotTheSources)
{
    // The reader tells every piece, then does nothing more, as a decode
    // that has stopped: it is given up after its own stall time of a
    // second, not after the source's 20 s, which holds only while the file
    // comes.
    testenv::ScratchFolder dir;
    const platform::ChildLimits limits{0, 5, 1000, 0, 20000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const std::string path = dir.file("stops");
    writeTellingFile(path, "tells its pieces and sleeps", 1024 + 3 * 65536);
    ImageRecord record;
    imagefile::FileFacts facts;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(magick::readPickedFile(path, kAnyFile, kMostPickedBytes, {1000, 0, 1000 * 1000}, record, facts),
              imagefile::LoadResult::Unreadable);
    const double seconds = secondsSince(start);
    EXPECT_GE(seconds, 0.95);
    EXPECT_LT(seconds, 10.0) << "the decode was waited for as long as the file's source";
}

namespace {

// A wait the user calls off once it has lasted `callOffAfterMs` (never
// where negative), which notes what it was told.
struct CallingOff final : platform::IBusyWait {
    long long callOffAfterMs = -1;
    long long begunMs = 0;
    int depth = 0;
    int cancellable = 0;
    std::string what;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;

    void begin() override { ++depth; }
    void beginCancellable(const std::string& named) override
    {
        ++depth;
        ++cancellable;
        what = named;
        begunMs = platform::MillisecondsNow();
    }
    void serve() override {}
    void end() override { --depth; }
    void progress(std::uint64_t done, std::uint64_t total) override { told.emplace_back(done, total); }
    bool cancelled() const override
    {
        return cancellable > 0 && callOffAfterMs >= 0 && platform::MillisecondsNow() - begunMs >= callOffAfterMs;
    }
};


} // namespace

TEST(PickedPictureFiles, AReadTheUserCallsOffEndsAtOnceAndLeavesTheRecordAndNoReader)
{
    // The reader hangs before it tells what it found (an open on a share
    // that hangs), while the file comes, and after its last piece; its
    // stall times are far off, so only the user ends the read.
    testenv::ScratchFolder dir;
    const platform::ChildLimits limits{0, 60, 60000, 0, 60000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const std::vector<pid_t> before = testenv::UnreapedChildren();
    for (const char* does : {"sleeps before it tells", "tells its pieces every 400 ms", "tells its pieces and sleeps"}) {
        SCOPED_TRACE(does);
        const std::string path = dir.file("picked.bmp");
        writeTellingFile(path, does, 1024 + 12 * 65536);
        CallingOff user;
        user.callOffAfterMs = 600;
        const testenv::InstalledBusyWait installed(user);
        ImageRecord record;
        ASSERT_TRUE(imaging::create(record, 2, 2, 24));
        imagefile::FileFacts facts;
        facts.width = 7;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(magick::readPickedFile(path, kAnyFile, kMostPickedBytes, {1000, 0, 1000 * 1000}, record, facts),
                  imagefile::LoadResult::Cancelled);
        // Within a second of the user's word.
        EXPECT_LT(secondsSince(start), 0.6 + 1.0);
        EXPECT_EQ(user.depth, 0);
        EXPECT_EQ(user.what, "picked.bmp");
        EXPECT_EQ(record.width, 2);
        EXPECT_EQ(facts.width, 0);
        EXPECT_EQ(testenv::UnreapedChildren(), before) << "the reader was left behind";
    }
}

TEST(PickedPictureFiles, TheWaitIsToldHowMuchOfTheFileHasCome)
{
    // The first 1,024 bytes, then six pieces of 64 KiB, the last short.
    testenv::ScratchFolder dir;
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, nullptr);
    const std::string path = dir.file("told");
    const std::uint64_t size = 1024 + 5 * 65536 + 1000;
    writeTellingFile(path, "tells its pieces every 20 ms", size);
    CallingOff user;
    const testenv::InstalledBusyWait installed(user);
    ImageRecord record;
    imagefile::FileFacts facts;
    EXPECT_EQ(magick::readPickedFile(path, kAnyFile, kMostPickedBytes, {1000, 0, 1000 * 1000}, record, facts),
              imagefile::LoadResult::Loaded);
    EXPECT_EQ(user.cancellable, 1);
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
        {1024, size},          {1024 + 65536, size},     {1024 + 2 * 65536, size},
        {1024 + 3 * 65536, size}, {1024 + 4 * 65536, size}, {1024 + 5 * 65536, size}, {size, size}};
    EXPECT_EQ(user.told, expected);
}

TEST(PickedPictureFiles, AFileIsReadUpToTheLargestRealFileOfItsFormatAndRefusedPastIt)
{
    testenv::ScratchFolder dir;
    const imaging::FileBound bound{4096, 0, std::int64_t(1) << 20};
    const ImageRecord photo = photoLikePicture(64, 48);
    constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
    const struct {
        const char* name;
        Bytes file;
        std::uint64_t most; // the figures: bytes a pixel, and bytes besides
    } cases[] = {
        {"a.png", written(photo, "PNG"), 9 * kMiB + 16 * kMiB},
        {"a.jpg", encodedJpeg(photo, {}), 5 * kMiB + 16 * kMiB},
        {"a.bmp", bmp::encode(photo), 4 * kMiB + 16 * kMiB},
        // Pages and layers: the reader's room for the picture, 192 MiB and
        // 64 bytes a pixel.
        {"a.tif", written(photo, "TIFF"), 192 * kMiB + 64 * kMiB},
        {"a.psd", written(photo, "PSD"), 192 * kMiB + 64 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(imagefile::mostFileBytes(c.file.data(), c.file.size(), c.name, bound), c.most);
        // Zeros after the end of the picture, as some writers leave.
        const std::string path = dir.file(c.name);
        writeSparseFile(path, c.file, c.most);
        ImageRecord record;
        imagefile::FileFacts facts;
        EXPECT_EQ(imagefile::loadPicked(path, record, facts, bound), imagefile::LoadResult::Loaded);
        EXPECT_EQ(record.width, 64);
        writeSparseFile(path, c.file, c.most + 1);
        EXPECT_EQ(imagefile::loadPicked(path, record, facts, bound), imagefile::LoadResult::Unreadable);
    }
    EXPECT_EQ(imagefile::mostFileBytes(text("no picture").data(), 10, "a.txt", bound), 0u);
}

TEST(PickedPictureFiles, EachFormatsLargestFileForTheLogo)
{
    // The logo's 12 Mi pixels, a JPEG's file 64 times them up to the most
    // any file gives, since it may be decoded at 1/8 of its sides.
    const std::uint64_t pixels = std::uint64_t(12) << 20, kMiB = std::uint64_t(1) << 20;
    const ImageRecord photo = photoLikePicture(8, 8);
    const Bytes pcx = {0x0A, 5, 1, 8, 0, 0, 0, 0, 7, 0, 7, 0};
    const Bytes sun = {0x59, 0xA6, 0x6A, 0x95, 0, 0, 0, 8};
    const Bytes tail = {0, 0, 0, 0};
    const struct {
        const char* name;
        Bytes head;
        std::uint64_t most;
    } cases[] = {
        {"a.bmp", bmp::encode(photo), 4 * pixels + 16 * kMiB},
        {"a.jpg", encodedJpeg(photo, {}), 5 * std::uint64_t(imaging::kMaxFilePixels) + 16 * kMiB},
        {"a.png", written(photo, "PNG"), 9 * pixels + 16 * kMiB},
        {"a.tif", written(photo, "TIFF"), 192 * kMiB + 64 * pixels},
        {"a.psd", written(photo, "PSD"), 192 * kMiB + 64 * pixels},
        {"a.pct", tail, 8 * pixels + 16 * kMiB},
        {"a.pcx", pcx, 8 * pixels + 16 * kMiB},
        {"a.ras", sun, 8 * pixels + 16 * kMiB},
        {"a.tga", tail, 5 * pixels + 16 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imagefile::mostFileBytes(c.head.data(), c.head.size(), c.name, kLogoLikeBound), c.most);
    }
}

TEST(PickedPictureFiles, TheWindowsAreServedWhileALargeFileIsRead)
{
    testenv::ScratchFolder dir;
    const std::string path = dir.file("large.png");
    writeSparseFile(path, written(photoLikePicture(64, 48), "PNG"), std::uint64_t(100) << 20);
    CountingWait wait;
    platform::SetBusyWait(&wait);
    ImageRecord record;
    imagefile::FileFacts facts;
    const imagefile::LoadResult read = imagefile::loadPicked(path, record, facts, kLogoLikeBound);
    platform::SetBusyWait(nullptr);
    EXPECT_EQ(read, imagefile::LoadResult::Loaded);
    // The read the user may call off, the reader's wait nested in it.
    EXPECT_GE(wait.begun, 1);
    EXPECT_EQ(wait.ended, wait.begun);
    // The reader tells each piece of the 100 MB it reads, the windows served
    // every 20 ms meanwhile.
    EXPECT_GE(wait.served, 2);
}

namespace {

// Starts this process's peak memory (VmHWM) anew; false where it cannot.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}
// This process's peak memory since resetPeak(), in KiB; -1 where it is not
// told.
long peakSinceResetKiB()
{
    const std::string status = testenv::FileContents("/proc/self/status");
    const std::size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

} // namespace

TEST(PickedPictureFiles, TheProgramHoldsAFewPiecesOfALargeFileNeverTheFile)
{
    // 120 MB: a PNG and zeros after it, within a PNG's figure for the logo.
    testenv::ScratchFolder dir;
    const std::string path = dir.file("large.png");
    writeSparseFile(path, written(photoLikePicture(64, 48), "PNG"), std::uint64_t(120) << 20);
    if (!resetPeak())
        GTEST_SKIP() << "this system cannot reset the peak of a process's memory";
    const long before = peakSinceResetKiB();
    ImageRecord record;
    imagefile::FileFacts facts;
    EXPECT_EQ(imagefile::loadPicked(path, record, facts, kLogoLikeBound), imagefile::LoadResult::Loaded);
    EXPECT_EQ(record.width, 64);
    // What is read ahead of the reader and the piece on its way to it: a
    // few megabytes, whatever the file's size.
    EXPECT_LT(peakSinceResetKiB() - before, 16 * 1024);
}

TEST(PictureReader, TheReaderDecodesOnlyUnderItsFilter)
{
    // A reader that opens a socket right before it decodes is ended by its
    // filter, in either kind of request; the real reader reads the same
    // file both ways.
    testenv::ScratchFolder dir;
    const Bytes tga = written(photoLikePicture(32, 24), "TGA");
    const std::string path = dir.file("a.tga");
    writeFile(path, tga);
    for (const bool probing : {false, true}) {
        SCOPED_TRACE(probing ? "the probing reader" : "the reader");
        const ReaderSetup reader(probing ? LV_PROBING_PICTURE_READER : "", nullptr);
        ImageRecord fromMemory, picked;
        imagefile::FileFacts facts;
        EXPECT_EQ(magick::read(tga.data(), tga.size(), "TGA", kLogoLikeBound, fromMemory).decoded, !probing);
        EXPECT_EQ(imagefile::loadPicked(path, picked, facts, kLogoLikeBound) == imagefile::LoadResult::Loaded,
                  !probing);
        EXPECT_EQ(fromMemory.allocated, !probing);
        EXPECT_EQ(picked.allocated, !probing);
    }
}

TEST(PickedPictureFiles, AJpegOfHugeCoefficientsCostsTheProgramNothing)
{
    // Progressive JPEG files of 8,192 and 11,585 pixels a side whose scans
    // hold DC data only: under a megabyte that libjpeg decodes into hundreds
    // of megabytes of coefficients, in the reader.
    for (const std::uint16_t side : {8192, 11585}) {
        SCOPED_TRACE(side);
        testenv::ScratchFolder dir;
        const std::string path = dir.file("dc.jpg");
        writeFile(path, greyProgressiveJpeg(side, side, {{0, 0, 0, 2}, {0, 0, 2, 1}, {0, 0, 1, 0}}));
        ImageRecord record;
        imagefile::FileFacts facts;
        const double processor = processorSeconds();
        const long peak = peakKiB();
        const imagefile::LoadResult read = imagefile::loadPicked(path, record, facts, kLogoLikeBound);
        EXPECT_LT(processorSeconds() - processor, 1.0);
        EXPECT_LT(peakKiB() - peak, 300 * 1024);
        // Taken, or refused as too large in the reader (these carry too
        // little for their pixels): the program's share is the same.
        EXPECT_NE(read, imagefile::LoadResult::Unreadable);
        EXPECT_EQ(facts.width, side);
        if (read == imagefile::LoadResult::Loaded) {
            EXPECT_LE(std::int64_t{record.width} * record.height, kLogoLikeBound.maxPixels);
        }
    }
}

namespace {

void put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// ImageMagick's answer: decoded at 24 bits, `pixelBytes` bytes of rows.
Bytes magickAnswer(std::int32_t width, std::int32_t height, int depth, std::size_t pixelBytes)
{
    Bytes a = text("LVPA");
    a.push_back(1);
    a.push_back(std::uint8_t(depth));
    put32(a, std::uint32_t(width));
    put32(a, std::uint32_t(height));
    a.insert(a.end(), pixelBytes, 0x5A);
    return a;
}

// A whole file's answer, loaded: the file's depth and size, the picture's,
// a palette where its depth asks for one, and `pixelBytes` bytes of rows.
Bytes fileAnswer(int fileDepth, std::int32_t fileWidth, std::int32_t fileHeight, int depth, std::int32_t width,
                 std::int32_t height, std::size_t pixelBytes)
{
    Bytes a = text("LVPB");
    a.push_back(0);
    a.push_back(std::uint8_t(fileDepth));
    put32(a, std::uint32_t(fileWidth));
    put32(a, std::uint32_t(fileHeight));
    a.push_back(std::uint8_t(depth));
    put32(a, std::uint32_t(width));
    put32(a, std::uint32_t(height));
    if (depth <= 8)
        a.insert(a.end(), 1024, 0x11);
    a.insert(a.end(), pixelBytes, 0x5A);
    return a;
}

} // namespace

TEST(ReaderAnswers, APictureIsTakenOnlyWholeAndWithinTheBoundAskedFor)
{
    // 256 pixels at most, 100 on a side.
    const imaging::FileBound bound{100, 0, 256};
    const struct {
        const char* what;
        Bytes answer;
        bool wholeFile;
        bool taken;
    } cases[] = {
        {"at the bound", magickAnswer(64, 4, 24, 64 * 4 * 3), false, true},
        {"a pixel past the bound", magickAnswer(257, 1, 24, 257 * 3), false, false},
        {"a side past the bound", magickAnswer(101, 1, 24, 101 * 3), false, false},
        {"a byte short", magickAnswer(64, 4, 24, 64 * 4 * 3 - 1), false, false},
        {"a byte more", magickAnswer(64, 4, 24, 64 * 4 * 3 + 1), false, false},
        {"a depth of 16", magickAnswer(8, 8, 16, 8 * 8 * 3), false, false},
        {"a whole file at the bound, 8 bits", fileAnswer(8, 16, 16, 8, 16, 16, 256), true, true},
        {"a whole file of 1 bit", fileAnswer(1, 9, 2, 1, 9, 2, 4), true, true},
        {"a JPEG decoded at 1/8", fileAnswer(24, 128, 16, 24, 16, 2, 16 * 2 * 3), true, true},
        {"a whole file a pixel past the bound", fileAnswer(8, 257, 1, 8, 257, 1, 257), true, false},
        {"a file more than 8 times the picture", fileAnswer(24, 129, 16, 24, 16, 2, 16 * 2 * 3), true, false},
        {"a file smaller than its picture", fileAnswer(24, 15, 2, 24, 16, 2, 16 * 2 * 3), true, false},
        {"a picture of 4 bits", fileAnswer(4, 8, 2, 4, 8, 2, 8), true, false},
        {"a file of 12 bits", fileAnswer(12, 8, 2, 8, 8, 2, 16), true, false},
        {"a whole file a byte short", fileAnswer(8, 16, 16, 8, 16, 16, 255), true, false},
        {"a whole file a byte more", fileAnswer(8, 16, 16, 8, 16, 16, 257), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageRecord record;
        ASSERT_TRUE(imaging::create(record, 2, 3, 24));
        bool taken = false;
        if (c.wholeFile) {
            imagefile::FileFacts facts;
            taken = magick::takeFileAnswer(c.answer.data(), c.answer.size(), 5000, bound, record, facts)
                 == imagefile::LoadResult::Loaded;
        } else {
            taken = magick::takeAnswer(c.answer.data(), c.answer.size(), 5000, bound, record).decoded;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(record.width == 2, !c.taken);
    }
}

// A picture too large is told with its size and the limit it is beyond,
// one the program knows; anything else is an answer that does not hold.
TEST(ReaderAnswers, APictureTooLargeNamesALimitTheProgramKnows)
{
    const imaging::FileBound bound{100, 0, 256};
    const auto tooLarge = [](int limit, std::int32_t width, std::int32_t height) {
        Bytes a = text("LVPB");
        a.push_back(1);
        a.push_back(std::uint8_t(limit));
        put32(a, std::uint32_t(width));
        put32(a, std::uint32_t(height));
        return a;
    };
    const struct {
        int limit;
        std::int32_t width, height;
        imagefile::LoadResult result;
    } cases[] = {
        {int(imagefile::Beyond::FilePixels), 16385, 8192, imagefile::LoadResult::TooLarge},
        {int(imagefile::Beyond::Pixels), 17, 16, imagefile::LoadResult::TooLarge},
        {int(imagefile::kLastBeyond) + 1, 101, 1, imagefile::LoadResult::Unreadable},
        {int(imagefile::Beyond::None), 101, 1, imagefile::LoadResult::Unreadable},
        {int(imagefile::Beyond::Side), 0, 1, imagefile::LoadResult::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const Bytes answer = tooLarge(c.limit, c.width, c.height);
        ImageRecord record;
        imagefile::FileFacts facts;
        EXPECT_EQ(magick::takeFileAnswer(answer.data(), answer.size(), 5000, bound, record, facts), c.result);
        const bool told = c.result == imagefile::LoadResult::TooLarge;
        EXPECT_EQ(int(facts.beyond), told ? c.limit : 0);
        EXPECT_EQ(facts.width, told ? c.width : 0);
        EXPECT_EQ(facts.bits, 0);
    }
}

TEST(ReaderAnswersCorpus, SeedsAndFoundCrashesAreTakenSafely)
{
    EXPECT_GE(testenv::ReplayFuzzInputs(LV_READER_ANSWER_FUZZ_DIR, RunReaderAnswerInput), 7);
}
