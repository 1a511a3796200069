#include "pictures/ImageFile.h"

#include "pictures/BmpCodec.h"
#include "pictures/JpegCodec.h"
#include "pictures/MagickCodec.h"
#include "pictures/PictureReader.h"
#include "platform/sys/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace imagefile {

namespace {

const char* magickName(int format)
{
    switch (format) {
    case kPcx: return "PCX";
    case kTiff: return "TIFF";
    case kTarga: return "TGA";
    case kSunRaster: return "SUN";
    case kPict: return "PICT";
    case kPng: return "PNG";
    case kPhotoshop: return "PSD";
    default: return nullptr;
    }
}

std::string upperExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool startsWith(const std::uint8_t* bytes, std::size_t n, std::size_t at, const char* signature, std::size_t length)
{
    return n >= at + length && std::memcmp(bytes + at, signature, length) == 0;
}

// Which of the formats read through ImageMagick a file is: by its signature,
// and for Targa and PICT, which may have none, by the file's extension. 0 for
// anything else, which is not read at all.
int magickFormat(const std::uint8_t* b, std::size_t n, const std::string& path)
{
    if (startsWith(b, n, 0, "\x89PNG\r\n\x1A\n", 8))
        return kPng;
    if (startsWith(b, n, 0, "II*\0", 4) || startsWith(b, n, 0, "MM\0*", 4) || startsWith(b, n, 0, "II+\0", 4)
        || startsWith(b, n, 0, "MM\0+", 4))
        return kTiff;
    if (startsWith(b, n, 0, "8BPS", 4))
        return kPhotoshop;
    if (startsWith(b, n, 0, "\x59\xA6\x6A\x95", 4))
        return kSunRaster;
    if (n >= 3 && b[0] == 0x0A && (b[1] <= 5 && b[1] != 1) && b[2] <= 1)
        return kPcx;
    if (startsWith(b, n, 0, "PICT", 4) || startsWith(b, n, 522, "\0\x11\x02\xFF\x0C\0", 6))
        return kPict;
    const std::string ext = upperExtension(path);
    if (ext == "TGA" || ext == "VDA" || ext == "ICB" || ext == "VST")
        return kTarga;
    if (ext == "PCT" || ext == "PICT" || ext == "PIC")
        return kPict;
    return 0;
}

// The picture's size as the header of a bitmap or JPEG file gives it.
bool sizeInFile(const std::uint8_t* b, std::size_t n, std::int32_t& w, std::int32_t& h)
{
    if (jpeg::isJpeg(b, n))
        return jpeg::readSize(b, n, w, h);
    return bmp::readSize(b, n, w, h);
}

// Which limit of the bound a picture of w x h in the file is beyond, None
// when it is within them all: more than any file may hold, more than
// ImageMagick's policy reads, more than its data carry, or beyond the bound
// as it would be decoded (a JPEG perhaps at a reduced scale).
Beyond beyondBound(const std::uint8_t* b, std::size_t n, const char* magickName, const imaging::FileBound& bound,
                   std::int32_t w, std::int32_t h)
{
    if (std::int64_t{w} * h > imaging::kMaxFilePixels)
        return Beyond::FilePixels;
    // ImageMagick's policy may hold its sides below the bound's.
    if (magickName && std::max(w, h) > magick::sideLimit())
        return Beyond::MagickSide;
    std::int32_t decodedWidth = w, decodedHeight = h;
    auto carried = static_cast<std::int64_t>(n);
    if (!magickName && jpeg::isJpeg(b, n)) {
        if (!jpeg::readSize(b, n, decodedWidth, decodedHeight, bound))
            return Beyond::None;
        carried = jpeg::carriedByScans(b, n);
    }
    if (!bound.carries(std::int64_t{w} * h, carried))
        return Beyond::Uncarried;
    if (bound.takes(decodedWidth, decodedHeight, carried))
        return Beyond::None;
    return std::max(decodedWidth, decodedHeight) > bound.maxSide ? Beyond::Side : Beyond::Pixels;
}

bool isBitmap(const std::uint8_t* b, std::size_t n) { return n >= 2 && b[0] == 'B' && b[1] == 'M'; }

// Which reader a file's bytes ask for: our bitmap or JPEG codec (`magick`
// stays null) or ImageMagick's reader of that name. False for anything else.
bool readerFor(const std::uint8_t* b, std::size_t n, const std::string& path, const char*& magick)
{
    magick = nullptr;
    if (isBitmap(b, n) || jpeg::isJpeg(b, n))
        return true;
    magick = magickName(magickFormat(b, n, path));
    return magick != nullptr;
}

// The largest real file of a format that holds one picture, for a picture
// of a given number of pixels: bytes a pixel, and bytes besides for
// headers, palettes, colour profiles, previews and text. Real files carry
// several megabytes of those (a camera's Exif and thumbnails, a scanner's
// or a printer's colour profile: a 32-bit bitmap of 4,096 x 3,072, 50 MB of
// pixels, came with one of 5.5 MB), so every format is allowed 16 MiB
// besides its picture.
struct FileWeight {
    std::uint64_t perPixel;
    std::uint64_t besides;
};

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
constexpr std::uint64_t kBesidesPicture = 16 * kMiB;
// The most bytes a pixel of any format that holds one picture (a PNG's),
// and a JPEG's (weightOf says why).
constexpr std::uint64_t kMostBytesPerPixel = 9;
constexpr FileWeight kJpegWeight{5, kBesidesPicture};

FileWeight weightOf(int format)
{
    switch (format) {
    // A bitmap holds at most 32 bits a pixel; a 24 or 16-bit row's padding
    // stays within 4 bytes a pixel, and run-length data within 2.
    case kBitmap: return {4, kBesidesPicture};
    // The densest real JPEG is a grainy photograph at quality 100 without
    // chroma subsampling. Through libjpeg (its standard tables), a
    // photo-like picture whose light and each colour carry grain of a
    // standard deviation of 16 to 48 holds 2.9 to 3.8 bytes a pixel (3.7 at
    // 40: 247 MB at 8,192 x 8,192; a camera's photo of 64 megapixels came at
    // 3.6), pure noise, which no camera gives, 4.1, and the grainy photo in
    // CMYK 4.4 at 16; with subsampling 1.5 to 1.9, at quality 90 0.6 to 0.9.
    // 5 bytes a pixel hold every one of them.
    case kJpeg: return kJpegWeight;
    // 16 bits a sample of red, green, blue and alpha, a filter byte a row
    // (of one pixel at worst) and deflate's stored blocks (5 bytes in 65,535).
    case kPng: return {kMostBytesPerPixel, kBesidesPicture};
    // 32-bit direct pixels, packed or not, and what run-length coding of
    // the worst kind doubles (PICT and Sun raster), or PCX's planes of 8
    // bits coded a byte at a time as two.
    case kPict:
    case kSunRaster:
    case kPcx: return {8, kBesidesPicture};
    // Targa: 32 bits a pixel, a run-length packet's header a 128 pixels.
    case kTarga: return {5, kBesidesPicture};
    default: return {0, 0};
    }
}

// A TIFF holds pages, and a Photoshop file layers besides its merged
// picture (a TIFF may carry Photoshop's layers too), as many as its writer
// likes, while ImageMagick reads only the first page or the merged picture.
// A file of those formats is held to what the reader can hold instead: as
// many bytes as its room for the largest picture the bound takes, since its
// limit gives it the file's bytes twice besides that room
// (magick::readerPictureRoom: 960 MiB for the logo's 12 Mi pixels). Real
// files of 4,096 x 3,072 read in the reader, with the least memory limit
// they were read in of the limit they had: 6 pages of 8 bits (226 MB) 631
// of 1,392 MiB, 3 of 16 bits the same, a Photoshop file of 8 layers of 8
// bits (340 MB) 854 of 1,608 MiB, of 4 of 16 bits (378 MB) 919 of 1,680
// MiB, 26 pages (981 MB) or 25 layers 2,069 of 2,832 MiB; each in 7.7 s
// of processor time or less (of 26 s), on a quiet machine and on one
// loaded to 70 on 8 cores.
// A TIFF that carries Photoshop's layers (in its tag 37724) takes the
// reader three bytes more for each byte of them, whatever their depth:
// libtiff and ImageMagick copy the tag whole while the first picture is
// read. So one whose layers take more than about 310 MB is more than the
// reader holds for the logo: of 4,096 x 3,072, one of 16 bits with 3 layers
// (302 MB) took 1,236 of 1,536 MiB and one with 4 (378 MB, 302 MB of
// layers) 1,595 of 1,680 MiB, while one with 5 (453 MB) and one of 8 bits
// with 9 (377 MB, 340 MB of layers) cannot be read.
bool holdsPagesOrLayers(int format) { return format == kTiff || format == kPhotoshop; }

// The pixels of the largest JPEG file's picture within the bound: one may
// be decoded at 1/8 of its sides, its file's picture 64 times the pixels
// it is decoded to.
std::int64_t jpegFilePixels(const imaging::FileBound& bound)
{
    const std::int64_t pixels = bound.mostPixels(INT64_MAX);
    return bound.reducedRows > 0 ? std::min(imaging::kMaxFilePixels, pixels * 64) : pixels;
}

} // namespace

std::uint64_t mostFileBytes(const std::uint8_t* head, std::size_t headBytes, const std::string& fileName,
                            const imaging::FileBound& bound)
{
    if (!head || headBytes == 0)
        return 0;
    const int format = isBitmap(head, headBytes)       ? kBitmap
                       : jpeg::isJpeg(head, headBytes) ? kJpeg
                                                       : magickFormat(head, headBytes, fileName);
    return mostFileBytes(bound, format);
}

std::uint64_t mostFileBytes(const imaging::FileBound& bound, int format)
{
    const std::int64_t pixels = format == kJpeg ? jpegFilePixels(bound) : bound.mostPixels(INT64_MAX);
    if (holdsPagesOrLayers(format))
        return magick::readerPictureRoom(pixels);
    const FileWeight weight = weightOf(format);
    if (weight.perPixel == 0)
        return 0;
    return weight.perPixel * static_cast<std::uint64_t>(pixels) + weight.besides;
}

std::uint64_t mostFileBytes(const imaging::FileBound& bound)
{
    std::uint64_t most = 0;
    for (const int format : {kPcx, kTiff, kTarga, kBitmap, kJpeg, kSunRaster, kPict, kPng, kPhotoshop})
        most = std::max(most, mostFileBytes(bound, format));
    return most;
}

DecodeCost mostDecodeCost(const imaging::FileBound& bound, int format, std::uint64_t fileBytes)
{
    if (format != 0 && format != kJpeg)
        return {};
    const std::int64_t pixels = jpegFilePixels(bound);
    return {static_cast<std::uint64_t>(jpeg::mostHeldCoefficientBytes(pixels)),
            jpeg::mostDecodeSeconds(pixels, fileBytes)};
}

DecodeCost decodeCost(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes,
                      const imaging::FileBound& bound)
{
    if (!jpeg::isJpeg(head, headBytes))
        return {};
    const DecodeCost most = mostDecodeCost(bound, kJpeg, fileBytes);
    const auto held = static_cast<std::uint64_t>(jpeg::heldCoefficientBytes(head, headBytes, fileBytes));
    return {std::min(held, most.holds),
            std::min(jpeg::decodeSeconds(head, headBytes, fileBytes, jpegFilePixels(bound)), most.seconds)};
}

bool save(const ImageRecord& record, const std::string& path, int format, int qualityFactor)
{
    if (!record.allocated)
        return false;
    if (format == kBitmap)
        return bmp::saveFile(path, record);
    if (format == kJpeg)
        return jpeg::saveFile(path, record, jpeg::qualityForFactor(qualityFactor));
    if (const char* name = magickName(format))
        return magick::saveFile(path, record, name);
    return false;
}

LoadResult decode(const std::uint8_t* data, std::size_t size, const std::string& fileName, ImageRecord& record,
                  FileFacts& facts, const imaging::FileBound& bound)
{
    facts = {};
    const char* name = nullptr;
    if (!data || size == 0 || !readerFor(data, size, fileName, name))
        return LoadResult::Unreadable;
    std::int32_t w = 0, h = 0;
    if (name) {
        // ImageMagick's read gives the size in the file of a picture it
        // does not decode, in the same run.
        const magick::ReadResult read = magick::read(data, size, name, bound, record);
        if (read.decoded) {
            facts.bits = read.sourceBits;
            facts.width = record.width;
            facts.height = record.height;
            return LoadResult::Loaded;
        }
        w = read.width;
        h = read.height;
    } else {
        const bool bitmap = isBitmap(data, size);
        if (bitmap ? bmp::decode(data, size, record, bound) : jpeg::decode(data, size, record, bound)) {
            facts.bits = bitmap ? bmp::fileDepth(data, size) : 0;
            if (facts.bits == 0)
                facts.bits = record.bitsPerPixel;
            facts.width = record.width;
            facts.height = record.height;
            // A JPEG may have been decoded at a reduced scale.
            if (!bitmap)
                jpeg::readSize(data, size, facts.width, facts.height);
            return LoadResult::Loaded;
        }
        if (!sizeInFile(data, size, w, h))
            return LoadResult::Unreadable;
    }
    const Beyond beyond = w < 1 || h < 1 ? Beyond::None : beyondBound(data, size, name, bound, w, h);
    if (beyond == Beyond::None)
        return LoadResult::Unreadable;
    facts.width = w;
    facts.height = h;
    facts.beyond = beyond;
    return LoadResult::TooLarge;
}

LoadResult load(const std::string& path, ImageRecord& record, FileFacts& facts, const imaging::FileBound& bound)
{
    facts = {};
    std::string contents;
    if (!platform::ReadWholeFile(path, contents))
        return LoadResult::Unreadable;
    return decode(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size(), path, record, facts, bound);
}

LoadResult loadPicked(const std::string& path, ImageRecord& record, FileFacts& facts,
                      const imaging::FileBound& bound, const HeadCheck& accepts, int format)
{
    // The reader opens, measures and reads the file; its first bytes and
    // size are judged here before it reads on.
    const magick::PickedFileCheck check = [&](const std::uint8_t* head, std::size_t headBytes,
                                              std::uint64_t fileBytes) {
        return (!accepts || accepts(head, headBytes)) && fileBytes <= mostFileBytes(head, headBytes, path, bound);
    };
    // A JPEG's decode holds its coefficients beyond the reader's room for
    // the picture it gives, which for one decoded reduced is far less, and
    // takes time by its coding beyond its picture's.
    const std::uint64_t mostBytes = format != 0 ? mostFileBytes(bound, format) : mostFileBytes(bound);
    magick::PickedFileCosts costs;
    costs.most = mostDecodeCost(bound, format, mostBytes);
    costs.of = [&bound](const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes) {
        return decodeCost(head, headBytes, fileBytes, bound);
    };
    return magick::readPickedFile(path, check, mostBytes, bound, record, facts, costs);
}

} // namespace imagefile
