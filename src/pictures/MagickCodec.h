#pragma once
// The raster formats we do not code ourselves (PCX, TIFF, Targa, Sun raster,
// PICT, PNG, Photoshop), through Magick++. A picture from outside is read in
// a process of its own within hard limits (PictureReader.h), after cheap
// refusals here: of a PNG only the chunks that make its picture and its
// colours are handed on, a TIFF's JPEG strips are checked, and ImageMagick
// may read no JPEG data, which a PICT file may carry. Before each use
// ImageMagick's resource limits are set to what that use takes (sides up to
// 65,535 pixels, at most imaging::kMaxFilePixels, and for reading a caller's
// bound, with the pixel cache held in memory), so that a file claiming a
// larger picture fails from its header. Writing pictures stays in the
// program: those are its own pixels.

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

// Readies ImageMagick in this process for reads that open no file, as the
// reader program's reads run under its system-call filter
// (SystemCallFilter.h), which would end the process at the first: it is set
// up as for a read; the reader of every format the program hands it (PCX,
// TIFF, TGA, SUN, PICT, PNG, PSD) is loaded with the libraries it needs;
// every configuration a read looks up is read (the policy, the coders', the
// delegates', colours, the file types' signatures, the messages of errors);
// and the time zone is loaded. A read of another format loads its reader,
// which the filter refuses.
void prepareReadsWithoutFiles();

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

// A PNG as ImageMagick is handed it: its signature and, up to the end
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
// old-style JPEG (compression 6) is not read at all. No TIFF the check
// refuses is read.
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
