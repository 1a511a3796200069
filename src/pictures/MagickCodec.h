#pragma once
// The raster formats we do not code ourselves (PCX, TIFF, Targa, Sun raster,
// PICT, PNG, Photoshop), through Magick++. Of a PNG only the chunks that
// make its picture and its colours are read, and ImageMagick may read no
// JPEG data, which a PICT file may carry. Before each use ImageMagick's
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
// A PNG as decode and readSize read it: its signature and, up to the end
// chunk, the chunks that make the picture (IHDR, PLTE, tRNS, IDAT, IEND)
// and those ImageMagick reads of its colours (gAMA, cHRM, sRGB, sBIT), each
// copied whole as its length gives it. The program keeps neither text nor
// profiles, and over the other chunks the PNG reader may cost far more than
// the picture: a megabyte of compressed text or profile may inflate to a
// gigabyte, text holding a "raw profile" has ImageMagick allocate and fill
// whatever length it declares (four gigabytes from two kilobytes), and each
// unknown chunk or suggested palette copies the reader's list of them
// (32,000 small chunks take a minute). The PNG reader allocates a chunk's
// length before it reads its data, so every chunk must lie wholly within
// the data: none (the file is refused) where a chunk's length runs past the
// end, or a chunk is cut short before the end chunk; what the reader
// allocates for a chunk is then never more than the file holds. A critical
// chunk the reader does not know, which it would refuse, refuses the file
// here. Data shorter than the signature are copied as they are.
std::optional<std::vector<std::uint8_t>> pngPictureChunks(const std::uint8_t* data, std::size_t size);

// How the first picture of a TIFF file would be read: libtiff hands a
// picture compressed as JPEG to libjpeg with none of the program's limits on
// the scans of a progressive JPEG, so its strips or tiles may only be
// sequential JPEG, each walking its blocks once, as TIFF writers make them.
// The directory is read as libtiff reads it, and a file whose reading by
// libtiff is not sure (a tag given twice, a compression of another count or
// type, a strip's byte count of 0 or missing, a strip past the end) is
// refused when it may be JPEG, and so is one whose strips or tiles overlap
// or name the same bytes, so that the check reads each byte at most once;
// old-style JPEG (compression 6) is not read at all. decode reads no TIFF
// the check refuses.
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
