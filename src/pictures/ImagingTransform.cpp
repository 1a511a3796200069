// The imaging operations that move or convert pixels: fill, resize, flip,
// mirror, top-left copy and colour-resolution conversion.

#include "pictures/Imaging.h"

#include "pictures/PixelLayout.h"
#include "pictures/PixelSpans.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace imaging {

namespace {

// Copies pixel sx of a source row to pixel dx of a destination row.
void copyPixel(int bits, const std::uint8_t* src, std::int64_t sx, std::uint8_t* dst, std::int64_t dx)
{
    // Depths other than 1, 8 and 24 copy nothing; at 1 bit a single bit moves, at 24 bits the
    // three bytes of a pixel move together.
    switch (bits) {
    case 1: PutBit(dst, dx, GetBit(src, sx)); break;
    case 8: dst[dx] = src[sx]; break;
    case 24: std::memcpy(dst + dx * 3, src + sx * 3, 3); break;
    default: break;
    }
}

// Each destination column takes source column x * from.width / to.width, rounded down, worked out
// once and reused for every row; shrinking 10 columns to 4 picks 0, 2, 5 and 7. The products are
// 64-bit, so large sides cannot overflow.
void resizeNearest(const ImageRecord& from, ImageRecord& to)
{
    std::vector<std::int64_t> columns(static_cast<std::size_t>(to.width));
    for (std::int64_t x = 0; x < to.width; ++x)
        columns[static_cast<std::size_t>(x)] = x * from.width / to.width;
    for (std::int64_t y = 0; y < to.height; ++y) {
        // Rows are picked the same way as columns: y * from.height / to.height, rounded down.
        const std::uint8_t* src = from.row(y * from.height / to.height);
        std::uint8_t* dst = to.row(y);
        for (std::int64_t x = 0; x < to.width; ++x)
            copyPixel(from.bitsPerPixel, src, columns[static_cast<std::size_t>(x)], dst, x);
    }
}

// Each new pixel is the average of the source pixels whose centres fall in
// its area (at least the one under its own centre).
void resizeAverage24(const ImageRecord& from, ImageRecord& to)
{
    // Gives the half-open source range [a, b) for new pixel i by rounding its scaled edges to the
    // nearest whole pixel; shrinking 10 to 4 gives [0,3), [3,5), [5,8) and [8,10), which together
    // cover every source pixel once. The clamps keep a inside the source and b at least a + 1, so
    // no range is empty.
    auto range = [](std::int64_t i, std::int64_t oldSize, std::int64_t newSize, std::int64_t& a, std::int64_t& b) {
        a = (2 * i * oldSize + newSize) / (2 * newSize) ;
        b = (2 * (i + 1) * oldSize + newSize) / (2 * newSize);
        a = std::min(a, oldSize - 1);
        b = std::clamp(b, a + 1, oldSize);
        if (newSize > oldSize) { // enlarging: the pixel under the centre
            // When enlarging, the source pixel under the centre is (2i + 1) * old / (2 * new); for
            // 4 to 10 and i = 3 that is 7 * 4 / 20 = 1.
            a = std::min((2 * i + 1) * oldSize / (2 * newSize), oldSize - 1);
            b = a + 1;
        }
    };
    std::vector<std::int64_t> x0(static_cast<std::size_t>(to.width)), x1(static_cast<std::size_t>(to.width));
    for (std::int64_t x = 0; x < to.width; ++x)
        range(x, from.width, to.width, x0[static_cast<std::size_t>(x)], x1[static_cast<std::size_t>(x)]);
    for (std::int64_t y = 0; y < to.height; ++y) {
        std::int64_t y0, y1;
        range(y, from.height, to.height, y0, y1);
        std::uint8_t* dst = to.row(y);
        for (std::int64_t x = 0; x < to.width; ++x) {
            std::uint64_t sum[3] = {0, 0, 0};
            const std::int64_t a = x0[static_cast<std::size_t>(x)], b = x1[static_cast<std::size_t>(x)];
            for (std::int64_t sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p = from.row(sy) + a * 3;
                for (std::int64_t sx = a; sx < b; ++sx, p += 3) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            // n is at least 1, because range always leaves b > a and y1 > y0. Adding n / 2 rounds
            // to the nearest value, so a sum of 5 over 2 pixels gives 3.
            const std::uint64_t n = static_cast<std::uint64_t>((y1 - y0) * (b - a));
            for (int c = 0; c < 3; ++c)
                dst[x * 3 + c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

} // namespace

// Fails for a record with no pixels; otherwise it always succeeds.
bool fill(ImageRecord& record, TColor color)
{
    if (!record.allocated)
        return false;
    const std::uint32_t value = valueForColor(record, color);
    // With a selection region, only the spans that the region reports are painted.
    if (record.region) {
        record.region->forEachSpan([&](std::int32_t y, std::int32_t l, std::int32_t r) { fillSpan(record, y, l, r, value); });
        return true;
    }
    // Row 0 is filled pixel by pixel, and every other row is a byte copy of it, padding bytes
    // included.
    fillSpan(record, 0, 0, record.width, value);
    for (std::int64_t y = 1; y < record.height; ++y)
        std::memcpy(record.row(y), record.row(0), static_cast<std::size_t>(record.bytesPerRow));
    return true;
}

bool resize(ImageRecord& record, std::int32_t width, std::int32_t height, bool resample)
{
    if (!record.allocated || width < 1 || height < 1)
        return false;
    // The result is built in a separate record and swapped in only on success, so a failed create
    // leaves the picture untouched.
    ImageRecord next;
    if (!create(next, width, height, record.bitsPerPixel))
        return false;
    // The palette is copied, so indexed pixels keep their colours after the resize.
    next.palette = record.palette;
    // Averaging applies only at 24 bits; at 1 and 8 bits the nearest-pixel path runs even when
    // resample is asked.
    if (resample && record.bitsPerPixel == 24)
        resizeAverage24(record, next);
    else
        resizeNearest(record, next);
    // The selection region passes to the new record as it was.
    next.region = std::move(record.region);
    takeOver(record, next);
    return true;
}

bool flip(ImageRecord& record)
{
    if (!record.allocated)
        return false;
    std::vector<std::uint8_t> tmp(static_cast<std::size_t>(record.bytesPerRow));
    // Swaps rows from the ends inwards; the middle row of an odd height stays put, and a height of
    // 1 swaps nothing.
    for (std::int64_t top = 0, bottom = record.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(tmp.data(), record.row(top), tmp.size());
        std::memcpy(record.row(top), record.row(bottom), tmp.size());
        std::memcpy(record.row(bottom), tmp.data(), tmp.size());
    }
    return true;
}

bool mirror(ImageRecord& record)
{
    if (!record.allocated)
        return false;
    std::vector<std::uint8_t> tmp(static_cast<std::size_t>(record.bytesPerRow));
    for (std::int64_t y = 0; y < record.height; ++y) {
        std::uint8_t* row = record.row(y);
        // The row is copied first because reading and writing the same row in place would
        // overwrite pixels not yet read.
        std::memcpy(tmp.data(), row, tmp.size());
        for (std::int64_t x = 0; x < record.width; ++x)
            copyPixel(record.bitsPerPixel, tmp.data(), record.width - 1 - x, row, x);
    }
    return true;
}

bool copyTopLeft(ImageRecord& destination, const ImageRecord& source, std::int32_t width, std::int32_t height)
{
    if (!destination.allocated || !source.allocated || destination.bitsPerPixel != source.bitsPerPixel)
        return false;
    // The copy is clipped to the smaller of the requested size and both pictures; a size clipped
    // to zero or below succeeds and copies nothing.
    width = std::min({width, destination.width, source.width});
    height = std::min({height, destination.height, source.height});
    if (width <= 0 || height <= 0)
        return true;
    const int bits = source.bitsPerPixel;
    for (std::int64_t y = 0; y < height; ++y) {
        if (bits == 1) {
            // At 1 bit the whole bytes are copied at once and the rest bit by bit, so destination
            // bits past the width in the last byte are kept; a width of 13 copies 1 byte and then
            // bits 8 to 12.
            const std::int64_t whole = width / 8;
            std::memcpy(destination.row(y), source.row(y), static_cast<std::size_t>(whole));
            for (std::int64_t x = whole * 8; x < width; ++x)
                PutBit(destination.row(y), x, GetBit(source.row(y), x));
        } else {
            std::memcpy(destination.row(y), source.row(y), static_cast<std::size_t>(BytesForPixels(width, bits)));
        }
    }
    return true;
}

namespace {

// Each pixel's palette entry is written as blue, green, red; the new record replaces the old one
// only after create succeeds.
bool toTrueColor(ImageRecord& record)
{
    ImageRecord next;
    if (!create(next, record.width, record.height, 24))
        return false;
    // A byte a pixel is read straight from its row: a camera's grey photo
    // has tens of millions of them.
    const bool bytes = record.bitsPerPixel == 8;
    for (std::int64_t y = 0; y < record.height; ++y) {
        std::uint8_t* dst = next.row(y);
        const std::uint8_t* src = record.row(y);
        for (std::int32_t x = 0; x < record.width; ++x) {
            const RGBQUAD& q =
                record.palette[bytes ? src[x] : pixelValue(record, x, static_cast<std::int32_t>(y)) & 0xFF];
            dst[x * 3] = q.rgbBlue;
            dst[x * 3 + 1] = q.rgbGreen;
            dst[x * 3 + 2] = q.rgbRed;
        }
    }
    next.region = std::move(record.region);
    takeOver(record, next);
    return true;
}

std::uint32_t key(const RGBQUAD& q)
{
    // Packs a colour the same way a 24-bit pixelValue does (B + G*256 + R*65536), so keys from
    // paletted and true-colour pictures can be compared.
    return q.rgbBlue | (std::uint32_t(q.rgbGreen) << 8) | (std::uint32_t(q.rgbRed) << 16);
}

// The colours a picture uses, with their pixel counts.
std::unordered_map<std::uint32_t, std::uint64_t> histogram(const ImageRecord& record)
{
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    for (std::int32_t y = 0; y < record.height; ++y)
        for (std::int32_t x = 0; x < record.width; ++x) {
            const std::uint32_t v = pixelValue(record, x, y);
            // Counts by colour, not by index, so two indexes holding the same colour merge into
            // one entry.
            ++counts[record.bitsPerPixel == 24 ? v : key(record.palette[v & 0xFF])];
        }
    return counts;
}

// A palette of at most `colors` entries: the picture's own colours when they
// are few enough, else the most frequent colours of a 5-bit-per-channel
// histogram (each the mean of its cell).
std::vector<RGBQUAD> choosePalette(const std::unordered_map<std::uint32_t, std::uint64_t>& counts, int colors)
{
    std::vector<RGBQUAD> palette;
    if (counts.size() <= static_cast<std::size_t>(colors)) {
        std::vector<std::uint32_t> keys;
        for (const auto& [k, n] : counts)
            keys.push_back(k);
        // Keys are sorted because the map's iteration order is unspecified; sorting makes the
        // palette order the same on every run.
        std::sort(keys.begin(), keys.end());
        for (std::uint32_t k : keys)
            palette.push_back({std::uint8_t(k), std::uint8_t(k >> 8), std::uint8_t(k >> 16), 0});
        return palette;
    }
    struct Cell { std::uint64_t n = 0, b = 0, g = 0, r = 0; };
    std::unordered_map<std::uint32_t, Cell> cells;
    for (const auto& [k, n] : counts) {
        // Keeps the top 5 bits of each channel, so a blue of 200 (binary 11001000) falls in cell
        // 25.
        const std::uint32_t cellKey = ((k >> 3) & 0x1F) | (((k >> 11) & 0x1F) << 5) | (((k >> 19) & 0x1F) << 10);
        Cell& c = cells[cellKey];
        c.n += n;
        // The sums are weighted by pixel count, so the entry taken from a cell is the mean of its
        // pixels, not of its distinct colours.
        c.b += (k & 0xFF) * n;
        c.g += ((k >> 8) & 0xFF) * n;
        c.r += ((k >> 16) & 0xFF) * n;
    }
    std::vector<std::pair<std::uint32_t, Cell>> sorted(cells.begin(), cells.end());
    // Most-used cells come first, with ties broken by cell key to keep the result stable; colours
    // in cells past `colors` are later mapped to their nearest kept entry.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.second.n != b.second.n ? a.second.n > b.second.n : a.first < b.first;
    });
    for (std::size_t i = 0; i < sorted.size() && palette.size() < static_cast<std::size_t>(colors); ++i) {
        const Cell& c = sorted[i].second;
        palette.push_back({std::uint8_t(c.b / c.n), std::uint8_t(c.g / c.n), std::uint8_t(c.r / c.n), 0});
    }
    return palette;
}

bool toPalette(ImageRecord& record, int colors)
{
    // A 1-bit picture has at most 2 colours, and colors is clamped to at least 2, so a 1-bit
    // picture always takes the early branch below.
    colors = std::clamp(colors, 2, 256);
    if (record.bitsPerPixel == 8 || record.bitsPerPixel == 1) {
        const auto counts = histogram(record);
        if (counts.size() <= static_cast<std::size_t>(colors)) {
            // An 8-bit picture already within the count is left as it is, palette and all.
            if (record.bitsPerPixel == 8)
                return true;  // already within the colour count: indexes stay
            ImageRecord next;
            if (!create(next, record.width, record.height, 8))
                return false;
            next.palette = record.palette;
            // Entries 0 and 1 keep the 1-bit colours and the rest are cleared, so each pixel's
            // index copies straight across.
            for (int i = 2; i < 256; ++i)
                next.palette[static_cast<std::size_t>(i)] = {};
            for (std::int32_t y = 0; y < record.height; ++y)
                for (std::int32_t x = 0; x < record.width; ++x)
                    next.row(y)[x] = static_cast<std::uint8_t>(pixelValue(record, x, y));
            next.region = std::move(record.region);
            takeOver(record, next);
            return true;
        }
    }
    // This path is reached by 24-bit pictures and by 8-bit ones with more colours than `colors`.
    // Palette entries past the chosen ones are zeroed.
    const std::vector<RGBQUAD> palette = choosePalette(histogram(record), colors);
    ImageRecord next;
    if (!create(next, record.width, record.height, 8))
        return false;
    next.palette = {};
    std::copy(palette.begin(), palette.end(), next.palette.begin());
    std::unordered_map<std::uint32_t, std::uint8_t> memo;
    for (std::int32_t y = 0; y < record.height; ++y)
        for (std::int32_t x = 0; x < record.width; ++x) {
            const std::uint32_t v = pixelValue(record, x, y);
            const std::uint32_t k = record.bitsPerPixel == 24 ? v : key(record.palette[v & 0xFF]);
            // nearestIndex runs once for each distinct colour; every later pixel of that colour
            // reuses the cached index.
            auto it = memo.find(k);
            if (it == memo.end()) {
                const int index = nearestIndex(palette.data(), static_cast<int>(palette.size()),
                                               std::uint8_t(k >> 16), std::uint8_t(k >> 8), std::uint8_t(k));
                it = memo.emplace(k, static_cast<std::uint8_t>(index)).first;
            }
            next.row(y)[x] = it->second;
        }
    next.region = std::move(record.region);
    takeOver(record, next);
    return true;
}

} // namespace

// Asking for 24 bits from a 24-bit picture changes nothing; asking for 8 bits always goes through
// the colour count check; any other depth, 1 included, fails.
bool convertColorResolution(ImageRecord& record, int bitsPerPixel, int colors)
{
    if (!record.allocated)
        return false;
    if (bitsPerPixel == 24)
        return record.bitsPerPixel == 24 || toTrueColor(record);
    if (bitsPerPixel == 8)
        return toPalette(record, colors);
    return false;
}

} // namespace imaging
