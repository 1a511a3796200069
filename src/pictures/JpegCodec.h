#pragma once
// JPEG files through libjpeg: baseline encoding of a picture and decoding to
// 24 bits (colour, and inks: CMYK and YCCK files made RGB) or 8 bits with a
// grey palette (greyscale files).

#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/JpegScans.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jpeg {

// The quality JPEG pictures are saved with unless a caller asks for another.
inline constexpr int kDefaultJpegQuality = 90;

// The libjpeg quality for an imaging quality factor (2 = the best, 255 = the
// smallest file): factors up to 2 give 98, larger ones fall in a straight
// line to 1 at 255.
int qualityForFactor(int qualityFactor);

// Encodes 1, 8 or 24-bit pictures (through their palette) at quality 1 to 100.
bool encode(const ImageRecord& record, int quality, std::vector<std::uint8_t>& out);
// Decoding reads the markers of the whole file first and refuses, before
// anything is allocated, a picture of more than imaging::kMaxFilePixels or
// one beyond the bound, a file whose markers do not lead to its end marker,
// one with a scan that gives nothing new (bits an earlier scan gave, a
// refinement of bits none gave), with more than 100 scans, or whose scans
// walk its blocks more often than the bytes they carry allow. The bound's
// pixels count the bytes the scans carry (carriedByScans), not the file's.
// A picture whose coefficients libjpeg keeps whole (a progressive one, a
// sequential one whose first scan leaves out a component) and need more than
// libjpeg is allowed (128 MiB, and 6,000 bytes more for each byte the scans
// carry, up to what the largest picture within imaging::kMaxFilePixels
// keeps: mostHeldCoefficientBytes and 8 MiB for its rows) fails with
// libjpeg's error before they are allocated; a picture
// whose data end before it does fails as it is decoded. Where the bound
// allows, the picture is decoded at 1/2, 1/4 or 1/8 of its size.
bool decode(const std::uint8_t* data, std::size_t size, ImageRecord& record,
            const imaging::FileBound& bound = {});

// The check decode makes of a whole file from its header and markers
// before libjpeg allocates anything for its picture: false for a file it
// refuses so (a picture of more than imaging::kMaxFilePixels or beyond the
// bound, markers that do not lead to the end marker, a scan that gives
// nothing new, more than 100 scans, scans that walk the blocks more often
// than what they carry allows).
bool passesScanCheck(const std::uint8_t* data, std::size_t size, const imaging::FileBound& bound = {});

// The bytes the scans of a whole JPEG file carry: their coded data as
// deflate packs them, without the segments around them, the bytes after
// the end marker or what repeats itself (a run of zero bytes), counted as
// far as any bound asks (at least 180,000 bytes when there are as many);
// 0 when the file's markers do not lead to its end.
std::int64_t carriedByScans(const std::uint8_t* data, std::size_t size);

// The coefficients libjpeg keeps while it decodes a file of `fileBytes`
// bytes whose first bytes are `head` (a progressive picture's, or a
// sequential one's whose first scan leaves out a component: 128 bytes a
// block of each component, by their sampling), from its frame header and
// first scan's header; where the head does not hold the frame header, the
// most it lets any file of that size keep. A picture decoded reduced keeps
// them at its size in the file, far beyond what its reduced picture takes.
std::int64_t heldCoefficientBytes(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes);
// The most coefficients libjpeg keeps for a picture of at most
// `filePixels` pixels in its file (of at most imaging::kMaxFilePixels): 8
// bytes a pixel, four components at full resolution, and the blocks that
// round them up to whole units (32 MiB at most).
std::int64_t mostHeldCoefficientBytes(std::int64_t filePixels);

// The processor seconds a decode of a file of `fileBytes` bytes with its
// frame's `facts` may take at most, beyond what any picture of its decoded
// size takes, by how its coefficients are coded (a byte or a coefficient
// coded arithmetically or progressively costs many times a sequential
// Huffman-coded one): for each byte of the file, for each coefficient its
// frame holds (64 for each block of each component, a component counted at
// full resolution), and for a picture kept whole (coefficientBytes), for
// each sample of its components in the file.
std::int64_t decodeSeconds(const FrameFacts& facts, std::uint64_t fileBytes);
// The decodeSeconds of a file of `fileBytes` bytes whose first bytes are
// `head`, from its frame header and first scan's header; where the head does
// not hold the frame header, mostDecodeSeconds for a picture of up to
// `filePixels` pixels.
std::int64_t decodeSeconds(const std::uint8_t* head, std::size_t headBytes, std::uint64_t fileBytes,
                           std::int64_t filePixels);
// The most decodeSeconds of any file of `fileBytes` bytes whose picture has
// at most `filePixels` pixels (of at most imaging::kMaxFilePixels): coded as
// the dearest coding, the coefficients of four components in whole blocks,
// kept whole.
std::int64_t mostDecodeSeconds(std::int64_t filePixels, std::uint64_t fileBytes);

bool saveFile(const std::string& path, const ImageRecord& record, int quality);
bool loadFile(const std::string& path, ImageRecord& record, const imaging::FileBound& bound = {});

// The picture's size from its header alone, nothing decoded: the size it
// decodes at under the bound (the size in the file unless the bound lets it
// be reduced).
bool readSize(const std::uint8_t* data, std::size_t size, std::int32_t& width, std::int32_t& height,
              const imaging::FileBound& bound = {});

bool isJpeg(const std::uint8_t* data, std::size_t size);

} // namespace jpeg
