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

#include <cstddef>
#include <cstdint>
#include <functional>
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
    Cancelled,  // a picked file's read, called off by the user
};

// Which limit of a bound a picture too large is beyond, the first that
// holds in this order: more pixels in its file than any file may give
// (imaging::kMaxFilePixels); a side longer than ImageMagick's policy reads
// (magick::sideLimit, for the formats read through it); more pixels in its
// file than uncarriedPixels, from data that do not carry them; then, as it
// would be decoded, a side longer than maxSide, or more pixels than the
// bound takes from its data.
enum class Beyond : std::uint8_t { None, FilePixels, MagickSide, Uncarried, Side, Pixels };
inline constexpr Beyond kLastBeyond = Beyond::Pixels;

// What a picture file's header gives: the picture's depth there (1, 4, 8,
// 16, 24, 32 for bitmaps, 8 or 24 otherwise) and its size there, which is
// the record's unless a JPEG was decoded at a reduced scale; for a picture
// too large, the limit it is beyond.
struct FileFacts {
    int bits = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Beyond beyond = Beyond::None;
};

// Decodes a whole file held in memory within the bound; `fileName` tells
// Targa and PICT files, which may carry no signature, by their extension.
// The record holds 1, 8 or 24 bits, and changes only when the file is
// Loaded. `facts` are the file's when it is Loaded; for one TooLarge only
// its size and the limit it is beyond are given; otherwise they are left
// empty.
LoadResult decode(const std::uint8_t* data, std::size_t size, const std::string& fileName, ImageRecord& record,
                  FileFacts& facts, const imaging::FileBound& bound = {});
// Reads a whole file and decodes it as above, in this process: the
// program's own files.
LoadResult load(const std::string& path, ImageRecord& record, FileFacts& facts, const imaging::FileBound& bound = {});

// How many first bytes of a file tell its format.
inline constexpr std::size_t kHeadBytes = 1024;

// The most bytes a file whose first bytes are `head` may hold for a picture
// within the bound: the largest real file of its format at the most pixels
// the bound takes, and for a TIFF or a Photoshop file, whose pages or
// layers may be many, what the reader can hold (figures in ImageFile.cpp).
// 0 for a file of no format listed here.
std::uint64_t mostFileBytes(const std::uint8_t* head, std::size_t headBytes, const std::string& fileName,
                            const imaging::FileBound& bound);
// The most bytes a file of any format may hold for a picture within the
// bound: the largest of the figures above; with a format code, that
// format's alone (0 for a code not listed here).
std::uint64_t mostFileBytes(const imaging::FileBound& bound);
std::uint64_t mostFileBytes(const imaging::FileBound& bound, int format);

// What a decode costs beyond the reader's room and time for the picture it
// gives (magick::readerPictureRoom, magick::readerLimits): the bytes it
// holds and the processor seconds it takes.
struct DecodeCost {
    std::uint64_t holds = 0;
    std::int64_t seconds = 0;
};

// What the decode of a file of `fileBytes` bytes whose first bytes are
// `head` costs beyond the reader's room and time for the picture it gives:
// for a JPEG, the coefficients its header says libjpeg keeps
// (jpeg::heldCoefficientBytes) and the processor time its coding, pixels
// and bytes cost (jpeg::decodeSeconds), no more than the largest JPEG
// within the bound costs; nothing for the other formats, whose room and
// time count what they cost.
DecodeCost decodeCost(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes,
                      const imaging::FileBound& bound);
// The most the decode of any file of up to `fileBytes` bytes within the
// bound costs so; with a format code, of that format alone (0 for any).
DecodeCost mostDecodeCost(const imaging::FileBound& bound, int format, std::uint64_t fileBytes);

// Whether a picked file's first bytes are of a kind the caller reads.
using HeadCheck = std::function<bool(const std::uint8_t* head, std::size_t headBytes)>;

// Reads a picture file that the user picked, as decode() does but behind
// the reader process's wall (PictureReader.h), whatever its format: the
// reader opens, measures and reads the file itself, so that a slow or hung
// source never holds the windows, and a source that gives nothing for the
// reader's stall time is Unreadable. A file larger than mostFileBytes, or
// of a kind `accepts` refuses, is Unreadable once its first bytes and size
// are told, before the rest of it is read. `format`, where the caller takes
// one format alone (kBitmap, kJpeg ...), holds the file to that format's
// most bytes from the start; 0 for any. The reader's memory counts what
// the file's decode holds, and its processor time what it costs
// (decodeCost), once its first bytes are told, and the most any file of
// the kind costs until then. While the reader works the user
// sees the read's progress once it lasts more than a moment, and may call
// it off (BusyWait.h): the read is then Cancelled, the record as it was.
LoadResult loadPicked(const std::string& path, ImageRecord& record, FileFacts& facts,
                      const imaging::FileBound& bound, const HeadCheck& accepts = {}, int format = 0);

} // namespace imagefile
