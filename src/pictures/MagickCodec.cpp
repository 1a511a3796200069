#include "pictures/MagickCodec.h"

#include "pictures/Imaging.h"
#include "pictures/JpegScans.h"
#include "pictures/PictureReader.h"
#include "platform/sys/SafeSave.h"

#include <Magick++.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace magick {

namespace {

// The largest side ImageMagick may read or make (a JPEG's largest side).
constexpr std::int64_t kMaxSide = 65535;
// The bytes of ImageMagick's pixel cache for one pixel: its colour and, for
// palette and CMYK pictures, its index.
constexpr std::int64_t kCacheBytesPerPixel = sizeof(MagickCore::PixelPacket) + sizeof(MagickCore::IndexPacket);

// The resource limits are ImageMagick's own and hold for the whole program:
// every use sets those of its bound first, and holds this lock until it is
// done.
std::mutex& magickLock()
{
    static std::mutex lock;
    return lock;
}

// The names ImageMagick reads JPEG data by. The program reads JPEG files
// itself, within its own limits, while ImageMagick's reader would decode the
// JPEG data another format carries (a PICT file's QuickTime pictures) with
// none of them: its scans, their walks and the bytes behind them unchecked.
constexpr const char* kJpegReaders[] = {"JPEG", "JPG", "JPE", "PJPEG", "JPS", "JNG", "MPO"};

// Stands in for ImageMagick's JPEG readers: refuses every read as its
// policy would, an error that fails the read of the file that carries it.
MagickCore::Image* refuseJpegData(const MagickCore::ImageInfo* info, MagickCore::ExceptionInfo* exception)
{
    MagickCore::ThrowMagickException(exception, GetMagickModule(), MagickCore::PolicyError, "NotAuthorized", "`%s'",
                                     info ? info->magick : "JPEG");
    return nullptr;
}

// A security policy that forbids the JPEG coder is not taken by every
// ImageMagick 6 (Debian 12's first builds take no policy from a program once
// the system's is loaded), so the readers themselves are replaced: a
// registered name is found before ImageMagick would load the module that
// holds the real one, and nothing in a read asks for every module. The list
// of formats is made by the first look-up, which nothing has made yet; a
// name registered before it is lost.
void replaceJpegReaders()
{
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::GetMagickInfo(nullptr, exception);
    MagickCore::DestroyExceptionInfo(exception);
    for (const char* name : kJpegReaders) {
        MagickCore::MagickInfo* entry = MagickCore::SetMagickInfo(name);
        if (!entry)
            continue;
        entry->decoder = refuseJpegData;
        entry->encoder = nullptr;
        entry->magick = nullptr;
        entry->description = MagickCore::ConstantString("JPEG data, not read here");
        entry->magick_module = MagickCore::ConstantString("JPEG");
        MagickCore::RegisterMagickInfo(entry);
    }
}

// Whether ImageMagick would still decode JPEG data.
bool magickReadsJpeg = true;

ReadWatch readWatch = nullptr;

// Sets the limits for a picture within the bound: beyond its width, height
// or area ImageMagick refuses the picture when it meets its header, before
// its pixel cache is made. A picture read from a file is cached in memory
// only: one that does not fit there fails instead of filling the temporary
// folder with cache files. A picture the program writes may spill to disk.
// The system's policy may lower every limit further.
void applyLimits(const imaging::FileBound& bound, bool cacheOnDisk, std::size_t fileBytes = 0)
{
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        replaceJpegReaders();
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        magickReadsJpeg = false;
        for (const char* name : kJpegReaders) {
            const MagickCore::MagickInfo* entry = MagickCore::GetMagickInfo(name, exception);
            if (!entry || entry->decoder != refuseJpegData)
                magickReadsJpeg = true;
        }
        MagickCore::DestroyExceptionInfo(exception);
        // A picture is read by one thread: a read is bound by its own
        // process's memory and time, which threads would only share out.
        Magick::ResourceLimits::thread(1);
    });
    const auto side = static_cast<MagickCore::MagickSizeType>(std::min<std::int64_t>(bound.maxSide, kMaxSide));
    const std::int64_t pixels = bound.mostPixels(static_cast<std::int64_t>(fileBytes));
    Magick::ResourceLimits::width(side);
    Magick::ResourceLimits::height(side);
    // ImageMagick takes an area or memory only below its limit. A reader
    // may hold a second cache of the picture while it decodes (a palette
    // PNG does).
    Magick::ResourceLimits::area(static_cast<MagickCore::MagickSizeType>(pixels + 1));
    Magick::ResourceLimits::memory(static_cast<MagickCore::MagickSizeType>(pixels * 2 * kCacheBytesPerPixel + 1));
    // ImageMagick's "no limit" (MagickResourceInfinity) or none at all.
    const MagickCore::MagickSizeType disk = cacheOnDisk ? MagickCore::MagickSizeType(~0ULL >> 1) : 0;
    Magick::ResourceLimits::map(disk);
    Magick::ResourceLimits::disk(disk);
}

// The formats the program hands ImageMagick (ImageFile.cpp).
constexpr const char* kReadFormats[] = {"PCX", "TIFF", "TGA", "SUN", "PICT", "PNG", "PSD"};

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isPng(const std::uint8_t* data, std::size_t size)
{
    return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) == 0;
}

// A TIFF file's integers in its byte order, each read only within the data.
struct TiffBytes {
    const std::uint8_t* data;
    std::size_t size;
    bool littleEndian;

    bool get(std::uint64_t at, int bytes, std::uint64_t& value) const
    {
        if (at > size || std::uint64_t(bytes) > size - at)
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t(data[at + std::uint64_t(i)]) << (8 * (littleEndian ? i : bytes - 1 - i));
        return true;
    }
};

// One entry of a TIFF directory: where it lies and what it says of its
// values.
struct TiffEntry {
    std::uint64_t at = 0;
    std::uint64_t type = 0;
    std::uint64_t count = 0;
};

// The bytes of one value of a TIFF type; 0 for a type not read here.
int tiffTypeBytes(std::uint64_t type)
{
    switch (type) {
    case 1: case 6: return 1;   // BYTE, SBYTE
    case 3: case 8: return 2;   // SHORT, SSHORT
    case 4: case 9: return 4;   // LONG, SLONG
    case 16: case 17: return 8; // LONG8, SLONG8
    default: return 0;
    }
}

bool tiffTypeSigned(std::uint64_t type) { return type == 6 || type == 8 || type == 9 || type == 17; }

// The values of a directory entry of one of the integer types `accepted`
// takes, inline or where its offset points, every one within the data; false
// for a negative value of a signed type.
template <class Accepted>
bool tiffValues(const TiffBytes& tiff, const TiffEntry& entry, bool big, Accepted accepted,
                std::vector<std::uint64_t>& values)
{
    const int bytes = tiffTypeBytes(entry.type);
    if (bytes == 0 || !accepted(entry.type) || entry.count > tiff.size / std::uint64_t(bytes))
        return false;
    std::uint64_t at = entry.at + (big ? 12 : 8);
    if (entry.count * std::uint64_t(bytes) > (big ? 8u : 4u) && !tiff.get(at, big ? 8 : 4, at))
        return false;
    values.resize(static_cast<std::size_t>(entry.count));
    for (std::uint64_t i = 0; i < entry.count; ++i) {
        std::uint64_t& value = values[static_cast<std::size_t>(i)];
        if (!tiff.get(at + i * std::uint64_t(bytes), bytes, value))
            return false;
        if (tiffTypeSigned(entry.type) && (value >> (8 * bytes - 1)) != 0)
            return false;
    }
    return true;
}

} // namespace

// libtiff reads the first directory's Compression as one value of any
// integer type that fits 16 bits (and fails the directory on any other type
// or value); the first of two entries of a tag is the one it keeps; where
// the strips' byte counts are missing, or the one strip's count is 0, it
// works them out from the file; offsets and counts past those a directory
// gives are 0. So a picture compressed as JPEG is read here only from a
// directory that gives each tag read once, its compression as one value,
// and offsets and counts of the same number, each strip or tile of at least
// one byte, wholly within the file and sharing no byte with another; the
// rest is refused, whatever libtiff would make of it.
TiffCheck checkTiff(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 8 || !((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')))
        return TiffCheck::Refused;
    const TiffBytes tiff{data, size, data[0] == 'I'};
    std::uint64_t version = 0, directory = 0, entries = 0;
    tiff.get(2, 2, version);
    if (version != 42 && version != 43)
        return TiffCheck::Refused;
    const bool big = version == 43;
    if (!tiff.get(big ? 8 : 4, big ? 8 : 4, directory) || !tiff.get(directory, big ? 8 : 2, entries))
        return TiffCheck::Refused;
    const std::uint64_t first = directory + (big ? 8 : 2), entrySize = big ? 20 : 12;
    if (first > size || entries > (size - first) / entrySize)
        return TiffCheck::Refused;
    // The entries of the tags read: compression, strip and tile offsets and
    // byte counts.
    constexpr std::uint64_t kTags[] = {259, 273, 279, 324, 325};
    TiffEntry found[std::size(kTags)];
    for (std::uint64_t i = 0; i < entries; ++i) {
        TiffEntry entry;
        entry.at = first + i * entrySize;
        std::uint64_t tag = 0;
        tiff.get(entry.at, 2, tag);
        const auto which = std::find(std::begin(kTags), std::end(kTags), tag);
        if (which == std::end(kTags))
            continue;
        TiffEntry& slot = found[which - std::begin(kTags)];
        if (slot.at != 0)
            return TiffCheck::Refused;
        tiff.get(entry.at + 2, 2, entry.type);
        tiff.get(entry.at + 4, big ? 8 : 4, entry.count);
        slot = entry;
    }
    const TiffEntry &compressionEntry = found[0], &stripOffsets = found[1], &stripCounts = found[2],
                    &tileOffsets = found[3], &tileCounts = found[4];
    std::uint64_t compression = 1;
    if (compressionEntry.at != 0) {
        std::vector<std::uint64_t> values;
        if (compressionEntry.count != 1
            || !tiffValues(tiff, compressionEntry, big, [](std::uint64_t) { return true; }, values)
            || values[0] > 0xFFFF)
            return TiffCheck::Refused;
        compression = values[0];
    }
    // Old-style JPEG is not read at all.
    if (compression == 6)
        return TiffCheck::Refused;
    if (compression != 7 && compression != 34892)
        return TiffCheck::NotJpeg;
    if ((stripOffsets.at != 0) == (tileOffsets.at != 0) || (stripCounts.at != 0) == (tileCounts.at != 0))
        return TiffCheck::Refused;
    const auto unsignedType = [](std::uint64_t type) { return type == 3 || type == 4 || type == 16; };
    std::vector<std::uint64_t> offsets, counts;
    if (!tiffValues(tiff, stripOffsets.at != 0 ? stripOffsets : tileOffsets, big, unsignedType, offsets)
        || !tiffValues(tiff, stripCounts.at != 0 ? stripCounts : tileCounts, big, unsignedType, counts)
        || offsets.empty() || offsets.size() != counts.size())
        return TiffCheck::Refused;
    // Each strip or tile is handed to libjpeg as the directory names it, so
    // strips that name the same bytes have one JPEG walked once for each of
    // them: a few hundred kilobytes named by thousands of strips take
    // seconds to check, and longer to decode. No writer shares or overlaps
    // strips, so the spans are sorted and any overlap is refused before a
    // JPEG is walked; the walk then reads each byte of the file once at
    // most.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] > size || counts[i] > size - offsets[i])
            return TiffCheck::Refused;
        spans[i] = {offsets[i], counts[i]};
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].first + spans[i - 1].second)
            return TiffCheck::Refused;
    for (const auto& [offset, count] : spans) {
        jpeg::ScanLayout layout;
        if (!jpeg::readScanLayout(data + offset, static_cast<std::size_t>(count), layout) || layout.progressive)
            return TiffCheck::Refused;
    }
    return TiffCheck::SequentialJpeg;
}

namespace {

std::vector<std::uint8_t> packedBgr(const ImageRecord& record)
{
    std::vector<std::uint8_t> out(std::size_t(record.width) * std::size_t(record.height) * 3);
    std::uint8_t* p = out.data();
    for (std::int32_t y = 0; y < record.height; ++y)
        for (std::int32_t x = 0; x < record.width; ++x, p += 3) {
            const TColor c = imaging::pixelColor(record, x, y);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return out;
}

} // namespace

std::optional<std::vector<std::uint8_t>> pngPictureChunks(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 8)
        return std::vector<std::uint8_t>(data, data + (data ? size : 0));
    // The chunks the picture is made of, and those ImageMagick reads into
    // what it records of the picture's colours (a gAMA of 1 has it take the
    // samples as linear), though it hands on the samples as they are. The
    // program keeps nothing else of a PNG, and the rest are where the PNG
    // reader may cost more than the picture: unknown chunks and suggested
    // palettes kept in lists copied whole for each one added, text holding
    // a "raw profile" of whatever length it declares, which ImageMagick
    // allocates and fills, compressed text and profiles inflated outside
    // ImageMagick's limits.
    constexpr const char* kPictureChunks[] = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND",
                                              "gAMA", "cHRM", "sRGB", "sBIT"};
    std::vector<std::uint8_t> out(data, data + 8);
    out.reserve(size);
    std::size_t at = 8;
    while (at < size) {
        // The PNG reader takes a chunk's length and type, then allocates
        // the length before it reads the data: a cut chunk or one whose
        // length runs past the data would have it allocate what no byte of
        // the file carries.
        if (size - at < 12)
            return std::nullopt;
        const std::size_t length = bigEndian32(data + at);
        if (length > 0x7FFFFFFF || length > size - at - 12)
            return std::nullopt;
        const std::uint8_t* type = data + at + 4;
        const bool kept = std::any_of(std::begin(kPictureChunks), std::end(kPictureChunks),
                                      [type](const char* t) { return std::memcmp(type, t, 4) == 0; });
        // A critical chunk (its first letter upper case) the reader does
        // not know makes the picture one it cannot read.
        if (!kept && (type[0] & 0x20) == 0)
            return std::nullopt;
        if (kept)
            out.insert(out.end(), data + at, data + at + 12 + length);
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    return out;
}

namespace {

// The data ImageMagick is given for a file of a format; none (an empty
// blob) for a file refused before it is read.
Magick::Blob readableBlob(const std::uint8_t* data, std::size_t size, const std::string& format)
{
    if (format == "PNG" && isPng(data, size)) {
        const std::optional<std::vector<std::uint8_t>> png = pngPictureChunks(data, size);
        return png ? Magick::Blob(png->data(), png->size()) : Magick::Blob();
    }
    return refusedBeforeReading(data, size, format) ? Magick::Blob() : Magick::Blob(data, size);
}

ReadWatch currentWatch()
{
    const std::lock_guard<std::mutex> hold(magickLock());
    return readWatch;
}

void noteRead(const Magick::Blob& blob, const std::string& format)
{
    if (const ReadWatch watch = currentWatch())
        watch(static_cast<const std::uint8_t*>(blob.data()), blob.length(), format);
}

} // namespace

bool saveFile(const std::string& path, const ImageRecord& record, const std::string& format)
{
    if (!record.allocated || (record.bitsPerPixel != 1 && record.bitsPerPixel != 8 && record.bitsPerPixel != 24))
        return false;
    try {
        const std::vector<std::uint8_t> pixels = packedBgr(record);
        Magick::Blob blob;
        {
            const std::lock_guard<std::mutex> hold(magickLock());
            applyLimits({}, true);
            Magick::Image image(static_cast<size_t>(record.width), static_cast<size_t>(record.height), "BGR",
                                MagickCore::CharPixel, pixels.data());
            image.quiet(true);
            image.magick(format);
            image.depth(8);
            // ImageMagick writes palette Photoshop files that it cannot read
            // back, so those stay true colour.
            if (record.bitsPerPixel == 8 && format != "PSD")
                image.type(MagickCore::PaletteType);
            else if (record.bitsPerPixel == 1)
                image.type(MagickCore::BilevelType);
            image.write(&blob);
        }
        return blob.length() > 0 && platform::WriteFileAtomically(path, blob.data(), blob.length());
    } catch (const std::exception&) {
        return false;
    }
}

void prepareReadsWithoutFiles()
{
    const std::lock_guard<std::mutex> hold(magickLock());
    // ImageMagick's start: its policy and log configuration, its resources
    // (the system's memory, the files it may open), the JPEG readers
    // replaced.
    applyLimits({}, false);
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    // Each reader's module (with the libraries it links: libtiff, libpng,
    // zlib, libjpeg for a TIFF's JPEG strips, ...) and the coders'
    // configuration, which a read's first look-up of its format loads; a
    // TIFF that holds Photoshop layers has its layers read by the PSD
    // reader, loaded here too.
    for (const char* name : kReadFormats)
        MagickCore::GetMagickInfo(name, exception);
    // Looked up by every read: the delegates, programs ImageMagick would
    // hand a format to (it hands none of these to one).
    MagickCore::GetDelegateInfo("PNG", nullptr, exception);
    // Looked up by a reader that names a colour, by one that has a format
    // told by its first bytes, and at the first error or warning, for its
    // message.
    MagickCore::GetColorInfo("white", exception);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G'};
    MagickCore::GetMagicInfo(signature, sizeof signature, exception);
    MagickCore::GetLocaleMessage("NotAuthorized");
    MagickCore::DestroyExceptionInfo(exception);
    // A read records the time of its data in local time, which loads the
    // time zone once; localtime_r does not look again.
    tzset();
}

bool refusedBeforeReading(const std::uint8_t* data, std::size_t size, const std::string& format)
{
    if (format.empty() || !data || size == 0)
        return true;
    if (format == "TIFF" && checkTiff(data, size) == TiffCheck::Refused)
        return true;
    return format == "PNG" && isPng(data, size) && !pngPictureChunks(data, size);
}

namespace {

// A PNG's size is its first chunk's, whatever side ImageMagick's policy
// lets it read.
bool pngSize(const std::uint8_t* data, std::size_t size, std::int32_t& width, std::int32_t& height)
{
    if (!isPng(data, size) || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w < 1 || h < 1 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return false;
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    return true;
}

// The picture's size from its header, nothing decoded (ImageMagick's
// readers run all the same).
bool sizeInHeader(const Magick::Blob& blob, const std::string& format, std::int32_t& width, std::int32_t& height)
{
    if (format == "PNG")
        return pngSize(static_cast<const std::uint8_t*>(blob.data()), blob.length(), width, height);
    try {
        const std::lock_guard<std::mutex> hold(magickLock());
        applyLimits({}, false);
        Magick::Image image;
        image.quiet(true);
        image.magick(format);
        image.subImage(0);
        image.subRange(1);
        image.ping(blob);
        if (image.columns() < 1 || image.rows() < 1 || image.columns() > 0x7FFFFFFF || image.rows() > 0x7FFFFFFF)
            return false;
        width = static_cast<std::int32_t>(image.columns());
        height = static_cast<std::int32_t>(image.rows());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// `size` is the file's, which the bound weighs, and not the blob's.
bool decodeHere(const Magick::Blob& blob, std::size_t size, const std::string& format, ImageRecord& record,
                int& sourceBits, const imaging::FileBound& bound)
{
    try {
        const std::lock_guard<std::mutex> hold(magickLock());
        applyLimits(bound, false, size);
        // A PICT file may hold its picture as JPEG data, which only a JPEG
        // reader ImageMagick may not use takes.
        if (format == "PICT" && magickReadsJpeg)
            return false;
        Magick::Image image;
        image.quiet(true);
        // The format is named, so ImageMagick reads the data with that
        // format's reader and no other, whatever it would detect; only the
        // first picture of a file that holds several is read.
        image.magick(format);
        image.subImage(0);
        image.subRange(1);
        image.read(blob);
        const auto width = image.columns(), height = image.rows();
        if (!bound.takes(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height),
                         static_cast<std::int64_t>(size)))
            return false;
        const auto type = image.type();
        sourceBits = (image.classType() == MagickCore::PseudoClass || type == MagickCore::GrayscaleType
                      || type == MagickCore::BilevelType || type == MagickCore::PaletteType) ? 8 : 24;
        ImageRecord result;
        if (!imaging::create(result, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 24))
            return false;
        for (std::size_t y = 0; y < height; ++y)
            image.write(0, static_cast<ssize_t>(y), width, 1, "BGR", MagickCore::CharPixel,
                        result.row(static_cast<std::int64_t>(y)));
        imaging::takeOver(record, result);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

ReadResult readHere(const std::uint8_t* data, std::size_t size, const std::string& format,
                    const imaging::FileBound& bound, ImageRecord& record)
{
    ReadResult result;
    const Magick::Blob blob = readableBlob(data, size, format);
    if (blob.length() == 0)
        return result;
    noteRead(blob, format);
    if (decodeHere(blob, size, format, record, result.sourceBits, bound)) {
        result.decoded = true;
        result.width = record.width;
        result.height = record.height;
    } else if (!sizeInHeader(blob, format, result.width, result.height)) {
        result.width = result.height = 0;
    }
    return result;
}

ReadResult read(const std::uint8_t* data, std::size_t size, const std::string& format,
                const imaging::FileBound& bound, ImageRecord& record)
{
    if (readsInThisProcess())
        return readHere(data, size, format, bound, record);
    // The cheap refusals come first, here: a refused file starts no reader.
    // Only a watch needs the data as ImageMagick would be given it.
    if (refusedBeforeReading(data, size, format))
        return {};
    if (currentWatch())
        noteRead(readableBlob(data, size, format), format);
    return readInReaderProcess(data, size, format, bound, record);
}

void watchReads(ReadWatch watch)
{
    const std::lock_guard<std::mutex> hold(magickLock());
    readWatch = watch;
}

bool readsJpegData()
{
    const std::lock_guard<std::mutex> hold(magickLock());
    applyLimits({}, false);
    return magickReadsJpeg;
}

std::int32_t sideLimit()
{
    const std::lock_guard<std::mutex> hold(magickLock());
    applyLimits({}, false);
    return static_cast<std::int32_t>(
        std::min<MagickCore::MagickSizeType>({Magick::ResourceLimits::width(), Magick::ResourceLimits::height(),
                                              MagickCore::MagickSizeType(kMaxSide)}));
}

} // namespace magick
