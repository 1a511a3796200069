// The drawing of the yarn map. Each segment is a straight band as wide as
// its yarn, shaded like a cylinder in the yarn's colour or textured with the
// yarn's picture, drawn with its copies a whole tile away so that the tile
// joins its neighbours without a seam.
//
// The tile's rows are split into bands, each drawn by its own worker walking
// every segment in drawing order and writing only its own rows; every pixel
// thus sees the same operations in the same order as on one thread. What is
// drawn at random (where a yarn picture starts) is drawn beforehand, in
// drawing order, on the calling thread, which also draws the first band and
// reports the progress.

#include "simulation/Yarnmap.h"

#include "colour/ColorConvert.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"
#include "common/Random.h"
#include "common/ProgressReport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

namespace {

constexpr std::int32_t kVariants = 8;
// A texel this light in all three channels lets the tile show through.
constexpr std::uint8_t kClearTexel = 235;
// No tile reaches this far; a segment that does is not drawn.
constexpr double kFarthest = 1e9;
// Rows of a tile per worker, at least, and workers at most.
constexpr std::int32_t kBandRows = 64;
constexpr unsigned kMaxWorkers = 8;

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
// hold, with a column to spare on each side; the exact test is left to the
// caller.
void NarrowColumns(double k, double m, double low, double high, double x0, double& lo, double& hi)
{
    if (std::fabs(k) < 1e-9)
        return;
    double first = x0 + (low - m) / k;
    double last = x0 + (high - m) / k;
    if (k < 0)
        std::swap(first, last);
    lo = std::max(lo, std::floor(first) - 1);
    hi = std::min(hi, std::ceil(last) + 1);
}

unsigned WorkerCount(std::int32_t rows)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto bands = static_cast<unsigned>(std::max<std::int32_t>(1, rows / kBandRows));
    return std::min({cores, kMaxWorkers, bands});
}

// Runs work(band, top, bottom) over the rows split into `bands` bands, band 0
// on this thread; returns when every band is done. Bands no thread can be had
// for are drawn here too.
template <class Work>
void ForEachBand(std::int32_t rows, unsigned bands, const Work& work)
{
    const auto edge = [&](unsigned k) {
        return static_cast<std::int32_t>(std::int64_t{rows} * k / bands);
    };
    std::vector<std::jthread> workers;
    unsigned started = 1;
    try {
        for (; started < bands; ++started)
            workers.emplace_back(work, started, edge(started), edge(started + 1));
    } catch (const std::system_error&) {
    }
    work(0u, edge(0), edge(1));
    for (unsigned k = started; k < bands; ++k)
        work(k, edge(k), edge(k + 1));
}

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

    std::vector<std::unique_ptr<TDravinaBitmap>> tiles;
    const auto newTile = [&]() -> TDravinaBitmap* {
        auto tile = std::make_unique<TDravinaBitmap>();
        if (Width < 1 || Height < 1 || !tile->Create(Width, Height, 24))
            return nullptr;
        tile->FillRect(BackgroundColor, {0, 0, Width, Height});
        tiles.push_back(std::move(tile));
        return tiles.back().get();
    };
    TDravinaBitmap* first = newTile();
    DrawContext* dc = first != nullptr ? picture.GetDC() : nullptr;
    if (dc == nullptr) {
        report(100);
        return false;
    }

    SegmentTotal = static_cast<std::int32_t>(std::min<std::int64_t>(SegmentCount(), INT32_MAX));
    SegmentsDrawn = 0;
    drawing_ = true;
    bool drawn = true;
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
    drawing_ = false;
    looks_.clear();

    if (drawn) {
        std::vector<DrawContext*> sources;
        for (const auto& tile : tiles)
            sources.push_back(tile->GetDC());
        // Whole tiles from the top left; the last column and row are clipped
        // by the picture.
        for (std::int32_t c = 0; c <= picture.Width / Width; ++c)
            for (std::int32_t r = 0; r <= picture.Height / Height; ++r) {
                const std::size_t k = randomness ? static_cast<std::size_t>(ProgramRandom::Below(kVariants)) : 0;
                dc->bitBlt(c * Width, r * Height, Width, Height, sources[k % sources.size()], 0, 0, SRCCOPY);
            }
        for (std::size_t k = 0; k < tiles.size(); ++k)
            tiles[k]->ReleaseDC(sources[k]);
    }
    picture.ReleaseDC(dc);
    report(100);
    return drawn;
}

void Yarnmap::DrawTile(TDravinaBitmap& tile, std::int32_t divisor, IProgressReport* progress)
{
    for (int step = 0; step < kListCount; ++step)
        DrawList(tile, BackView ? step + 1 : kListCount - step, divisor, progress);
}

void Yarnmap::DrawList(TDravinaBitmap& tile, int list, std::int32_t divisor, IProgressReport* progress)
{
    ImageRecord* image = tile.GetHandle();
    if (image == nullptr || image->bitsPerPixel != 24 || list < 1 || list > kListCount)
        return;
    if (!drawing_)
        looks_.clear();
    const std::vector<YarnSegment>& segments = List(list);

    // Where each picture yarn's texture starts, in drawing order.
    std::vector<std::int32_t> offsets;
    ForEachInDrawingOrder(segments, [&](std::size_t i, const YarnSegment& s) {
        if (s.Yarn == nullptr)
            return;
        const YarnLook& look = LookFor(*s.Yarn);
        if (!look.Textured || !Drawable(s, look))
            return;
        if (offsets.empty())
            offsets.assign(segments.size(), 0);
        TextureOffset = ProgramRandom::Below(look.TextureWidth);
        offsets[i] = TextureOffset;
        anyTextured_ = true;
    });

    const auto work = [&](unsigned band, std::int32_t top, std::int32_t bottom) {
        PaintList({image, top, bottom}, segments, offsets, divisor, band == 0, progress);
    };
    ForEachBand(image->height, WorkerCount(image->height), work);
}

template <class Visit>
void Yarnmap::ForEachInDrawingOrder(const std::vector<YarnSegment>& segments, Visit visit) const
{
    for (std::int32_t step = 0; step < kMaxBarCount; ++step) {
        const std::int32_t bar = BackView ? kMaxBarCount - 1 - step : step;
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (segments[i].Bar == bar)
                visit(i, segments[i]);
    }
}

void Yarnmap::PaintList(RowWindow window, const std::vector<YarnSegment>& segments,
                        const std::vector<std::int32_t>& offsets, std::int32_t divisor, bool reports,
                        IProgressReport* progress)
{
    const ::Yarn* lastYarn = nullptr;
    const YarnLook* look = nullptr;
    ForEachInDrawingOrder(segments, [&](std::size_t i, const YarnSegment& s) {
        if (reports) {
            const std::int64_t percent =
                SegmentTotal > 0 ? std::int64_t{SegmentsDrawn} * 100 / SegmentTotal / std::max(divisor, 1) : 0;
            if (progress != nullptr && percent != lastPercent_) {
                lastPercent_ = static_cast<std::int32_t>(percent);
                progress->SetPercent(lastPercent_);
            }
            ++SegmentsDrawn;
        }
        if (s.Yarn == nullptr)
            return;
        if (s.Yarn != lastYarn) {
            lastYarn = s.Yarn;
            look = &looks_.find(s.Yarn)->second;
        }
        PaintWrapped(window, s, *look, offsets.empty() ? 0 : offsets[i]);
    });
}

void Yarnmap::DrawWrapped(TDravinaBitmap& tile, const YarnSegment& segment)
{
    ImageRecord* image = tile.GetHandle();
    if (image == nullptr || image->bitsPerPixel != 24 || segment.Yarn == nullptr)
        return;
    const YarnLook look = LookOf(*segment.Yarn);
    if (look.Textured && Drawable(segment, look))
        TextureOffset = ProgramRandom::Below(look.TextureWidth);
    PaintWrapped({image, 0, image->height}, segment, look, TextureOffset);
}

void Yarnmap::DrawSegment(TDravinaBitmap& tile, ::Yarn& yarn, double x1, double y1, double x2, double y2)
{
    ImageRecord* image = tile.GetHandle();
    if (image == nullptr || image->bitsPerPixel != 24)
        return;
    PaintBand({image, 0, image->height}, LookOf(yarn), TextureOffset, x1, y1, x2, y2);
}

Yarnmap::YarnLook Yarnmap::LookOf(::Yarn& yarn) const
{
    YarnLook look;
    look.Colour = TColorToRGB(static_cast<TColor>(yarn.Colour));
    look.Highlight = yarn.Refl;
    look.Transparency = yarn.Trans;

    // A picture yarn is as wide as the diameter its count gives at the
    // picture's resolution, taken in millimetres. One without a picture
    // column, a resolution or a count of 1 to 32,767 has no such width and
    // is drawn plain.
    const double count = std::trunc(yarn.Count);
    if (yarn.Designed && yarn.PictureWidth() >= 1 && yarn.Resolution > 0 && count >= 1 && count <= INT16_MAX) {
        const double pixels = YarnDiameter(yarn.Resolution, static_cast<std::int16_t>(count), yarn.CountUnit);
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
    if (!Drawable(s, look) || Width < 1 || Height < 1)
        return;
    // Course 0 at the bottom; the front view shows the wales mirrored.
    const double x1 = BackView ? s.X1 : Width - 1 - s.X1;
    const double x2 = BackView ? s.X2 : Width - 1 - s.X2;
    const double y1 = Height - 1 - s.Y1;
    const double y2 = Height - 1 - s.Y2;
    const double reach = look.Width / 2 + 1;
    const double left = std::min(x1, x2) - reach;
    const double right = std::max(x1, x2) + reach;
    const double top = std::min(y1, y2) - reach;
    const double bottom = std::max(y1, y2) + reach;
    const std::int64_t lastColumn = TileIndex(std::max(x1, x2), Width) + 1;
    const std::int64_t lastRow = TileIndex(std::max(y1, y2), Height) + 1;
    for (std::int64_t a = TileIndex(std::min(x1, x2), Width) - 1; a <= lastColumn; ++a) {
        const double dx = static_cast<double>(a * Width);
        // Copies that miss the tile (or this worker's rows) draw nothing.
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
    ImageRecord& image = *window.Tile;
    const std::int64_t top = std::max<std::int64_t>(window.Top, 0);
    const std::int64_t bottom = std::min<std::int64_t>(window.Bottom, image.height) - 1;
    const std::int64_t firstRow = ClampedTrunc(std::min(y1, y2) - half - 1, top, bottom + 1);
    const std::int64_t lastRow = ClampedTrunc(std::floor(std::max(y1, y2) + half + 1), top - 1, bottom);
    const double firstColumn = static_cast<double>(ClampedTrunc(std::min(x1, x2) - half - 1, 0, image.width));
    const double lastColumn =
        static_cast<double>(ClampedTrunc(std::floor(std::max(x1, x2) + half + 1), -1, std::int64_t{image.width} - 1));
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

    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        const double ry = static_cast<double>(y) - y1;
        const double ay = ry * uy;
        const double cy = ry * ny;
        double from = firstColumn;
        double to = lastColumn;
        NarrowColumns(ux, ay, 0, length, x1, from, to);
        NarrowColumns(nx, cy, -half, half, x1, from, to);
        std::uint8_t* row = image.row(y);
        for (auto x = static_cast<std::int64_t>(from); x <= static_cast<std::int64_t>(to); ++x) {
            const double rx = static_cast<double>(x) - x1;
            const double a = rx * ux + ay;
            if (a < 0 || a > length)
                continue;
            const double across = std::fabs(rx * nx + cy);
            if (across > half)
                continue;
            std::uint8_t* pixel = row + 3 * x;
            if (!look.Textured) {
                ShadePlainPixel(pixel, look.Colour, std::min(half - across, 1.0), look.Highlight,
                                look.Transparency, across / half);
                continue;
            }
            // 100 texels span one yarn width, along the band and across it.
            const std::int64_t width = look.TextureWidth;
            const auto along = static_cast<std::int64_t>(a / t * 100);
            const std::int64_t column = ((along % width + textureOffset) % width + width) % width;
            const double c = rx * nx + cy;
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
    const double q = 1 - std::sqrt(edge) * (1 - transparency);
    const double alpha = std::sqrt(1 - r * r) * (0.5 - q) + 0.5;
    // A highlight on the axis falling to a shadow at the edge.
    const double lift = ColorOnColor ? 0.0 : (1 - r * r) * 96 * highlight - r * r * 48 * (highlight + 1);
    const std::uint8_t channels[3] = {colour.rgbBlue, colour.rgbGreen, colour.rgbRed};
    for (int i = 0; i < 3; ++i) {
        const double v = pixel[i] * (1 - alpha) + channels[i] * alpha + lift;
        pixel[i] = !(v > 0) ? 0 : v >= 255 ? 255 : static_cast<std::uint8_t>(v);
    }
}
