#include "pictures/ImageFile.h"

#include "pictures/BmpCodec.h"
#include "pictures/JpegCodec.h"
#include "pictures/MagickCodec.h"
#include "platform/sys/FileSystem.h"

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

// The picture's size from its header: as it decodes under the bound, or
// for a JPEG with `inFile`, as the file holds it.
bool headerSize(const std::uint8_t* b, std::size_t n, const char* magickName, const imaging::FileBound& bound,
                bool inFile, std::int32_t& w, std::int32_t& h)
{
    if (magickName)
        return magick::readSize(b, n, magickName, w, h);
    if (jpeg::isJpeg(b, n))
        return inFile ? jpeg::readSize(b, n, w, h) : jpeg::readSize(b, n, w, h, bound);
    return bmp::readSize(b, n, w, h);
}

// Whether a picture that failed to load is one its header makes larger than
// the bound takes: more than any file may hold, or beyond the bound as it
// would be decoded.
bool beyondBound(const std::uint8_t* b, std::size_t n, const char* magickName, const imaging::FileBound& bound)
{
    std::int32_t w = 0, h = 0;
    if (!headerSize(b, n, magickName, bound, true, w, h))
        return false;
    if (std::int64_t{w} * h > imaging::kMaxFilePixels)
        return true;
    return headerSize(b, n, magickName, bound, false, w, h) && !bound.takes(w, h);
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

} // namespace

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

LoadResult load(const std::string& path, ImageRecord& record, int& fileBits, const imaging::FileBound& bound)
{
    std::string contents;
    if (!platform::ReadWholeFile(path, contents) || contents.empty())
        return LoadResult::Unreadable;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
    const std::size_t n = contents.size();
    const char* name = nullptr;
    if (!readerFor(bytes, n, path, name))
        return LoadResult::Unreadable;
    bool loaded = false;
    if (name) {
        loaded = magick::decode(bytes, n, name, record, fileBits, bound);
    } else if (isBitmap(bytes, n)) {
        loaded = bmp::decode(bytes, n, record, bound);
        if (loaded) {
            fileBits = bmp::fileDepth(bytes, n);
            if (fileBits == 0)
                fileBits = record.bitsPerPixel;
        }
    } else {
        loaded = jpeg::decode(bytes, n, record, bound);
        if (loaded)
            fileBits = record.bitsPerPixel;
    }
    if (loaded)
        return LoadResult::Loaded;
    return beyondBound(bytes, n, name, bound) ? LoadResult::TooLarge : LoadResult::Unreadable;
}

bool readSize(const std::string& path, std::int32_t& width, std::int32_t& height)
{
    std::string contents;
    if (!platform::ReadWholeFile(path, contents) || contents.empty())
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
    const std::size_t n = contents.size();
    const char* name = nullptr;
    return readerFor(bytes, n, path, name) && headerSize(bytes, n, name, {}, true, width, height);
}

} // namespace imagefile
