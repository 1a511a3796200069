/*
 * Copies and combines rectangles of pixels between in-memory pictures at 1, 8 or 24 bits per pixel
 * under a three-input truth table: each destination byte becomes a function of a brush pattern P,
 * a source S and the destination D. stretchBlt clips the rectangle and then works row by row. For
 * each row a Converter turns the source into destination form, sampling nearest pixels when the
 * sizes differ. patternRow builds the brush row, and applyRow runs combine over the row's bytes,
 * masking the partial end bytes of 1-bit pictures. combine has word-wide paths for common tables
 * and a general per-byte evaluation for the rest; bitBlt is stretchBlt with equal sizes.
 */
#include "pictures/BlitEngine.h"

#include "pictures/Imaging.h"
#include "pictures/PixelLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace blit {

namespace {

// D = op(D, X) over n bytes, eight at a time where the two runs do not
// overlap (a picture copied onto itself keeps the byte-by-byte order). Words
// of X equal to `keeps` leave D as it is and are not written: a tile that is
// mostly transparent then costs little more than its lines.
template <class Op>
void combineWords(std::uint8_t* d, const std::uint8_t* x, std::size_t n, Op op, std::optional<std::uint64_t> keeps = {})
{
    std::size_t i = 0;
    // The word paths run only when the two runs are disjoint; overlapping runs go wholly through
    // the byte loop below, in order from the first byte.
    if (x + n <= d || d + n <= x) {
        // Blocks of 64 bytes are skipped or combined as a whole, which keeps
        // the test predictable on a picture of fine lines.
        constexpr std::size_t kWords = 8;
        // Each pass takes 64 bytes; with keeps set, a block whose eight source words all equal
        // keeps is skipped without reading or writing D.
        for (; i + 8 * kWords <= n; i += 8 * kWords) {
            std::uint64_t a[kWords], b[kWords];
            std::memcpy(b, x + i, sizeof b);
            if (keeps) {
                std::uint64_t differs = 0;
                for (std::size_t k = 0; k < kWords; ++k)
                    differs |= b[k] ^ *keeps;
                if (!differs)
                    continue;
            }
            std::memcpy(a, d + i, sizeof a);
            for (std::size_t k = 0; k < kWords; ++k)
                a[k] = op(a[k], b[k]);
            std::memcpy(d + i, a, sizeof a);
        }
        for (; i + 8 <= n; i += 8) {
            std::uint64_t a, b;
            std::memcpy(&b, x + i, 8);
            if (keeps && b == *keeps)
                continue;
            std::memcpy(&a, d + i, 8);
            a = op(a, b);
            std::memcpy(d + i, &a, 8);
        }
    }
    // The last n mod 8 bytes, or every byte when the runs overlap; keeps is not consulted here, so
    // these bytes are always written.
    for (; i < n; ++i)
        d[i] = static_cast<std::uint8_t>(op(std::uint64_t{d[i]}, std::uint64_t{x[i]}));
}

// Combines n bytes: D = f(P, S, D) for the truth table t.
void combine(std::uint8_t t, const std::uint8_t* p, const std::uint8_t* s, std::uint8_t* d, std::size_t n)
{
    // Common tables get direct paths; any other falls through to the general evaluation below.
    switch (t) {
    // memmove allows the source and destination runs to overlap.
    case 0xCC: std::memmove(d, s, n); return;
    // AND with all ones, and OR or XOR with zero, leave D unchanged, so source words equal to
    // those values are skipped.
    case 0x88: combineWords(d, s, n, [](std::uint64_t a, std::uint64_t b) { return a & b; }, ~std::uint64_t{0}); return;
    case 0xEE: combineWords(d, s, n, [](std::uint64_t a, std::uint64_t b) { return a | b; }, std::uint64_t{0}); return;
    case 0x66: combineWords(d, s, n, [](std::uint64_t a, std::uint64_t b) { return a ^ b; }, std::uint64_t{0}); return;
    // These take no keeps value, so every source word is combined.
    case 0x33: combineWords(d, s, n, [](std::uint64_t, std::uint64_t b) { return ~b; }); return;
    case 0x44: combineWords(d, s, n, [](std::uint64_t a, std::uint64_t b) { return b & ~a; }); return;
    case 0x11: combineWords(d, s, n, [](std::uint64_t a, std::uint64_t b) { return ~(b | a); }); return;
    case 0xBB: combineWords(d, s, n, [](std::uint64_t a, std::uint64_t b) { return ~b | a; }); return;
    // These two read the pattern run in place of the source.
    case 0xF0: std::memmove(d, p, n); return;
    case 0x5A: combineWords(d, p, n, [](std::uint64_t a, std::uint64_t b) { return a ^ b; }); return;
    // Inverts D alone; neither source nor pattern is read.
    case 0x55: {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t a;
            std::memcpy(&a, d + i, 8);
            a = ~a;
            std::memcpy(d + i, &a, 8);
        }
        for (; i < n; ++i)
            d[i] = static_cast<std::uint8_t>(~d[i]);
        return;
    }
    case 0x00: std::memset(d, 0, n); return;
    case 0xFF: std::memset(d, 0xFF, n); return;
    // Leaves D as it is.
    case 0xAA: return;
    default: break;
    }
    // Bit k of t is set for each combination in which P is bit 2 of k, S is bit 1 and D is bit 0;
    // the result ORs those minterms bit by bit. For 0xCC, bits 2, 3, 6 and 7 are set, all with bit
    // 1 of k set, so the OR reduces to S, matching the memmove above.
    for (std::size_t i = 0; i < n; ++i) {
        unsigned r = 0;
        for (unsigned k = 0; k < 8; ++k) {
            if (!((t >> k) & 1u))
                continue;
            // Complements widen to unsigned with the high bits set; the cast on store keeps only
            // the low byte.
            const unsigned pv = (k & 4) ? p[i] : ~unsigned(p[i]);
            const unsigned sv = (k & 2) ? s[i] : ~unsigned(s[i]);
            const unsigned dv = (k & 1) ? d[i] : ~unsigned(d[i]);
            r |= pv & sv & dv;
        }
        d[i] = static_cast<std::uint8_t>(r);
    }
}

// Turns source pixels into destination pixels, with caches for the nearest
// palette entry.
class Converter {
public:
    Converter(const ImageRecord& dest, const ImageRecord* source, const Colors& colors)
        : dest_(dest), source_(source), matcher_(dest.palette.data(), 256)
    {
        // Text and background colours are turned into destination values once per copy.
        textValue_ = imaging::valueForColor(dest, colors.destText);
        backValue_ = imaging::valueForColor(dest, colors.destBack);
        sourceBack_ = colors.sourceBack;
        // For 8 bits to 8 bits, each of the 256 source entries is mapped to its nearest
        // destination entry up front, so a row converts by table lookup; samePalette_ skips even
        // that.
        if (source && source->bitsPerPixel == 8 && dest.bitsPerPixel == 8) {
            samePalette_ = source->palette == dest.palette;
            for (int i = 0; i < 256; ++i) {
                const RGBQUAD& q = source->palette[static_cast<std::size_t>(i)];
                indexMap_[i] = static_cast<std::uint8_t>(matcher_.nearest(q.rgbRed, q.rgbGreen, q.rgbBlue));
            }
        }
        // A background given as a palette index is resolved through the source palette to a
        // colour, because conversion to 1 bit compares colours.
        if (IsPaletteIndex(sourceBack_) && source) {
            const RGBQUAD& q = source->palette[sourceBack_ & 0xFF];
            sourceBack_ = RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    }

    // True when source rows can be used as they are (no conversion).
    bool direct() const
    {
        // 8-bit rows count as direct only with identical palettes; 1 and 24 bits need only equal
        // depth.
        if (!source_ || source_->bitsPerPixel != dest_.bitsPerPixel)
            return false;
        return dest_.bitsPerPixel != 8 || samePalette_;
    }

    // Converts `count` pixels starting at source pixel sx of `row` (at depth
    // `bits`, with `palette`) to destination pixels: bytes from out[0] for 8
    // and 24 bits, bits from bit `bitOffset` for 1 bit.
    void convert(const std::uint8_t* row, int bits, std::int64_t sx, std::int64_t count, std::uint8_t* out, std::int64_t bitOffset)
    {
        const int db = dest_.bitsPerPixel;
        if (bits == 1 && db == 24) {
            expandBits(row, sx, count, out);
            return;
        }
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t x = sx + i;
            // Into 1 bit, a set source bit stays set, and a coloured pixel is set exactly when it
            // equals the source background. Bits go at bitOffset + i, so they line up with the
            // destination byte.
            if (db == 1) {
                bool on;
                if (bits == 1)
                    on = GetBit(row, x);
                else
                    on = colorOf(row, bits, x) == sourceBack_;
                PutBit(out, bitOffset + i, on);
            } else if (bits == 1) {
                // From 1 bit to 8 or 24, a set bit takes the background value and a clear bit the
                // text value.
                store(out, i, GetBit(row, x) ? backValue_ : textValue_);
            } else if (db == 8 && bits == 8) {
                out[i] = samePalette_ ? row[x] : indexMap_[row[x]];
            } else if (db == 24 && bits == 24) {
                std::memcpy(out + i * 3, row + x * 3, 3);
            } else if (db == 24) {  // 8 to 24
                // Rows store blue, green, red, so the palette entry is written in that order.
                const RGBQUAD& q = source_->palette[row[x]];
                out[i * 3] = q.rgbBlue;
                out[i * 3 + 1] = q.rgbGreen;
                out[i * 3 + 2] = q.rgbRed;
            } else {  // 24 to 8
                const std::uint8_t* p = row + x * 3;
                // The three stored bytes form a key with blue lowest, the order nearest() unpacks.
                out[i] = nearest(p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16));
            }
        }
    }

    // A colour in destination form (one value for the whole run).
    std::uint32_t value(TColor c) const { return imaging::valueForColor(dest_, c); }

private:
    static constexpr std::size_t kCache = 1 << 18;

    // 1 bit to 24: the text and background colours of eight pixels at a
    // time, from a table of the 256 source bytes made on first use.
    void expandBits(const std::uint8_t* row, std::int64_t sx, std::int64_t count, std::uint8_t* out)
    {
        std::int64_t i = 0;
        // The table path needs at least 64 pixels and a start on a byte boundary; each source byte
        // then yields 24 output bytes in one copy. Pixel k of a byte is bit 7 - k, so the leftmost
        // pixel is the most significant bit.
        if (count >= 64 && (sx & 7) == 0) {
            if (expanded_.empty()) {
                expanded_.resize(256 * 24);
                for (int byte = 0; byte < 256; ++byte)
                    for (int k = 0; k < 8; ++k)
                        store(expanded_.data() + byte * 24, k, (byte >> (7 - k)) & 1 ? backValue_ : textValue_);
            }
            for (; i + 8 <= count; i += 8)
                std::memcpy(out + i * 3, expanded_.data() + row[(sx + i) >> 3] * 24, 24);
        }
        // Leftover pixels, or the whole run when the table path does not apply, go one at a time.
        for (; i < count; ++i)
            store(out, i, GetBit(row, sx + i) ? backValue_ : textValue_);
    }

    TColor colorOf(const std::uint8_t* row, int bits, std::int64_t x) const
    {
        if (bits == 24)
            return RGBColor(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        const RGBQUAD& q = source_->palette[row[x]];
        return RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }

    void store(std::uint8_t* out, std::int64_t i, std::uint32_t v) const
    {
        // 8 bits take the low byte; 24 bits write the value's low three bytes in increasing order.
        if (dest_.bitsPerPixel == 8) {
            out[i] = static_cast<std::uint8_t>(v);
        } else {
            out[i * 3] = static_cast<std::uint8_t>(v);
            out[i * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
            out[i * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
        }
    }

    std::uint8_t nearest(std::uint32_t bgr)
    {
        // The cache is made on first use: most copies never match colours.
        if (cacheKeys_.empty()) {
            // Keys start at 0xFFFFFFFF, which no 24-bit colour equals, so every slot starts empty.
            cacheKeys_.assign(kCache, 0xFFFFFFFFu);
            cacheValues_.assign(kCache, 0);
        }
        // The key is multiplied, shifted right by 14 and masked to one of the kCache slots; a slot
        // holds one colour, and a different colour landing there replaces it after a fresh match.
        const std::size_t slot = ((bgr * 2654435761u) >> 14) & (kCache - 1);
        if (cacheKeys_[slot] != bgr) {
            cacheKeys_[slot] = bgr;
            cacheValues_[slot] = static_cast<std::uint8_t>(
                matcher_.nearest(std::uint8_t(bgr >> 16), std::uint8_t(bgr >> 8), std::uint8_t(bgr)));
        }
        return cacheValues_[slot];
    }

    const ImageRecord& dest_;
    const ImageRecord* source_;
    imaging::PaletteMatcher matcher_;
    std::uint32_t textValue_ = 0, backValue_ = 0;
    TColor sourceBack_ = clWhite;
    bool samePalette_ = false;
    std::uint8_t indexMap_[256] = {};
    std::vector<std::uint32_t> cacheKeys_;
    std::vector<std::uint8_t> cacheValues_;
    std::vector<std::uint8_t> expanded_;
};

// One row of the pattern in destination form over dest pixels [x0, x1).
void patternRow(const ImageRecord& dest, const BrushSpec& brush, const Colors& colors, Converter& conv,
                std::int32_t y, std::int64_t x0, std::int64_t x1, std::uint8_t* out)
{
    const std::uint32_t ink = conv.value(brush.color);
    const std::uint32_t back = conv.value(colors.destBack);
    std::array<std::uint32_t, 8> patternValues{};
    const bool patterned = brush.style == BrushStyle::Pattern && brush.pattern;
    // A patterned brush gives eight values for this row, chosen by x & 7 below.
    if (patterned)
        for (int u = 0; u < 8; ++u)
            patternValues[static_cast<std::size_t>(u)] = conv.value(brush.pattern->at(u, y));
    for (std::int64_t x = x0; x < x1; ++x) {
        std::uint32_t v = ink;
        // A clear brush, or a pattern style with no pattern, yields 0; hatch pixels off the hatch
        // lines take the destination background; all others take the ink.
        if (brush.style == BrushStyle::Clear || (brush.style == BrushStyle::Pattern && !patterned))
            v = 0;
        else if (patterned)
            v = patternValues[static_cast<std::size_t>(x & 7)];
        else if (!brushCovers(brush.style, static_cast<std::int32_t>(x), y))
            v = back;
        const std::int64_t i = x - x0;
        switch (dest.bitsPerPixel) {
        // 1-bit rows are written from bit x0 & 7, the same offset the converted source uses.
        case 1: PutBit(out, (x0 & 7) + i, v & 1u); break;
        case 8: out[i] = static_cast<std::uint8_t>(v); break;
        default:
            out[i * 3] = static_cast<std::uint8_t>(v);
            out[i * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
            out[i * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
            break;
        }
    }
}

// Applies the code to dest pixels [x0, x1) of row y, given the converted
// source (and pattern) in destination form.
void applyRow(ImageRecord& dest, std::int32_t y, std::int64_t x0, std::int64_t x1, std::uint8_t table,
              const std::uint8_t* s, const std::uint8_t* p, std::vector<std::uint8_t>& scratch)
{
    std::uint8_t* row = dest.row(y);
    if (dest.bitsPerPixel != 1) {
        const std::int64_t k = dest.bitsPerPixel / 8;
        combine(table, p, s, row + x0 * k, static_cast<std::size_t>((x1 - x0) * k));
        return;
    }
    // At 1 bit, the whole bytes holding [x0, x1) are combined in scratch, and only the run's bits
    // are written back. For x0 = 3 and x1 = 13 this means bytes 0 and 1 with masks 0x1F and 0xF8,
    // covering pixels 3 to 12.
    const std::int64_t b0 = x0 >> 3, b1 = (x1 - 1) >> 3;
    const std::size_t n = static_cast<std::size_t>(b1 - b0 + 1);
    scratch.assign(row + b0, row + b0 + n);
    combine(table, p, s, scratch.data(), n);
    for (std::int64_t b = b0; b <= b1; ++b) {
        std::uint8_t mask = 0xFF;
        if (b == b0) mask &= static_cast<std::uint8_t>(0xFFu >> (x0 & 7));
        if (b == b1) mask &= static_cast<std::uint8_t>(0xFFu << (7 - ((x1 - 1) & 7)));
        row[b] = static_cast<std::uint8_t>((row[b] & ~mask) | (scratch[static_cast<std::size_t>(b - b0)] & mask));
    }
}

// Bytes per converted row: at 1 bit, one more than the bytes spanned (x0 = 3, x1 = 13 gives 3);
// otherwise the pixel count times bytes per pixel.
std::int64_t rowBytes(const ImageRecord& dest, std::int64_t x0, std::int64_t x1)
{
    if (dest.bitsPerPixel == 1)
        return ((x1 - 1) >> 3) - (x0 >> 3) + 2;
    return (x1 - x0) * (dest.bitsPerPixel / 8);
}

} // namespace

bool brushCovers(BrushStyle style, std::int32_t x, std::int32_t y)
{
    // 8 x 8 hatch cells aligned to the picture origin.
    const int u = x & 7, v = y & 7;
    switch (style) {
    case BrushStyle::Horizontal: return v == 0;
    case BrushStyle::Vertical: return u == 0;
    case BrushStyle::FDiagonal: return u == v;
    case BrushStyle::BDiagonal: return u == 7 - v;
    case BrushStyle::Cross: return u == 0 || v == 0;
    case BrushStyle::DiagCross: return u == v || u == 7 - v;
    default: return true;
    }
}

bool stretchBlt(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                const ImageRecord* source, std::int32_t sourceX, std::int32_t sourceY,
                std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop,
                const Colors& colors, const BrushSpec& brush)
{
    // Fails on an unallocated destination or an empty size; when the table reads the source, it
    // also fails on a missing or empty source. A rectangle clipped to nothing still succeeds.
    if (!dest.allocated || width <= 0 || height <= 0)
        return false;
    const bool needSource = usesSource(rop);
    if (needSource && (!source || !source->allocated || sourceWidth <= 0 || sourceHeight <= 0))
        return false;
    const bool stretched = needSource && (sourceWidth != width || sourceHeight != height);
    // Clip the destination; for a plain copy, also to the source.
    std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(std::int64_t(x) + width, dest.width);
    std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(std::int64_t(y) + height, dest.height);
    if (needSource && !stretched) {
        // An unstretched copy also clips to the source. With x = 10 and sourceX = 4, destination
        // column 6 maps to source column 0, so x0 is at least 6.
        x0 = std::max<std::int64_t>(x0, std::int64_t(x) - sourceX);
        x1 = std::min<std::int64_t>(x1, std::int64_t(x) - sourceX + source->width);
        y0 = std::max<std::int64_t>(y0, std::int64_t(y) - sourceY);
        y1 = std::min<std::int64_t>(y1, std::int64_t(y) - sourceY + source->height);
    }
    if (x0 >= x1 || y0 >= y1)
        return true;

    // Without a source, the converter only supplies destination values for colours.
    Converter conv(dest, needSource ? source : nullptr, colors);
    const std::uint8_t table = ropTable(rop);
    const std::int64_t n = rowBytes(dest, x0, x1);
    // One row in destination form each for source and pattern, zero-filled, with four spare bytes.
    std::vector<std::uint8_t> sBuf(static_cast<std::size_t>(n) + 4, 0), pBuf(static_cast<std::size_t>(n) + 4, 0), scratch;
    std::vector<std::uint8_t> stretchRow;
    std::vector<std::int64_t> columns;
    if (stretched) {
        columns.resize(static_cast<std::size_t>(x1 - x0));
        // Nearest-neighbour columns: with width 100 and sourceWidth 50, column x + 7 samples
        // sourceX + 3. Clamping keeps samples inside the source, since a stretched copy is not
        // clipped to it.
        for (std::int64_t c = x0; c < x1; ++c)
            columns[static_cast<std::size_t>(c - x0)] = std::clamp<std::int64_t>(
                sourceX + (c - x) * sourceWidth / width, 0, source->width - 1);
        // One sampled pixel per destination column, at the source's depth.
        const std::int64_t bytes = ((x1 - x0) * source->bitsPerPixel + 7) / 8;
        stretchRow.assign(static_cast<std::size_t>(bytes) + 4, 0);
    }
    // Direct rows are read straight from the source. 1-bit destinations always go through convert,
    // which places the bits from x0 & 7 where applyRow reads them.
    const bool direct = needSource && !stretched && conv.direct() && dest.bitsPerPixel != 1;
    const bool usePattern = usesPattern(rop);
    // A full-width copy between same-width pictures is offered to CopyWholeRows as a block; if
    // that returns false, the row loop below does the copy.
    if (direct && table == 0xCC && x0 == 0 && x1 == dest.width && x1 - x + sourceX == source->width && x == sourceX
        && CopyWholeRows(dest.row(y0), dest.bytesPerRow, source->row(y0 - y + sourceY), source->bytesPerRow,
                         dest.width, dest.bitsPerPixel, y1 - y0))
        return true;
    // A copy narrower than the picture touches a short piece of each long
    // row, which the processor does not see coming: ask for the piece a few
    // rows ahead.
    constexpr std::int64_t kAhead = 4;
    // The piece counts as narrow when it is under a quarter of a row.
    const bool narrow = n * 4 < dest.bytesPerRow;
    const std::int64_t firstByte = dest.bitsPerPixel == 1 ? x0 >> 3 : x0 * (dest.bitsPerPixel / 8);
    for (std::int64_t row = y0; row < y1; ++row) {
        // Prefetch for writing, one request per 64 bytes of the piece, four rows ahead.
        if (narrow && row + kAhead < y1)
            for (std::int64_t b = 0; b < n; b += 64)
                __builtin_prefetch(dest.row(row + kAhead) + firstByte + b, 1);
        const std::uint8_t* s = sBuf.data();
        if (needSource) {
            if (!stretched) {
                const std::uint8_t* src = source->row(row - y + sourceY);
                const std::int64_t sx = x0 - x + sourceX;
                if (direct)
                    s = src + sx * (dest.bitsPerPixel / 8);
                else
                    conv.convert(src, source->bitsPerPixel, sx, x1 - x0, sBuf.data(), x0 & 7);
            } else {
                // Rows are sampled the same way as columns.
                const std::int64_t sy = std::clamp<std::int64_t>(sourceY + (row - y) * sourceHeight / height, 0, source->height - 1);
                const std::uint8_t* src = source->row(sy);
                // Gather the sampled pixels into one row at the source's depth.
                const int bits = source->bitsPerPixel;
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const std::int64_t c = columns[i];
                    if (bits == 1) PutBit(stretchRow.data(), static_cast<std::int64_t>(i), GetBit(src, c));
                    else if (bits == 8) stretchRow[i] = src[c];
                    else std::memcpy(stretchRow.data() + i * 3, src + c * 3, 3);
                }
                // The gathered row starts at pixel 0, so it converts like an unstretched row.
                conv.convert(stretchRow.data(), bits, 0, x1 - x0, sBuf.data(), x0 & 7);
            }
        }
        // The pattern row is rebuilt for each row, since hatches and patterns depend on y.
        if (usePattern)
            patternRow(dest, brush, colors, conv, static_cast<std::int32_t>(row), x0, x1, pBuf.data());
        applyRow(dest, static_cast<std::int32_t>(row), x0, x1, table, s, pBuf.data(), scratch);
    }
    return true;
}

bool bitBlt(ImageRecord& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            const ImageRecord* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop,
            const Colors& colors, const BrushSpec& brush)
{
    // Equal sizes make stretchBlt take the unstretched path.
    return stretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop, colors, brush);
}

} // namespace blit
