#pragma once
// The raster formats we do not code ourselves (PCX, TIFF, Targa, Sun raster,
// PICT, PNG, Photoshop), through Magick++. A PNG's compressed text and
// colour profile chunks are left out before it is read, and ImageMagick may
// read no JPEG data, which a PICT file may carry. Before each use ImageMagick's
// resource limits are set to what that use takes (sides up to 65,535 pixels,
// at most imaging::kMaxFilePixels, and for reading a caller's bound, with
// the pixel cache held in memory), so that a file claiming a larger picture
// fails from its header.

#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
// A PNG's chunks that hold compressed data besides the picture (text in
// zTXt and iTXt, a colour profile in iCCP) are inflated by the PNG reader,
// outside ImageMagick's limits, before or after the picture is read: a
// megabyte of zTXt may inflate to a gigabyte. The program keeps neither text
// nor profile, so decode and readSize read a PNG as this gives it: without
// those chunks, the others copied whole as their lengths give them, up to
// the end chunk. The PNG reader allocates a chunk's length before it reads
// its data, so every chunk must lie wholly within the data: none (the file
// is refused) where a chunk's length runs past the end, or a piece of a
// chunk is left before the end chunk; what the reader allocates for a chunk
// is then never more than the file holds. Data shorter than the signature
// are copied as they are.
std::optional<std::vector<std::uint8_t>> pngWithoutInflatedChunks(const std::uint8_t* data, std::size_t size);

// How the first picture of a TIFF file would be read: libtiff hands a
// picture compressed as JPEG to libjpeg with none of the program's limits on
// the scans of a progressive JPEG, so its strips or tiles may only be
// sequential JPEG, each walking its blocks once, as TIFF writers make them.
// The directory is read as libtiff reads it, and a file whose reading by
// libtiff is not sure (a tag given twice, a compression of another count or
// type, a strip's byte count of 0 or missing, a strip past the end) is
// refused when it may be JPEG; old-style JPEG (compression 6) is not read at
// all. decode reads no TIFF the check refuses.
enum class TiffCheck { Refused, NotJpeg, SequentialJpeg };
TiffCheck checkTiff(const std::uint8_t* data, std::size_t size);

// ImageMagick is kept from reading JPEG data, which the program reads
// itself within its own limits: a PICT file whose picture is QuickTime's
// JPEG data fails to read. True only where the system's ImageMagick would
// not take that rule; PICT files are then not read at all.
bool readsJpegData();

// Called with the data each decode hands to ImageMagick, for a test to see
// what reaches it; null for none.
using ReadWatch = void (*)(const std::uint8_t* data, std::size_t size, const std::string& format);
void watchReads(ReadWatch watch);

// The longest side ImageMagick reads here: 65,535, or less where the
// system's ImageMagick policy holds it lower (Debian's "16KP" holds it to
// 16,000)
// and a caller's bound cannot raise it.
std::int32_t sideLimit();

} // namespace magick
