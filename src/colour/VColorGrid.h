#pragma once
// TVColorGrid: a grid of coloured cells that lays itself out to its size,
// scrolls by Pos when the cells do not fit at the 18-pixel pitch, and reports
// the cell under a point. A grid under 18 pixels either way has no room for a
// cell: it paints its background and maps no point.

#include "kit/GraphicControl.h"

#include <cstdint>
#include <vector>

struct ColorGridLayout {
    bool laidOut = false;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    bool scrolling = false;
    std::int32_t maxPos = 0;

    // The rectangle of the cell at a position (index - Pos).
    TRect CellRect(std::int32_t position) const;
};
// The layout of n cells (n > 0) in a control of width x height.
ColorGridLayout CalculateColorGridLayout(std::int32_t width, std::int32_t height, std::int32_t n);

class TVColorGrid : public TGraphicControl {
public:
    TVColorGrid();

    TColor BackColor() const { return backColor_; }
    std::int32_t ColorCount() const { return static_cast<std::int32_t>(colours_.size()); }
    std::int32_t Pos() const { return pos_; }
    bool Outline() const { return outline_; }
    std::int32_t Selected() const { return selected_; }
    const ColorGridLayout& Layout() const { return layout_; }
    TColor CellColor(std::int32_t index) const { return colours_.at(static_cast<std::size_t>(index)); }

    // Cells below the old count keep their colour, new ones take BackColor.
    // A negative count is refused.
    void SetColorCount(std::int32_t n);
    // Ignored for an index outside 0 .. count - 1.
    void ReDrawCell(std::int32_t index, TColor colour);
    void DrawNullSquare();
    // Taken only while the grid scrolls, within 0 .. the largest position.
    void SetPos(std::int32_t p);
    void SetOutline(bool b);
    void SetBackColor(TColor c);
    // The first cell containing the point, or -1; with Outline set the cell
    // found becomes the selected one.
    std::int32_t GetColorIndex(std::int32_t x, std::int32_t y);
    // The layout again after a change of size.
    void CalculateWidHei();

    void Paint() override;

private:
    TColor backColor_ = clWhite;
    std::vector<TColor> colours_;
    std::int32_t pos_ = 0;
    bool outline_ = false;
    std::int32_t selected_ = -1;
    ColorGridLayout layout_;
};
