#pragma once
// Pictures for the capture window, from bitmap and JPEG files: read with the
// reader the caller names, or by the file's content, held to the window's
// own bounds (kMaxFrameSide on a side, as no camera gives more, and
// kMaxCapturePixels in all, or kMaxCaptureCarriedPixels from a file that
// carries them) and made 24 bits.

#include "capture/FrameConvert.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ImageRecord;

// The most pixels of a capture picture from any file (16 Mi: 4,096 x 4,096,
// a 16-megapixel camera's 4,928 x 3,264, a phone's 4,032 x 3,024), and the
// most from a file that holds at least one byte for every
// imaging::kPixelsPerFileByte of them (64 Mi: 8,192 x 8,192; a 24-megapixel
// camera's 6,000 x 4,000, a 48-megapixel one's 8,000 x 6,000), as a camera's
// or a microscope's photo does and a few bytes claiming a huge picture do
// not. The window keeps a picture in two 24-bit copies (the clean picture
// and the one drawn on), 3 bytes a pixel each: 96 MiB at 16 Mi pixels,
// 275 MiB for a 48-megapixel photo. While a file is read it drops the copy
// drawn on first, so that the old clean picture, the new one as read and a
// progressive JPEG's coefficients (6 bytes a pixel at full colour
// resolution, freed once it is read) are what it holds at most.
inline constexpr std::int64_t kMaxCapturePixels = std::int64_t(1) << 24;
inline constexpr std::int64_t kMaxCaptureCarriedPixels = std::int64_t(1) << 26;

enum class CapturePictureKind { Bitmap, Jpeg };

enum class CapturePictureRead {
    Read,
    TooLarge,   // the header claims more than kMaxFrameSide on a side or more pixels than the file may give
    Unreadable, // not a picture of that kind, malformed, or no memory
    Cancelled,  // the user called off the read of a picked file
};

// Decodes a whole file held in memory into a 24-bit picture within the
// window's bounds; `picture` changes only when it is Read.
CapturePictureRead ReadCapturePicture(const std::uint8_t* data, std::size_t size, CapturePictureKind kind,
                                      ImageRecord& picture);
CapturePictureRead LoadCapturePicture(const std::string& path, CapturePictureKind kind, ImageRecord& picture);

// The reader a file's first bytes ask for; false when they begin neither a
// bitmap nor a JPEG file.
bool CapturePictureKindOf(const std::uint8_t* data, std::size_t size, CapturePictureKind& kind);
// Loads a bitmap or JPEG file by its content.
CapturePictureRead LoadCapturePicture(const std::string& path, ImageRecord& picture);
