#pragma once
// TVLayerImage: the layered picture view. It holds a stack of 1 to 99 layers
// (bottom first), shows the current layer's picture as `Bitmap` and paints the
// whole stack: the layers below the current one, the current one through its
// mask, the layers above through theirs.
//
// Two composites keep painting independent of the number of layers: `Lower`
// (the visible layers below the current one) and `Upper` with `UpperMask`
// (the visible layers above it). MakeBeforeBitmap rebuilds them whenever the
// current layer, a visibility or the list changes; painting never does. A
// composite to which exactly one layer contributes is that layer's own
// picture (the shared flags say so) and is never freed by the view; every
// other composite belongs to the view.
//
// Layers are combined as C = (C AND M) OR (P AND NOT M): C the picture being
// built, P a layer's picture, M its mask. A stack is either 24-bit pictures
// with 1-bit masks or 8-bit pictures with 8-bit masks in the view's Palette.
//
// Besides the live paint the view can cache one finished screen picture while
// inactive, keep a background picture (the stack up to the current layer),
// repaint one picture rectangle, let a caller draw over its screen area, draw
// the whole stack scaled onto any context, and flood-fill the current layer.

#include "kit/VImage.h"
#include "kit/VLayer.h"
#include "pictures/VBitmap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform { class BinaryStream; }

class TVLayerImage : public TVImage {
public:
    static constexpr std::size_t kMaxLayers = 99;

    using TPaintRangeEvent = std::function<void(TVImage* sender, DrawContext* dc, int x, int y)>;
    using TRectEditEvent = std::function<void(DrawContext* dc, int x, int y, void* data)>;
    using TImageEditEvent = std::function<void(TVImage* sender, DrawContext* dc)>;
    using TFillMatch = std::function<bool(std::uint8_t* row, std::uint8_t* maskRow, int x)>;
    using TFillAction = std::function<void(std::uint8_t* row, int x)>;

    TVLayerImage();
    ~TVLayerImage() override;

    std::uint8_t BackgroundMode = 0;
    TColor BorderColor = 0;
    std::int32_t LayerIndex = -1;
    std::uint32_t BackgroundColor = 0;
    TDravinaBitmap* Lower = nullptr;
    TDravinaBitmap* Upper = nullptr;
    TDravinaBitmap* UpperMask = nullptr;
    TDravinaBitmap* CurrentMask = nullptr;
    bool CurrentVisible = true;
    bool Active = true;
    TPaintRangeEvent OnPaintRange;
    bool LowerShared = false;
    bool UpperShared = false;
    std::array<RGBQUAD, 256> Palette{};
    std::vector<std::unique_ptr<TVLayer>> Layers;

    void SetBorderColor(TColor color);

    // Layers. Indices outside the list throw std::out_of_range.
    int AddLayer(const std::string& name, std::int32_t width, std::int32_t height, int bits, std::uint32_t colour,
                 const RGBQUAD* palette);
    void SetIndex(std::int32_t index);
    void ResizeLayer(std::int32_t width, std::int32_t height, std::uint32_t colour);
    void ChangeBitmap(TVLayer* layer);
    void CopyRGN(TVLayer* layer);
    int MakeBeforeBitmap();
    bool CreateLower();
    bool CreateUpper();
    void DeleteLower();
    void DeleteUpper();

    // Editing the stack. What would break its rules is refused with 0 (or
    // false) and changes nothing: a 100th layer, a masked layer at the bottom
    // (inserting below the current layer while the bottom one is current,
    // exchanging with the bottom layer), deleting the bottom or only layer,
    // merging into a hidden bottom layer that is current.
    int InsertLayer(const std::string& name, std::int32_t width, std::int32_t height, int bits,
                    std::uint32_t colour, const RGBQUAD* palette);
    int DeleteLayer();
    int CopyLayer(const std::string& name);
    int ExchangeLayer(std::int32_t index1, std::int32_t index2);
    void ResizeStretchLayer(std::int32_t width, std::int32_t height);
    // A visibility switch is StartLayerVisibleChange (the layer's flag) and
    // then LayerVisibleChange (the current layer stays) or
    // EndOfLayerVisibleChange (that layer becomes current).
    void StartLayerVisibleChange(std::int32_t index, bool visible);
    int EndOfLayerVisibleChange(std::int32_t index, bool visible);
    int LayerVisibleChange(std::int32_t index, bool visible);
    bool MergeVisibleLayer();
    int MergeVisibleList();
    bool FlattenLayer();
    int FlattenList();
    // A layer's picture (and through `mask`, its mask; null for the bottom
    // layer), still owned by the layer. A caller that changed it gives it back
    // with SetLayerBitmap and calls MakeBeforeBitmap to see the change.
    TDravinaBitmap* GetLayerBitmap(std::int32_t index, TDravinaBitmap** mask);
    void SetLayerBitmap(std::int32_t index);
    // The visible stack composed into a new picture (null on failure), or the
    // rectangle of it drawn onto `dc` at (0, 0). The sub-picture and the grid
    // are not part of it.
    std::unique_ptr<TDravinaBitmap> Composition();
    void Composition(DrawContext* dc, TRect rect);

    // Layer files (byte layout in kit/LayerFile.h). The stream forms write
    // or read at the stream's position, so a stack can be one section of a
    // larger file; the path forms save through a temporary file renamed over
    // the target. A stack that cannot be read whole leaves the view's layers
    // and palette as they were.
    bool SaveToLayerFile(platform::BinaryStream& file);
    bool SaveToLayerFile(platform::BinaryStream& file, const TRect& rect);
    bool LoadFromLayerFile(platform::BinaryStream& file, const RGBQUAD* palette);
    bool SaveToLayerFile(const std::string& path);
    bool SaveToLayerFile(const std::string& path, const TRect& rect);
    bool LoadFromLayerFile(const std::string& path, const RGBQUAD* palette);
    // Reads a whole stack into `layers` (8-bit pictures with `palette`) and
    // the stored current index into `current`; `layers` is left empty unless
    // the result is Ok.
    static LayerFileStatus ReadLayerStack(platform::BinaryStream& file, const RGBQUAD* palette,
                                          std::vector<std::unique_ptr<TVLayer>>& layers, std::int32_t& current);

    // Colours and palette.
    bool Create(std::int32_t width, std::int32_t height, int bits, std::uint32_t colour, const RGBQUAD* palette);
    void SetBackgroundColor(std::uint32_t colour, const RGBQUAD* palette);
    void ChangeRGBColors(const RGBQUAD* palette);
    void RearrangeColors(const RGBQUAD* palette);

    // Painting and coordinates.
    void Paint() override;
    void PaintTop();
    bool Paint_GridLine(DrawContext& dc, double posX, double posY, std::int32_t width, std::int32_t height);
    std::int32_t BitmapToCanvasX(std::int32_t x);
    std::int32_t BitmapToCanvasY(std::int32_t y);
    std::int32_t CanvasToBitmapX(std::int32_t x) const;
    std::int32_t CanvasToBitmapY(std::int32_t y) const;
    void SetCrossPos(TPoint p);
    bool PositionChange() override { return true; }
    void PropertyChange() override { Invalidate(); }

    // Selection-region outline: the next phase on the control, or drawn into
    // another picture at its own scale. With OutlineLayer set, the outline
    // follows that layer's selection instead of the current layer's and is
    // drawn as part of every paint; the call then moves it on a phase and
    // asks for a repaint, so it shows on a host that only draws in its paint.
    void OutlineBitmapRgn(bool libraryFrame);
    std::int32_t OutlineLayer = -1;
    void WAOutlineBitmapRgn(TDravinaBitmap* picture, bool libraryFrame);

    // Cached, background, partial and full-view painting.
    bool Deactivate();
    bool Activate();
    bool InitBackGround(std::uint8_t flags);
    int InitBackGround();
    void ExitBackGround(std::uint8_t flags);
    bool MakeBackGround();
    bool IsBack() const;
    bool RectPaint(TRect rect, bool noFullView);
    bool RectEditPaint(TRect rect, const TRectEditEvent& edit, void* data);
    void PaintImageEdit(const TImageEditEvent& edit);
    void FullViewPaint(DrawContext* dc, std::int32_t num, std::int32_t den);

    // Flood fill of the current layer from `start`, 4-connected, within
    // `limit` (the whole picture when null). FloodFill changes the picture
    // through `fill`; FloodFillMask changes nothing and returns the area as
    // the set bits of `visited`.
    void FloodFill(TPoint start, const TFillMatch& match, const TFillAction& fill, TRect& bounds,
                   const TRect* limit);
    bool FloodFillMask(TPoint start, const TFillMatch& match, const TFillAction& fill, TRect& bounds,
                       TVBitmap* visited, const TRect* limit);

    // Whether a live paint of any layered view is running.
    static bool Painting() { return painting_; }

protected:
    // With CoordinationTransfer and a picture, mouse events report picture points.
    TPoint PictureOf(int x, int y) const override;

private:
    // Sets a program-wide flag for the life of a paint.
    class PaintGuard {
    public:
        explicit PaintGuard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
        ~PaintGuard()
        {
            if (entered_)
                flag_ = false;
        }
        PaintGuard(const PaintGuard&) = delete;
        PaintGuard& operator=(const PaintGuard&) = delete;
        // False when a paint guarded by the same flag was already running.
        bool entered() const { return entered_; }

    private:
        bool& flag_;
        bool entered_;
    };

    // The visible area of the live paint.
    struct ViewArea {
        std::int32_t posX = 0, posY = 0, cols = 0, rows = 0, screenW = 0, screenH = 0;
    };
    ViewArea paint_init() const;
    void paint_init2(const ViewArea& area);
    bool hasPixels() const { return Bitmap && Bitmap->GetHandle(); }
    // The picture of OutlineLayer when it is a layer with a selection region.
    const TDravinaBitmap* outlineLayerPicture() const;
    RegionTransform viewTransform() const;
    bool eightBits() const { return Bitmap && Bitmap->BitsPerPixel == 8; }
    int compositeBits() const { return eightBits() ? 8 : 24; }
    // The fill of the owned composites: palette entry 1 for 8 bits, else
    // BackgroundColor.
    TColor compositeFill() const;
    bool makeComposite(TDravinaBitmap*& composite, TDravinaBitmap*& mask);
    bool rebuildComposites();
    // The stack over the picture area (x, y, cols, rows) into `c`, which is
    // created at that size.
    bool composeArea(TDravinaBitmap& c, std::int32_t x, std::int32_t y, std::int32_t cols, std::int32_t rows,
                     bool withSub = true);
    // A new layer at the stack's depth, its picture filled with `colour` and
    // its mask (when it has one) white; null when a picture cannot be made.
    std::unique_ptr<TVLayer> makeLayer(const std::string& name, bool hasMask, std::int32_t width,
                                       std::int32_t height, int bits, std::uint32_t colour, const RGBQUAD* palette);
    // The end of every change of the list, the current layer or a
    // visibility: the composites and, in background mode, the background.
    int rebuildAfterChange();
    // Puts a new layer on top of the stack and makes it the current one.
    void appendLayer(std::unique_ptr<TVLayer> layer);
    // Makes `layer`, the one at `index`, the current layer: its picture takes
    // the current selection region and the one it replaces is swapped out.
    // The composites are left to the caller.
    void switchTo(TVLayer& layer, std::int32_t index);
    // A merge or flatten takes the current picture's selection region out
    // while it composes (`held`) and gives it back to the current picture
    // afterwards, whether it failed (putBackRegion) or the composite
    // `result` became the current picture (takeComposite).
    void putBackRegion(const std::unique_ptr<Region>& held);
    bool takeComposite(TDravinaBitmap& result, const std::unique_ptr<Region>& held);
    // Runs `change` on every layer but the current one, swapped in around it.
    void changeOtherLayers(const std::function<void(TVLayer&)>& change);
    bool shown(std::size_t index) const;
    // Whether the stack makes a file the reader takes: every picture and mask
    // allocated at one size and depth, names within the limit, and the
    // rectangle (when given) of a size the reader takes.
    bool savable(const TRect* rect) const;
    bool saveLayers(platform::BinaryStream& file, const TRect* rect);
    void SubPaint(TDravinaBitmap& c, TDravinaBitmap& scratch, std::int32_t posX, std::int32_t posY,
                  std::int32_t cols, std::int32_t rows);
    // Stretches `c` onto a new screen picture of w x h and lays the view's
    // mask area over it; false when a picture or context cannot be made.
    bool makeScreen(TDravinaBitmap& c, TDravinaBitmap& screen, std::int32_t x, std::int32_t y, std::int32_t cols,
                    std::int32_t rows, std::int32_t w, std::int32_t h);
    bool rectPaint(TRect rect, bool fullView, const TRectEditEvent* edit, void* data);
    void outline(DrawContext& dc, const ImageRecord& picture, const RegionTransform& t, bool libraryFrame);
    void floodScan(TPoint start, const TFillMatch& match, const TFillAction& fill, TRect& bounds, TVBitmap& visited,
                   const TRect& limit, bool writeBack);

    static bool painting_;
    static bool fullViewPainting_;
};
