#include "pictures/ImageFile.h"

#include "pictures/BmpCodec.h"
#include "pictures/JpegCodec.h"
#include "pictures/MagickCodec.h"

#include <cstdio>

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
    std::uint8_t bytes[64] = {};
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
    return n > 0 && magick::loadFile(path, record, fileBits);
}

} // namespace imagefile
