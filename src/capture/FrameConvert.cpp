/*
 * Converts one device frame into a 24-bit picture whose bytes run blue, green, red. ConvertFrame
 * first checks the sides against kMaxFrameSide. An MJPEG frame is decoded by the JPEG codec only
 * after its header size matches the agreed one. Any other frame is checked to hold every row at
 * its stride, then copied or converted row by row into a picture that prepare() reuses when it
 * already has the right shape.
 */
#include "capture/FrameConvert.h"

#include "pictures/Imaging.h"
#include "pictures/ImageRecord.h"
#include "pictures/JpegCodec.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint8_t clip(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Returns false so that each check is a single return; why may be null.
bool fail(std::string* why, const char* text)
{
    if (why)
        *why = text;
    return false;
}

// Reuses the caller's picture when its size and depth already match, so a stream of frames
// allocates once; otherwise the picture is replaced only after the new one is created, and stays
// as it was when that fails.
bool prepare(ImageRecord& picture, std::int32_t width, std::int32_t height)
{
    if (picture.allocated && picture.width == width && picture.height == height && picture.bitsPerPixel == 24)
        return true;
    ImageRecord fresh;
    if (!imaging::create(fresh, width, height, 24))
        return false;
    picture = std::move(fresh);
    return true;
}

// ITU-R BT.601 studio-range YCbCr to RGB in integers (8 fractional bits).
void yuyvRow(const std::uint8_t* in, std::uint8_t* out, std::int32_t width)
{
    // Each pair of pixels shares the chroma bytes in[1] and in[3], with luma in in[0] and in[2];
    // with an odd width, the x + k < width guard makes the last pair write only its first pixel.
    for (std::int32_t x = 0; x < width; x += 2) {
        const int d = in[1] - 128, e = in[3] - 128;
        // Adding 128 before the shift rounds the result half up; the chroma terms are worked out
        // once for both pixels of a pair.
        const int rv = 409 * e + 128, gv = -100 * d - 208 * e + 128, bv = 516 * d + 128;
        for (int k = 0; k < 2 && x + k < width; ++k) {
            // Example: Y 235 with both chroma bytes at 128 gives c = 65262, (65262 + 128) >> 8 =
            // 255 in each channel; Y 16 gives 0, black.
            const int c = 298 * (in[k * 2] - 16);
            out[0] = clip((c + bv) >> 8);
            out[1] = clip((c + gv) >> 8);
            out[2] = clip((c + rv) >> 8);
            out += 3;
        }
        in += 4;
    }
}

} // namespace

bool ConvertFrame(const platform::VideoFormat& format, const std::uint8_t* data, std::size_t size,
                  ImageRecord& picture, std::string* why)
{
    using platform::FramePixels;
    const std::int32_t w = format.width, h = format.height;
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide)
        return fail(why, "the frame size is out of range");
    // A null buffer with size 0 passes here and is refused later: by the null check for MJPEG, by
    // the length check otherwise.
    if (!data && size > 0)
        return fail(why, "no frame");

    if (format.pixels == FramePixels::Mjpeg) {
        // The size comes from the header first: a few bytes of JPEG can claim
        // a picture far larger than the agreed one.
        std::int32_t headerWidth = 0, headerHeight = 0;
        if (!data || !jpeg::readSize(data, size, headerWidth, headerHeight))
            return fail(why, "the frame does not decode as JPEG");
        if (headerWidth != w || headerHeight != h)
            return fail(why, "the JPEG frame is not of the agreed size");
        ImageRecord decoded;
        // The size is checked again after decoding, so a decode whose size differs from its header
        // is refused too.
        if (!jpeg::decode(data, size, decoded, {std::max(w, h)}) || decoded.width != w || decoded.height != h)
            return fail(why, "the frame does not decode as JPEG");
        if (decoded.bitsPerPixel != 24 && !imaging::convertColorResolution(decoded, 24))
            return fail(why, "the JPEG frame cannot be converted");
        // The MJPEG path replaces the picture with the decoded one instead of reusing it through
        // prepare.
        picture = std::move(decoded);
        return true;
    }

    // YUYV holds two pixels in four bytes; an odd width still reads a whole pair.
    const std::int64_t packed =
        format.pixels == FramePixels::Yuyv ? (std::int64_t{w} + 1) / 2 * 4 : std::int64_t{w} * 3;
    // A bytesPerLine of 0 means packed rows. Example: YUYV at width 5 packs (5 + 1) / 2 * 4 = 12
    // bytes a row, and RGB at width 5 packs 15.
    const std::int64_t stride = format.bytesPerLine == 0 ? packed : format.bytesPerLine;
    // Example for the length check below: 3 rows at stride 16 with 12 packed bytes need 16 * 2 +
    // 12 = 44 bytes, not 48.
    if (stride < packed)
        return fail(why, "the frame's rows are shorter than its width");
    // The last row needs only its pixels, not its padding.
    if (static_cast<std::uint64_t>(size) < static_cast<std::uint64_t>(stride * (h - 1) + packed))
        return fail(why, "the frame is shorter than its format");
    // Every size check comes before prepare, so a refused frame leaves the picture unallocated or
    // as it was.
    if (!prepare(picture, w, h))
        return fail(why, "no memory for the frame");

    for (std::int32_t y = 0; y < h; ++y) {
        // The stride is 64 bits, so the offset does not wrap for large frames.
        const std::uint8_t* in = data + stride * y;
        std::uint8_t* out = picture.row(y);
        switch (format.pixels) {
        case FramePixels::Yuyv:
            yuyvRow(in, out, w);
            break;
        case FramePixels::Bgr24:
            std::memcpy(out, in, static_cast<std::size_t>(packed));
            break;
        case FramePixels::Rgb24:
            for (std::int32_t x = 0; x < w; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            break;
        // MJPEG has already returned above; this case only completes the switch.
        case FramePixels::Mjpeg:
            break;
        }
    }
    return true;
}
