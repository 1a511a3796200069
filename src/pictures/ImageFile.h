#pragma once
// Image files by the imaging format codes that the program passes around:
// Windows bitmaps through our own codec, JPEG through libjpeg, the other
// raster formats through Magick++. Loading recognises a file by its content
// (Targa and PICT files, which may carry no signature, by their extension)
// and reads only the formats listed here; a picture of more than
// imaging::kMaxFilePixels pixels, or beyond the caller's bound, is refused
// from its header.

#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"

#include <string>

namespace imagefile {

inline constexpr int kPcx = 1;
inline constexpr int kTiff = 3;
inline constexpr int kTarga = 4;
inline constexpr int kBitmap = 6;
inline constexpr int kJpeg = 10;
inline constexpr int kSunRaster = 55;
inline constexpr int kPict = 56;
inline constexpr int kPng = 75;
inline constexpr int kPhotoshop = 76;

// Saves at the picture's own depth; a JPEG gets the libjpeg quality of the
// quality factor (jpeg::qualityForFactor). False for an unknown format code.
bool save(const ImageRecord& record, const std::string& path, int format, int qualityFactor);

enum class LoadResult {
    Loaded,
    TooLarge,   // the header claims a picture beyond the bound (as it would be decoded)
    Unreadable, // no file, a format not listed, malformed data, or no memory
};

// Loads a file within the bound; `fileBits` gets the file's depth (1, 4, 8,
// 16, 24, 32 for bitmaps, 8 or 24 otherwise). The record holds 1, 8 or 24
// bits, and changes only when the file is Loaded.
LoadResult load(const std::string& path, ImageRecord& record, int& fileBits, const imaging::FileBound& bound = {});

// The picture's size as its file's header gives it, nothing decoded.
bool readSize(const std::string& path, std::int32_t& width, std::int32_t& height);

} // namespace imagefile
