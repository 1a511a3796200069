/*
 * Reads and writes Windows bitmap bytes with its own header parsing. parseHeader checks the file
 * and information headers and fills a Header. decode then checks that the palette and the pixel
 * rows or run-length codes lie inside the buffer, and for run-length data it counts the pixels
 * they place through measureRle before it allocates anything. It then expands the rows into a
 * fresh ImageRecord that replaces the caller's only after every row has succeeded. walkRle is the
 * one run-length walker behind both the measuring and the expanding pass, and encode builds a
 * whole file that the stream and file functions write.
 */
#include "pictures/BmpCodec.h"

#include "pictures/Imaging.h"
#include "pictures/PixelLayout.h"
#include "platform/sys/BinaryStream.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/SafeSave.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bmp {

namespace {

// The sizes of the file header and of the version 3 information header that encode writes; the
// header fields sit at fixed offsets counted from these.
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// Little-endian writers into a buffer that is already sized; they write at the index given and
// never grow the vector.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v)
{
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Little-endian readers; callers must already have checked that four or two bytes remain at p.
std::uint32_t get32(const std::uint8_t* p) { return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Palette entries written for each depth: 2 for 1 bit, 256 for 8 bits and none for 24 bits.
int paletteCount(int bits)
{
    return bits == 1 ? 2 : bits == 8 ? 256 : 0;
}

// The masks hold red, green and blue in that order and are filled only for bit-field compression
// (3).
struct Header {
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = 0;
    std::size_t paletteOffset = 0;
    int paletteEntries = 0;
    int paletteEntrySize = 4;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t pixelOffset = 0;
};

// Takes a 12-byte core header (16-bit sizes, 3-byte palette entries, always bottom-up) or a 40 to
// 124-byte one (signed height, 4-byte entries, a colour count). It then checks the pair of depth
// and compression: code 1 only with 8 bits, code 2 only with 4 bits, bit fields only with 16 or
// 32.
bool parseHeader(const std::uint8_t* data, std::size_t size, Header& h)
{
    if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    h.pixelOffset = get32(data + 10);
    const std::uint32_t infoSize = get32(data + kFileHeader);
    const std::uint8_t* info = data + kFileHeader;
    if (infoSize == 12) {
        h.width = get16(info + 4);
        h.height = get16(info + 6);
        h.bits = get16(info + 10);
        h.paletteEntrySize = 3;
        h.paletteEntries = h.bits <= 8 ? 1 << h.bits : 0;
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 || infoSize == 124) {
        if (size < kFileHeader + infoSize)
            return false;
        h.width = static_cast<std::int32_t>(get32(info + 4));
        const auto height = static_cast<std::int32_t>(get32(info + 8));
        // Negating INT32_MIN would overflow, so that height is refused before its sign is taken.
        if (height == INT32_MIN)
            return false;
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        if (get16(info + 12) != 1)
            return false;
        h.bits = get16(info + 14);
        h.compression = get32(info + 16);
        const std::uint32_t used = get32(info + 32);
        if (h.bits <= 8)
            h.paletteEntries = used == 0 ? 1 << h.bits : static_cast<int>(std::min<std::uint32_t>(used, 1u << h.bits));
        if (h.compression == 3) {
            // Masks follow a version 3 header, or are part of a longer one.
            if (size < kFileHeader + 40 + 12)
                return false;
            for (int i = 0; i < 3; ++i)
                h.masks[i] = get32(info + 40 + 4 * i);
        }
    } else {
        return false;
    }
    // A 40-byte header with bit fields keeps its three masks after it, so the palette starts 12
    // bytes later; longer headers hold the masks within infoSize.
    h.paletteOffset = kFileHeader + infoSize + (infoSize == 40 && h.compression == 3 ? 12 : 0);
    if (h.width < 1 || h.height < 1)
        return false;
    switch (h.bits) {
    case 1: case 4: case 8: return h.compression == 0 || (h.compression == 1 && h.bits == 8) || (h.compression == 2 && h.bits == 4);
    case 16: case 32: return h.compression == 0 || h.compression == 3;
    case 24: return h.compression == 0;
    default: return false;
    }
}

// The value of a bit-field channel scaled to 8 bits.
std::uint8_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    // The value is shifted down to the channel's lowest bit and then scaled. Channels of 8 bits or
    // more keep their top eight bits. Narrower ones are stretched with rounding: for the 5-bit
    // mask 0x7C00 the value 16 gives (16*255+15)/31 = 132, and 31 gives 255.
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    const std::uint32_t v = (pixel & mask) >> shift;
    if (width >= 8)
        return static_cast<std::uint8_t>(v >> (width - 8));
    return static_cast<std::uint8_t>((v * 255 + ((1u << width) - 1) / 2) / ((1u << width) - 1));
}

// Walks run-length codes from the picture's first stored row: `run(count,
// value)` for a run of one value (two 4-bit ones alternating), `literal(count,
// bytes)` for a group of pixels given one by one, `moved()` after a line end
// or a skip changed the row. The position (x, y) is kept in `x` and `y`.
// Every code consumes at least two bytes and puts at most 255 pixels, so the
// work follows the data, not the size the header claims. False when a code
// runs past the data.
template <class Run, class Literal, class Moved>
bool walkRle(const std::uint8_t* p, const std::uint8_t* end, const Header& h, std::int64_t& x, std::int64_t& y,
             Run run, Literal literal, Moved moved)
{
    const bool four = h.bits == 4;
    // The walk also stops once y leaves the picture, even when no end-of-picture code has come.
    while (p + 2 <= end && y < h.height) {
        const std::uint8_t count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            run(count, value);
            continue;
        }
        // After a zero count the second byte is an escape: 0 ends the line, 1 ends the picture, 2
        // moves right and up by the next two bytes, and 3 or more starts a literal group of that
        // many pixels.
        if (value == 0) { x = 0; ++y; moved(); continue; }
        if (value == 1) return true;
        if (value == 2) {
            if (p + 2 > end) return false;
            x += p[0];
            y += p[1];
            moved();
            p += 2;
            continue;
        }
        // Four-bit literals pack two pixels into a byte, so 5 pixels take 3 bytes, which the step
        // below pads to 4.
        const std::size_t bytes = four ? (value + 1u) / 2 : value;
        if (static_cast<std::size_t>(end - p) < bytes) return false;
        literal(value, p);
        // A literal group ends on a word; the padding byte may be missing at the very end.
        p += std::min<std::size_t>((bytes + 1) & ~std::size_t(1), static_cast<std::size_t>(end - p));
    }
    return true;
}

// What run-length data give, walked without expanding: `coded` gets the
// pixels the runs and literal groups put inside the picture (skips, early
// line ends and an early end put none).
bool measureRle(const std::uint8_t* p, const std::uint8_t* end, const Header& h, std::int64_t& coded)
{
    std::int64_t x = 0, y = 0;
    coded = 0;
    // Pixels past the row's width add nothing to coded but still move x, just as put in decodeRle
    // drops them.
    auto place = [&](std::int64_t count) {
        if (x < h.width)
            coded += std::min<std::int64_t>(count, h.width - x);
        x += count;
    };
    return walkRle(
        p, end, h, x, y, [&](int count, std::uint8_t) { place(count); },
        [&](int count, const std::uint8_t*) { place(count); }, [] {});
}

// Pictures up to this many pixels are taken whatever their run-length codes
// put, under any bound.
constexpr std::int64_t kRleFreeArea = std::int64_t(1) << 16;

// Expands run-length data into the 8-bit rows of `result`, which starts
// cleared: pixels the data skip or never reach stay index 0. Rows are stored
// bottom-up.
bool decodeRle(const std::uint8_t* p, const std::uint8_t* end, const Header& h, ImageRecord& result)
{
    std::int64_t x = 0, y = 0;
    const bool four = h.bits == 4;
    // Because rows are stored bottom-up, the first coded row is the picture's last row.
    std::uint8_t* row = result.row(h.height - 1);
    auto put = [&](std::uint8_t v) {
        if (x < h.width)
            row[x] = v;
        ++x;
    };
    return walkRle(
        p, end, h, x, y,
        [&](int count, std::uint8_t value) {
            // In a 4-bit run the two nibbles of value alternate, the high one first: a count of 5
            // with 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 15) : value);
        },
        [&](int count, const std::uint8_t* bytes) {
            for (int i = 0; i < count; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 15) : bytes[i]);
        },
        [&] {
            // A move can push y past the picture; the row pointer then stays as it was, and
            // walkRle stops at its next loop check before anything more is written.
            if (y < h.height)
                row = result.row(h.height - 1 - y);
        });
}

} // namespace

int fileDepth(const std::uint8_t* data, std::size_t size)
{
    Header h;
    // Gives the depth stored in the file, 4, 16 and 32 included, not the depth that decode
    // produces.
    return parseHeader(data, size, h) ? h.bits : 0;
}

bool readSize(const std::uint8_t* data, std::size_t size, std::int32_t& width, std::int32_t& height)
{
    Header h;
    // Only the headers are checked, so a file cut short after its headers still yields its size.
    if (!data || !parseHeader(data, size, h))
        return false;
    width = h.width;
    height = h.height;
    return true;
}

std::vector<std::uint8_t> encode(const ImageRecord& record)
{
    const int bits = record.bitsPerPixel;
    if (!record.allocated || (bits != 1 && bits != 8 && bits != 24))
        return {};
    const int entries = paletteCount(bits);
    const std::int64_t imageSize = record.byteSize();
    // The pixels start after both headers and the palette: at byte 1078 for 8 bits, 62 for 1 bit
    // and 54 for 24 bits.
    const std::int64_t offset = std::int64_t(kFileHeader + kInfoHeader) + entries * 4;
    const std::int64_t total = offset + imageSize;
    // The file's size field has 32 bits, so a larger picture gives no bytes at all.
    if (total > UINT32_MAX)
        return {};
    // The buffer starts zeroed, so the reserved words, compression, resolution, important-colour
    // count, each palette entry's fourth byte and the row padding need no writing.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(total), 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, static_cast<std::uint32_t>(total));
    put32(out, 10, static_cast<std::uint32_t>(offset));
    put32(out, 14, kInfoHeader);
    put32(out, 18, static_cast<std::uint32_t>(record.width));
    put32(out, 22, static_cast<std::uint32_t>(record.height));
    put16(out, 26, 1);
    put16(out, 28, static_cast<std::uint16_t>(bits));
    put32(out, 34, static_cast<std::uint32_t>(imageSize));
    put32(out, 46, static_cast<std::uint32_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const RGBQUAD& q = record.palette[static_cast<std::size_t>(i)];
        const std::size_t at = kFileHeader + kInfoHeader + std::size_t(i) * 4;
        out[at] = q.rgbBlue;
        out[at + 1] = q.rgbGreen;
        out[at + 2] = q.rgbRed;
    }
    // Each row copies only its packed pixel bytes: a 10-pixel 1-bit row copies 2 bytes, and the
    // rest of bytesPerRow keeps its zero padding.
    const std::int64_t packed = (std::int64_t(record.width) * bits + 7) / 8;
    for (std::int64_t y = 0; y < record.height; ++y) {
        // Picture row y goes to file row height-1-y, which makes the file bottom-up.
        std::uint8_t* dst = out.data() + offset + (record.height - 1 - y) * record.bytesPerRow;
        std::memcpy(dst, record.row(y), static_cast<std::size_t>(packed));
    }
    return out;
}

bool decode(const std::uint8_t* data, std::size_t size, ImageRecord& record, const imaging::FileBound& bound)
{
    Header h;
    // The bound sees the width, the height and the file size before any palette or pixel byte is
    // read.
    if (!data || !parseHeader(data, size, h) || !bound.takes(h.width, h.height, static_cast<std::int64_t>(size)))
        return false;
    if (h.paletteOffset + std::size_t(h.paletteEntries) * std::size_t(h.paletteEntrySize) > size || h.pixelOffset > size)
        return false;
    const std::uint8_t* pixels = data + h.pixelOffset;
    const std::uint8_t* end = data + size;
    // What the file holds is checked before the picture is allocated: every
    // row of an uncompressed picture must be there, and run-length data must
    // be whole and, as the caller asks, put enough of the picture's pixels: a
    // kilobyte of codes can otherwise stand for hundreds of megabytes.
    const bool runLength = h.compression == 1 || h.compression == 2;
    const std::int64_t stride = BytesPerRowFor(h.width, h.bits);
    if (runLength) {
        std::int64_t coded = 0;
        const std::int64_t area = std::int64_t(h.width) * h.height;
        // Run-length data must be bottom-up, hold at least one code and parse without running out
        // of bytes. With a sparsity bound, a picture over 65536 pixels must have enough of them
        // coded: with runLengthSparsest 100, a 1000 by 1000 picture needs at least 10000 coded
        // pixels.
        if (h.topDown || end - pixels < 2 || !measureRle(pixels, end, h, coded)
            || (bound.runLengthSparsest > 0 && area > kRleFreeArea && coded * bound.runLengthSparsest < area))
            return false;
    } else if (stride * h.height > end - pixels) {
        return false;
    }
    // 4-bit files widen to 8 bits and 16 or 32-bit files to 24, so the result always has 1, 8 or
    // 24 bits.
    const int outBits = h.bits == 1 ? 1 : h.bits <= 8 ? 8 : 24;
    ImageRecord result;
    if (!imaging::create(result, h.width, h.height, outBits))
        return false;
    if (h.bits <= 8) {
        // The palette is cleared first so that entries the file does not list stay zero. The
        // file's bytes come blue, green, red, which is already RGBQUAD order.
        result.palette = {};
        for (int i = 0; i < h.paletteEntries; ++i) {
            const std::uint8_t* q = data + h.paletteOffset + std::size_t(i) * std::size_t(h.paletteEntrySize);
            result.palette[static_cast<std::size_t>(i)] = {q[0], q[1], q[2], 0};
        }
    }
    // Maps a file row to a picture row and turns bottom-up files the right way up.
    auto destRow = [&](std::int64_t fileRow) { return result.row(h.topDown ? fileRow : h.height - 1 - fileRow); };

    if (runLength) {
        if (!decodeRle(pixels, end, h, result))
            return false;
    } else {
        std::uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
        // Without bit fields, 16 bits means 5-5-5 in the low 15 bits and 32 bits means 8-8-8 in
        // the low three bytes.
        if (h.compression == 0 && h.bits == 16) { masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F; }
        if (h.compression == 0 && h.bits == 32) { masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF; }
        for (std::int64_t y = 0; y < h.height; ++y) {
            const std::uint8_t* src = pixels + y * stride;
            std::uint8_t* dst = destRow(y);
            switch (h.bits) {
            case 1: case 8: case 24:
                // 1, 8 and 24-bit rows already have the picture's layout and are copied without
                // their padding.
                std::memcpy(dst, src, static_cast<std::size_t>((std::int64_t(h.width) * h.bits + 7) / 8));
                break;
            case 4:
                for (std::int64_t x = 0; x < h.width; ++x)
                    dst[x] = static_cast<std::uint8_t>(x % 2 == 0 ? src[x / 2] >> 4 : src[x / 2] & 15);
                break;
            default:
                for (std::int64_t x = 0; x < h.width; ++x) {
                    const std::uint32_t v = h.bits == 16 ? get16(src + x * 2) : get32(src + x * 4);
                    // The picture's bytes go blue, green, red, so the masks are read in the order
                    // 2, 1, 0.
                    dst[x * 3] = channel(v, masks[2]);
                    dst[x * 3 + 1] = channel(v, masks[1]);
                    dst[x * 3 + 2] = channel(v, masks[0]);
                }
                break;
            }
        }
    }
    // The picture reaches record only here, so any failing decode leaves record as it was.
    imaging::takeOver(record, result);
    return true;
}

bool writeStream(platform::BinaryStream& stream, const ImageRecord& record)
{
    const std::vector<std::uint8_t> bytes = encode(record);
    return !bytes.empty() && stream.writeBytes(bytes.data(), bytes.size());
}

bool readStream(platform::BinaryStream& stream, ImageRecord& record)
{
    std::uint8_t fileHeader[kFileHeader];
    if (!stream.readBytes(fileHeader, kFileHeader) || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return false;
    // The total includes the 14 header bytes already read, so at least 12 more (a core header)
    // must follow, and the stream must still hold all of them.
    const std::uint32_t total = get32(fileHeader + 2);
    if (total < kFileHeader + 12 || std::int64_t(total - kFileHeader) > stream.remaining())
        return false;
    std::vector<std::uint8_t> bytes(total);
    std::memcpy(bytes.data(), fileHeader, kFileHeader);
    if (!stream.readBytes(bytes.data() + kFileHeader, total - kFileHeader))
        return false;
    // The stream's picture is decoded with the default bound.
    return decode(bytes.data(), bytes.size(), record);
}

bool saveFile(const std::string& path, const ImageRecord& record)
{
    const std::vector<std::uint8_t> bytes = encode(record);
    return !bytes.empty() && platform::WriteFileAtomically(path, bytes.data(), bytes.size());
}

bool loadFile(const std::string& path, ImageRecord& record, const imaging::FileBound& bound)
{
    std::string contents;
    if (!platform::ReadWholeFile(path, contents))
        return false;
    // The whole file is read into memory and decoded with the caller's bound.
    return decode(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size(), record, bound);
}

} // namespace bmp
