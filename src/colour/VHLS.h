#pragma once
// TVHLS: a colour shown as hue (degrees, 0 right, growing counter-clockwise),
// lightness and saturation (percent), picked with the mouse in one of three
// layouts: a hue/saturation disc beside a lightness triangle, the same two
// one above the other, or a hue ring around a lightness/saturation triangle.
// Every paint builds its two pictures pixel by pixel (one HLS conversion a
// pixel), draws the markers into them with an XOR pen and copies them on.

#include "kit/GraphicControl.h"
#include "pictures/DravinaBitmap.h"

#include <cstdint>

enum TKindHLS { HSeparation, VSeparation, Union };

// Where the pictures go and the measures they are drawn with.
struct HlsLayout {
    TRect a{};   // the hue picture (disc, or ring with triangle)
    TRect b{};   // the lightness picture (not used by Union)
    std::int32_t size = 0; // W = H
    std::int32_t r = 0;
    // Union only.
    std::int32_t ri = 0, t = 0, rw = 0, rm = 0, x0 = 0, k = 0;
    double slope = 0;
    // Large enough to draw and to map points.
    bool valid = false;
};
HlsLayout CalculateHlsLayout(TKindHLS kind, std::int32_t width, std::int32_t height);

// The mouse mappings, in picture coordinates.
struct HueSat {
    int hue = 0;
    int sat = 0;
};
HueSat HueSatAt(const HlsLayout& l, int x, int y);     // the disc
int LigAt(const HlsLayout& l, int y);                  // the lightness triangle
int RingHueAt(const HlsLayout& l, int x, int y);       // the ring
struct LigSat {
    int lig = 0;
    int sat = 0;
};
LigSat TriangleLigSatAt(const HlsLayout& l, int x, int y); // the Union triangle

class TVHLS : public TGraphicControl {
public:
    TVHLS();

    TNotifyEvent OnHueChange;
    TNotifyEvent OnLigChange;
    TNotifyEvent OnSatChange;
    TNotifyEvent OnColorChange;

    TColor Color() const { return color_; }
    int Hue() const { return hue_; }
    int Lig() const { return lig_; }
    int Sat() const { return sat_; }
    TKindHLS Kind() const { return kind_; }
    RGBQUAD Rgb() const { return rgb_; }
    const HlsLayout& Layout() const { return layout_; }
    bool RingDragged() const { return ringDragged_; }
    bool TriangleDragged() const { return triangleDragged_; }

    void SetColor(TColor c);
    void SetHue(int h);
    void SetLig(int l);
    void SetSat(int s);
    void SetHLSKind(TKindHLS kind);
    void ChangeColor();
    // The RGBQUAD of the current values, nothing else.
    void CRunHLS();

    void CalculatePosition() { layout_ = CalculateHlsLayout(kind_, Width, Height); }
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    void fire(const TNotifyEvent& e)
    {
        if (e)
            e(this);
    }
    void paintSeparated();
    void paintUnion();

    TDravinaBitmap pictureA_;
    TDravinaBitmap pictureB_;
    HlsLayout layout_;
    int hue_ = 0;
    int lig_ = 0;
    int sat_ = 0;
    RGBQUAD rgb_{};
    TColor color_ = 0;
    bool ringDragged_ = false;
    bool triangleDragged_ = false;
    TKindHLS kind_ = HSeparation;
    bool clearNext_ = false;
};
