#pragma once
// The raster formats we do not code ourselves (PCX, TIFF, Targa, Sun raster,
// PICT, PNG, Photoshop), through Magick++. A picture from outside is read in
// a process of its own within hard limits (PictureReader.h), after cheap
// refusals here: a PNG is handed on without the chunks the program does not
// need, a TIFF's JPEG strips are checked, and ImageMagick may read no JPEG
// data, which a PICT file may carry. Before each use ImageMagick's resource
// limits are set to what that use takes (sides up to 65,535 pixels, at most
// imaging::kMaxFilePixels, and for reading a caller's bound, with the pixel
// cache held in memory), so that a file claiming a larger picture fails
// from its header. Writing pictures stays in the program: those are its own
// pixels.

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
// What a read of a picture file through ImageMagick gave.
struct ReadResult {
    bool decoded = false;
    // The file's depth as the loader sees it: 8 for palette and grey files,
    // else 24.
    int sourceBits = 0;
    // The picture's size as its file gives it; for a picture not decoded,
    // where its header could be read (else 0 x 0), so that a picture beyond
    // the bound is told from a file that cannot be read.
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Reads a file held in memory of the format ImageMagick names (the caller
// tells it; nothing else is tried) as 24 bits into `record`, which changes
// only when it is decoded: the first picture of a file that holds several,
// none beyond the bound. ImageMagick reads it in a process of its own
// (PictureReader.h), unless reads are kept in this one; the cheap refusals
// below come first, here.
ReadResult read(const std::uint8_t* data, std::size_t size, const std::string& format,
                const imaging::FileBound& bound, ImageRecord& record);
// The same read in this process: the reader program's work (and the
// fuzzers', which run what it runs).
ReadResult readHere(const std::uint8_t* data, std::size_t size, const std::string& format,
                    const imaging::FileBound& bound, ImageRecord& record);
// Whether a file is refused before ImageMagick is given it (a PNG's chunks
// that do not lie within the data, a TIFF the check refuses).
bool refusedBeforeReading(const std::uint8_t* data, std::size_t size, const std::string& format);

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
// JPEG data fails to read. Its JPEG readers are replaced by one that refuses
// every read, which holds on every ImageMagick 6 whatever its policy; true
// only where that did not take, and PICT files are then not read at all.
bool readsJpegData();

// Called with the data each read hands to ImageMagick (to the reader
// process or in this one), for a test to see what reaches it; null for
// none.
using ReadWatch = void (*)(const std::uint8_t* data, std::size_t size, const std::string& format);
void watchReads(ReadWatch watch);

// The longest side ImageMagick reads here: 65,535, or less where the
// system's ImageMagick policy holds it lower (Debian's "16KP" holds it to
// 16,000)
// and a caller's bound cannot raise it.
std::int32_t sideLimit();

} // namespace magick
