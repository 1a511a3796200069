#pragma once
// Windows bitmap files and streams: our own codec, so that what we write is
// exact to the byte and what we read is checked against its buffer.
//
// Written layout: the 14-byte file header ("BM", total size, two zero words,
// offset of the pixels), a 40-byte information header (width, positive
// height, 1 plane, the depth, no compression, the image size, zero
// resolution, the palette count: 2 for 1 bit, 256 for 8 bits, 0 for 24 bits,
// no important-colour count), the palette as RGBQUAD entries with a zero
// fourth byte, then the rows bottom-up, each padded with zeros to 4 bytes.
// The same layout is the picture stream that other files embed; its reader
// takes the length from the file header's total size and consumes exactly it.
//
// Reading accepts 1, 4, 8, 16, 24 and 32 bits, uncompressed, bit fields or
// run-length coded (8 and 4 bits), top-down or bottom-up, with core, version
// 3, 4 or 5 headers; 4 bits become 8, 16 and 32 bits become 24.

#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform { class BinaryStream; }

namespace bmp {

// The file's bytes for a picture of 1, 8 or 24 bits; empty when it has none.
std::vector<std::uint8_t> encode(const ImageRecord& record);
// Decodes a whole file held in memory. False on anything malformed, and,
// before anything is allocated, for a picture beyond the bound (its side,
// its pixels, never more than imaging::kMaxFilePixels) or run-length data
// that put fewer pixels than the bound asks.
bool decode(const std::uint8_t* data, std::size_t size, ImageRecord& record,
            const imaging::FileBound& bound = {});

bool writeStream(platform::BinaryStream& stream, const ImageRecord& record);
// Reads one bitmap of exactly the size its header states; false (the stream
// then stands wherever the failed read left it) on a short or corrupt one.
bool readStream(platform::BinaryStream& stream, ImageRecord& record);

bool saveFile(const std::string& path, const ImageRecord& record);
bool loadFile(const std::string& path, ImageRecord& record, const imaging::FileBound& bound = {});

// The picture's size from the header alone (the height as a positive
// count), whatever its size; false when the data do not begin a bitmap.
bool readSize(const std::uint8_t* data, std::size_t size, std::int32_t& width, std::int32_t& height);

// The depth of a bitmap file from its header (0 when it is not one).
int fileDepth(const std::uint8_t* data, std::size_t size);

} // namespace bmp
