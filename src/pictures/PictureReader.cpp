#include "pictures/PictureReader.h"

#include "platform/sys/FileSystem.h"
#include "platform/sys/Process.h"
#include "platform/sys/SystemCallFilter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace magick {

namespace {

constexpr char kRequestMark[4] = {'L', 'V', 'P', 'R'};
constexpr char kAnswerMark[4] = {'L', 'V', 'P', 'A'};
constexpr char kPickedRequestMark[4] = {'L', 'V', 'P', 'P'};
constexpr char kMeasuredMark[4] = {'L', 'V', 'P', 'M'};
constexpr char kFileAnswerMark[4] = {'L', 'V', 'P', 'B'};
// The reader reads a picked file in pieces of this size and tells each:
// every piece that comes is progress, so that a slow source shows its
// progress this often (a share on a link of 64 KB a second: every second).
// The system reads a file of a network or user-space file system in
// requests of its own size, which one read of a piece may wait on whole
// (kSourceStallMs below).
constexpr std::size_t kFilePiece = std::size_t(64) << 10;
constexpr std::uint8_t kPieceRead = 1;
// The program's word to the reader to read on, once it has judged the
// file's size and first bytes.
constexpr std::uint8_t kGoOn = 1;
// A path longer than any the system opens is no request.
constexpr std::size_t kMostPathBytes = 4096;
static_assert(sizeof(RGBQUAD) == 4, "a palette entry travels as 4 bytes");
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
// processor time when its other cores are busy. Nearly all of a PICT's is the
// system's time for the faults of its 725 MB of new pages, which a loaded
// virtual machine makes dear: 20 reads of one in the running program with 32
// busy processes on 8 cores took 5 to 8.1 s of it, and a machine slower still
// takes more. A read within the logo's pixels gets 26 s of processor time for
// its picture, three times the most measured, the start of the reader and the
// transfer of the picture included, and time for its file's bytes besides
// (below); a larger bound, the capture window's 64 Mi pixels from a file that
// carries them, gets time in proportion (130 s). The processor time is what
// bounds the read, however busy the machine: at a load of 32 to 40 on 8 cores
// the read took 18 s and more in all while the reader used 4 to 8 s of
// processor time, and at a load of 45 on 8 cores from 10 to 26 s in all for 1
// to 2 s of it. The clock ends only a reader that has stopped working: one
// whose processor time has not moved, nor a byte passed, for 5 s while it
// was not runnable and no process of its own worked (it sleeps, blocks or is
// stopped), or for the source's stall time while it reads a picked file
// (below). A reader that works gets a share of the processor many times a
// second on a busy machine: at that load of 45, its processor time stood
// still for 1.3 s at the longest over 15 reads (0.5 s in most). At a load of
// 100 it stood still for 7.8 s while the reader was runnable all the while,
// and LeakSanitizer's check stops the sanitizer build's reader for seconds
// at a load of 60 while its tracer works: neither is a stall. 5 s are what
// a reader that hangs costs the user. A
// byte sent or received is progress too, so a reader that a file has taken
// over can keep a read going, dribbling its answer, until the backstop, the
// windows painting meanwhile. The backstop is ten times its processor time
// from the end of the request (270 s for a logo file of up to 16 MiB other
// than a JPEG, whose decode's seconds come on top: 290 s and more): the
// read of a machine busy ten times over its cores.
constexpr int kReaderSecondsAtLeast = 2;
constexpr int kReaderSecondsForPixels = 24;
constexpr int kReaderStallMs = 5000;
constexpr int kReaderBackstopTimesProcessor = 10;
constexpr std::int64_t kPixelsInTime = std::int64_t(12) << 20;
// A file's bytes cost processor time of their own, beside its picture's: the
// reader reads them into new pages and the decoder copies them again, a
// TIFF's or a Photoshop file's up to what the reader holds (1,007 MB for the
// logo), and the faults of those pages are dear on a loaded virtual machine.
// A logo's TIFF of 1,007 MB took 0.7 to 5.2 s of processor time on a quiet
// machine, 1.8 to 3.6 s with 24 busy processes on 8 cores and up to 10.5 s
// at a load of 25 on another day, when a 256 MiB TIFF or Photoshop file
// took over 4 s, 16 s a GiB; the sanitizer build's reader, 21 s for the
// TIFF and up to 6.7 s for the 256 MiB file with 24 busy processes on 8
// cores, 25 s a GiB. The reader gets 64 s a GiB of its file besides, four
// times the most the program as built for use took, and two and a half
// times the sanitizer build's.
constexpr std::int64_t kReaderSecondsForFileBytes = 64;
constexpr std::int64_t kFileBytesInTime = std::int64_t(1) << 30;
// A JPEG's decode costs processor time of its own beyond its picture's and
// its bytes', by how its header says it is coded (jpeg::decodeSeconds).
// Whatever a header claims, the reader's time stays where its backstop's
// milliseconds fit their type.
constexpr std::int64_t kMostReaderSeconds = INT32_MAX / (1000 * kReaderBackstopTimesProcessor);
// Until its request ends, a reader that reads a picked file waits on the
// file's source, which is no work of its own: the system asks a share for
// the file in requests of its own size (a user-space file system's and the
// page cache's read-ahead 128 KiB, a network share's up to several MiB),
// and the reader's read of a piece waits for a whole such request, its
// processor time standing still while the request's bytes come. At 12 KB
// a second, read through the page cache from a file system of 128 KiB
// requests, 10.9 s passed between two pieces. So the source's stall time is
// its own: 30 s, nearly three times that. A source that answers each of
// the system's requests within it is read however slowly (128 KiB a
// request: 4.4 KB a second at the least; 4 MiB a request: 140 KB a second,
// a link of 1.1 Mbit a second), one that gives nothing for it (a share
// that hangs, in the open or in the middle of the read) is given up, the
// windows painting meanwhile.
constexpr int kSourceStallMs = 30000;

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
DecodeProbe decodeProbe = nullptr;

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

// An answer held in memory, taken as one from the reader's socket is.
class HeldAnswer {
public:
    HeldAnswer(const std::uint8_t* data, std::size_t size) : data_(data), left_(data ? size : 0) {}
    bool receive(void* to, std::size_t size)
    {
        if (size > left_)
            return false;
        std::memcpy(to, data_, size);
        data_ += size;
        left_ -= size;
        return true;
    }
    bool receivedAll() const { return left_ == 0; }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

// Takes ImageMagick's answer from `from` (the reader's socket, or an answer
// held in memory) up to its end, checked against what was asked before a
// pixel is taken. False for anything but a whole answer that holds.
template <class Source>
bool receiveMagickAnswer(Source& from, const imaging::FileBound& bound, std::size_t fileBytes, ReadResult& read,
                      ImageRecord& picture)
{
    std::uint8_t head[kAnswerHead];
    if (!from.receive(head, sizeof head) || std::memcmp(head, kAnswerMark, 4) != 0 || head[4] > 1)
        return false;
    read.decoded = head[4] == 1;
    read.sourceBits = head[5];
    read.width = std::int32_t(std::uint32_t(get(head + 6, 4)));
    read.height = std::int32_t(std::uint32_t(get(head + 10, 4)));
    if (!answerHolds(read, bound, fileBytes))
        return false;
    if (read.decoded) {
        if (!imaging::create(picture, read.width, read.height, 24))
            return false;
        for (std::int32_t y = 0; y < read.height; ++y)
            if (!from.receive(picture.row(y), std::size_t(read.width) * 3))
                return false;
    }
    return from.receivedAll();
}

// Takes ImageMagick's answer into `record` once it holds whole and the
// reader has `ended` well; the record is left as it was otherwise.
template <class Source, class Ended>
ReadResult takeMagickAnswer(Source& from, const imaging::FileBound& bound, std::size_t fileBytes,
                            ImageRecord& record, Ended ended)
{
    ReadResult read;
    ImageRecord picture;
    if (!receiveMagickAnswer(from, bound, fileBytes, read, picture) || !ended())
        return {};
    if (read.decoded)
        imaging::takeOver(record, picture);
    return read;
}

// Whether the reader ended of itself with exit code 0 after its answer.
bool endedWell(platform::LimitedChild& child)
{
    int exitCode = 0;
    return child.finish(exitCode) == platform::ChildEnd::Exited && exitCode == 0;
}

// Readies ImageMagick for reads that open no file, then confines the
// process to its own descriptors (0 and 1, its socket to the program, and
// 2, its standard error), its memory, its threads and the clock
// (SystemCallFilter.h): whatever a picture makes a reader do from there
// reaches nothing of the user's. False where the filter cannot be entered;
// the reader then reads nothing.
bool confineToReading()
{
    prepareReadsWithoutFiles();
    return platform::EnterSystemCallFilter({0, 1, 2});
}

} // namespace

void readInThisProcess(bool here) { inThisProcess = here; }
bool readsInThisProcess() { return inThisProcess; }

void useReaderProgram(const std::string& path) { readerProgram() = path; }
void limitReaderProcess(const platform::ChildLimits* limits) { limitsForTests = limits; }
void probeDecodes(DecodeProbe probe) { decodeProbe = probe; }

std::uint64_t readerPictureRoom(std::int64_t pixels)
{
    return kReaderBaseBytes + kReaderBytesPerPixel * std::uint64_t(pixels);
}

platform::ChildLimits readerLimits(const imaging::FileBound& bound, std::size_t fileBytes,
                                   const imagefile::DecodeCost& decode)
{
    if (limitsForTests)
        return *limitsForTests;
    const std::int64_t pixels = bound.mostPixels(static_cast<std::int64_t>(fileBytes));
    platform::ChildLimits limits;
    limits.memoryBytes = readerPictureRoom(pixels) + kReaderBytesPerFileByte * std::uint64_t(fileBytes) + decode.holds;
    // Far past any file a window takes: the time's figures stay within
    // their types, the backstop's milliseconds too.
    const auto bytes = static_cast<std::int64_t>(std::min<std::uint64_t>(fileBytes, std::uint64_t(1) << 40));
    const std::int64_t seconds =
        std::min<std::int64_t>(kReaderSecondsAtLeast
                                   + (kReaderSecondsForPixels * pixels + kPixelsInTime - 1) / kPixelsInTime
                                   + (kReaderSecondsForFileBytes * bytes + kFileBytesInTime - 1) / kFileBytesInTime
                                   + std::clamp<std::int64_t>(decode.seconds, 0, kMostReaderSeconds),
                               kMostReaderSeconds);
    limits.processorSeconds = static_cast<int>(seconds);
    limits.stallMs = kReaderStallMs;
    limits.backstopMs = static_cast<int>(seconds * 1000 * kReaderBackstopTimesProcessor);
    return limits;
}

platform::ChildLimits pickedFileLimits(const imaging::FileBound& bound, std::size_t fileBytes,
                                       const imagefile::DecodeCost& decode)
{
    if (limitsForTests)
        return *limitsForTests;
    platform::ChildLimits limits = readerLimits(bound, fileBytes, decode);
    limits.requestStallMs = kSourceStallMs;
    return limits;
}

namespace {

// Starts the reader within `limits`.
bool startReader(platform::LimitedChild& child, const platform::ChildLimits& limits)
{
    const std::string program =
        readerProgram().empty() ? platform::HelperProgram(kReaderProgram) : readerProgram();
    if (child.start(program, {}, limits, {kReaderEnvironment}))
        return true;
    // Nothing the user can do differs from a file that cannot be read; the
    // reason goes where a developer looks.
    std::fprintf(stderr, "The picture reader %s cannot be started.\n", program.c_str());
    return false;
}

// The request's mark, the format's or extension's name, the bound and the
// length of the bytes that follow.
std::vector<std::uint8_t> requestHead(const char (&mark)[4], const std::string& name,
                                      const imaging::FileBound& bound, std::uint64_t bytes)
{
    std::vector<std::uint8_t> request(std::begin(mark), std::end(mark));
    request.push_back(std::uint8_t(name.size()));
    request.insert(request.end(), name.begin(), name.end());
    putBound(request, bound);
    put64(request, bytes);
    return request;
}

} // namespace

ReadResult readInReaderProcess(const std::uint8_t* data, std::size_t size, const std::string& format,
                               const imaging::FileBound& bound, ImageRecord& record)
{
    const ReadResult refused;
    if (!data || size == 0 || format.empty() || format.size() > 255)
        return refused;
    // The program is the source of this request and sends it as fast as
    // the reader takes it: the reader's own stall time holds throughout.
    platform::LimitedChild child;
    if (!startReader(child, readerLimits(bound, size)))
        return refused;
    const std::vector<std::uint8_t> request = requestHead(kRequestMark, format, bound, size);
    if (!child.send(request.data(), request.size()) || !child.send(data, size))
        return refused;
    child.endSending();
    return takeMagickAnswer(child, bound, size, record, [&child] { return endedWell(child); });
}

namespace {

// The whole-file answer's fixed part: mark, outcome, the file's depth (for
// a picture too large, the limit it is beyond), width and height; for a
// loaded file the picture's depth, width and height.
constexpr std::size_t kFileAnswerHead = 4 + 1 + 1 + 4 + 4;
constexpr std::size_t kFileAnswerPicture = 1 + 4 + 4;

std::size_t rowBytes(std::int32_t width, int bits) { return (std::size_t(width) * std::size_t(bits) + 7) / 8; }

bool isFileDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// What a whole-file answer claims, checked against what was asked: a
// picture within the bound at a depth a record has, from a file of a depth
// a file has and of a size it may be decoded from (a JPEG at 1/2 to 1/8 of
// it); the size of a picture too large and a limit it is beyond that the
// program knows; nothing else of a file that cannot be read.
bool fileAnswerHolds(imagefile::LoadResult outcome, const imagefile::FileFacts& file, int bits,
                     std::int32_t width, std::int32_t height, const imaging::FileBound& bound,
                     std::uint64_t fileBytes)
{
    switch (outcome) {
    case imagefile::LoadResult::Loaded:
        return (bits == 1 || bits == 8 || bits == 24) && isFileDepth(file.bits)
            && bound.takes(width, height, static_cast<std::int64_t>(fileBytes)) && file.width >= width
            && file.height >= height && std::int64_t{file.width} <= 8 * std::int64_t{width}
            && std::int64_t{file.height} <= 8 * std::int64_t{height};
    case imagefile::LoadResult::TooLarge:
        return file.bits == 0 && file.width >= 1 && file.height >= 1 && file.beyond != imagefile::Beyond::None
            && file.beyond <= imagefile::kLastBeyond;
    case imagefile::LoadResult::Unreadable:
        return file.bits == 0 && file.width == 0 && file.height == 0 && file.beyond == imagefile::Beyond::None;
    case imagefile::LoadResult::Cancelled: return false;
    }
    return false;
}

// Takes a whole-file answer from `from` up to its end, checked against
// what was asked before a pixel is taken. False for anything but a whole
// answer that holds.
template <class Source>
bool receiveFileAnswer(Source& from, const imaging::FileBound& bound, std::uint64_t fileBytes,
                    imagefile::LoadResult& outcome, imagefile::FileFacts& told, ImageRecord& picture)
{
    using imagefile::LoadResult;
    std::uint8_t head[kFileAnswerHead];
    if (!from.receive(head, sizeof head) || std::memcmp(head, kFileAnswerMark, 4) != 0 || head[4] > 2)
        return false;
    outcome = head[4] == 0 ? LoadResult::Loaded : head[4] == 1 ? LoadResult::TooLarge : LoadResult::Unreadable;
    // The byte after the outcome is the file's depth, or the limit a
    // picture too large is beyond.
    if (outcome == LoadResult::TooLarge)
        told.beyond = imagefile::Beyond(head[5]);
    else
        told.bits = head[5];
    told.width = std::int32_t(std::uint32_t(get(head + 6, 4)));
    told.height = std::int32_t(std::uint32_t(get(head + 10, 4)));
    std::uint8_t shape[kFileAnswerPicture] = {};
    if (outcome == LoadResult::Loaded && !from.receive(shape, sizeof shape))
        return false;
    const int bits = shape[0];
    const auto width = std::int32_t(std::uint32_t(get(shape + 1, 4)));
    const auto height = std::int32_t(std::uint32_t(get(shape + 5, 4)));
    if (!fileAnswerHolds(outcome, told, bits, width, height, bound, fileBytes))
        return false;
    if (outcome == LoadResult::Loaded) {
        if (!imaging::create(picture, width, height, bits))
            return false;
        if (bits <= 8 && !from.receive(picture.palette.data(), sizeof picture.palette))
            return false;
        for (std::int32_t y = 0; y < height; ++y)
            if (!from.receive(picture.row(y), rowBytes(width, bits)))
                return false;
    }
    return from.receivedAll();
}

// Takes a whole-file answer into `record` and `facts` once it holds whole
// and the reader has `ended` well; both are left as they were otherwise
// (the facts empty).
template <class Source, class Ended>
imagefile::LoadResult takeFileAnswer(Source& from, const imaging::FileBound& bound, std::uint64_t fileBytes,
                                     ImageRecord& record, imagefile::FileFacts& facts, Ended ended)
{
    using imagefile::LoadResult;
    facts = {};
    LoadResult outcome = LoadResult::Unreadable;
    imagefile::FileFacts told;
    ImageRecord picture;
    if (!receiveFileAnswer(from, bound, fileBytes, outcome, told, picture) || !ended())
        return LoadResult::Unreadable;
    if (outcome == LoadResult::Loaded)
        imaging::takeOver(record, picture);
    if (outcome != LoadResult::Unreadable)
        facts = told;
    return outcome;
}

// What the reader tells of a picked file before it reads on: mark, size and
// the length of its first bytes.
constexpr std::size_t kMeasuredHead = 4 + 8 + 2;

// The pieces the reader tells after the file's first bytes.
std::uint64_t piecesAfter(std::uint64_t fileBytes, std::size_t headBytes)
{
    return (fileBytes - headBytes + kFilePiece - 1) / kFilePiece;
}

// A picked file's bytes, whole, and their count.
struct PickedBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint64_t size = 0;
};

// Reads a picked file the way the reader reads it: opened (a regular file
// alone) and measured, its first bytes handed to `headTold`, which says
// whether to read on, the rest read in pieces, each told to `pieceRead`
// (whether it was read; false from it stops the read). Empty where any of
// it fails. The file is closed once its last byte is read, before that
// byte's piece (or the head, for a file no larger) is told: the close of a
// file on a share is a request of its own, which a slow share may take
// seconds to answer, and until the last piece is told the program waits on
// the source's time, not on the decode's.
PickedBytes readPickedBytes(const std::string& path, const PickedFileCheck& headTold,
                            const std::function<bool(bool read)>& pieceRead)
{
    platform::RegularFile file;
    if (!file.open(path) || file.size() == 0 || file.size() > std::uint64_t(PTRDIFF_MAX))
        return {};
    const std::uint64_t size = file.size();
    const auto headBytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, imagefile::kHeadBytes));
    std::uint8_t head[imagefile::kHeadBytes];
    if (!file.read(head, headBytes))
        return {};
    if (headBytes == size)
        file.close();
    if (!headTold(head, headBytes, size))
        return {};
    // Within the memory the caller has allowed for this size.
    PickedBytes read{std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]), size};
    if (!read.data)
        return {};
    std::memcpy(read.data.get(), head, headBytes);
    for (std::uint64_t at = headBytes; at < size;) {
        const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(kFilePiece, size - at));
        const bool pieceCame = file.read(read.data.get() + at, bytes);
        at += bytes;
        if (at == size)
            file.close();
        if (!pieceRead(pieceCame) || !pieceCame)
            return {};
    }
    return read;
}

// A picked file read and decoded in this process.
imagefile::LoadResult readPickedHere(const std::string& path, const PickedFileCheck& check,
                                     const imaging::FileBound& bound, ImageRecord& record,
                                     imagefile::FileFacts& facts)
{
    const PickedBytes read = readPickedBytes(path, check, [](bool) { return true; });
    if (!read.data)
        return imagefile::LoadResult::Unreadable;
    return imagefile::decode(read.data.get(), static_cast<std::size_t>(read.size), path, record, facts, bound);
}

imagefile::LoadResult readPickedThroughReader(const std::string& path, const PickedFileCheck& within,
                                              std::uint64_t mostBytes, const imaging::FileBound& bound,
                                              ImageRecord& record, imagefile::FileFacts& facts,
                                              const PickedFileCosts& costs, platform::BusyWaiting& wait);

} // namespace

imagefile::LoadResult readPickedFile(const std::string& path, const PickedFileCheck& check, std::uint64_t mostBytes,
                                     const imaging::FileBound& bound, ImageRecord& record,
                                     imagefile::FileFacts& facts, const PickedFileCosts& costs)
{
    using imagefile::LoadResult;
    facts = {};
    if (path.empty() || path.size() > kMostPathBytes || path.find('\0') != std::string::npos || !check
        || mostBytes == 0 || mostBytes > std::uint64_t(PTRDIFF_MAX))
        return LoadResult::Unreadable;
    const PickedFileCheck within = [&check, mostBytes](const std::uint8_t* head, std::size_t headBytes,
                                                       std::uint64_t fileBytes) {
        return fileBytes <= mostBytes && check(head, headBytes, fileBytes);
    };
    if (inThisProcess)
        return readPickedHere(path, within, bound, record, facts);
    // The user sees the read's progress once it lasts and may call it off:
    // the reader is then killed as a stalled one is, and nothing it sent is
    // taken.
    platform::BusyWaiting wait(platform::FileNameOf(path));
    ImageRecord picture;
    const LoadResult outcome = readPickedThroughReader(path, within, mostBytes, bound, picture, facts, costs, wait);
    if (wait.cancelled()) {
        facts = {};
        return LoadResult::Cancelled;
    }
    if (outcome == LoadResult::Loaded)
        imaging::takeOver(record, picture);
    return outcome;
}

namespace {

imagefile::LoadResult readPickedThroughReader(const std::string& path, const PickedFileCheck& within,
                                              std::uint64_t mostBytes, const imaging::FileBound& bound,
                                              ImageRecord& record, imagefile::FileFacts& facts,
                                              const PickedFileCosts& costs, platform::BusyWaiting& wait)
{
    using imagefile::LoadResult;
    // Until it has told the file's size the reader only opens it and reads
    // its first bytes, within the limits of the largest file the caller
    // takes and the most its decode may cost; they are lowered to the
    // file's own before it reads on (a limit can be lowered at any time,
    // never raised past where it started).
    platform::LimitedChild child;
    if (!startReader(child, pickedFileLimits(bound, static_cast<std::size_t>(mostBytes), costs.most)))
        return LoadResult::Unreadable;
    std::vector<std::uint8_t> request(std::begin(kPickedRequestMark), std::end(kPickedRequestMark));
    putBound(request, bound);
    put32(request, std::uint32_t(path.size()));
    request.insert(request.end(), path.begin(), path.end());
    if (!child.send(request.data(), request.size()))
        return LoadResult::Unreadable;

    std::uint8_t measured[kMeasuredHead];
    if (!child.receive(measured, sizeof measured) || std::memcmp(measured, kMeasuredMark, 4) != 0)
        return LoadResult::Unreadable;
    const std::uint64_t size = get(measured + 4, 8);
    // The head's length is the reader's word: it must be what the size
    // gives before a byte of it is taken into the head's room.
    const auto headBytes = static_cast<std::size_t>(get(measured + 12, 2));
    std::uint8_t head[imagefile::kHeadBytes];
    if (size == 0 || headBytes != std::min<std::uint64_t>(size, sizeof head) || !child.receive(head, headBytes)
        || !within(head, headBytes, size))
        return LoadResult::Unreadable;
    imagefile::DecodeCost cost;
    if (costs.of) {
        cost = costs.of(head, headBytes, size);
        cost.holds = std::min(cost.holds, costs.most.holds);
        cost.seconds = std::min(cost.seconds, costs.most.seconds);
    }
    if (!child.limitAgain(pickedFileLimits(bound, static_cast<std::size_t>(size), cost)) || !child.send(&kGoOn, 1))
        return LoadResult::Unreadable;
    std::uint64_t have = headBytes;
    wait.progress(have, size);
    for (std::uint64_t left = piecesAfter(size, headBytes); left > 0; --left) {
        std::uint8_t piece = 0;
        if (!child.receive(&piece, 1) || piece != kPieceRead)
            return LoadResult::Unreadable;
        have = std::min<std::uint64_t>(size, have + kFilePiece);
        wait.progress(have, size);
    }
    // The reader has all it reads and has closed the file: the backstop
    // counts from here, and the stall time is the decode's.
    child.endSending();
    return takeFileAnswer(child, bound, size, record, facts, [&child] { return endedWell(child); });
}

} // namespace

ReadResult takeAnswer(const std::uint8_t* answer, std::size_t size, std::size_t fileBytes,
                      const imaging::FileBound& bound, ImageRecord& record)
{
    HeldAnswer held(answer, size);
    return takeMagickAnswer(held, bound, fileBytes, record, [] { return true; });
}

imagefile::LoadResult takeFileAnswer(const std::uint8_t* answer, std::size_t size, std::uint64_t fileBytes,
                                     const imaging::FileBound& bound, ImageRecord& record,
                                     imagefile::FileFacts& facts)
{
    HeldAnswer held(answer, size);
    return takeFileAnswer(held, bound, fileBytes, record, facts, [] { return true; });
}

namespace {

// The reader's answer to a whole file: the outcome, the file's facts and a
// loaded picture at its own depth.
int answerFile(int out, imagefile::LoadResult outcome, const imagefile::FileFacts& facts, const ImageRecord& record)
{
    std::vector<std::uint8_t> head(std::begin(kFileAnswerMark), std::end(kFileAnswerMark));
    head.push_back(outcome == imagefile::LoadResult::Loaded     ? 0
                   : outcome == imagefile::LoadResult::TooLarge ? 1
                                                                : 2);
    head.push_back(outcome == imagefile::LoadResult::TooLarge ? std::uint8_t(facts.beyond) : std::uint8_t(facts.bits));
    put32(head, std::uint32_t(facts.width));
    put32(head, std::uint32_t(facts.height));
    const bool loaded = outcome == imagefile::LoadResult::Loaded;
    if (loaded) {
        head.push_back(std::uint8_t(record.bitsPerPixel));
        put32(head, std::uint32_t(record.width));
        put32(head, std::uint32_t(record.height));
    }
    if (!platform::WriteAll(out, head.data(), head.size()))
        return 1;
    if (loaded && record.bitsPerPixel <= 8 && !platform::WriteAll(out, record.palette.data(), sizeof record.palette))
        return 1;
    if (loaded)
        for (std::int32_t y = 0; y < record.height; ++y)
            if (!platform::WriteAll(out, record.row(y), rowBytes(record.width, record.bitsPerPixel)))
                return 1;
    return 0;
}

// A picked file: opened, measured and told, read on when the program says
// so, each piece told, then decoded under the filter.
int servePickedFile(int in, int out)
{
    std::uint8_t fixed[kBoundBytes + 4];
    if (!platform::ReadAll(in, fixed, sizeof fixed))
        return 2;
    const imaging::FileBound bound = boundOf(fixed);
    const auto pathBytes = static_cast<std::size_t>(get(fixed + kBoundBytes, 4));
    if (pathBytes == 0 || pathBytes > kMostPathBytes)
        return 2;
    std::string path(pathBytes, '\0');
    if (!platform::ReadAll(in, path.data(), path.size()) || path.find('\0') != std::string::npos)
        return 2;
    const auto tellAndWait = [in, out](const std::uint8_t* head, std::size_t headBytes, std::uint64_t size) {
        std::vector<std::uint8_t> told(std::begin(kMeasuredMark), std::end(kMeasuredMark));
        put64(told, size);
        told.push_back(std::uint8_t(headBytes));
        told.push_back(std::uint8_t(headBytes >> 8));
        told.insert(told.end(), head, head + headBytes);
        std::uint8_t word = 0;
        return platform::WriteAll(out, told.data(), told.size()) && platform::ReadAll(in, &word, 1) && word == kGoOn;
    };
    const auto tellPiece = [out](bool read) {
        const std::uint8_t piece = read ? kPieceRead : 0;
        return platform::WriteAll(out, &piece, 1);
    };
    PickedBytes read = readPickedBytes(path, tellAndWait, tellPiece);
    if (!read.data || !confineToReading())
        return 2;
    if (decodeProbe)
        decodeProbe();
    ImageRecord record;
    imagefile::FileFacts facts;
    const imagefile::LoadResult outcome =
        imagefile::decode(read.data.get(), static_cast<std::size_t>(read.size), path, record, facts, bound);
    read.data.reset();
    return answerFile(out, outcome, facts, record);
}

} // namespace

int serveReadRequest(int in, int out)
{
    readInThisProcess(true);
    char mark[4];
    if (!platform::ReadAll(in, mark, 4))
        return 2;
    if (std::memcmp(mark, kPickedRequestMark, 4) == 0)
        return servePickedFile(in, out);
    std::uint8_t nameLength = 0;
    if (std::memcmp(mark, kRequestMark, 4) != 0 || !platform::ReadAll(in, &nameLength, 1))
        return 2;
    std::string format(nameLength, '\0');
    std::uint8_t fixed[kBoundBytes + 8];
    if (!platform::ReadAll(in, format.data(), format.size()) || !platform::ReadAll(in, fixed, sizeof fixed))
        return 2;
    const imaging::FileBound bound = boundOf(fixed);
    const std::uint64_t size = get(fixed + kBoundBytes, 8);
    // The process's own memory limit bounds what a length may claim.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size ? size : 1]);
    if (!data || !platform::ReadAll(in, data.get(), size) || !confineToReading())
        return 2;

    if (decodeProbe)
        decodeProbe();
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
    if (!platform::WriteAll(out, head, sizeof head))
        return 1;
    if (read.decoded)
        for (std::int32_t y = 0; y < record.height; ++y)
            if (!platform::WriteAll(out, record.row(y), std::size_t(record.width) * 3))
                return 1;
    return 0;
}

} // namespace magick
