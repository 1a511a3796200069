// Pictures read through ImageMagick in the reader process: the same pictures
// as a read in this process gives, read under the reader's system-call
// filter, and a file that cannot be read for whatever the reader does wrong
// (passes a limit, dies, answers cut short or beyond what was asked, tries
// to reach outside its filter), with the program and the record it held
// unharmed and nothing left behind.

#include "pictures/ImageFile.h"
#include "pictures/JpegTestFiles.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureReader.h"
#include "platform/sys/LimitedChild.h"
#include "platform/sys/Process.h"

#include "support/ScratchFolder.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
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

// Reads with the reader named (or the build's own) and the limits given
// (or each read's own), and puts both back as they were.
struct ReaderSetup {
    ReaderSetup(const std::string& program, const platform::ChildLimits* limits)
    {
        magick::useReaderProgram(program);
        magick::limitReaderProcess(limits);
    }
    ~ReaderSetup()
    {
        magick::useReaderProgram({});
        magick::limitReaderProcess(nullptr);
    }
};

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
    const platform::ChildLimits limits{0, 1, 2000};
    const ReaderSetup fake(LV_FAKE_PICTURE_READER, &limits);
    const imaging::FileBound bound{1000, 0, 1000 * 1000};
    const struct {
        const char* does;
        bool reads;
        std::int32_t width, height; // the size the read gives
    } cases[] = {
        {"valid", true, 4, 3},
        {"slow", true, 4, 3}, // answers after 0.6 s, well within its deadline
        {"not decoded, its size", false, 30000, 20000},
        {"sleeps", false, 0, 0},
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
        EXPECT_LT(secondsSince(start), 10.0);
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
    if (!platform::ChildMemoryIsLimited())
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

TEST(PictureReader, TheLimitsLeaveTheLargestRealPictureOfTheBoundItsRoom)
{
    // The logo's bound: 12 Mi pixels.
    const imaging::FileBound logo{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                  std::int64_t(1) << 24};
    const platform::ChildLimits forLogo = magick::readerLimits(logo, 40'000'000);
    // A PICT of 4,096 x 3,072 (38 MB) takes the reader 760 MiB and 2.7 to
    // 4.3 s of processor time on a fast machine.
    EXPECT_GE(forLogo.memoryBytes, std::uint64_t(900) << 20);
    EXPECT_LE(forLogo.memoryBytes, std::uint64_t(1200) << 20);
    EXPECT_GE(forLogo.processorSeconds, 12);
    EXPECT_GT(forLogo.deadlineMs, forLogo.processorSeconds * 1000);
    EXPECT_LE(forLogo.deadlineMs, 20000);
    // A small picture's bound gets less of both.
    const platform::ChildLimits forTile = magick::readerLimits({256, 0, 256 * 256}, 1000);
    EXPECT_LT(forTile.memoryBytes, forLogo.memoryBytes);
    EXPECT_LT(forTile.deadlineMs, forLogo.deadlineMs);
}
