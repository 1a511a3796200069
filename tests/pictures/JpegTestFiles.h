#pragma once
// JPEG files the picture tests and benchmarks make: pictures encoded
// through libjpeg with the codings the program's own encoder does not write
// (progressive, arithmetic, full colour resolution), photo-like pictures of
// a camera's size, and progressive files of many scans written by hand.

#include "pictures/ImageRecord.h"
#include "pictures/Imaging.h"
#include "pictures/PictureTestUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <jpeglib.h>

namespace testpictures {

struct JpegCoding {
    bool progressive = false;
    bool arithmetic = false;
    // Every component at full resolution (no halved colour).
    bool fullColour = false;
    int quality = 90;
};

// A 24-bit picture through libjpeg's own encoder.
inline std::vector<std::uint8_t> encodedJpeg(const ImageRecord& picture, const JpegCoding& coding)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, coding.quality, TRUE);
    if (coding.fullColour)
        for (int c = 0; c < 3; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.arith_code = coding.arithmetic ? TRUE : FALSE;
    if (coding.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(picture.row(info.next_scanline))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The headers of a 16 x 8 picture so coded, claiming `width` x `height`,
// then the end marker where the picture's data were.
inline std::vector<std::uint8_t> jpegWithoutData(std::uint16_t width, std::uint16_t height, const JpegCoding& coding)
{
    ImageRecord r;
    imaging::create(r, 16, 8, 24);
    std::vector<std::uint8_t> bytes = encodedJpeg(r, coding);
    claimJpegSize(bytes, width, height);
    bytes.resize(jpegScanStart(bytes));
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

inline JpegCoding arithmeticCoding()
{
    JpegCoding coding;
    coding.arithmetic = true;
    return coding;
}

// A photo-like 24-bit picture: light and shade over the whole picture, a
// woven-looking texture and sensor noise, so that it compresses about as a
// camera's photo does (a few bits a pixel at quality 90).
inline ImageRecord photoLikePicture(std::int32_t width, std::int32_t height)
{
    ImageRecord r;
    imaging::create(r, width, height, 24);
    std::uint32_t noise = 12345;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* p = r.row(y);
        for (std::int32_t x = 0; x < width; ++x, p += 3) {
            noise = noise * 1664525u + 1013904223u;
            const int shade = 60 + int((std::int64_t(x) * 90 / width + std::int64_t(y) * 70 / height));
            const int weave = ((x / 6 + y / 6) % 2) ? 18 : -18;
            const int grain = int(noise >> 27) - 16;
            const int v = shade + weave + grain;
            p[0] = std::uint8_t(std::clamp(v + 20, 0, 255));
            p[1] = std::uint8_t(std::clamp(v, 0, 255));
            p[2] = std::uint8_t(std::clamp(v - 15 + int(noise >> 29), 0, 255));
        }
    }
    return r;
}

// One scan of a greyscale progressive JPEG: its spectral band Ss..Se and
// its successive approximation bits Ah, Al.
struct JpegScan {
    std::uint8_t ss, se, ah, al;
};

// libjpeg's own progression of a greyscale picture: six scans that walk
// every block six times.
inline std::vector<JpegScan> standardGreyScans()
{
    return {{0, 0, 0, 1}, {1, 5, 0, 2}, {6, 63, 0, 2}, {1, 63, 2, 1}, {0, 0, 1, 0}, {1, 63, 1, 0}};
}

// A progression as long as the standard allows: the DC scan, then each of
// the AC coefficients 1 to `coefficients` in a scan of its own and refined
// bit by bit from bit 13 down, 14 scans each; every scan gives what no
// earlier one did.
inline std::vector<JpegScan> scanByScanGreyScans(int coefficients)
{
    std::vector<JpegScan> scans = {{0, 0, 0, 0}};
    for (int k = 1; k <= coefficients; ++k) {
        scans.push_back({std::uint8_t(k), std::uint8_t(k), 0, 13});
        for (int bit = 12; bit >= 0; --bit)
            scans.push_back({std::uint8_t(k), std::uint8_t(k), std::uint8_t(bit + 1), std::uint8_t(bit)});
    }
    return scans;
}

// A greyscale progressive JPEG of `width` x `height` written by hand with
// the scans given, whose every coefficient is zero, so that every pixel is
// mid-grey: a DC scan takes one bit a block, an AC scan a few bytes of
// end-of-band runs of 32,767 blocks each, however large the picture.
inline std::vector<std::uint8_t> greyProgressiveJpeg(std::uint16_t width, std::uint16_t height,
                                                     const std::vector<JpegScan>& scans)
{
    std::vector<std::uint8_t> f;
    const auto append = [&f](std::initializer_list<std::uint8_t> bytes) {
        for (const std::uint8_t b : bytes)
            f.push_back(b);
    };
    append({0xFF, 0xD8});
    append({0xFF, 0xDB, 0, 67, 0});
    f.insert(f.end(), 64, 1);
    append({0xFF, 0xC2, 0, 11, 8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
            std::uint8_t(width), 1, 1, 0x11, 0});
    // DC table 0: one code, "0", for a difference of 0; AC table 0: one
    // code, "0", for an end-of-band run of 2^14 plus the 14 bits that follow.
    for (const std::uint8_t tableClass : {std::uint8_t(0x00), std::uint8_t(0x10)}) {
        append({0xFF, 0xC4, 0, 20, tableClass, 1});
        f.insert(f.end(), 15, 0);
        f.push_back(tableClass == 0 ? 0x00 : 0xE0);
    }
    const std::int64_t blocks = std::int64_t((width + 7) / 8) * ((height + 7) / 8);
    for (const JpegScan& s : scans) {
        append({0xFF, 0xDA, 0, 8, 1, 1, 0x00, s.ss, s.se, std::uint8_t(s.ah << 4 | s.al)});
        std::vector<bool> bits;
        if (s.ss == 0) {
            bits.assign(static_cast<std::size_t>(blocks), false); // a zero difference, or a zero bit refined
        } else {
            for (std::int64_t reached = 0; reached < blocks; reached += 32767) {
                bits.push_back(false);
                bits.insert(bits.end(), 14, true);
            }
        }
        appendJpegBits(f, std::move(bits));
    }
    append({0xFF, 0xD9});
    return f;
}

} // namespace testpictures
