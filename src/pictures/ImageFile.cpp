#include "pictures/ImageFile.h"

#include "pictures/BmpCodec.h"
#include "pictures/JpegCodec.h"
#include "pictures/MagickCodec.h"

#include <cctype>
#include <cstdio>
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

// The first bytes of a file, to tell its format.
std::size_t head(const std::string& path, std::uint8_t* out, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    const std::size_t n = std::fread(out, 1, size, f);
    std::fclose(f);
    return n;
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

bool load(const std::string& path, ImageRecord& record, int& fileBits)
{
    std::uint8_t bytes[528] = {};
    const std::size_t n = head(path, bytes, sizeof bytes);
    if (n >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        if (!bmp::loadFile(path, record))
            return false;
        // The header was read once already by the decoder; read its depth.
        fileBits = bmp::fileDepth(bytes, n);
        if (fileBits == 0)
            fileBits = record.bitsPerPixel;
        return true;
    }
    if (jpeg::isJpeg(bytes, n)) {
        if (!jpeg::loadFile(path, record))
            return false;
        fileBits = record.bitsPerPixel;
        return true;
    }
    const char* name = n > 0 ? magickName(magickFormat(bytes, n, path)) : nullptr;
    return name && magick::loadFile(path, name, record, fileBits);
}

} // namespace imagefile
