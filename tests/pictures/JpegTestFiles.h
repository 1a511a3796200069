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
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace testpictures {

struct JpegCoding {
    bool progressive = false;
    bool arithmetic = false;
    // Every component at full resolution (no halved colour).
    bool fullColour = false;
    int quality = 90;
    // A restart marker every this many rows of blocks (0: none).
    int restartRows = 0;
    // One grey component.
    bool grey = false;
    // Inks in place of light: cyan, magenta, yellow and black (the least
    // black that makes the colour), stored as ImageMagick and Adobe's
    // programs store them, inverted under Adobe's marker (Cmyk), coded as
    // luminance, colour differences and black (Ycck), or as they are without
    // the marker (PlainCmyk).
    enum class Inks { None, Cmyk, Ycck, PlainCmyk } inks = Inks::None;
    // The scans of the file (empty: libjpeg's own, of a progressive file its
    // progression, of a sequential one a scan of every component), as
    // libjpeg's scan script gives them.
    std::vector<jpeg_scan_info> scans;
};

// A row of blue-green-red pixels as inverted inks (255: no ink), the black
// as much as the lightest of the three lets.
inline void bgrToInvertedInks(const std::uint8_t* bgr, std::int32_t width, std::uint8_t* inks)
{
    for (std::int32_t x = 0; x < width; ++x, bgr += 3, inks += 4) {
        const int r = bgr[2], g = bgr[1], b = bgr[0];
        const int light = std::max({r, g, b});
        inks[3] = std::uint8_t(light);
        for (int i = 0; i < 3; ++i) {
            const int v = i == 0 ? r : i == 1 ? g : b;
            inks[i] = std::uint8_t(light == 0 ? 255 : (v * 255 + light / 2) / light);
        }
    }
}

// libjpeg's own encoder, writing to memory.
struct MemoryEncoder {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    MemoryEncoder()
    {
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
    }
    ~MemoryEncoder()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    MemoryEncoder(const MemoryEncoder&) = delete;
    MemoryEncoder& operator=(const MemoryEncoder&) = delete;

    // How the coefficients are coded, as `coding` says: arithmetic or
    // Huffman codes, restart markers, progressive, the scans.
    void codeAs(const JpegCoding& coding)
    {
        info.arith_code = coding.arithmetic ? TRUE : FALSE;
        info.restart_in_rows = coding.restartRows;
        if (coding.progressive)
            jpeg_simple_progression(&info);
        if (!coding.scans.empty()) {
            info.scan_info = coding.scans.data();
            info.num_scans = int(coding.scans.size());
        }
    }

    std::vector<std::uint8_t> finish()
    {
        jpeg_finish_compress(&info);
        return std::vector<std::uint8_t>(buffer, buffer + size);
    }
};

// A 24-bit picture through libjpeg's own encoder.
inline std::vector<std::uint8_t> encodedJpeg(const ImageRecord& picture, const JpegCoding& coding)
{
    MemoryEncoder encoder;
    jpeg_compress_struct& info = encoder.info;
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    const bool inks = coding.inks != JpegCoding::Inks::None;
    info.input_components = inks ? 4 : 3;
    info.in_color_space = inks ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, coding.quality, TRUE);
    if (coding.grey)
        jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (coding.inks == JpegCoding::Inks::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    if (coding.inks == JpegCoding::Inks::PlainCmyk)
        info.write_Adobe_marker = FALSE;
    if (coding.fullColour)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    encoder.codeAs(coding);
    std::vector<std::uint8_t> inkRow(inks ? std::size_t(picture.width) * 4 : 0);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(picture.row(info.next_scanline))};
        if (inks) {
            bgrToInvertedInks(rows[0], picture.width, inkRow.data());
            if (coding.inks == JpegCoding::Inks::PlainCmyk)
                for (std::uint8_t& v : inkRow)
                    v = std::uint8_t(255 - v);
            rows[0] = inkRow.data();
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    return encoder.finish();
}

// Readies `info` for a picture of inks (CMYK under Adobe's marker) of
// `width` x `height` at quality 100 (quantized by ones), every ink at full
// resolution, as libjpeg sets inks.
inline void setFullInks(jpeg_compress_struct& info, std::int32_t width, std::int32_t height)
{
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_CMYK);
    jpeg_set_quality(&info, 100, TRUE);
}

// Writes to `path` a JPEG of inks (CMYK under Adobe's marker) of `width` x
// `height` at quality 100, every component at full resolution, whose every
// ink is noise: 128 and a value drawn evenly from -amplitude to +amplitude
// (128 for pure noise), the densest data an encoder is given, as a grainy
// photograph at a high sensitivity comes close to. Rows are made as libjpeg
// takes them, so that a picture of gigabytes is never held; libjpeg's
// encoder keeps a progressive file's coefficients (8 bytes a pixel). False
// where the file cannot be written.
inline bool writeNoiseInksJpeg(const char* path, std::int32_t width, std::int32_t height, bool progressive,
                               bool arithmetic, int amplitude)
{
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    setFullInks(info, width, height);
    info.arith_code = arithmetic ? TRUE : FALSE;
    if (progressive)
        jpeg_simple_progression(&info);
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    std::uint32_t state = 2463534242u;
    const auto span = std::uint32_t(2 * amplitude + 1);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        for (std::uint8_t& v : row) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            v = std::uint8_t(std::clamp(128 + int(state % span) - amplitude, 0, 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

// A JPEG of inks (CMYK under Adobe's marker) of `width` x `height`, every
// component at full resolution and quantized by ones, coded as `coding`
// says (arithmetic or Huffman, sequential or progressive, its scans) from
// coefficients chosen rather than from pixels: every AC coefficient of
// `magnitude`, its sign drawn at random, and each block's DC coefficient
// `magnitude - 1` (16,383 at most), its sign alternating from block to
// block. An arithmetic
// decoder takes the most binary decisions for such a coefficient it can
// take (its magnitude's category and every bit of it, for a magnitude of
// 16,385 to 32,767), each predictable, so that it costs a fraction of a bit
// of the file; a Huffman decoder reads its longest values (magnitudes of
// 1,023 at most). Written by libjpeg's own encoder, which keeps the whole
// picture's coefficients (8 bytes a pixel) while it writes them.
inline std::vector<std::uint8_t> chosenCoefficientsInksJpeg(std::int32_t width, std::int32_t height,
                                                            const JpegCoding& coding, int magnitude)
{
    MemoryEncoder encoder;
    jpeg_compress_struct& info = encoder.info;
    setFullInks(info, width, height);
    info.optimize_coding = coding.arithmetic ? FALSE : TRUE;
    encoder.codeAs(coding);
    const auto blocksWide = JDIMENSION((width + 7) / 8), blocksHigh = JDIMENSION((height + 7) / 8);
    jvirt_barray_ptr arrays[4];
    for (jvirt_barray_ptr& array : arrays)
        array = (*info.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, TRUE,
                                                 blocksWide, blocksHigh, 1);
    jpeg_write_coefficients(&info, arrays);
    // DC terms differ by twice their magnitude from block to block, which
    // a decoder takes only up to 32,767.
    const int dc = std::min(magnitude - 1, 16383);
    std::uint32_t state = 2463534242u;
    for (jvirt_barray_ptr array : arrays)
        for (JDIMENSION row = 0; row < blocksHigh; ++row) {
            JBLOCKARRAY blocks =
                (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info), array, row, 1, TRUE);
            for (JDIMENSION b = 0; b < blocksWide; ++b) {
                JCOEF* block = blocks[0][b];
                block[0] = JCOEF((b + row) % 2 == 0 ? dc : -dc);
                for (int k = 1; k < DCTSIZE2; ++k) {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    block[k] = JCOEF(state & 0x100 ? magnitude : -magnitude);
                }
            }
        }
    return encoder.finish();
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

// The colours of colourPatchPicture, left to right and then the next row:
// the inks' own, their mixtures, light and dark, and the browns and pinks
// of yarns.
inline const std::vector<TColor>& patchColours()
{
    static const std::vector<TColor> colours = {
        RGBColor(220, 30, 30),  RGBColor(30, 180, 60),   RGBColor(30, 60, 200),  RGBColor(0, 200, 220),
        RGBColor(240, 220, 20), RGBColor(255, 255, 255), RGBColor(0, 0, 0),      RGBColor(128, 128, 128),
        RGBColor(150, 90, 40),  RGBColor(240, 150, 180), RGBColor(200, 40, 160), RGBColor(60, 40, 90)};
    return colours;
}

// A picture of `width` x `height` in 4 x 3 patches of patchColours().
inline ImageRecord colourPatchPicture(std::int32_t width, std::int32_t height)
{
    ImageRecord r;
    imaging::create(r, width, height, 24);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            imaging::setPixelValue(r, x, y,
                                   imaging::valueForColor(r, patchColours()[std::size_t(y * 3 / height * 4 + x * 4 / width)]));
    return r;
}

// Where patch `i` of colourPatchPicture's patches lies in a picture of
// `width` x `height`: its centre.
inline std::pair<std::int32_t, std::int32_t> patchCentre(std::size_t i, std::int32_t width, std::int32_t height)
{
    return {std::int32_t((2 * std::int64_t(i % 4) + 1) * width / 8),
            std::int32_t((2 * std::int64_t(i / 4) + 1) * height / 6)};
}

// The largest difference of red, green or blue between two pictures of one
// size at the centres of colourPatchPicture's patches.
inline int worstPatchDifference(const ImageRecord& a, const ImageRecord& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < patchColours().size(); ++i) {
        const auto [x, y] = patchCentre(i, a.width, a.height);
        const TColor p = imaging::pixelColor(a, x, y), q = imaging::pixelColor(b, x, y);
        worst = std::max({worst, std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                          std::abs(GetBValue(p) - GetBValue(q))});
    }
    return worst;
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

// A progression of 100 scans over a small picture, each giving new bits
// (the most a file may have), or of 101 with `oneMore`.
inline std::vector<JpegScan> hundredGreyScans(bool oneMore = false)
{
    std::vector<JpegScan> scans = scanByScanGreyScans(7); // 1 + 7 x 14
    scans.push_back({8, 8, 0, 13});
    if (oneMore)
        scans.push_back({8, 8, 13, 12});
    return scans;
}

// A greyscale progression over 1 + 14 x `bands` scans after its DC scans:
// the DC coefficient in `dcScans` scans, one bit at a time below the first,
// then each band of AC coefficients refined bit by bit from bit 13 down,
// the last band being every coefficient up to 63 and refined from bit
// `lastBandFrom`.
inline std::vector<JpegScan> dcHeavyGreyScans(int dcScans, int bands, int lastBandFrom)
{
    std::vector<JpegScan> scans = {{0, 0, 0, std::uint8_t(dcScans - 1)}};
    for (int bit = dcScans - 2; bit >= 0; --bit)
        scans.push_back({0, 0, std::uint8_t(bit + 1), std::uint8_t(bit)});
    for (int band = 1; band <= bands; ++band) {
        const bool last = band == bands;
        const std::uint8_t se = last ? 63 : std::uint8_t(band);
        const int top = last ? lastBandFrom : 13;
        scans.push_back({std::uint8_t(band), se, 0, std::uint8_t(top)});
        for (int bit = top - 1; bit >= 0; --bit)
            scans.push_back({std::uint8_t(band), se, std::uint8_t(bit + 1), std::uint8_t(bit)});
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

// A progressive JPEG of inks (CMYK under Adobe's marker, as ImageMagick
// and Adobe's programs write them) of `width` x `height`, every component
// at full resolution, written by hand in a moment where libjpeg's encoder
// would keep a gigabyte of coefficients for seconds: every 8 x 8 block of
// each ink is flat, of a level drawn at random. Its DC scan codes each
// block's level as 9 bits (a code of one bit, then a difference of 128 to
// 255 either way), the coded detail a file must carry for a picture of its
// size (9.4 MB at 16,384 x 8,192); each ink's AC scan, then, is end-of-band
// runs of 32,767 blocks. Its headers, the first scan's too, lie within its
// first 200 bytes.
inline std::vector<std::uint8_t> flatBlockInksJpeg(std::uint16_t width, std::uint16_t height)
{
    std::vector<std::uint8_t> f;
    const auto append = [&f](std::initializer_list<std::uint8_t> bytes) { f.insert(f.end(), bytes); };
    append({0xFF, 0xD8});
    // Adobe's marker: version 100, no flags, inks not transformed.
    append({0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0});
    append({0xFF, 0xDB, 0, 67, 0});
    f.insert(f.end(), 64, 1);
    append({0xFF, 0xC2, 0, 20, 8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
            std::uint8_t(width), 4});
    for (std::uint8_t id = 1; id <= 4; ++id)
        append({id, 0x11, 0});
    // DC table 0: one code, "0", for a difference of 8 bits; AC table 0:
    // one code, "0", for an end-of-band run of 2^14 plus the 14 bits that
    // follow.
    for (const std::uint8_t tableClass : {std::uint8_t(0x00), std::uint8_t(0x10)}) {
        append({0xFF, 0xC4, 0, 20, tableClass, 1});
        f.insert(f.end(), 15, 0);
        f.push_back(tableClass == 0 ? 0x08 : 0xE0);
    }
    // Bits from the most significant, 0xFF bytes stuffed, the last byte
    // filled with ones.
    std::uint64_t pending = 0;
    int pendingBits = 0;
    const auto put = [&](std::uint32_t bits, int count) {
        pending = pending << count | bits;
        pendingBits += count;
        while (pendingBits >= 8) {
            pendingBits -= 8;
            const auto byte = std::uint8_t(pending >> pendingBits);
            f.push_back(byte);
            if (byte == 0xFF)
                f.push_back(0);
        }
    };
    const auto endScan = [&] {
        if (pendingBits > 0)
            put((1u << (8 - pendingBits)) - 1, 8 - pendingBits);
    };
    const std::int64_t blocks = std::int64_t((width + 7) / 8) * ((height + 7) / 8);
    append({0xFF, 0xDA, 0, 14, 4, 1, 0x00, 2, 0x00, 3, 0x00, 4, 0x00, 0, 0, 0});
    std::uint32_t state = 2463534242u;
    int level[4] = {0, 0, 0, 0};
    for (std::int64_t b = 0; b < blocks; ++b)
        for (int& dc : level) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Away from the level the block before left, so that levels
            // stay within 255 of the middle.
            const int step = 128 + int(state & 127);
            const int difference = dc > 0 ? -step : step;
            dc += difference;
            put(difference > 0 ? std::uint32_t(difference) : std::uint32_t(difference + 255), 9);
        }
    endScan();
    for (std::uint8_t id = 1; id <= 4; ++id) {
        append({0xFF, 0xDA, 0, 8, 1, id, 0x00, 1, 63, 0});
        for (std::int64_t reached = 0; reached < blocks; reached += 32767)
            put(0x3FFF, 15);
        endScan();
    }
    append({0xFF, 0xD9});
    return f;
}

// The same JPEG with comment segments after its start marker, `total`
// bytes in all.
inline std::vector<std::uint8_t> jpegPaddedTo(const std::vector<std::uint8_t>& jpeg, std::size_t total)
{
    std::vector<std::uint8_t> padded(jpeg.begin(), jpeg.begin() + 2);
    std::size_t left = total - jpeg.size();
    while (left > 0) {
        // A segment of at least 4 bytes; the last one takes what is left.
        std::size_t n = std::min<std::size_t>(left, 65537);
        if (left - n > 0 && left - n < 4)
            n -= 4;
        padded.insert(padded.end(), {0xFF, 0xFE, std::uint8_t((n - 2) >> 8), std::uint8_t(n - 2)});
        padded.insert(padded.end(), n - 4, ' ');
        left -= n;
    }
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    return padded;
}

// The headers of a 16 x 8 picture so coded, claiming `width` x `height`,
// then `bytes` bytes of scan data and the end marker. With `noise` the
// data are bytes that do not repeat themselves (never 0xFF, so that no
// marker comes in them), as coded detail is; without it they are zeros.
inline std::vector<std::uint8_t> jpegWithScanBytes(std::uint16_t width, std::uint16_t height, const JpegCoding& coding,
                                                   std::size_t bytes, bool noise)
{
    std::vector<std::uint8_t> f = jpegWithoutData(width, height, coding);
    f.resize(f.size() - 2);
    std::uint32_t state = 2463534242u;
    for (std::size_t i = 0; i < bytes; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        f.push_back(noise ? std::uint8_t((state >> 8) % 255) : 0);
    }
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

// A PICT file of `width` x `height` whose picture is a JPEG, as QuickTime
// stores one: the 512-byte preamble, the picture's frame, the version 2
// header, then the compressed-picture opcode holding a 154-byte
// description and the JPEG, and the end opcode.
inline std::vector<std::uint8_t> pictCarryingJpeg(const std::vector<std::uint8_t>& jpeg, std::uint16_t width,
                                                  std::uint16_t height)
{
    std::vector<std::uint8_t> f(512, 0);
    const auto put16 = [&f](std::uint32_t v) {
        f.push_back(std::uint8_t(v >> 8));
        f.push_back(std::uint8_t(v));
    };
    const auto put32 = [&put16](std::uint32_t v) {
        put16(v >> 16);
        put16(v & 0xFFFF);
    };
    const auto rect = [&put16, width, height] {
        put16(0);
        put16(0);
        put16(height);
        put16(width);
    };
    put16(0); // the picture's size, unused in version 2
    rect();
    put16(0x0011);
    put16(0x02FF);
    put16(0x0C00);
    put32(0xFFFE0000u);
    put32(0x00480000u);
    put32(0x00480000u);
    rect();
    put32(0);
    put16(0x0001); // the clip region: its size and frame
    put16(10);
    rect();
    put16(0x8200);
    put32(std::uint32_t(154 + jpeg.size()));
    f.insert(f.end(), 154, 0);
    f.insert(f.end(), jpeg.begin(), jpeg.end());
    if (f.size() % 2 != 0)
        f.push_back(0);
    put16(0x00FF);
    return f;
}

// A TIFF file of `width` x `height` in grey, little-endian, whose one strip
// is a JPEG (compression 7, as a TIFF writer stores JPEG data).
inline std::vector<std::uint8_t> tiffCarryingJpeg(const std::vector<std::uint8_t>& jpeg, std::uint16_t width,
                                                  std::uint16_t height)
{
    std::vector<std::uint8_t> f = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put = [&f](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f.push_back(std::uint8_t(v >> (8 * i)));
    };
    const std::uint16_t entries = 9;
    const std::uint32_t strip = 8 + 2 + entries * 12 + 4;
    put(entries, 2);
    const auto entry = [&put](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        put(tag, 2);
        put(type, 2);
        put(1, 4);
        put(value, 4);
    };
    entry(256, 3, width);
    entry(257, 3, height);
    entry(258, 3, 8);
    entry(259, 3, 7);
    entry(262, 3, 1); // black is zero
    entry(273, 4, strip);
    entry(277, 3, 1);
    entry(278, 3, height);
    entry(279, 4, std::uint32_t(jpeg.size()));
    put(0, 4);
    f.insert(f.end(), jpeg.begin(), jpeg.end());
    return f;
}

} // namespace testpictures
