#pragma once
// TVCMY: a colour shown as three bars, cyan, magenta and yellow (the
// complements of red, green and blue, 0..255 each), each filled in proportion
// to its amount and labelled with its percentage; the user drags a bar to
// change it. The label is drawn into a white picture off the control and
// ANDed onto the bar, so the bar shows through the white and the text stays
// dark.

#include "kit/GraphicControl.h"
#include "pictures/DravinaBitmap.h"

#include <array>
#include <cstdint>
#include <string>

enum TKindCMY { Horizontal, Vertical };

// The three bars of a control of the given size: unit U, bar length L and
// the rectangles (left, top to right, bottom).
struct CmyLayout {
    std::int32_t unit = 0;
    std::int32_t length = 0;
    std::array<TRect, 3> bars{};
};
CmyLayout CalculateCmyLayout(TKindCMY kind, std::int32_t width, std::int32_t height);
// The bar value at a coordinate along the bars (already limited to 5 .. L + 5).
int CmyValueAt(TKindCMY kind, std::int32_t along, std::int32_t length);
// "0%" .. "100%".
std::string CmyLabel(int value);

class TVCMY : public TGraphicControl {
public:
    TVCMY();

    TNotifyEvent OnCyanChange;
    TNotifyEvent OnMagentaChange;
    TNotifyEvent OnYellowChange;
    TNotifyEvent OnColorChange;
    platform::Font Font;

    TKindCMY Kind() const { return kind_; }
    TColor Color() const { return color_; }
    int Cyan() const { return values_[0]; }
    int Magenta() const { return values_[1]; }
    int Yellow() const { return values_[2]; }
    const std::string& Label(int bar) const { return labels_[static_cast<std::size_t>(bar)]; }
    const CmyLayout& Layout() const { return layout_; }
    // The dragged bar (0 cyan, 1 magenta, 2 yellow) or -1.
    int Dragged() const { return dragged_; }

    void SetColor(TColor c);
    void SetCyan(int v) { setValue(0, v); }
    void SetMagenta(int v) { setValue(1, v); }
    void SetYellow(int v) { setValue(2, v); }
    void SetCMYKind(TKindCMY kind);
    void ChangeColor();
    // The end of a bar's filled part.
    std::int32_t GetLength(int v) const { return v * layout_.length / 255 + 5; }
    static int GetPercentage(int v) { return v * 100 / 255; }
    void CalculatePosition() { layout_ = CalculateCmyLayout(kind_, Width, Height); }

    void Paint() override;
    // Paints one bar and its label (0 cyan, 1 magenta, 2 yellow).
    void PaintBar(int bar);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Dispatch(std::uint32_t message) override;

private:
    void setValue(int bar, int v);
    void fireBar(int bar);
    void paintBar(TCanvas& canvas, int bar);
    void sizeLabelPicture();

    TKindCMY kind_ = Horizontal;
    TColor color_ = 0;
    std::array<int, 3> values_{};
    std::array<std::string, 3> labels_{"0%", "0%", "0%"};
    CmyLayout layout_;
    int dragged_ = -1;
    TDravinaBitmap labelPicture_;
    bool labelSized_ = false;
};
