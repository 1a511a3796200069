/*
 * Frames a fuzz input as an 8-byte header (pixel kind, a spare byte, then width, height and bytes
 * per line as little-endian 16-bit values) followed by pixel bytes; CaptureFrameHeader writes that
 * header and RunCaptureFrameInput reads it back, converts the rest, and aborts when a successful
 * conversion disagrees with the header's size or is not 24-bit.
 */
#include "CaptureFrameFuzz.h"

#include "capture/FrameConvert.h"
#include "pictures/ImageRecord.h"

#include <cstdlib>

std::vector<std::uint8_t> CaptureFrameHeader(int pixels, int width, int height, int bytesPerLine)
{
    // Low byte first: 300 becomes 0x2C, 0x01.
    auto le16 = [](int v) { return std::vector<std::uint8_t>{std::uint8_t(v & 0xFF), std::uint8_t((v >> 8) & 0xFF)}; };
    std::vector<std::uint8_t> h{std::uint8_t(pixels), 0};
    for (int v : {width, height, bytesPerLine}) {
        const auto b = le16(v);
        h.insert(h.end(), b.begin(), b.end());
    }
    return h;
}

void RunCaptureFrameInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8)
        return;
    auto u16 = [&](std::size_t at) { return static_cast<std::int32_t>(data[at] | (data[at + 1] << 8)); };
    platform::VideoFormat format;
    // Any byte maps onto four pixel kinds; byte 1 is never read.
    format.pixels = static_cast<platform::FramePixels>(data[0] % 4);
    format.width = u16(2);
    format.height = u16(4);
    format.bytesPerLine = u16(6);
    ImageRecord picture;
    if (ConvertFrame(format, data + 8, size - 8, picture)) {
        if (picture.width != format.width || picture.height != format.height || picture.bitsPerPixel != 24)
            std::abort();
    }
}
