#include "pictures/MagickCodec.h"

#include "pictures/Imaging.h"
#include "pictures/JpegScans.h"
#include "platform/sys/SafeSave.h"

#include <Magick++.h>
#include <magick/policy.h>

#include <algorithm>
#include <cstring>
#include <mutex>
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

// The JPEG readers ImageMagick has: the program reads JPEG files itself,
// within its own limits, while ImageMagick's reader would decode the JPEG
// data another format carries (a PICT file's QuickTime pictures) with none
// of them: its scans, their walks and the bytes behind them unchecked.
constexpr const char* kNoJpegPolicy =
    "<policymap><policy domain=\"coder\" rights=\"none\" pattern=\"{JPEG,JPG,JPE,PJPEG,JPS,JNG,MPO}\"/>"
    "</policymap>";

// Whether ImageMagick still reads JPEG data after the program's policy
// forbade it (a policy it could not take).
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
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        MagickCore::SetMagickSecurityPolicy(kNoJpegPolicy, exception);
        MagickCore::DestroyExceptionInfo(exception);
        magickReadsJpeg = MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain, MagickCore::ReadPolicyRights,
                                                         "JPEG") != MagickCore::MagickFalse;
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

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isPng(const std::uint8_t* data, std::size_t size)
{
    return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1A\n", 8) == 0;
}

// The data ImageMagick is given for a file of a format.
Magick::Blob readableBlob(const std::uint8_t* data, std::size_t size, const std::string& format)
{
    if (format == "PNG" && isPng(data, size)) {
        const std::vector<std::uint8_t> png = pngWithoutInflatedChunks(data, size);
        return Magick::Blob(png.data(), png.size());
    }
    return Magick::Blob(data, size);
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

// The values of a directory entry of shorts, longs or 8-byte longs, inline
// or where its offset points: at most one for each byte of the file.
bool tiffValues(const TiffBytes& tiff, std::uint64_t entry, bool big, std::vector<std::uint64_t>& values)
{
    std::uint64_t type = 0, count = 0;
    if (!tiff.get(entry + 2, 2, type) || !tiff.get(entry + 4, big ? 8 : 4, count))
        return false;
    const int bytes = type == 3 ? 2 : type == 4 ? 4 : type == 16 ? 8 : 0;
    if (bytes == 0 || count > tiff.size)
        return false;
    std::uint64_t at = entry + (big ? 12 : 8);
    if (count * std::uint64_t(bytes) > (big ? 8u : 4u) && !tiff.get(at, big ? 8 : 4, at))
        return false;
    values.resize(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        if (!tiff.get(at + i * std::uint64_t(bytes), bytes, values[static_cast<std::size_t>(i)]))
            return false;
    return true;
}

// A TIFF picture compressed as JPEG goes to libjpeg through libtiff, with
// none of the program's limits on the scans of a progressive JPEG. So the
// first picture of a TIFF file (the one read) may hold its strips or tiles
// as sequential JPEG only, each walking its blocks once, as TIFF writers
// make them; old-style JPEG (compression 6) is not read at all. True for a
// picture not compressed as JPEG.
bool tiffJpegSequential(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return true;
    const TiffBytes tiff{data, size, data[0] == 'I'};
    std::uint64_t version = 0, directory = 0, entries = 0;
    tiff.get(2, 2, version);
    const bool big = version == 43;
    if (!tiff.get(big ? 8 : 4, big ? 8 : 4, directory) || !tiff.get(directory, big ? 8 : 2, entries))
        return false;
    const std::uint64_t first = directory + (big ? 8 : 2), entrySize = big ? 20 : 12;
    if (first > size || entries > (size - first) / entrySize)
        return false;
    std::uint64_t compression = 1, offsetsAt = 0, countsAt = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = first + i * entrySize;
        std::uint64_t tag = 0;
        tiff.get(entry, 2, tag);
        std::vector<std::uint64_t> values;
        if (tag == 259 && tiffValues(tiff, entry, big, values) && !values.empty())
            compression = values[0];
        else if (tag == 273 || tag == 324)
            offsetsAt = entry;
        else if (tag == 279 || tag == 325)
            countsAt = entry;
    }
    if (compression == 6)
        return false;
    if (compression != 7 && compression != 34892)
        return true;
    std::vector<std::uint64_t> offsets, counts;
    if (offsetsAt == 0 || countsAt == 0 || !tiffValues(tiff, offsetsAt, big, offsets)
        || !tiffValues(tiff, countsAt, big, counts) || offsets.size() != counts.size())
        return false;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (counts[i] == 0)
            continue;
        jpeg::ScanLayout layout;
        if (offsets[i] > size || counts[i] > size - offsets[i]
            || !jpeg::readScanLayout(data + offsets[i], static_cast<std::size_t>(counts[i]), layout)
            || layout.progressive)
            return false;
    }
    return true;
}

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

std::vector<std::uint8_t> pngWithoutInflatedChunks(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 8)
        return std::vector<std::uint8_t>(data, data + (data ? size : 0));
    std::vector<std::uint8_t> out(data, data + 8);
    out.reserve(size);
    std::size_t at = 8;
    while (size - at >= 12) {
        const std::size_t length = bigEndian32(data + at);
        if (length > size - at - 12)
            break;
        const std::uint8_t* type = data + at + 4;
        const bool inflated = std::memcmp(type, "zTXt", 4) == 0 || std::memcmp(type, "iTXt", 4) == 0
                           || std::memcmp(type, "iCCP", 4) == 0;
        if (!inflated)
            out.insert(out.end(), data + at, data + at + 12 + length);
        at += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            return out;
    }
    out.insert(out.end(), data + at, data + size);
    return out;
}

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

bool decode(const std::uint8_t* data, std::size_t size, const std::string& format, ImageRecord& record,
            int& sourceBits, const imaging::FileBound& bound)
{
    if (format.empty() || !data || size == 0)
        return false;
    try {
        const std::lock_guard<std::mutex> hold(magickLock());
        applyLimits(bound, false, size);
        // A PICT file may hold its picture as JPEG data, which only a JPEG
        // reader ImageMagick may not use takes.
        if ((format == "PICT" && magickReadsJpeg) || (format == "TIFF" && !tiffJpegSequential(data, size)))
            return false;
        const Magick::Blob blob = readableBlob(data, size, format);
        if (readWatch)
            readWatch(static_cast<const std::uint8_t*>(blob.data()), blob.length(), format);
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

bool readSize(const std::uint8_t* data, std::size_t size, const std::string& format, std::int32_t& width,
              std::int32_t& height)
{
    if (format.empty() || !data || size == 0)
        return false;
    // A PNG's size is its first chunk's, whatever side ImageMagick's policy
    // lets it read.
    if (format == "PNG") {
        if (!isPng(data, size) || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
            return false;
        const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
        if (w < 1 || h < 1 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
            return false;
        width = static_cast<std::int32_t>(w);
        height = static_cast<std::int32_t>(h);
        return true;
    }
    try {
        const std::lock_guard<std::mutex> hold(magickLock());
        applyLimits({}, false);
        Magick::Image image;
        image.quiet(true);
        image.magick(format);
        image.subImage(0);
        image.subRange(1);
        image.ping(Magick::Blob(data, size));
        if (image.columns() < 1 || image.rows() < 1 || image.columns() > 0x7FFFFFFF || image.rows() > 0x7FFFFFFF)
            return false;
        width = static_cast<std::int32_t>(image.columns());
        height = static_cast<std::int32_t>(image.rows());
        return true;
    } catch (const std::exception&) {
        return false;
    }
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
