#pragma once
// Image files by the imaging format codes that the program passes around:
// Windows bitmaps through our own codec, JPEG through libjpeg, the other
// raster formats through Magick++. Loading recognises a file by its content
// (Targa and PICT files, which may carry no signature, by their extension)
// and reads only the formats listed here; a picture of more than
// imaging::kMaxFilePixels pixels is refused.

#include "pictures/ImageRecord.h"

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

// Loads a file; `fileBits` gets the file's depth (1, 4, 8, 16, 24, 32 for
// bitmaps, 8 or 24 otherwise). The record holds 1, 8 or 24 bits.
bool load(const std::string& path, ImageRecord& record, int& fileBits);

} // namespace imagefile
