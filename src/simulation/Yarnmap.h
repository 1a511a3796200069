#pragma once
// The yarn map of one simulation run: every loop, underlap and in-lay run of
// the solved stitch grid as a short chain of straight, thick segments, each
// with its bar and yarn, sorted into five depth lists; and the drawing of
// those segments as shaded yarn into one repeat tile, which is then copied
// over the whole simulation picture.
//
// The run builds the map once from the grid (Build writes every stitch's loop
// vector into the grid and keeps a pointer to it, not owned), draws it once
// and hands it to the shading passes, which read its grid and tile size.
// Segments are never changed after Build. They live in the map, list by list,
// in contiguous storage: the largest design has millions of them. Each list
// keeps its segments bar by bar, each bar's in the order they were made, as
// they are drawn.
//
// Depth lists, drawn List5 first and List1 last in the front view and the
// other way round in the back view:
//   List1  middle pieces of floats of the last bar (run kinds 2 and 4)
//   List2  the two head segments of every loop; first pieces of every run
//   List3  the two shoulder segments of every loop; last pieces of every run;
//          middle pieces of ordinary runs
//   List4  the four leg segments of every loop
//   List5  middle pieces of floats of the first bar (run kinds 3 and 5)
//
// Coordinates are the grid's, in tile pixels: x grows with the wale, y with
// the course; points of cells beyond the repeat are unwrapped, so segments may
// reach outside the tile and the drawing wraps them.

#include "document/Yarn.h"
#include "pictures/GdiTypes.h"
#include "platform/sys/LargeMemory.h"
#include "simulation/RenderResult.h"
#include "simulation/RowBands.h"
#include "simulation/Tricot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class IProgressReport;
class TDravinaBitmap;
struct ImageRecord;

struct YarnSegment {
    std::int32_t Bar;   // index of the bar in the design
    double Thickness;   // yarn width in pixels: YarnThickness x 41 x Zoom
    double X1;
    double Y1;
    double X2;
    double Y2;
    ::Yarn* Yarn;       // borrowed from the design's yarn list
};

// A depth list. Build sizes it and then writes every segment, so growing it
// leaves the segments as the memory was.
using SegmentList = std::vector<YarnSegment, platform::UninitialisedAllocator<YarnSegment>>;

// The large blocks of one run that the next can use again: the segment
// lists and the drawn tiles. Fresh memory costs far more to touch the first
// time than memory used before.
struct YarnmapBuffers {
    std::array<SegmentList, 5> Lists;
    std::vector<std::unique_ptr<TDravinaBitmap>> Tiles;
};

// The width in centimetres of a yarn of `count` denier and `filaments`
// filaments: 2 x sqrt(count x (3 ln(filaments) + 2) / (1.38 x 3.14 x 9000 x
// 100)), the logarithm taken as 0 for 1 filament or fewer. 0 for a count of 0
// or less, which gives no yarn.
double YarnThickness(double count, std::int32_t filaments);

class Yarnmap {
public:
    static constexpr int kListCount = 5;
    // Picture pixels per centimetre at zoom factor 1.
    static constexpr double kPixelsPerCm = 41.0;

    // `zoom` is the zoom factor; the map keeps its whole part.
    Yarnmap(std::int32_t width, std::int32_t height, double zoom, bool backView, bool colorOnColor,
            std::int32_t fuzz, TColor backgroundColor);
    Yarnmap(const Yarnmap&) = delete;
    Yarnmap& operator=(const Yarnmap&) = delete;
    ~Yarnmap();

    // Exchanges this map's large blocks with `kept`: a run takes those a run
    // before left there, to be used again when their size allows, and leaves
    // its own there at the end. What they hold is never read before it is
    // written again.
    void SwapBuffers(YarnmapBuffers& kept);

    // Keeps the grid, limits Fuzz to 0..99, sets every stitch's loop vector
    // and makes the segments (any made before are dropped). Takes two values
    // of the program-wide generator for every stitch above another stitch.
    // Groups of wales are made by up to Workers threads at once, the same
    // lists as one thread makes.
    void Build(Tricot& grid);

    // Draws the tile (eight tile variants, placed at random, with
    // `randomness`) and copies it to every tile position of the picture.
    // False when no tile can be had or no drawing context on the picture:
    // the picture is then as it was (the caller says there is not enough
    // memory). Progress runs from 0 to 100 either way. Writes the diameter of
    // every picture yarn it draws, a value derived from the yarn that leaves
    // the design unmodified. Several workers draw a tile, the same pixels as
    // one would; the call returns when they are done.
    bool Draw(TDravinaBitmap& picture, IProgressReport* progress, bool randomness);
    // The segments of one list (1 to 5), bar by bar, onto the tile.
    void DrawList(TDravinaBitmap& tile, int list, std::int32_t divisor, IProgressReport* progress);
    // One segment with its copies a whole tile away, so that the tile wraps
    // without a seam. A picture yarn draws its texture offset once here.
    void DrawWrapped(TDravinaBitmap& tile, const YarnSegment& segment);
    // One band from (x1, y1) to (x2, y2) in tile pixels, as they lie in the
    // tile (mirrored already).
    void DrawSegment(TDravinaBitmap& tile, ::Yarn& yarn, double x1, double y1, double x2, double y2);
    // Mixes a plain yarn into one blue-green-red pixel: `edge` is the cover of
    // the pixel's edge (at most 1), r its distance from the axis over half the
    // width (0 on the axis, 1 at the edge).
    void ShadePlainPixel(std::uint8_t* pixel, const RGBQUAD& colour, double edge, double highlight,
                         double transparency, double r) const;

    // The spandex and the run-in shading of the drawn picture (Shading.h):
    // effect 0 none, 1 solid, 2 wave, intensity 0 to 10; brightness holds
    // the bars' brightness-by-run-in flags.
    RenderResult ShadeSpandex(TDravinaBitmap& picture, std::int32_t effect, std::int32_t intensity,
                              std::uint8_t invert, IProgressReport* progress) const;
    RenderResult ShadeRunIn(TDravinaBitmap& picture, const BarFlags& brightness, IProgressReport* progress) const;

    // List 1 to 5.
    const SegmentList& List(int list) const;
    std::int64_t SegmentCount() const;

    std::int32_t TextureOffset = 0; // of the last picture-yarn segment drawn
    std::int32_t Width;             // of one repeat tile, pixels
    std::int32_t Height;
    std::int32_t Fuzz;              // loop irregularity, 0 to 99 after Build
    std::int32_t Zoom;              // whole part of the zoom factor
    std::uint8_t BackView;
    std::uint8_t ColorOnColor;
    TColor BackgroundColor;
    Tricot* Grid = nullptr;
    unsigned Workers = 0;           // threads of Build and Draw; 0 as the machine allows
    // Plain yarns are shaded four pixels at a time where the processor can,
    // giving the same pixels as one at a time (false).
    bool VectorShading = true;
    SegmentList List1;
    SegmentList List2;
    SegmentList List3;
    SegmentList List4;
    SegmentList List5;
    std::int32_t SegmentTotal = 0;  // of the five lists, set by Draw
    std::int32_t SegmentsDrawn = 0; // progress of Draw

private:
    struct Point {
        double x;
        double y;
    };
    // How one yarn is drawn: a plain band in its colour, or its picture.
    struct YarnLook {
        double Width = 0;          // pixels; a band not wider than 0 is not drawn
        bool Textured = false;
        RGBQUAD Colour;            // plain yarns, blue-green-red
        double Highlight = 0;
        double Transparency = 0;
        const std::uint8_t* Texels = nullptr; // picture yarns: 100 rows
        std::int32_t TextureWidth = 0;
        std::int64_t TextureStride = 0;
    };
    // The blue-green-red pixels of a tile: Width x Height, rows Stride bytes
    // apart, which may be the left part of a wider picture.
    struct TilePixels {
        std::uint8_t* Bits;
        std::int64_t Stride;
        std::int32_t Width;
        std::int32_t Height;
        std::uint8_t* Row(std::int64_t y) const { return Bits + y * Stride; }
    };
    static TilePixels PixelsOf(ImageRecord& picture);
    // The rows of a tile one drawing worker may write.
    struct RowWindow {
        const TilePixels* Tile;
        std::int32_t Top;
        std::int32_t Bottom; // excluded
    };

    // What one worker of Build makes segments with: while counting, the
    // count of each list's segments of each bar (bars beyond the design's
    // last together); while making them, where the next one goes.
    struct SegmentSlots {
        bool Counting = true;
        std::array<std::array<std::size_t, kMaxBarCount + 1>, kListCount> At{};
        std::size_t& Slot(int list, std::int32_t bar);
    };

    SegmentList& ListAt(int list);
    // The segments of the cells of wales first to last - 1, wale by wale.
    void BuildWales(std::int32_t first, std::int32_t last, SegmentSlots& slots);
    void BuildCellSegments(const Octopus& cell, std::int32_t wale, std::int32_t course, SegmentSlots& slots);
    void AddRunSegments(std::int32_t bar, ::Yarn* yarn, Point start, Point end, std::uint8_t kind,
                        SegmentSlots& slots);
    void AddLoopSegments(std::int32_t bar, ::Yarn* yarn, std::int32_t order, std::uint8_t lapCode, Point c,
                         Point v, Point s, Point w, SegmentSlots& slots);
    void Append(int list, const YarnSegment& segment, SegmentSlots& slots);

    // Drawing.
    // How a yarn is drawn; writes the diameter of a picture yarn.
    YarnLook LookOf(::Yarn& yarn) const;
    // The look of a yarn for the current drawing, made the first time it is
    // asked for.
    const YarnLook& LookFor(::Yarn& yarn);
    bool Drawable(const YarnSegment& segment, const YarnLook& look) const;
    // Fills the tile on the left of `picture` (a tile's own bitmap or a
    // picture one tile high) with the background, draws the five lists on it
    // and repeats each of its rows across the picture.
    void DrawTile(TDravinaBitmap& picture, std::int32_t divisor, IProgressReport* progress);
    struct PreparedList;
    PreparedList Prepare(const TilePixels& tile, int list);
    // The lists in turn on the tile, band of rows by band of rows by several
    // workers. With `filled`, the picture the tile lies on from its left,
    // each band is filled with the background first and its rows repeated
    // across that picture after.
    void DrawLists(const TilePixels& tile, std::span<const int> lists, ImageRecord* filled, std::int32_t divisor,
                   IProgressReport* progress);
    // The indexes of the list's segments in the order they are drawn.
    IndexList DrawingOrder(const SegmentList& segments) const;
    // The bands of the tile's rows the segment or a copy of it reaches.
    void BandsOf(const YarnSegment& segment, const YarnLook& look, const RowBands& bands,
                 std::vector<RowBands::Range>& ranges) const;
    void PaintWrapped(RowWindow window, const YarnSegment& segment, const YarnLook& look,
                      std::int32_t textureOffset) const;
    void PaintBand(RowWindow window, const YarnLook& look, std::int32_t textureOffset, double x1, double y1,
                   double x2, double y2) const;

    // The looks of the yarns met by the current drawing.
    std::unordered_map<const ::Yarn*, YarnLook> looks_;
    // Tiles of a run before, drawn over again when their size allows.
    std::vector<std::unique_ptr<TDravinaBitmap>> spareTiles_;
    bool drawing_ = false;     // inside Draw, which keeps the looks for all its tiles
    bool anyTextured_ = false; // a picture yarn was drawn: the variants differ
    std::int32_t lastPercent_ = -1;
};
