#pragma once
// One video frame, as the device delivered it, into a 24-bit picture: YUYV
// (4:2:2), MJPEG, and packed RGB or BGR rows. Each frame is checked against
// the agreed format before a byte of it is read: a frame too short for its
// rows, a JPEG of another size or one that does not decode is refused.

#include "platform/sys/VideoSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ImageRecord;

// The largest side of a capture picture, frame or file: no camera gives more.
inline constexpr std::int32_t kMaxFrameSide = 16384;

// Converts into `picture` (made 24 bits of the format's size when it is not
// already). False, with the reason in `why` when given, for a frame that does
// not fit the format; the picture may then hold part of the frame.
bool ConvertFrame(const platform::VideoFormat& format, const std::uint8_t* data, std::size_t size,
                  ImageRecord& picture, std::string* why = nullptr);
