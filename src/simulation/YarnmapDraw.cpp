// The drawing of the yarn map. Each segment is a straight band as wide as
// its yarn, shaded like a cylinder in the yarn's colour or textured with the
// yarn's picture, drawn with its copies a whole tile away so that the tile
// joins its neighbours without a seam.
//
// The lists are drawn band of rows by band of rows (RowBands), each band
// through the lists in turn and each list's segments in drawing order, by
// several workers at once; every pixel sees the same operations in the same
// order as on one thread. What is drawn at random
// (where a yarn picture starts) is drawn beforehand, in drawing order, on the
// calling thread, which also reports the progress.

#include "simulation/Yarnmap.h"

#include "colour/ColorConvert.h"
#include "common/ProgressReport.h"
#include "common/Random.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"
#include "pictures/Imaging.h"
#include "pictures/PixelSpans.h"
#include "simulation/RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr std::int32_t kVariants = 8;
// A texel this light in all three channels lets the tile show through.
constexpr std::uint8_t kClearTexel = 235;
// No tile reaches this far; a segment that does is not drawn.
constexpr double kFarthest = 1e9;

// The tile holding coordinate v, for tiles of `size` pixels.
std::int64_t TileIndex(double v, std::int32_t size)
{
    return static_cast<std::int64_t>(v >= 0 ? v / size : (v + 1) / size - 1);
}

// v with its fraction cut off towards zero, kept within lo..hi.
std::int64_t ClampedTrunc(double v, std::int64_t lo, std::int64_t hi)
{
    if (!(v > static_cast<double>(lo)))
        return lo;
    if (v >= static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(v);
}

// Narrows lo..hi to the columns x where low <= k (x - x0) + m <= high may
// hold, `inverse` being 1 / k, with a column to spare on each side; the exact
// test is left to the caller.
void NarrowColumns(double k, double inverse, double m, double low, double high, double x0, double& lo, double& hi)
{
    if (std::fabs(k) < 1e-9)
        return;
    double first = x0 + (low - m) * inverse;
    double last = x0 + (high - m) * inverse;
    if (k < 0)
        std::swap(first, last);
    lo = std::max(lo, first - 1);
    hi = std::min(hi, last + 1);
}

// The mix of a plain yarn into one pixel (see ShadePlainPixel), with what
// stays the same for a yarn worked out once.
struct PlainInk {
    PlainInk(const RGBQUAD& colour, double highlight, double transparency, bool colorOnColor)
        : Channels{static_cast<double>(colour.rgbBlue), static_cast<double>(colour.rgbGreen),
                   static_cast<double>(colour.rgbRed)},
          Highlight(highlight),
          HighlightAndOne(highlight + 1),
          Opacity(1 - transparency),
          ColorOnColor(colorOnColor)
    {
    }

    void Shade(std::uint8_t* pixel, double edge, double r) const
    {
        // Most covered pixels lie wholly inside the band.
        const double q = 1 - (edge < 1 ? std::sqrt(edge) : edge) * Opacity;
        const double alpha = std::sqrt(1 - r * r) * (0.5 - q) + 0.5;
        // A highlight on the axis falling to a shadow at the edge.
        const double lift = ColorOnColor ? 0.0 : (1 - r * r) * 96 * Highlight - r * r * 48 * HighlightAndOne;
        Mix(pixel, alpha, lift);
    }

    void Mix(std::uint8_t* pixel, double alpha, double lift) const
    {
        for (int i = 0; i < 3; ++i) {
            const double v = pixel[i] * (1 - alpha) + Channels[i] * alpha + lift;
            pixel[i] = !(v > 0) ? 0 : v >= 255 ? 255 : static_cast<std::uint8_t>(v);
        }
    }

    double Channels[3]; // blue, green, red
    double Highlight;
    double HighlightAndOne;
    double Opacity;
    bool ColorOnColor;
};

// Where a band crosses one row: a pixel x is covered when its distance along
// the axis, (x - X1) Ux + Along, lies within 0..Length and its distance
// across, |(x - X1) Nx + Across|, is at most Half.
struct BandRow {
    double X1, Ux, Along, Nx, Across, Length, Half;
};

// Shades the covered pixels of columns from..to of a row with a plain yarn.
void ShadeRow(std::uint8_t* row, std::int64_t from, std::int64_t to, const BandRow& b, const PlainInk& ink)
{
    for (std::int64_t x = from; x <= to; ++x) {
        const double rx = static_cast<double>(x) - b.X1;
        const double a = rx * b.Ux + b.Along;
        if (a < 0 || a > b.Length)
            continue;
        const double across = std::fabs(rx * b.Nx + b.Across);
        if (across > b.Half)
            continue;
        ink.Shade(row + 3 * x, std::min(b.Half - across, 1.0), across / b.Half);
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// ShadeRow four pixels at a time. Every lane does the operations of one
// pixel (or one channel of one) of ShadeRow in the same order, each rounded
// as there (no fused multiply-add), so the pixels come out the same to the
// bit.
// The row's pixels from..to lie within its first `columns`; a last group
// that would reach beyond them is shaded one by one.
__attribute__((target("avx2"))) void ShadeRowFour(std::uint8_t* row, std::int64_t from, std::int64_t to,
                                                  std::int64_t columns, const BandRow& b, const PlainInk& ink)
{
    const __m256d lanes = _mm256_set_pd(3, 2, 1, 0);
    const __m256d x1 = _mm256_set1_pd(b.X1);
    const __m256d ux = _mm256_set1_pd(b.Ux);
    const __m256d along = _mm256_set1_pd(b.Along);
    const __m256d nx = _mm256_set1_pd(b.Nx);
    const __m256d acrossAt = _mm256_set1_pd(b.Across);
    const __m256d length = _mm256_set1_pd(b.Length);
    const __m256d half = _mm256_set1_pd(b.Half);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d point5 = _mm256_set1_pd(0.5);
    const __m256d white = _mm256_set1_pd(255.0);
    const __m256d opacity = _mm256_set1_pd(ink.Opacity);
    const __m256d highlight = _mm256_set1_pd(ink.Highlight);
    const __m256d highlightAndOne = _mm256_set1_pd(ink.HighlightAndOne);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    // Four pixels' twelve channels, blue-green-red, lie in three vectors;
    // Spread gives each of those channels its pixel's value.
    const double* c = ink.Channels;
    const __m256d channels[3] = {_mm256_set_pd(c[0], c[2], c[1], c[0]), _mm256_set_pd(c[1], c[0], c[2], c[1]),
                                 _mm256_set_pd(c[2], c[1], c[0], c[2])};
    struct Spread {
        __attribute__((target("avx2"))) static __m256d Part(__m256d v, int part)
        {
            if (part == 0)
                return _mm256_permute4x64_pd(v, _MM_SHUFFLE(1, 0, 0, 0));
            if (part == 1)
                return _mm256_permute4x64_pd(v, _MM_SHUFFLE(2, 2, 1, 1));
            return _mm256_permute4x64_pd(v, _MM_SHUFFLE(3, 3, 3, 2));
        }
    };

    std::int64_t x = from;
    const __m256d lastColumn = _mm256_set1_pd(static_cast<double>(to));
    for (; x <= to && x + 3 < columns; x += 4) {
        // x + lane is exact in a double for any column of a picture.
        const __m256d column = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x)), lanes);
        const __m256d rx = _mm256_sub_pd(column, x1);
        const __m256d a = _mm256_add_pd(_mm256_mul_pd(rx, ux), along);
        const __m256d across = _mm256_and_pd(_mm256_add_pd(_mm256_mul_pd(rx, nx), acrossAt), magnitude);
        // Lanes past `to` keep their pixels, as those outside the band do.
        const __m256d beyond = _mm256_cmp_pd(column, lastColumn, _CMP_GT_OQ);
        const __m256d outside = _mm256_or_pd(
            _mm256_or_pd(_mm256_or_pd(_mm256_cmp_pd(a, zero, _CMP_LT_OQ), _mm256_cmp_pd(a, length, _CMP_GT_OQ)),
                         _mm256_cmp_pd(across, half, _CMP_GT_OQ)),
            beyond);
        if (_mm256_movemask_pd(outside) == 0xF)
            continue;
        // min(half - across, 1) as std::min takes it: 1 only when 1 < the other.
        const __m256d edge = _mm256_min_pd(one, _mm256_sub_pd(half, across));
        const __m256d r = _mm256_div_pd(across, half);
        const __m256d cover = _mm256_blendv_pd(edge, _mm256_sqrt_pd(edge), _mm256_cmp_pd(edge, one, _CMP_LT_OQ));
        const __m256d q = _mm256_sub_pd(one, _mm256_mul_pd(cover, opacity));
        const __m256d r2 = _mm256_mul_pd(r, r);
        const __m256d rest = _mm256_sub_pd(one, r2);
        const __m256d alpha = _mm256_add_pd(_mm256_mul_pd(_mm256_sqrt_pd(rest), _mm256_sub_pd(point5, q)), point5);
        const __m256d lift =
            ink.ColorOnColor
                ? zero
                : _mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(rest, _mm256_set1_pd(96)), highlight),
                                _mm256_mul_pd(_mm256_mul_pd(r2, _mm256_set1_pd(48)), highlightAndOne));
        const __m256d stay = _mm256_sub_pd(one, alpha);

        // The twelve bytes are read and written as they lie, so that nothing
        // beyond them is touched; a pixel outside the band keeps its bytes.
        std::uint8_t* pixel = row + 3 * x;
        std::int32_t last4 = 0;
        std::memcpy(&last4, pixel + 8, 4);
        const __m128i raw = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel)),
                                               _mm_cvtsi32_si128(last4));
        const __m128i parts[3] = {_mm_cvtepu8_epi32(raw), _mm_cvtepu8_epi32(_mm_srli_si128(raw, 4)),
                                  _mm_cvtepu8_epi32(_mm_srli_si128(raw, 8))};
        __m128i mixed[3];
        for (int part = 0; part < 3; ++part) {
            const __m256d old = _mm256_cvtepi32_pd(parts[part]);
            __m256d v = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(old, Spread::Part(stay, part)),
                                                    _mm256_mul_pd(channels[part], Spread::Part(alpha, part))),
                                      Spread::Part(lift, part));
            // 0 below 0 (and for no number), 255 from 255, else cut to its
            // whole part; the old value where the pixel is not covered.
            v = _mm256_min_pd(_mm256_max_pd(v, zero), white);
            v = _mm256_blendv_pd(v, old, Spread::Part(outside, part));
            mixed[part] = _mm256_cvttpd_epi32(v);
        }
        const __m128i packed =
            _mm_packus_epi16(_mm_packus_epi32(mixed[0], mixed[1]), _mm_packus_epi32(mixed[2], _mm_setzero_si128()));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), packed);
        last4 = _mm_extract_epi32(packed, 2);
        std::memcpy(pixel + 8, &last4, 4);
    }
    ShadeRow(row, x, to, b, ink);
}

bool FourAtATime()
{
    static const bool available = __builtin_cpu_supports("avx2") != 0;
    return available;
}
#else
bool FourAtATime() { return false; }
// Never called: without the instructions rows are shaded one pixel at a time.
void ShadeRowFour(std::uint8_t* row, std::int64_t from, std::int64_t to, std::int64_t, const BandRow& b,
                  const PlainInk& ink)
{
    ShadeRow(row, from, to, b, ink);
}
#endif

} // namespace

bool Yarnmap::Draw(TDravinaBitmap& picture, IProgressReport* progress, bool randomness)
{
    const auto report = [progress](std::int32_t percent) {
        if (progress)
            progress->SetPercent(percent);
    };
    report(0);
    looks_.clear();
    anyTextured_ = false;
    lastPercent_ = -1;

    // A tile of a run before is used again when it has the size; the
    // drawing fills every pixel of it with the background first.
    std::vector<std::unique_ptr<TDravinaBitmap>> tiles;
    const auto newTile = [&]() -> TDravinaBitmap* {
        std::unique_ptr<TDravinaBitmap> tile;
        if (!spareTiles_.empty()) {
            tile = std::move(spareTiles_.back());
            spareTiles_.pop_back();
        } else {
            tile = std::make_unique<TDravinaBitmap>();
        }
        const bool fits = tile->Width == Width && tile->Height == Height && tile->BitsPerPixel == 24;
        if (Width < 1 || Height < 1
            || (!fits && !tile->Create(Width, Height, 24, nullptr, PixelFill::Uninitialised)))
            return nullptr;
        tiles.push_back(std::move(tile));
        return tiles.back().get();
    };
    // The tiles stay with the map for the next run; the first is used first.
    const auto keepTiles = [&] {
        std::move(spareTiles_.begin(), spareTiles_.end(), std::back_inserter(tiles));
        spareTiles_.clear();
        std::move(tiles.rbegin(), tiles.rend(), std::back_inserter(spareTiles_));
    };
    // A picture one tile high, without variants, is drawn on directly: the
    // tile on its left, each band of rows repeated across while it is in the
    // cache. The same pixels, without a tile to copy from.
    const bool direct = !randomness && Width >= 1 && Height >= 1 && picture.Width >= Width
                        && picture.Height == Height && picture.BitsPerPixel == 24;
    TDravinaBitmap* first = direct ? &picture : newTile();
    DrawContext* dc = first != nullptr ? picture.GetDC() : nullptr;
    if (dc == nullptr) {
        keepTiles();
        report(100);
        return false;
    }

    SegmentTotal = static_cast<std::int32_t>(std::min<std::int64_t>(SegmentCount(), INT32_MAX));
    SegmentsDrawn = 0;
    drawing_ = true;
    bool drawn = true;
    try {
        if (!randomness) {
            DrawTile(*first, 1, progress);
        } else {
            if (progress)
                progress->SetTitle("Processing Yarn effect");
            for (std::int32_t k = 0; k < kVariants && drawn; ++k) {
                if (k == 0) {
                    DrawTile(*first, kVariants, progress);
                } else if (anyTextured_) {
                    TDravinaBitmap* tile = newTile();
                    drawn = tile != nullptr;
                    if (drawn)
                        DrawTile(*tile, kVariants, progress);
                } else {
                    // Without yarn pictures every variant is the first one again.
                    SegmentsDrawn += SegmentTotal;
                }
                report((k + 1) * 12);
            }
        }
    } catch (const std::bad_alloc&) {
        // The work lists of a tile did not fit: as when a tile cannot be had.
        drawn = false;
    }
    drawing_ = false;
    looks_.clear();

    if (drawn && !direct) {
        // Whole tiles from the top left; the last column and row are clipped
        // by the picture. The variants are chosen first, in order; then
        // bands of the picture's rows are copied by several workers at once.
        const std::int32_t columns = picture.Width / Width + 1;
        const std::int32_t rows = picture.Height / Height + 1;
        std::vector<std::size_t> variant(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
        for (std::int32_t c = 0; c < columns; ++c)
            for (std::int32_t r = 0; r < rows; ++r) {
                const std::size_t k = randomness ? static_cast<std::size_t>(ProgramRandom::Below(kVariants)) : 0;
                variant[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)] =
                    k % tiles.size();
            }
        ImageRecord* target = picture.GetHandle();
        if (target->bitsPerPixel == 24) {
            const RowBands bands(target->height, target->bytesPerRow);
            // A small picture is copied quicker than a thread starts.
            constexpr std::uint32_t kBandsPerWorker = 8;
            bands.Run(
                std::max(1u, std::min(RowBands::WorkersOr(Workers), bands.Count() / kBandsPerWorker)),
                [&](std::uint32_t band) {
                    for (std::int32_t y = bands.Top(band); y < bands.Bottom(band); ++y) {
                        const std::int32_t r = y / Height;
                        for (std::int32_t c = 0; c < columns; ++c) {
                            const std::int64_t width = std::min<std::int64_t>(Width, target->width - std::int64_t{c} * Width);
                            const ImageRecord* tile =
                                tiles[variant[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns)
                                              + static_cast<std::size_t>(c)]]
                                    ->GetHandle();
                            if (width > 0)
                                std::memcpy(target->row(y) + std::int64_t{c} * Width * 3, tile->row(y - r * Height),
                                            static_cast<std::size_t>(width) * 3);
                        }
                    }
                },
                [](std::uint32_t) {});
        } else {
            // A picture of another depth takes the tiles through its drawing
            // context, which converts them.
            std::vector<DrawContext*> sources;
            for (const auto& tile : tiles)
                sources.push_back(tile->GetDC());
            for (std::int32_t c = 0; c < columns; ++c)
                for (std::int32_t r = 0; r < rows; ++r) {
                    const std::size_t k =
                        variant[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
                    dc->bitBlt(c * Width, r * Height, Width, Height, sources[k], 0, 0, SRCCOPY);
                }
            for (std::size_t k = 0; k < tiles.size(); ++k)
                tiles[k]->ReleaseDC(sources[k]);
        }
    }
    picture.ReleaseDC(dc);
    keepTiles();
    report(100);
    return drawn;
}

Yarnmap::TilePixels Yarnmap::PixelsOf(ImageRecord& picture)
{
    return {picture.row(0), picture.bytesPerRow, picture.width, picture.height};
}

void Yarnmap::DrawTile(TDravinaBitmap& picture, std::int32_t divisor, IProgressReport* progress)
{
    ImageRecord* image = picture.GetHandle();
    if (image == nullptr || image->bitsPerPixel != 24)
        return;
    TilePixels tile = PixelsOf(*image);
    tile.Width = std::min(tile.Width, Width);
    std::array<int, kListCount> lists{};
    for (int step = 0; step < kListCount; ++step)
        lists[static_cast<std::size_t>(step)] = BackView ? step + 1 : kListCount - step;
    DrawLists(tile, lists, image, divisor, progress);
}

void Yarnmap::DrawList(TDravinaBitmap& tile, int list, std::int32_t divisor, IProgressReport* progress)
{
    ImageRecord* image = tile.GetHandle();
    if (image == nullptr || image->bitsPerPixel != 24 || list < 1 || list > kListCount)
        return;
    const int lists[] = {list};
    DrawLists(PixelsOf(*image), lists, nullptr, divisor, progress);
}

// A list made ready to draw: where each picture yarn's texture starts, and
// for each band of the tile's rows the segments that reach it, in drawing
// order.
struct Yarnmap::PreparedList {
    const SegmentList* Segments;
    std::vector<std::int32_t> Offsets; // empty without picture yarns
    RowBands Bands;
    std::size_t Drawn = 0; // segments in drawing order
};

Yarnmap::PreparedList Yarnmap::Prepare(const TilePixels& tile, int list)
{
    PreparedList prepared{&List(list), {}, RowBands(tile.Height, tile.Stride)};
    const SegmentList& segments = *prepared.Segments;
    const IndexList order = DrawingOrder(segments);

    // The looks, and where each picture yarn's texture starts, drawn in
    // drawing order.
    const ::Yarn* lastYarn = nullptr;
    const YarnLook* lastLook = nullptr;
    for (const std::uint32_t i : order) {
        const YarnSegment& s = segments[i];
        if (s.Yarn == nullptr)
            continue;
        if (s.Yarn != lastYarn) {
            lastYarn = s.Yarn;
            lastLook = &LookFor(*s.Yarn);
        }
        if (lastLook->Textured && Drawable(s, *lastLook)) {
            if (prepared.Offsets.empty())
                prepared.Offsets.assign(segments.size(), 0);
            TextureOffset = ProgramRandom::Below(lastLook->TextureWidth);
            prepared.Offsets[i] = TextureOffset;
            anyTextured_ = true;
        }
    }

    // The bands each segment reaches, listed by several workers; each keeps
    // the look of the yarn it met last.
    const unsigned workers = RowBands::WorkersOr(Workers);
    std::vector<std::pair<const ::Yarn*, const YarnLook*>> met(workers, {nullptr, nullptr});
    prepared.Bands.List(order, workers, [&](std::uint32_t run, std::uint32_t i, std::vector<RowBands::Range>& ranges) {
        const YarnSegment& s = segments[i];
        ranges.clear();
        if (s.Yarn == nullptr)
            return;
        auto& [yarn, look] = met[run];
        if (s.Yarn != yarn) {
            yarn = s.Yarn;
            look = &looks_.find(s.Yarn)->second;
        }
        BandsOf(s, *look, prepared.Bands, ranges);
    });
    prepared.Drawn = order.size();
    return prepared;
}

void Yarnmap::DrawLists(const TilePixels& tile, std::span<const int> lists, ImageRecord* filled,
                        std::int32_t divisor, IProgressReport* progress)
{
    if (!drawing_)
        looks_.clear();
    // Everything drawn at random is drawn here, list by list in drawing
    // order, before a pixel is written.
    std::vector<PreparedList> prepared;
    prepared.reserve(lists.size());
    std::int64_t total = 0;
    for (const int list : lists) {
        prepared.push_back(Prepare(tile, list));
        total += static_cast<std::int64_t>(prepared.back().Drawn);
    }

    // Band by band, each band filled, drawn list after list and repeated
    // across, so that it is brought into the cache once for all of them.
    const RowBands rows(tile.Height, tile.Stride);
    const std::uint32_t background = filled != nullptr ? imaging::valueForColor(*filled, BackgroundColor) : 0;
    const std::int64_t tileBytes = std::int64_t{tile.Width} * 3;
    const std::int64_t rowBytes = filled != nullptr ? std::int64_t{filled->width} * 3 : 0;
    const auto paint = [&](std::uint32_t band) {
        const RowWindow window{&tile, rows.Top(band), rows.Bottom(band)};
        if (filled != nullptr)
            for (std::int32_t y = window.Top; y < window.Bottom; ++y)
                fillSpan(*filled, y, 0, tile.Width, background);
        for (const PreparedList& list : prepared) {
            const SegmentList& segments = *list.Segments;
            const ::Yarn* lastYarn = nullptr;
            const YarnLook* look = nullptr;
            for (const std::uint32_t i : list.Bands.Items(band)) {
                const YarnSegment& s = segments[i];
                if (s.Yarn != lastYarn) {
                    lastYarn = s.Yarn;
                    look = &looks_.find(s.Yarn)->second;
                }
                PaintWrapped(window, s, *look, list.Offsets.empty() ? 0 : list.Offsets[i]);
            }
        }
        // Whole copies of the tile from the left, the last one clipped.
        if (filled != nullptr)
            for (std::int32_t y = window.Top; y < window.Bottom; ++y) {
                std::uint8_t* row = tile.Row(y);
                for (std::int64_t at = tileBytes; at < rowBytes; at += tileBytes)
                    std::memcpy(row + at, row, static_cast<std::size_t>(std::min(tileBytes, rowBytes - at)));
            }
    };
    // The bar runs through the lists' segments as the bands are finished.
    const std::int64_t before = SegmentsDrawn;
    const auto done = [&](std::uint32_t finished) {
        if (progress == nullptr || SegmentTotal <= 0)
            return;
        const std::int64_t drawn = before + total * finished / std::max<std::uint32_t>(rows.Count(), 1);
        const auto percent = static_cast<std::int32_t>(drawn * 100 / SegmentTotal / std::max(divisor, 1));
        if (percent != lastPercent_) {
            lastPercent_ = percent;
            progress->SetPercent(percent);
        }
    };
    done(0);
    rows.Run(RowBands::WorkersOr(Workers), paint, done);
    SegmentsDrawn = static_cast<std::int32_t>(before + total);
}

IndexList Yarnmap::DrawingOrder(const SegmentList& segments) const
{
    // Bars 0 to 5 (5 to 0 in the back view), each bar's segments in list
    // order; segments of other bars are not drawn. Several workers count and
    // place a run of neighbouring segments each, a run's segments of a bar
    // after those of the runs before.
    const auto rank = [this](std::int32_t bar) { return BackView ? kMaxBarCount - 1 - bar : bar; };
    const unsigned workers = RowBands::WorkersOr(Workers);
    const ItemRuns shares(segments.size(), workers, 65536);
    const std::uint32_t runs = shares.Count;
    std::vector<std::array<std::size_t, kMaxBarCount>> at(runs);
    const auto each = [&](std::uint32_t run, const auto& use) {
        for (std::size_t i = shares.First(run); i < shares.End(run); ++i)
            if (segments[i].Bar >= 0 && segments[i].Bar < kMaxBarCount)
                use(at[run][static_cast<std::size_t>(rank(segments[i].Bar))], i);
    };
    RunTasks(runs, workers, [&](std::uint32_t run) {
        at[run].fill(0);
        each(run, [](std::size_t& count, std::size_t) { ++count; });
    });
    std::size_t next = 0;
    for (std::size_t r = 0; r < kMaxBarCount; ++r)
        for (auto& runAt : at)
            next += std::exchange(runAt[r], next);
    IndexList order(next);
    RunTasks(runs, workers, [&](std::uint32_t run) {
        each(run, [&](std::size_t& place, std::size_t i) { order[place++] = static_cast<std::uint32_t>(i); });
    });
    return order;
}

void Yarnmap::BandsOf(const YarnSegment& s, const YarnLook& look, const RowBands& bands,
                      std::vector<RowBands::Range>& ranges) const
{
    ranges.clear();
    if (!(look.Width > 0) || Height < 1)
        return;
    const double y1 = Height - 1 - s.Y1;
    const double y2 = Height - 1 - s.Y2;
    const double reach = look.Width / 2 + 1;
    const double top = std::min(y1, y2) - reach;
    const double bottom = std::max(y1, y2) + reach;
    const auto add = [&](double from, double to) {
        from = std::max(from, 0.0);
        to = std::min(to, Height - 1.0);
        if (from <= to)
            ranges.push_back({bands.BandOf(static_cast<std::int32_t>(from)), bands.BandOf(static_cast<std::int32_t>(to))});
    };
    if (top >= 0 && bottom < Height) {
        add(top, bottom);
        return;
    }
    if (!Drawable(s, look))
        return;
    const std::int64_t last = TileIndex(std::max(y1, y2), Height) + 1;
    for (std::int64_t b = TileIndex(std::min(y1, y2), Height) - 1; b <= last; ++b)
        add(top - static_cast<double>(b * Height), bottom - static_cast<double>(b * Height));
    // Copies a tile apart overlap only when the band is taller than the tile.
    std::sort(ranges.begin(), ranges.end(), [](const RowBands::Range& a, const RowBands::Range& b) { return a.First < b.First; });
    std::size_t kept = 0;
    for (const RowBands::Range& r : ranges) {
        if (kept > 0 && r.First <= ranges[kept - 1].Last + 1)
            ranges[kept - 1].Last = std::max(ranges[kept - 1].Last, r.Last);
        else
            ranges[kept++] = r;
    }
    ranges.resize(kept);
}

void Yarnmap::DrawWrapped(TDravinaBitmap& tile, const YarnSegment& segment)
{
    ImageRecord* image = tile.GetHandle();
    if (image == nullptr || image->bitsPerPixel != 24 || segment.Yarn == nullptr)
        return;
    const TilePixels pixels = PixelsOf(*image);
    const YarnLook look = LookOf(*segment.Yarn);
    if (look.Textured && Drawable(segment, look))
        TextureOffset = ProgramRandom::Below(look.TextureWidth);
    PaintWrapped({&pixels, 0, pixels.Height}, segment, look, TextureOffset);
}

void Yarnmap::DrawSegment(TDravinaBitmap& tile, ::Yarn& yarn, double x1, double y1, double x2, double y2)
{
    ImageRecord* image = tile.GetHandle();
    if (image == nullptr || image->bitsPerPixel != 24)
        return;
    const TilePixels pixels = PixelsOf(*image);
    PaintBand({&pixels, 0, pixels.Height}, LookOf(yarn), TextureOffset, x1, y1, x2, y2);
}

Yarnmap::YarnLook Yarnmap::LookOf(::Yarn& yarn) const
{
    YarnLook look;
    look.Colour = TColorToRGB(static_cast<TColor>(yarn.Colour));
    look.Highlight = yarn.Refl;
    look.Transparency = yarn.Trans;

    // A picture yarn is as wide as the diameter its count gives at the
    // picture's resolution, taken in millimetres. One without a picture
    // column, a resolution or a count of 1 to 2,147,483,647 has no such width and
    // is drawn plain.
    const double count = std::trunc(yarn.Count);
    if (yarn.Designed && yarn.PictureWidth() >= 1 && yarn.Resolution > 0 && count >= 1 && count <= INT32_MAX) {
        const double pixels = YarnDiameter(yarn.Resolution, static_cast<std::int32_t>(count), yarn.CountUnit);
        const double millimetres = pixels * 25.4 / yarn.Resolution;
        const double width = millimetres * kPixelsPerCm * Zoom;
        if (pixels > 0 && std::isfinite(width)) {
            // A derived value: the design is not modified by it.
            yarn.Diameter = millimetres;
            look.Width = width > 0 ? width : 0;
            look.Textured = true;
            look.Texels = yarn.Picture.data();
            look.TextureWidth = yarn.PictureWidth();
            look.TextureStride = yarn.PictureSize() / Yarn::kPictureRows;
            return look;
        }
    }
    double width = YarnThickness(yarn.Count, yarn.Filaments) * kPixelsPerCm * Zoom;
    // Fine yarns keep some width: 0.5 pixels are drawn about 0.84 wide.
    if (width > 0 && width < 1)
        width = std::sqrt(std::sqrt(width));
    look.Width = std::isfinite(width) && width > 0 ? width : 0;
    return look;
}

const Yarnmap::YarnLook& Yarnmap::LookFor(::Yarn& yarn)
{
    const auto found = looks_.find(&yarn);
    if (found != looks_.end())
        return found->second;
    return looks_.emplace(&yarn, LookOf(yarn)).first->second;
}

bool Yarnmap::Drawable(const YarnSegment& s, const YarnLook& look) const
{
    const auto near = [](double v) { return std::fabs(v) < kFarthest; };
    return look.Width > 0 && near(s.X1) && near(s.Y1) && near(s.X2) && near(s.Y2) && (s.X1 != s.X2 || s.Y1 != s.Y2);
}

void Yarnmap::PaintWrapped(RowWindow window, const YarnSegment& s, const YarnLook& look,
                           std::int32_t textureOffset) const
{
    if (!(look.Width > 0) || Width < 1 || Height < 1)
        return;
    // Course 0 at the bottom; the front view shows the wales mirrored.
    const double x1 = BackView ? s.X1 : Width - 1 - s.X1;
    const double x2 = BackView ? s.X2 : Width - 1 - s.X2;
    const double y1 = Height - 1 - s.Y1;
    const double y2 = Height - 1 - s.Y2;
    // Copies that miss the tile (or this worker's rows) draw nothing. Most
    // segments lie inside the tile, so that their copies all lie outside.
    const double reach = look.Width / 2 + 1;
    const double left = std::min(x1, x2) - reach;
    const double right = std::max(x1, x2) + reach;
    const double top = std::min(y1, y2) - reach;
    const double bottom = std::max(y1, y2) + reach;
    if (left >= 0 && right < Width && top >= 0 && bottom < Height) {
        if (bottom >= window.Top && top <= window.Bottom)
            PaintBand(window, look, textureOffset, x1, y1, x2, y2);
        return;
    }
    if (!Drawable(s, look))
        return;
    const std::int64_t lastColumn = TileIndex(std::max(x1, x2), Width) + 1;
    const std::int64_t lastRow = TileIndex(std::max(y1, y2), Height) + 1;
    for (std::int64_t a = TileIndex(std::min(x1, x2), Width) - 1; a <= lastColumn; ++a) {
        const double dx = static_cast<double>(a * Width);
        if (right - dx < 0 || left - dx > Width)
            continue;
        for (std::int64_t b = TileIndex(std::min(y1, y2), Height) - 1; b <= lastRow; ++b) {
            const double dy = static_cast<double>(b * Height);
            if (bottom - dy < window.Top || top - dy > window.Bottom)
                continue;
            PaintBand(window, look, textureOffset, x1 - dx, y1 - dy, x2 - dx, y2 - dy);
        }
    }
}

void Yarnmap::PaintBand(RowWindow window, const YarnLook& look, std::int32_t textureOffset, double x1, double y1,
                        double x2, double y2) const
{
    const double t = look.Width;
    if (!(t > 0))
        return;
    const double half = t / 2;
    const TilePixels& image = *window.Tile;
    const std::int64_t top = std::max<std::int64_t>(window.Top, 0);
    const std::int64_t bottom = std::min<std::int64_t>(window.Bottom, image.Height) - 1;
    const std::int64_t firstRow = ClampedTrunc(std::min(y1, y2) - half - 1, top, bottom + 1);
    const std::int64_t lastRow = ClampedTrunc(std::floor(std::max(y1, y2) + half + 1), top - 1, bottom);
    const double firstColumn = static_cast<double>(ClampedTrunc(std::min(x1, x2) - half - 1, 0, image.Width));
    const double lastColumn =
        static_cast<double>(ClampedTrunc(std::floor(std::max(x1, x2) + half + 1), -1, std::int64_t{image.Width} - 1));
    if (firstRow > lastRow || firstColumn > lastColumn)
        return;

    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0))
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double nx = -dy / length;
    const double ny = dx / length;
    const double inverseUx = 1 / ux;
    const double inverseNx = 1 / nx;
    const PlainInk ink(look.Colour, look.Highlight, look.Transparency, ColorOnColor != 0);

    const bool four = !look.Textured && VectorShading && FourAtATime();
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        const double ry = static_cast<double>(y) - y1;
        const BandRow band{x1, ux, ry * uy, nx, ry * ny, length, half};
        double first = firstColumn;
        double last = lastColumn;
        NarrowColumns(ux, inverseUx, band.Along, 0, length, x1, first, last);
        NarrowColumns(nx, inverseNx, band.Across, -half, half, x1, first, last);
        const auto from = static_cast<std::int64_t>(first);
        const auto to = static_cast<std::int64_t>(last);
        std::uint8_t* row = image.Row(y);
        if (four) {
            ShadeRowFour(row, from, to, image.Width, band, ink);
            continue;
        }
        if (!look.Textured) {
            ShadeRow(row, from, to, band, ink);
            continue;
        }
        for (std::int64_t x = from; x <= to; ++x) {
            const double rx = static_cast<double>(x) - x1;
            const double a = rx * ux + band.Along;
            if (a < 0 || a > length)
                continue;
            const double c = rx * nx + band.Across;
            if (std::fabs(c) > half)
                continue;
            std::uint8_t* pixel = row + 3 * x;
            // 100 texels span one yarn width, along the band and across it.
            const std::int64_t width = look.TextureWidth;
            const auto along = static_cast<std::int64_t>(a / t * 100);
            const std::int64_t column = ((along % width + textureOffset) % width + width) % width;
            const std::int64_t texelRow = (static_cast<std::int64_t>(c / t * 100 + 50) % 100 + 100) % 100;
            const std::uint8_t* texel = look.Texels + texelRow * look.TextureStride + column * 3;
            if (texel[0] >= kClearTexel && texel[1] >= kClearTexel && texel[2] >= kClearTexel)
                continue;
            pixel[0] = texel[0];
            pixel[1] = texel[1];
            pixel[2] = texel[2];
        }
    }
}

void Yarnmap::ShadePlainPixel(std::uint8_t* pixel, const RGBQUAD& colour, double edge, double highlight,
                              double transparency, double r) const
{
    PlainInk(colour, highlight, transparency, ColorOnColor != 0).Shade(pixel, edge, r);
}
