#include "pictures/MagickCodec.h"

#include "pictures/Imaging.h"
#include "platform/sys/SafeSave.h"

#include <Magick++.h>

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

// Sets the limits for a picture within the bound: beyond its width, height
// or area ImageMagick refuses the picture when it meets its header, before
// its pixel cache is made. A picture read from a file is cached in memory
// only: one that does not fit there fails instead of filling the temporary
// folder with cache files. A picture the program writes may spill to disk.
// The system's policy may lower every limit further.
void applyLimits(const imaging::FileBound& bound, bool cacheOnDisk, std::size_t fileBytes = 0)
{
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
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
        const Magick::Blob blob = readableBlob(data, size, format);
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

std::int32_t sideLimit()
{
    const std::lock_guard<std::mutex> hold(magickLock());
    applyLimits({}, false);
    return static_cast<std::int32_t>(
        std::min<MagickCore::MagickSizeType>({Magick::ResourceLimits::width(), Magick::ResourceLimits::height(),
                                              MagickCore::MagickSizeType(kMaxSide)}));
}

} // namespace magick
