#pragma once
// Small helpers shared by the picture tests.

#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testpictures {

// The logo's bound (LogoPicture.cpp): 12 Mi pixels, a JPEG decoded at down
// to 1/8 of its size where that keeps 200 rows.
inline const imaging::FileBound kLogoLikeBound{20000, imaging::kPhotoRunLengthSparsest, std::int64_t(12) << 20, 200, 0,
                                               std::int64_t(1) << 24};

// The stored value of a pixel: an index, a bit, or B + G*256 + R*65536.
inline std::uint32_t value(TDravinaBitmap& b, std::int32_t x, std::int32_t y)
{
    return imaging::pixelValue(*b.GetHandle(), x, y);
}

inline void setValue(TDravinaBitmap& b, std::int32_t x, std::int32_t y, std::uint32_t v)
{
    imaging::setPixelValue(*b.GetHandle(), x, y, v);
}

// Makes a JPEG's frame header (baseline, progressive or arithmetic-coded)
// claim `width` x `height`.
inline void claimJpegSize(std::vector<std::uint8_t>& bytes, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2 || bytes[i + 1] == 0xC9 || bytes[i + 1] == 0xCA)) {
            bytes[i + 5] = std::uint8_t(height >> 8);
            bytes[i + 6] = std::uint8_t(height);
            bytes[i + 7] = std::uint8_t(width >> 8);
            bytes[i + 8] = std::uint8_t(width);
            return;
        }
}

// Where a JPEG's compressed data begin, after its scan header (the size
// when there is no scan).
inline std::size_t jpegScanStart(const std::vector<std::uint8_t>& bytes)
{
    for (std::size_t i = 2; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
            return std::min(bytes.size(), i + 2 + (std::size_t(bytes[i + 2]) << 8 | bytes[i + 3]));
    return bytes.size();
}

// Fills every pixel with a value that depends on its position.
inline void fillPattern(TDravinaBitmap& b, std::uint32_t seed = 1)
{
    for (std::int32_t y = 0; y < b.Height; ++y)
        for (std::int32_t x = 0; x < b.Width; ++x) {
            const std::uint32_t v = (std::uint32_t(x) * 7919u + std::uint32_t(y) * 104729u + seed * 31u) * 2654435761u;
            setValue(b, x, y, b.BitsPerPixel == 1 ? (v >> 13) & 1u : b.BitsPerPixel == 8 ? (v >> 8) & 0xFFu : (v >> 8) & 0xFFFFFFu);
        }
}

// A palette whose entry i is a distinct colour: red i, green 255 - i, blue i / 2.
inline std::array<RGBQUAD, 256> rampPalette()
{
    std::array<RGBQUAD, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[std::size_t(i)] = {std::uint8_t(i / 2), std::uint8_t(255 - i), std::uint8_t(i), 0};
    return p;
}

inline std::vector<std::uint8_t> pixelBytes(TDravinaBitmap& b)
{
    const ImageRecord* r = b.GetHandle();
    return {r->pixels.get(), r->pixels.get() + r->byteSize()};
}

// A Windows bitmap file made field by field: file header, 40-byte
// information header, `paletteEntries` grey palette entries (the count is
// stored), then `data` as it is: rows, or the codes of run-length data.
inline std::vector<std::uint8_t> bitmapFile(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression,
                                            int paletteEntries, const std::vector<std::uint8_t>& data)
{
    // Sized for the data as well, which is copied in last (an insert that
    // grows the headers trips the optimiser's bounds warnings at -O3).
    const std::size_t headers = 54 + std::size_t(paletteEntries) * 4;
    std::vector<std::uint8_t> f(headers + data.size(), 0);
    auto put = [&f](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, std::uint32_t(f.size()), 4);
    put(10, std::uint32_t(headers), 4);
    put(14, 40, 4);
    put(18, std::uint32_t(width), 4);
    put(22, std::uint32_t(height), 4);
    put(26, 1, 2);
    put(28, std::uint32_t(bits), 2);
    put(30, compression, 4);
    put(34, std::uint32_t(data.size()), 4);
    put(46, std::uint32_t(paletteEntries), 4);
    for (int i = 0; i < paletteEntries; ++i)
        for (int k = 0; k < 3; ++k)
            f[54 + std::size_t(i) * 4 + std::size_t(k)] = std::uint8_t(i * 255 / std::max(paletteEntries - 1, 1));
    std::copy(data.begin(), data.end(), f.begin() + static_cast<std::ptrdiff_t>(headers));
    return f;
}

// Run-length codes that put no pixel: `rows` line ends, then the end of the
// bitmap.
inline std::vector<std::uint8_t> lineEnds(int rows)
{
    std::vector<std::uint8_t> codes(std::size_t(rows) * 2 + 2, 0);
    codes.back() = 1;
    return codes;
}

// Run-length codes of `rows` rows `width` pixels wide, each put whole by runs
// of 255 pixels of index 1 and ended by a line end, then the end of the
// bitmap: two bytes put up to 255 pixels.
inline std::vector<std::uint8_t> runLengthRows(std::int32_t width, std::int32_t rows)
{
    std::vector<std::uint8_t> codes;
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < width; x += 255)
            codes.insert(codes.end(), {std::uint8_t(std::min(255, width - x)), 1});
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    return codes;
}

// Appends the bits of a JPEG scan's data, padded with ones to a whole byte;
// a data byte 0xFF is followed by a zero.
inline void appendJpegBits(std::vector<std::uint8_t>& f, std::vector<bool> bits)
{
    while (bits.size() % 8 != 0)
        bits.push_back(true);
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        std::uint8_t byte = 0;
        for (std::size_t k = 0; k < 8; ++k)
            byte = static_cast<std::uint8_t>(byte << 1 | (bits[i + k] ? 1 : 0));
        f.push_back(byte);
        if (byte == 0xFF)
            f.push_back(0);
    }
}

// A progressive JPEG of `width` x `height` (three components at full
// resolution) made of headers and one scan of the first component's AC
// coefficients in which each code is an end-of-band run of 32,767 blocks: a
// few hundred bytes reach every block of the picture, whose pixels all come
// out mid-grey. Its decoder must keep every coefficient of the picture (128
// bytes a block of each component) until the end of the file. Without
// `dcScan` the AC scan comes before any scan of the DC coefficients, which
// a progression may not do; with it, a DC scan of all three components
// comes first, one bit a block (zero bits, which carry nothing), or with
// `noisyDc` two or three bits a block drawn at random.
inline std::vector<std::uint8_t> endOfBandRunJpeg(std::uint16_t width, std::uint16_t height, bool dcScan = false,
                                                  bool noisyDc = false)
{
    std::vector<std::uint8_t> f;
    // Byte by byte: gcc 12 at -O3 takes a vector's insert of a list into a
    // short vector for a read past its end (-Warray-bounds).
    const auto append = [&f](std::initializer_list<std::uint8_t> bytes) {
        for (const std::uint8_t b : bytes)
            f.push_back(b);
    };
    const auto appendBits = [&f](std::vector<bool> bits) { appendJpegBits(f, std::move(bits)); };
    append({0xFF, 0xD8});
    // One quantisation table of ones.
    append({0xFF, 0xDB, 0, 67, 0});
    f.insert(f.end(), 64, 1);
    // Progressive frame: three components, no subsampling, table 0.
    append({0xFF, 0xC2, 0, 17, 8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
            std::uint8_t(width), 3});
    for (std::uint8_t id = 1; id <= 3; ++id)
        append({id, 0x11, 0});
    const std::int64_t blocks = std::int64_t((width + 7) / 8) * ((height + 7) / 8);
    if (dcScan && !noisyDc) {
        // DC table 0: one code, "0", for a difference of 0, in every block.
        append({0xFF, 0xC4, 0, 20, 0x00, 1});
        f.insert(f.end(), 15, 0);
        f.push_back(0x00);
        append({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
        appendBits(std::vector<bool>(static_cast<std::size_t>(blocks * 3), false));
    } else if (dcScan) {
        // With `noisyDc` the DC scan carries detail: DC table 0 has the
        // codes "00" for a difference of 0 and "01" for one of 1 (then its
        // sign bit), drawn at random for every block.
        append({0xFF, 0xC4, 0, 21, 0x00, 0, 2});
        f.insert(f.end(), 14, 0);
        f.insert(f.end(), {0x00, 0x01});
        append({0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
        std::vector<bool> bits;
        std::uint32_t state = 2463534242u;
        for (std::int64_t i = 0; i < blocks * 3; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            bits.push_back(false);
            bits.push_back((state & 1) != 0);
            if (state & 1)
                bits.push_back((state & 2) != 0);
        }
        appendBits(std::move(bits));
    }
    // AC table 0: one code, "0", for the symbol 0xE0 (a run of 2^14 plus the
    // 14 bits that follow).
    append({0xFF, 0xC4, 0, 20, 0x10, 1});
    f.insert(f.end(), 15, 0);
    f.push_back(0xE0);
    // One scan of component 1, coefficients 1 to 63, no successive approximation.
    append({0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0});
    std::vector<bool> bits;
    for (std::int64_t reached = 0; reached < blocks; reached += 32767) {
        bits.push_back(false);
        bits.insert(bits.end(), 14, true);
    }
    appendBits(bits);
    append({0xFF, 0xD9});
    return f;
}

// One PNG chunk: its length, type, data and check sum.
inline std::vector<std::uint8_t> pngChunk(const char* type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> f;
    auto put32 = [&f](std::uint32_t v) {
        for (int i = 3; i >= 0; --i)
            f.push_back(std::uint8_t(v >> (8 * i)));
    };
    put32(std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    f.insert(f.end(), body.begin(), body.end());
    put32(std::uint32_t(crc32(0, body.data(), uInt(body.size()))));
    return f;
}

// A PNG file of `width` x `height` black pixels at 1 bit, grey, its rows
// compressed by zlib: about a kilobyte for every 1,000 x 1,000 pixels.
// `extra` chunks come between its header chunk and its picture.
inline std::vector<std::uint8_t> blackPng(std::uint32_t width, std::uint32_t height,
                                          const std::vector<std::uint8_t>& extra = {})
{
    std::vector<std::uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto append = [&f](const std::vector<std::uint8_t>& bytes) { f.insert(f.end(), bytes.begin(), bytes.end()); };
    std::vector<std::uint8_t> header;
    for (const std::uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i)
            header.push_back(std::uint8_t(v >> (8 * i)));
    header.insert(header.end(), {1, 0, 0, 0, 0}); // 1 bit, grey, deflate, no filter, not interlaced
    append(pngChunk("IHDR", header));
    append(extra);
    // Each row: filter type 0, then the row's bits.
    const std::vector<std::uint8_t> rows(std::size_t(height) * (1 + (width + 7) / 8), 0);
    uLongf packed = compressBound(uLong(rows.size()));
    std::vector<std::uint8_t> z(packed);
    compress2(z.data(), &packed, rows.data(), uLong(rows.size()), 9);
    z.resize(packed);
    append(pngChunk("IDAT", z));
    append(pngChunk("IEND", {}));
    return f;
}

// A PNG chunk of compressed text (zTXt) whose text inflates to `bytes`
// spaces, deflated a megabyte at a time: a kilobyte for each megabyte.
inline std::vector<std::uint8_t> zTextChunk(std::size_t bytes)
{
    std::vector<std::uint8_t> data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<std::uint8_t> in(std::size_t(1) << 20, ' '), out(std::size_t(1) << 16);
    for (std::size_t left = bytes;;) {
        const std::size_t n = std::min(left, in.size());
        left -= n;
        z.next_in = in.data();
        z.avail_in = uInt(n);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            status = deflate(&z, flush);
            data.insert(data.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
        if (flush == Z_FINISH && status == Z_STREAM_END)
            break;
    }
    deflateEnd(&z);
    return pngChunk("zTXt", data);
}

} // namespace testpictures
