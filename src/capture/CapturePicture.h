#pragma once
// Pictures for the capture window, from bitmap and JPEG files: read with the
// reader the caller names, or by the file's content, held to the window's
// own bound on a side (no camera gives more) and made 24 bits.

#include "capture/FrameConvert.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ImageRecord;

enum class CapturePictureKind { Bitmap, Jpeg };

enum class CapturePictureRead {
    Read,
    TooLarge,   // the header claims more than kMaxFrameSide on a side, or more pixels than any file may hold
    Unreadable, // not a picture of that kind, malformed, or no memory
};

// Decodes a whole file held in memory into a 24-bit picture of at most
// kMaxFrameSide pixels on a side; `picture` changes only when it is Read.
CapturePictureRead ReadCapturePicture(const std::uint8_t* data, std::size_t size, CapturePictureKind kind,
                                      ImageRecord& picture);
CapturePictureRead LoadCapturePicture(const std::string& path, CapturePictureKind kind, ImageRecord& picture);

// The reader a file's first bytes ask for; false when they begin neither a
// bitmap nor a JPEG file.
bool CapturePictureKindOf(const std::uint8_t* data, std::size_t size, CapturePictureKind& kind);
// Loads a bitmap or JPEG file by its content.
CapturePictureRead LoadCapturePicture(const std::string& path, ImageRecord& picture);
