/*
 * Implements the palette grid control. PaletteGridLayout turns the control's size and square
 * counts into cell sizes and maps a point to an entry. TDIB256Palette keeps the first visible
 * entry first_, the chosen and cursor entries, and a scroll strip along its right edge. A change
 * of size or square count goes through UpdateCellSizes and then UpdateScrollBar, which sets a
 * scroll range only when called with full. The strip's OnScroll calls SBScroll, which moves first_
 * by whole rows counted from 2. Each colour edit goes through edit to the bound palette and then
 * ColorChange, which fires OnColorChange and repaints.
 */
#include "colour/DIB256Palette.h"

#include <algorithm>

int PaletteGridLayout::MouseCoord(int x, int y, int first) const
{
    if (!CanMap())
        return -1;
    // A point past the right edge is taken as width - 16, the right end of the squares' area, and
    // the clamps below pull it into the last column. Example: width 146 with 8 columns gives cells
    // 16 wide, so x = 200 becomes 130, column 8, clamped to 7.
    if (x > width - 1)
        x = width - 16;
    x = std::max(x, 0);
    y = std::clamp(y, 0, height - 1);
    // A point in the strip right of the squares, or in the slack below the
    // last row, belongs to the nearest square shown.
    const int column = std::min(x / CellWidth(), xSquares - 1);
    const int row = std::min(y / CellHeight(), ySquares - 1);
    // Entries run row by row from first. With 8 columns, row 2, column 3 and first 10 give 10 + 19
    // = 29.
    return std::min(row * xSquares + column + first, TPalette::kLastUsable);
}

TDIB256Palette::TDIB256Palette()
{
    SetBounds(0, 0, 100, 100);
    layout_.width = Width;
    layout_.height = Height;
    scrollBar_.OnScroll = [this](std::int32_t position) { SBScroll(position); };
    UpdateCellSizes(false);
    // Without full the scroll range stays 0 until a palette is bound or the square counts change.
    UpdateScrollBar(false);
}

void TDIB256Palette::announceAll()
{
    // ColorChange fires OnColorChange and marks the grid for repainting. The cursor and UseColor
    // listeners are then told, even when nothing about them changed.
    ColorChange();
    if (OnCursorIndexChange)
        OnCursorIndexChange(this);
    if (OnUseColorChange)
        OnUseColorChange(this);
}

void TDIB256Palette::SetPalette(TPalette* palette)
{
    palette_ = palette;
    UpdateCellSizes(true);
    UpdateScrollBar(true);
    // Unbinding with null refreshes the layout but announces nothing.
    if (palette)
        announceAll();
}

bool TDIB256Palette::LoadFromFile(const std::string& fileName)
{
    // Without a bound palette nothing is read and the result is false, yet the grid still
    // refreshes and announces below.
    const bool read = palette_ && palette_->LoadFromFile(fileName);
    UpdateCellSizes(true);
    UpdateScrollBar(true);
    announceAll();
    return read;
}

bool TDIB256Palette::SaveToFile(const std::string& fileName) const
{
    return palette_ && palette_->SaveToFile(fileName);
}

void TDIB256Palette::ColorChange()
{
    if (OnColorChange)
        OnColorChange(this);
    Invalidate();
}


void TDIB256Palette::Copy(int index, const TColorData& entry) { edit([&](TPalette& p) { p.Copy(index, entry); }); }
void TDIB256Palette::SetNormal(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    edit([&](TPalette& p) { p.SetNormal(index, r, g, b); });
}
void TDIB256Palette::SetBookColor(int index, ColourBook book, std::uint16_t page, std::uint8_t number,
                                  std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    edit([&](TPalette& p) { p.SetBookColor(index, book, page, number, r, g, b); });
}
void TDIB256Palette::SetUserColor(int index, std::uint16_t kind, std::uint16_t page, std::uint8_t number,
                                  std::uint8_t r, std::uint8_t g, std::uint8_t b, std::string_view libraryFileName,
                                  std::string_view colorName, std::string_view pantoneColorName,
                                  std::string_view bookName)
{
    edit([&](TPalette& p) { p.SetUserColor(index, kind, page, number, r, g, b, libraryFileName, colorName, pantoneColorName,
                             bookName); });
}
void TDIB256Palette::SetUserColor(int index, TColorData& source) { edit([&](TPalette& p) { p.SetUserColor(index, source); }); }
void TDIB256Palette::SetPantoneColor2(int index, TColorData& source)
{
    edit([&](TPalette& p) { p.SetPantoneColor2(index, source); });
}

void TDIB256Palette::SetChoiceIndex(std::uint8_t index)
{
    // Choosing the entry already chosen fires no event and does not scroll.
    if (!palette_ || index == ChoiceIndex)
        return;
    ChoiceIndex = index;
    const int shown = layout_.xSquares * layout_.ySquares;
    if (index < first_ || index >= first_ + shown) {
        // Scroll so that the chosen entry sits about in the middle row.
        const int row = std::clamp((index - 1) / layout_.xSquares - layout_.ySquares / 2, 0, scrollBar_.Max);
        first_ = static_cast<std::uint8_t>(row * layout_.xSquares + 2);
        scrollBar_.SetPositionQuietly(row);
    }
    // UseColor only grows. Choosing an entry above it raises it to that entry, and choosing one
    // below leaves it as it is.
    if (palette_->UseColor < index)
        palette_->UseColor = index;
    if (OnChoiceIndexChange)
        OnChoiceIndexChange(this);
    Invalidate();
}

void TDIB256Palette::SetCursorIndex(std::uint8_t index)
{
    if (index == CursorIndex)
        return;
    CursorIndex = index;
    if (OnCursorIndexChange)
        OnCursorIndexChange(this);
}

void TDIB256Palette::SetNumXSquares(int n)
{
    // Out-of-range or unchanged counts are ignored. Any change recomputes the cells and the full
    // scroll range.
    if (n < 1 || n > 16 || n == layout_.xSquares)
        return;
    layout_.xSquares = n;
    UpdateCellSizes(true);
    UpdateScrollBar(true);
}

void TDIB256Palette::SetNumYSquares(int n)
{
    if (n < 1 || n > 16 || n == layout_.ySquares)
        return;
    layout_.ySquares = n;
    UpdateCellSizes(true);
    UpdateScrollBar(true);
}

void TDIB256Palette::SetTab(int t)
{
    if (t < 1 || t > 6 || t == tab_)
        return;
    tab_ = t;
    Invalidate();
}

std::uint16_t TDIB256Palette::GetUseColor() const
{
    return palette_ ? palette_->UseColor : 0;
}

void TDIB256Palette::SetUseColor(std::uint16_t v)
{
    if (!palette_ || palette_->UseColor == 0)
        return;
    palette_->UseColor = v;
    if (OnUseColorChange)
        OnUseColorChange(this);
}

TColor TDIB256Palette::entryColor(int index) const
{
    return palette_ ? palette_->GetColor(index) : clBlack;
}

TColor TDIB256Palette::GetFGColor() const { return entryColor(ChoiceIndex); }
TColor TDIB256Palette::GetBGColor() const { return entryColor(1); }
TColor TDIB256Palette::GetCursorColor() const { return entryColor(CursorIndex); }

RGBQUAD TDIB256Palette::GetForegroundRgb() const
{
    return palette_ ? palette_->GetColorData(ChoiceIndex).Rgb : RGBQUAD{};
}

RGBQUAD TDIB256Palette::GetBackgroundRgb() const
{
    return palette_ ? palette_->GetColorData(1).Rgb : RGBQUAD{};
}

TColor TDIB256Palette::GetFGCOLORREF(int bits) const
{
    // With 8 bits the result refers to palette slot ChoiceIndex rather than holding the colour
    // itself.
    return bits == 8 ? PaletteIndex(ChoiceIndex) : GetFGColor();
}

TColor TDIB256Palette::GetBGCOLORREF(int bits) const
{
    return bits == 8 ? PaletteIndex(1) : GetBGColor();
}

void TDIB256Palette::Resized()
{
    UpdateCellSizes(false);
    UpdateScrollBar(false);
}

void TDIB256Palette::UpdateCellSizes(bool redraw)
{
    layout_.width = Width;
    layout_.height = Height;
    cellWidth_ = layout_.CellWidth();
    cellHeight_ = layout_.CellHeight();
    if (redraw)
        Invalidate();
}

void TDIB256Palette::UpdateScrollBar(bool full)
{
    // CellWidth leaves 16 pixels at the right for this strip, which spans the control's full
    // height.
    scrollBar_.Left = Width - TScrollStrip::kWidth;
    scrollBar_.Top = 0;
    scrollBar_.Height = Height;
    scrollBar_.Visible = true;
    // Without full the range collapses to 0, so scrolling is off until a full update sets 0 to
    // ScrollMax. With 8 columns and 6 rows ScrollMax is 250 / 8 - 6 + 1 = 26, and a page scroll
    // moves ySquares rows.
    if (!full) {
        scrollBar_.SetRange(0, 0);
        return;
    }
    scrollBar_.SetRange(0, layout_.ScrollMax());
    scrollBar_.LargeChange = layout_.ySquares;
    scrollBar_.SmallChange = 1;
}

void TDIB256Palette::SBScroll(std::int32_t position)
{
    // Position 3 with 8 columns gives first_ = 26. The clamp keeps first_ within 2 to kLastUsable
    // for any position.
    first_ = static_cast<std::uint8_t>(std::clamp(layout_.xSquares * position + 2, 2, TPalette::kLastUsable));
    scrollBar_.SetPositionQuietly(position);
    Invalidate();
}

void TDIB256Palette::DrawSquare(int position)
{
    TCanvas& c = *GetCanvas();
    // Nothing is drawn without a palette, for a position outside the grid, or when the control is
    // too small for a cell.
    if (!palette_ || position < 0 || position >= layout_.xSquares * layout_.ySquares || !layout_.CanMap())
        return;
    const int e = first_ + position;
    const int column = position % layout_.xSquares;
    const int row = position / layout_.xSquares;
    // Each square is inset by tab_ on every side of its cell. With cells 30 wide and tab_ 2,
    // column 1 spans x 32 to 60, which leaves 4 pixels between neighbouring squares.
    const std::int32_t left = tab_ + column * cellWidth_;
    const std::int32_t top = tab_ + row * cellHeight_;
    const std::int32_t right = left + cellWidth_ - 2 * tab_;
    const std::int32_t bottom = top + cellHeight_ - 2 * tab_;

    // Squares past the last usable entry are filled black with no pen, so they vanish into the
    // black background.
    if (e > TPalette::kLastUsable) {
        c.Brush = TBrush{clBlack, BrushStyle::Solid, nullptr};
        c.Pen = TPen{clBlack, 1, PenStyle::Clear, pmCopy};
    } else if (Designing) {
        c.Brush = TBrush{clWhite, BrushStyle::Solid, nullptr};
        c.Pen = TPen{clBlack, 3, PenStyle::Solid, pmCopy};
    } else {
        const TColor colour = palette_->GetColor(e);
        c.Brush = TBrush{colour, BrushStyle::Solid, nullptr};
        // The chosen square shows no frame.
        c.Pen = TPen{e == ChoiceIndex ? colour : clBlack, 3, PenStyle::Solid, pmCopy};
    }
    c.Rectangle(left, top, right, bottom);
    // A grey line along the inner right and bottom edges gives used squares a shaded edge.
    if (e <= TPalette::kLastUsable) {
        c.Pen = TPen{0x808080, 1, PenStyle::Solid, pmCopy};
        c.MoveTo(right, top + 1);
        c.LineTo(right, bottom - 1);
        c.LineTo(left + 1, bottom - 1);
    }
}

void TDIB256Palette::Paint()
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle)
        return;
    // The black fill shows in the gaps between squares and behind empty squares. The strip is
    // painted after the squares.
    c.Brush = TBrush{clBlack, BrushStyle::Solid, nullptr};
    c.FillRect({0, 0, Width, Height});
    for (int p = 0; p < layout_.xSquares * layout_.ySquares; ++p)
        DrawSquare(p);
    scrollBar_.Paint(c);
}

void TDIB256Palette::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Remembered for DblClick, which follows this press when the press completes a double-click.
    pressedOnScrollBar_ = scrollBar_.Contains(x, y);
    if (pressedOnScrollBar_) {
        if (button == mbLeft)
            scrollBar_.MouseDown(x, y);
        return;
    }
    // Only a left press on the grid chooses the entry under it. Other buttons only repaint and
    // pass the press on.
    if (button == mbLeft) {
        const int index = MouseCoord(x, y);
        if (index >= 0)
            SetChoiceIndex(static_cast<std::uint8_t>(index));
    }
    Invalidate();
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TDIB256Palette::MouseMove(TShiftState shift, int x, int y)
{
    // While the strip is being dragged, every move goes to it, even off the strip, and the release
    // ends the drag in MouseUp.
    if (scrollBar_.Dragging()) {
        scrollBar_.MouseMove(y);
        return;
    }
    if (scrollBar_.Contains(x, y))
        return;
    const int index = MouseCoord(x, y);
    if (index >= 0) {
        // The field is set directly, so OnCursorIndexChange fires on every move over an entry, not
        // only when the entry changes as it does in SetCursorIndex.
        CursorIndex = static_cast<std::uint8_t>(index);
        if (OnCursorIndexChange)
            OnCursorIndexChange(this);
    }
    TGraphicControl::MouseMove(shift, x, y);
}

void TDIB256Palette::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (scrollBar_.Dragging()) {
        scrollBar_.MouseUp();
        return;
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TDIB256Palette::DblClick()
{
    if (!pressedOnScrollBar_)
        TGraphicControl::DblClick();
}
