#include "pictures/PictureReader.h"

#include "platform/sys/Process.h"
#include "platform/sys/SystemCallFilter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace magick {

namespace {

constexpr char kRequestMark[4] = {'L', 'V', 'P', 'R'};
constexpr char kAnswerMark[4] = {'L', 'V', 'P', 'A'};
constexpr const char* kReaderProgram = "lorvane-picture-reader";

// The reader process's limits, from reads of real pictures through
// ImageMagick 6.9.11 (photo-like, 4,096 x 3,072, the logo's most pixels, in
// every format it reads there). The reader's address space starts at about
// 80 MiB and peaks at 760 MiB for a PICT (38 MB), 490 MiB for a Photoshop
// file of 16 bits a sample (151 MB), 430 MiB for a PCX and 220 to 350 MiB
// for the rest: about 50 bytes a pixel beside the file's bytes held twice (2
// million pixels of PICT took 80). The limit leaves a fifth to a third more
// than that: 192 MiB, 64 bytes a pixel of the bound and 2 a byte of the
// file.
constexpr std::uint64_t kReaderBaseBytes = std::uint64_t(192) << 20;
constexpr std::uint64_t kReaderBytesPerPixel = 64;
constexpr std::uint64_t kReaderBytesPerFileByte = 2;
// The slowest of those reads, the PICT's and the PCX's, take 2.7 s of
// processor time and 2.9 s in all on the machine measured, and 4.3 s of
// processor time when its other cores are busy; a machine three times
// slower takes 9 to 13 s. A read within the logo's pixels gets 14 s of
// processor time and 18 s in all, the start of the reader (about 30 ms)
// and the transfer of the file and the picture included; a larger bound,
// which no window asks of a file from outside, gets time in proportion.
constexpr int kReaderSecondsAtLeast = 2;
constexpr int kReaderSecondsForPixels = 12;
constexpr int kReaderDeadlineBeyondMs = 4000;
constexpr std::int64_t kPixelsInTime = std::int64_t(12) << 20;

// The reader's memory is all new: every page it touches is a fault, which
// costs more than the decoding of a logo where the machine is virtual. The
// C library's allocator asks for large pages for its large blocks (a
// 1,200 x 900 PNG: 150 ms then 90 ms).
constexpr const char* kReaderEnvironment = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1";

bool inThisProcess = false;
std::string& readerProgram()
{
    static std::string program;
    return program;
}
const platform::ChildLimits* limitsForTests = nullptr;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void put64(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

std::uint64_t get(const std::uint8_t* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}

// The bound's fields as they travel: side, run-length rule, pixels, reduced
// rows, carried and uncarried pixels.
constexpr std::size_t kBoundBytes = 4 + 8 + 8 + 4 + 8 + 8;

void putBound(std::vector<std::uint8_t>& out, const imaging::FileBound& b)
{
    put32(out, std::uint32_t(b.maxSide));
    put64(out, std::uint64_t(b.runLengthSparsest));
    put64(out, std::uint64_t(b.maxPixels));
    put32(out, std::uint32_t(b.reducedRows));
    put64(out, std::uint64_t(b.carriedPixels));
    put64(out, std::uint64_t(b.uncarriedPixels));
}

imaging::FileBound boundOf(const std::uint8_t* p)
{
    imaging::FileBound b;
    b.maxSide = std::int32_t(std::uint32_t(get(p, 4)));
    b.runLengthSparsest = std::int64_t(get(p + 4, 8));
    b.maxPixels = std::int64_t(get(p + 12, 8));
    b.reducedRows = std::int32_t(std::uint32_t(get(p + 20, 4)));
    b.carriedPixels = std::int64_t(get(p + 24, 8));
    b.uncarriedPixels = std::int64_t(get(p + 32, 8));
    return b;
}

// The answer's fixed part: mark, decoded, depth, width, height.
constexpr std::size_t kAnswerHead = 4 + 1 + 1 + 4 + 4;

bool readAll(int fd, void* data, std::size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, p, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        size -= std::size_t(got);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        size -= std::size_t(put);
    }
    return true;
}

// What the answer claims, checked against what was asked before any pixel
// is taken: a decoded picture within the bound, at a depth the loader
// knows; the size of one not decoded within what a header can give.
bool answerHolds(const ReadResult& r, const imaging::FileBound& bound, std::size_t fileBytes)
{
    if (r.decoded)
        return (r.sourceBits == 8 || r.sourceBits == 24)
            && bound.takes(r.width, r.height, static_cast<std::int64_t>(fileBytes));
    return r.sourceBits == 0 && r.width >= 0 && r.height >= 0 && (r.width == 0) == (r.height == 0);
}

// Readies ImageMagick for reads that open no file, then confines the
// process to its socket, its memory, its threads and the clock
// (SystemCallFilter.h): whatever a picture makes a reader do from there
// reaches nothing of the user's. False where the filter cannot be entered;
// the reader then reads nothing.
bool confineToReading()
{
    prepareReadsWithoutFiles();
    return platform::EnterSystemCallFilter();
}

} // namespace

void readInThisProcess(bool here) { inThisProcess = here; }
bool readsInThisProcess() { return inThisProcess; }

void useReaderProgram(const std::string& path) { readerProgram() = path; }
void limitReaderProcess(const platform::ChildLimits* limits) { limitsForTests = limits; }

platform::ChildLimits readerLimits(const imaging::FileBound& bound, std::size_t fileBytes)
{
    if (limitsForTests)
        return *limitsForTests;
    const std::int64_t pixels = bound.mostPixels(static_cast<std::int64_t>(fileBytes));
    platform::ChildLimits limits;
    limits.memoryBytes = kReaderBaseBytes + kReaderBytesPerPixel * std::uint64_t(pixels)
                       + kReaderBytesPerFileByte * std::uint64_t(fileBytes);
    const std::int64_t seconds =
        kReaderSecondsAtLeast + (kReaderSecondsForPixels * pixels + kPixelsInTime - 1) / kPixelsInTime;
    limits.processorSeconds = static_cast<int>(seconds);
    limits.deadlineMs = static_cast<int>(seconds * 1000 + kReaderDeadlineBeyondMs);
    return limits;
}

ReadResult readInReaderProcess(const std::uint8_t* data, std::size_t size, const std::string& format,
                               const imaging::FileBound& bound, ImageRecord& record)
{
    const ReadResult refused;
    if (!data || size == 0 || format.empty() || format.size() > 255)
        return refused;
    const std::string program =
        readerProgram().empty() ? platform::HelperProgram(kReaderProgram) : readerProgram();
    platform::LimitedChild child;
    if (!child.start(program, {}, readerLimits(bound, size), {kReaderEnvironment})) {
        // Nothing the user can do differs from a file that cannot be read;
        // the reason goes where a developer looks.
        std::fprintf(stderr, "The picture reader %s cannot be started.\n", program.c_str());
        return refused;
    }
    std::vector<std::uint8_t> request(std::begin(kRequestMark), std::end(kRequestMark));
    request.push_back(std::uint8_t(format.size()));
    request.insert(request.end(), format.begin(), format.end());
    putBound(request, bound);
    put64(request, size);
    if (!child.send(request.data(), request.size()) || !child.send(data, size))
        return refused;
    child.endSending();

    std::uint8_t head[kAnswerHead];
    if (!child.receive(head, sizeof head) || std::memcmp(head, kAnswerMark, 4) != 0 || head[4] > 1)
        return refused;
    ReadResult read;
    read.decoded = head[4] == 1;
    read.sourceBits = head[5];
    read.width = std::int32_t(std::uint32_t(get(head + 6, 4)));
    read.height = std::int32_t(std::uint32_t(get(head + 10, 4)));
    if (!answerHolds(read, bound, size))
        return refused;
    ImageRecord picture;
    if (read.decoded) {
        if (!imaging::create(picture, read.width, read.height, 24))
            return refused;
        for (std::int32_t y = 0; y < read.height; ++y)
            if (!child.receive(picture.row(y), std::size_t(read.width) * 3))
                return refused;
    }
    int exitCode = 0;
    if (!child.receivedAll() || child.finish(exitCode) != platform::ChildEnd::Exited || exitCode != 0)
        return refused;
    if (read.decoded)
        imaging::takeOver(record, picture);
    return read;
}

int serveReadRequest(int in, int out)
{
    readInThisProcess(true);
    char mark[4];
    std::uint8_t nameLength = 0;
    if (!readAll(in, mark, 4) || std::memcmp(mark, kRequestMark, 4) != 0 || !readAll(in, &nameLength, 1))
        return 2;
    std::string format(nameLength, '\0');
    std::uint8_t fixed[kBoundBytes + 8];
    if (!readAll(in, format.data(), format.size()) || !readAll(in, fixed, sizeof fixed))
        return 2;
    const imaging::FileBound bound = boundOf(fixed);
    const std::uint64_t size = get(fixed + kBoundBytes, 8);
    // The process's own memory limit bounds what a length may claim.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size ? size : 1]);
    if (!data || !readAll(in, data.get(), size))
        return 2;
    if (!confineToReading())
        return 2;

    ImageRecord record;
    const ReadResult read = readHere(data.get(), size, format, bound, record);
    data.reset();
    std::uint8_t head[kAnswerHead];
    std::memcpy(head, kAnswerMark, 4);
    head[4] = read.decoded ? 1 : 0;
    head[5] = std::uint8_t(read.decoded ? read.sourceBits : 0);
    for (int i = 0; i < 4; ++i) {
        head[6 + i] = std::uint8_t(std::uint32_t(read.width) >> (8 * i));
        head[10 + i] = std::uint8_t(std::uint32_t(read.height) >> (8 * i));
    }
    if (!writeAll(out, head, sizeof head))
        return 1;
    if (read.decoded)
        for (std::int32_t y = 0; y < record.height; ++y)
            if (!writeAll(out, record.row(y), std::size_t(record.width) * 3))
                return 1;
    return 0;
}

} // namespace magick
