#pragma once
// The raster formats we do not code ourselves (PCX, TIFF, Targa, Sun raster,
// PICT, PNG, Photoshop), through Magick++. Before each use ImageMagick's
// resource limits are set to what that use takes (sides up to 65,535 pixels,
// at most imaging::kMaxFilePixels, and for reading a caller's bound, with
// the pixel cache held in memory), so that a file claiming a larger picture
// fails from its header.

#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace magick {

// Saves a picture of 1, 8 or 24 bits in the format that ImageMagick names
// ("PCX", "TIFF", "TGA", "SUN", "PICT", "PNG", "PSD"); 8-bit pictures are
// written with their palette where the format has one.
bool saveFile(const std::string& path, const ImageRecord& record, const std::string& format);
// Decodes a file held in memory of the format ImageMagick names (the caller
// tells it; nothing else is tried) as 24 bits; the first picture of a file
// that holds several. `sourceBits` gets the file's depth as the loader sees
// it (8 for palette and grey files, else 24). False for a picture beyond the
// bound.
bool decode(const std::uint8_t* data, std::size_t size, const std::string& format, ImageRecord& record,
            int& sourceBits, const imaging::FileBound& bound = {});
// The picture's size from its header, nothing decoded.
bool readSize(const std::uint8_t* data, std::size_t size, const std::string& format, std::int32_t& width,
              std::int32_t& height);

} // namespace magick
