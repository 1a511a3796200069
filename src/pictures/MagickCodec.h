#pragma once
// The raster formats we do not code ourselves (PCX, TIFF, Targa, Sun raster,
// PICT, PNG, Photoshop), through Magick++, within resource limits set at its
// first use (sides up to 65,535 pixels, imaging::kMaxFilePixels in all).

#include "pictures/ImageRecord.h"

#include <string>

namespace magick {

// Saves a picture of 1, 8 or 24 bits in the format that ImageMagick names
// ("PCX", "TIFF", "TGA", "SUN", "PICT", "PNG", "PSD"); 8-bit pictures are
// written with their palette where the format has one.
bool saveFile(const std::string& path, const ImageRecord& record, const std::string& format);
// Reads a file of the format ImageMagick names (the caller tells it; nothing
// else is tried) as 24 bits; `sourceBits` gets the file's depth as the loader
// sees it (8 for palette and grey files, else 24).
bool loadFile(const std::string& path, const std::string& format, ImageRecord& record, int& sourceBits);

} // namespace magick
