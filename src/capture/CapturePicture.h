#pragma once
// Pictures for the capture window, from bitmap and JPEG files: read with the
// reader the caller names, or by the file's content, held to the window's
// own bounds (kMaxFrameSide on a side, as no camera gives more, and
// kMaxCapturePixels in all) and made 24 bits.

#include "capture/FrameConvert.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ImageRecord;

// The most pixels of a capture picture read from a file (16 Mi: 4,096 x
// 4,096, a 16-megapixel camera's 4,928 x 3,264, a phone's 4,032 x 3,024).
// The window holds a picture in up to five 24-bit copies at once: loading
// one while another is shown, the old picture and its clean copy, the new
// one as read and the two it becomes; a progressive JPEG's coefficients
// take as much as two of them while it decodes. At this size that stays
// within 240 MiB.
inline constexpr std::int64_t kMaxCapturePixels = std::int64_t(1) << 24;

enum class CapturePictureKind { Bitmap, Jpeg };

enum class CapturePictureRead {
    Read,
    TooLarge,   // the header claims more than kMaxFrameSide on a side or kMaxCapturePixels in all
    Unreadable, // not a picture of that kind, malformed, or no memory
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
