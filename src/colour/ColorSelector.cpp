/*
 * Shows the chosen colour list (Choice) as a grid of xSquares_ by ySquares_ swatches, with a
 * scroll strip along the right edge. Cell sizes come from the control's size less 16 pixels for
 * the strip; the strip's range comes from the chosen count. Painting looks each swatch's colour up
 * in the palette by its code, and a click on a swatch removes that code from the list. AddColor
 * needs a palette set with SetPalette first. Every change to the list or the layout refreshes the
 * strip and repaints.
 */
#include "colour/ColorSelector.h"

#include "colour/Palette.h"

#include <algorithm>

TColorSelector::TColorSelector()
{
    // The control starts 96 by 96 pixels.
    SetBounds(0, 0, 96, 96);
    scrollBar_.OnScroll = [this](std::int32_t) { Invalidate(); };
    Resized();
}

void TColorSelector::recomputeCells()
{
    // Sixteen pixels on the right are kept for the strip: a width of 96 with 4 columns gives cells
    // 20 wide.
    cellWidth_ = (Width - 16) / xSquares_;
    cellHeight_ = Height / ySquares_;
    Invalidate();
}

void TColorSelector::Resized()
{
    recomputeCells();
    UpdateScrollBar();
}

void TColorSelector::Invalidate()
{
    // The range is refreshed before repainting so that it matches the current count.
    UpdateScrollBar();
    TGraphicControl::Invalidate();
}

void TColorSelector::UpdateScrollBar()
{
    scrollBar_.Left = Width - TScrollStrip::kWidth;
    scrollBar_.Top = 0;
    scrollBar_.Height = Height;
    scrollBar_.Visible = true;
    scrollBar_.LargeChange = ySquares_;
    scrollBar_.SmallChange = 1;
    const std::int32_t n = Choice.ChosenCount;
    // The range counts the hidden rows. With 4 columns, 3 rows and 20 colours, 19 / 4 - 3 + 1 = 2,
    // so the top row can scroll to row 2 and the last row shown, row 4, holds 16..19. A count up
    // to 12 gives 0.
    scrollBar_.SetRange(0, n < xSquares_ * ySquares_ ? 0 : (n - 1) / xSquares_ - ySquares_ + 1);
}

bool TColorSelector::AddColor(int code)
{
    // There is nothing to copy colours from until a palette is set.
    if (!palette_ || !Choice.Add(*palette_, code))
        return false;
    UpdateScrollBar();
    Invalidate();
    return true;
}

bool TColorSelector::DeleteColor(int code)
{
    if (!Choice.Delete(code))
        return false;
    UpdateScrollBar();
    Invalidate();
    return true;
}

void TColorSelector::SetPalette(TPalette* palette)
{
    palette_ = palette;
    // The chosen codes index the new palette, so each stored copy is refreshed from it.
    if (palette)
        for (std::int32_t i = 0; i < Choice.ChosenCount; ++i)
            Choice.Colors[static_cast<std::size_t>(i)].Copy(
                palette->GetColorData(Choice.Codes[static_cast<std::size_t>(i)]));
    recomputeCells();
    UpdateScrollBar();
    Change();
}

void TColorSelector::SetNumXSquares(int n)
{
    // Columns are limited to 1..16, and setting the current value does nothing.
    if (n < 1 || n > 16 || n == xSquares_)
        return;
    xSquares_ = n;
    recomputeCells();
}

void TColorSelector::SetNumYSquares(int n)
{
    if (n < 1 || n > 16 || n == ySquares_)
        return;
    ySquares_ = n;
    recomputeCells();
}

void TColorSelector::SetTab(int t)
{
    // The gap in pixels left around each swatch inside its cell, limited to 1..6.
    if (t < 1 || t > 6 || t == tab_)
        return;
    tab_ = t;
    recomputeCells();
}

void TColorSelector::SetCode(int position, std::uint8_t code)
{
    // Only Codes is written; a caller must pair this with SetNumber to keep the two lists in step.
    if (TPalette::ValidIndex(position))
        Choice.Codes[static_cast<std::size_t>(position)] = code;
}

void TColorSelector::SetNumber(int index, std::uint8_t position)
{
    if (TPalette::ValidIndex(index))
        Choice.Numbers[static_cast<std::size_t>(index)] = position;
}

void TColorSelector::Initial()
{
    Choice.Initial();
    UpdateScrollBar();
    Invalidate();
}

bool TColorSelector::LoadFromFile(const std::string& fileName, const std::string& section)
{
    // The strip and the picture are refreshed whether or not the load succeeded.
    const bool read = Choice.LoadFromIniFile(fileName, section);
    UpdateScrollBar();
    Invalidate();
    return read;
}

bool TColorSelector::SaveToFile(const std::string& fileName, const std::string& section) const
{
    return Choice.SaveToIniFile(fileName, section);
}

void TColorSelector::Change()
{
    if (OnChange)
        OnChange(this);
    Invalidate();
}

int TColorSelector::PointToSquare(int x, int y) const
{
    // A control too small for its grid has cells of zero size, so no point maps to a square.
    if (cellWidth_ <= 0 || cellHeight_ <= 0)
        return -1;
    if (x > Width - 1)
        x = Width - 16;
    x = std::max(x, 0);
    y = std::clamp(y, 0, Height - 1);
    // Square = column + xSquares_ x (row + scroll position): with 4 columns and the strip at 2, a
    // point in row 1, column 3 gives 3 + 4 x 3 = 15.
    return x / cellWidth_ + xSquares_ * (y / cellHeight_ + scrollBar_.Position());
}

void TColorSelector::Paint()
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle)
        return;
    c.Brush = TBrush{clWhite, BrushStyle::Solid, nullptr};
    c.FillRect({0, 0, Width, Height});
    if (cellWidth_ > 0 && cellHeight_ > 0)
        for (int row = 0; row < ySquares_; ++row)
            for (int column = 0; column < xSquares_; ++column) {
                // The same numbering that PointToSquare uses: (scroll position + row) x xSquares_
                // + column.
                const int n = scrollBar_.Position() * xSquares_ + column + row * xSquares_;
                const std::int32_t left = column * cellWidth_ + tab_;
                const std::int32_t top = row * cellHeight_ + tab_;
                // The swatch is inset by tab_ on each side of its cell.
                const std::int32_t right = left + cellWidth_ - 2 * tab_;
                const std::int32_t bottom = top + cellHeight_ - 2 * tab_;
                // Cells past the chosen count, or every cell when no palette is set, are painted
                // white.
                if (palette_ && n < TChoiceColor::kMaxColors && n < Choice.ChosenCount) {
                    c.Brush = TBrush{palette_->GetColor(Choice.Codes[static_cast<std::size_t>(n)]), BrushStyle::Solid,
                                     nullptr};
                    c.Pen = TPen{clBlack, 1, PenStyle::Solid, pmCopy};
                    c.Rectangle(left, top, right, bottom);
                } else {
                    c.Brush = TBrush{clWhite, BrushStyle::Solid, nullptr};
                    c.FillRect({left, top, right + 1, bottom + 1});
                }
            }
    scrollBar_.Paint(c);
}

void TColorSelector::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Strip clicks never reach the grid, and only the left button moves the strip.
    if (scrollBar_.Contains(x, y)) {
        if (button == mbLeft)
            scrollBar_.MouseDown(x, y);
        return;
    }
    TGraphicControl::MouseDown(button, shift, x, y);
    const int square = PointToSquare(x, y);
    // A click on an empty cell past the count does nothing.
    if (square >= 0 && square < Choice.ChosenCount)
        DeleteColor(Choice.Codes[static_cast<std::size_t>(square)]);
}

void TColorSelector::MouseMove(TShiftState shift, int x, int y)
{
    // While the strip is being dragged it takes every move, wherever the pointer is.
    if (scrollBar_.Dragging()) {
        scrollBar_.MouseMove(y);
        return;
    }
    TGraphicControl::MouseMove(shift, x, y);
}

void TColorSelector::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (scrollBar_.Dragging()) {
        scrollBar_.MouseUp();
        return;
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}
