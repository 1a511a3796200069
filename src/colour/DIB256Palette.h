#pragma once
// TDIB256Palette: the palette grid. It shows entries 2 to 251 of a bound
// palette (not owned) as a grid of squares with a scroll bar along its right
// edge, keeps the chosen (foreground) entry and the entry under the mouse,
// and its Set operations change the bound palette and announce the change.
//
// The grid only ever shows entries 2 to 251 as colours: the first visible
// entry is 2 plus a whole number of rows, a point never maps below the first
// visible entry or above 251, and squares of entries 252 and above are drawn
// empty (black on the black background).

#include "colour/Palette.h"
#include "colour/ScrollStrip.h"
#include "kit/GraphicControl.h"

#include <cstdint>
#include <string>
#include <string_view>

// The cell sizes of a grid of the given size, and the entry under a point.
struct PaletteGridLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t xSquares = 8;
    std::int32_t ySquares = 6;

    std::int32_t CellWidth() const { return (width - 16) / xSquares; }
    std::int32_t CellHeight() const { return height / ySquares; }
    bool CanMap() const { return CellWidth() > 0 && CellHeight() > 0; }
    // The entry shown at a point, for the first visible entry `first`; -1
    // when the control is too small to hold a cell. A point right of the
    // squares or below them maps into the last column or row, and nothing
    // maps above 251.
    int MouseCoord(int x, int y, int first) const;
    // The scroll bar's largest position once the range is set.
    std::int32_t ScrollMax() const { return 250 / xSquares - ySquares + 1; }
};

class TDIB256Palette : public TGraphicControl {
public:
    TDIB256Palette();

    std::uint8_t ChoiceIndex = 2;
    std::uint8_t CursorIndex = 2;
    // Stored with the form; the control itself never reads it.
    bool ClickEnablesColor = false;

    TNotifyEvent OnChoiceIndexChange;
    TNotifyEvent OnColorChange;
    TNotifyEvent OnCursorIndexChange;
    TNotifyEvent OnUseColorChange;

    std::int32_t Tab() const { return tab_; }
    std::int32_t XSquares() const { return layout_.xSquares; }
    std::int32_t YSquares() const { return layout_.ySquares; }
    std::int32_t CellWidth() const { return cellWidth_; }
    std::int32_t CellHeight() const { return cellHeight_; }
    std::uint8_t FirstVisible() const { return first_; }
    const TScrollStrip& ScrollBar() const { return scrollBar_; }
    TPalette* Palette() const { return palette_; }

    void SetPalette(TPalette* palette);
    // Reads the file into the bound palette; whatever the result, the grid
    // then announces the colours, the cursor and UseColor.
    bool LoadFromFile(const std::string& fileName);
    // False, with the old file left as it was, when the file could not be written.
    bool SaveToFile(const std::string& fileName) const;

    void Copy(int index, const TColorData& entry);
    void SetNormal(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void SetBookColor(int index, ColourBook book, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                      std::uint8_t g, std::uint8_t b);
    void SetPrinterColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b)
    {
        SetBookColor(index, ColourBook::Printer, page, number, r, g, b);
    }
    void SetPantone1000(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b)
    {
        SetBookColor(index, ColourBook::Pantone1000, page, number, r, g, b);
    }
    void SetPantoneTextile(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b)
    {
        SetBookColor(index, ColourBook::PantoneTextile, page, number, r, g, b);
    }
    void SetDVStandardColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                            std::uint8_t b)
    {
        SetBookColor(index, ColourBook::DVStandard, page, number, r, g, b);
    }
    void SetDVTextileColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b)
    {
        SetBookColor(index, ColourBook::DVTextile, page, number, r, g, b);
    }
    void SetPantoneColor(int index, std::uint16_t page, std::uint8_t number, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b)
    {
        SetBookColor(index, ColourBook::Pantone, page, number, r, g, b);
    }
    void SetUserColor(int index, std::uint16_t kind, std::uint16_t page, std::uint8_t number, std::uint8_t r,
                      std::uint8_t g, std::uint8_t b, std::string_view libraryFileName, std::string_view colorName,
                      std::string_view pantoneColorName = {}, std::string_view bookName = {});
    void SetUserColor(int index, TColorData& source);
    void SetPantoneColor2(int index, TColorData& source);
    // OnColorChange, then a repaint.
    void ColorChange();

    void SetChoiceIndex(std::uint8_t index);
    void SetCursorIndex(std::uint8_t index);
    void SetNumXSquares(int n);
    void SetNumYSquares(int n);
    void SetTab(int t);
    std::uint16_t GetUseColor() const;
    void SetUseColor(std::uint16_t v);

    // Colours of the chosen entry, entry 1 and the entry under the mouse;
    // black without a palette.
    TColor GetFGColor() const;
    TColor GetBGColor() const;
    TColor GetCursorColor() const;
    RGBQUAD GetForegroundRgb() const;
    RGBQUAD GetBackgroundRgb() const;
    // For 8 bits the palette-index colour reference of the entry, otherwise its colour.
    TColor GetFGCOLORREF(int bits) const;
    TColor GetBGCOLORREF(int bits) const;

    // The entry at a point; -1 when the control is too small for a cell.
    int MouseCoord(int x, int y) const { return layout_.MouseCoord(x, y, first_); }
    // The control's size changed: new cell sizes, no repaint, and the scroll
    // range is 0 until the next SetPalette, LoadFromFile or SetNum*Squares.
    void Resized() override;
    void UpdateCellSizes(bool redraw);
    void UpdateScrollBar(bool full);
    // The scroll bar moved to a position: the view follows it.
    void SBScroll(std::int32_t position);

    void Paint() override;
    void DrawSquare(int position);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // OnDblClick, unless the press that made the double-click fell on the
    // scroll bar: that is two presses on the bar, which scroll, and no
    // double-click on an entry.
    void DblClick() override;

private:
    TColor entryColor(int index) const;
    // The Set operations: the palette's operation of the same name, then ColorChange.
    template <class Change>
    void edit(Change change)
    {
        if (palette_)
            change(*palette_);
        ColorChange();
    }
    void announceAll();

    TPalette* palette_ = nullptr;
    PaletteGridLayout layout_;
    std::int32_t tab_ = 2;
    std::int32_t cellWidth_ = 0;
    std::int32_t cellHeight_ = 0;
    std::uint8_t first_ = 2;
    TScrollStrip scrollBar_;
    // Whether the last press fell on the scroll bar.
    bool pressedOnScrollBar_ = false;
};
