#pragma once
// TColorSelector: shows a TChoiceColor list as a grid of squares coloured
// from a bound palette (not owned), with a scroll bar along its right edge;
// a click on a square removes that colour from the list.

#include "colour/ChoiceColor.h"
#include "colour/ScrollStrip.h"
#include "kit/GraphicControl.h"

#include <cstdint>
#include <string>

class TPalette;

class TColorSelector : public TGraphicControl {
public:
    TColorSelector();

    TNotifyEvent OnChange;
    TChoiceColor Choice;

    std::int32_t Count() const { return Choice.ChosenCount; }
    std::int32_t Tab() const { return tab_; }
    std::int32_t XSquares() const { return xSquares_; }
    std::int32_t YSquares() const { return ySquares_; }
    std::int32_t CellWidth() const { return cellWidth_; }
    std::int32_t CellHeight() const { return cellHeight_; }
    const TScrollStrip& ScrollBar() const { return scrollBar_; }
    TPalette* SourcePalette() const { return palette_; }

    bool AddColor(int code);
    bool DeleteColor(int code);
    void SetPalette(TPalette* palette);
    void SetNumXSquares(int n);
    void SetNumYSquares(int n);
    void SetTab(int t);
    int GetCode(int position) const { return Choice.Codes.at(static_cast<std::size_t>(position)); }
    int GetNumber(int index) const { return Choice.Numbers.at(static_cast<std::size_t>(index)); }
    // Direct writes into the list, as the list's owner keeps it; positions
    // and indexes outside 0..255 are ignored.
    void SetCode(int position, std::uint8_t code);
    void SetNumber(int index, std::uint8_t position);
    const TColorData& GetColorMap(int position) const { return Choice.Colors.at(static_cast<std::size_t>(position)); }
    void Initial();
    void Invalid() { Invalidate(); }
    bool LoadFromFile(const std::string& fileName, const std::string& section);
    bool SaveToFile(const std::string& fileName, const std::string& section) const;
    // The square under a point (the list position it shows).
    int PointToSquare(int x, int y) const;
    void Change();
    // Cells and scroll bar for the control's size.
    void Resized() override;
    // A repaint, with the scroll bar brought up to date first.
    void Invalidate();
    void UpdateScrollBar();

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void recomputeCells();

    TPalette* palette_ = nullptr;
    std::int32_t tab_ = 2;
    std::int32_t xSquares_ = 5;
    std::int32_t ySquares_ = 4;
    std::int32_t cellWidth_ = 0;
    std::int32_t cellHeight_ = 0;
    TScrollStrip scrollBar_;
};
