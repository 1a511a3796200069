#pragma once
// The design view's arithmetic: how large one repeat of the design is as a
// picture, how many times the view repeats it across and up, where the window
// puts its visible area, rulers and scroll bars on a screen of a given size,
// and how scrolling and dragging move the picture.
//
// The view shows the design's bottom right when both scroll positions are at
// their maximum, as the design chart does: an offset is how many pixels the
// picture is scrolled away from that corner (maximum - position).
//
// The view's picture is as wide as the whole repeated design, so a design
// whose picture would pass kDesignViewPictureBudget is refused rather than
// allocated (a complete needle repeat of the automatic mode can reach 2^31
// needles).

#include "document/KivLayer.h"

#include <cstdint>

// The most bytes the view's 24-bit picture may take.
inline constexpr std::int64_t kDesignViewPictureBudget = std::int64_t{256} << 20;
// The scroll bars' thickness.
inline constexpr int kDesignViewScrollBar = 16;

// One repeat of the design in pixels: cell width x (the complete needle
// repeat, at least 1, plus the span of the chain-link positions a, b and c of
// every course of every bar, 0 included); cell height x the course count.
struct DesignPictureSize {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};
DesignPictureSize DesignViewPictureSize(const KivLayer& layer, int cellWidth, int cellHeight);

// How often the view shows the design side by side and one above the other:
// across 8 below 128 pixels, 3 below 512, 2 below 800, else 1; up 3 below 512
// pixels, else 2.
struct DesignViewRepeats {
    int Across = 2;
    int Up = 2;
};
DesignViewRepeats DesignViewRepeatCounts(std::int64_t width, std::int64_t height);

struct ViewBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const ViewBounds&) const = default;
};

struct DesignViewLayout {
    // Whole cells of the cell width that fit the screen (at least one each way).
    int Columns = 0;
    int VisibleWidth = 0;
    int VisibleHeight = 0;
    // The rulers along the bottom and right edges of the visible area, inside it.
    ViewBounds RulerX, RulerY;
    int ClientWidth = 0;
    int ClientHeight = 0;
    ViewBounds HorzScrollBar, VertScrollBar;
    // The whole repeated design's height, at least the visible height.
    std::int64_t ImageHeight = 0;
    // The view's picture: as wide as the repeated design (at least the
    // visible width) and as high as the visible area.
    std::int64_t ViewWidth = 0;
    std::int64_t ViewHeight = 0;
    // Scroll maxima, and whether the repeated design passes the visible area.
    std::int64_t HorzMax = 0;
    std::int64_t VertMax = 0;
    bool HorzEnabled = false;
    bool VertEnabled = false;

    // Whether the view's picture stays within kDesignViewPictureBudget.
    bool Fits() const;
};

// The layout for a screen of screenWidth x screenHeight pixels, cells of W x H
// pixels, one repeat of width x height pixels shown `repeats` times, and
// rulers `rulerThick` pixels thick. Cell sizes below 1 count as 1.
DesignViewLayout LayoutDesignView(int screenWidth, int screenHeight, int W, int H, std::int64_t width,
                                  std::int64_t height, const DesignViewRepeats& repeats, int rulerThick);

// Where a paint takes the view's picture from and puts it: the view is
// scrolled hOffset pixels away from its right edge; the part of the picture
// that fills the visible area starts at SourceX and lands at (DestX, DestY) of
// the visible area (a picture narrower than the area sits at its right).
struct DesignViewPlacement {
    std::int64_t SourceX = 0;
    std::int64_t DestX = 0;
    std::int64_t DestY = 0;
};
DesignViewPlacement PlaceDesignView(const DesignViewLayout& layout, std::int64_t hOffset);

// The row of the point paper that the view's top row shows when the view is
// scrolled vOffset pixels up: (-vOffset) modulo the cell height, 0 or more.
int PointPaperRow(std::int64_t vOffset, int cellHeight);

// A drag: the horizontal position while the mouse is `moved` pixels left of
// where the drag began (negative: right) is start + moved, scaled from the
// picture's overhang to the scroll range (the same here, kept as the view
// scrolls by pixels); the vertical one start + moved. Both kept within 0 and
// the maximum.
std::int64_t DragHorzPosition(const DesignViewLayout& layout, std::int64_t start, std::int64_t moved);
std::int64_t DragVertPosition(const DesignViewLayout& layout, std::int64_t start, std::int64_t moved);
// Where a horizontal drag starts for a scroll position: the position scaled
// from the scroll range to the picture's overhang; 0 without a range.
std::int64_t DragHorzStart(const DesignViewLayout& layout, std::int64_t position);
