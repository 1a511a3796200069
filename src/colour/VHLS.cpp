/*
 * Computes the layouts and mouse mappings of TVHLS and paints it. CalculateHlsLayout derives every
 * measure from the control's size, and Paint, MouseDown and MouseMove each recompute it first, so
 * a resize needs no other call. The value setters clamp, invalidate, fire their own event and then
 * call ChangeColor, which rebuilds rgb_ and color_ and fires OnColorChange. MouseMove writes the
 * fields directly and fires the same events. Each paint rebuilds the pictures from hue_, lig_ and
 * sat_, so markers drawn with the XOR pen never need erasing. In Union, MouseDown chooses the ring
 * or the triangle and MouseMove changes only the chosen part.
 */
#include "colour/VHLS.h"

#include "colour/ColorConvert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Angle of the point (b, a) in degrees, from -180 to 180.
double Atan2Deg(double a, double b) { return std::atan2(a, b) / kDegree; }

// One pixel of a 24-bit picture in the colour of hue h at lightness l and
// saturation s (fractions).
void PutHls(ImageRecord& picture, std::int32_t x, std::int32_t y, double h, double l, double s)
{
    // Points past the picture's edge are dropped, so callers may draw whole circles and triangles
    // without their own bounds checks.
    if (!picture.contains(x, y))
        return;
    std::uint8_t r = 0, g = 0, b = 0;
    HLS2RGB(h, l, s, r, g, b);
    std::uint8_t* p = picture.row(y) + static_cast<std::int64_t>(x) * 3;
    // Each pixel is stored as blue, green, red in that order.
    p[0] = b;
    p[1] = g;
    p[2] = r;
}

bool InRect(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// Hue of a point relative to a centre, counter-clockwise from the right.
int HueOf(int dx, int dy)
{
    // Screen y grows downward, so the upper half uses -dy and gives 0 .. 180, and the lower half
    // gives 180 .. 360. For example, straight below the centre (0, 5) gives 270, and to the right
    // on the centre row (5, 0) gives 360.
    return dy < 0 ? static_cast<int>(Atan2Deg(-dy, dx)) : static_cast<int>(Atan2Deg(dy, -dx) + 180.0);
}

} // namespace

HlsLayout CalculateHlsLayout(TKindHLS kind, std::int32_t width, std::int32_t height)
{
    HlsLayout l;
    if (kind != Union) {
        // Separated kinds cut the long side into seven units: three for each picture and one for
        // the gap between them.
        const std::int32_t u = (kind == HSeparation ? width : height) / 7;
        l.a = {0, 0, 3 * u, 3 * u};
        l.b = kind == HSeparation ? TRect{4 * u, 0, 7 * u, 3 * u} : TRect{0, 4 * u, 3 * u, 7 * u};
        l.size = 3 * u;
        // r is the largest radius whose 2r + 1 pixels fit in the picture: size 30 gives 14, and
        // size 31 gives 15.
        l.r = l.size % 2 != 0 ? (l.size - 1) / 2 : (l.size - 2) / 2;
        l.valid = l.r > 0;
        return l;
    }
    const std::int32_t m = width > height ? height : width;
    // In Union the picture is the shorter side less a margin, made even either way, and it sits 2
    // pixels in from the corner.
    l.size = m % 2 != 0 ? m - 5 : m - 4;
    l.r = l.size / 2;
    // The inner radius is 80% of r; the ring is r - ri wide, rw is half that width and rm is the
    // radius of the ring's middle.
    l.ri = static_cast<std::int32_t>(l.r * 0.8);
    l.rw = (l.r - l.ri) / 2;
    l.rm = l.ri + l.rw;
    const double half = l.ri / 2;
    // The triangle is inscribed in the inner circle, with its vertical side ri/2 left of the
    // centre at x0 and its tip at r + ri; t is the half height of that side. For example, a 200 x
    // 200 control gives size 196, r 98, ri 78, rw 10, rm 88, t 67, x0 59 and run 117.
    l.t = static_cast<std::int32_t>(std::sqrt(static_cast<double>(l.ri) * l.ri - half * half) - 0.5);
    l.x0 = (l.r - l.ri) + l.ri / 2;
    const std::int32_t run = l.r + l.ri - l.x0;
    l.a = {2, 2, l.size + 2, l.size + 2};
    // A ring without an inside has no triangle to lay out.
    l.valid = l.r > 0 && l.ri > 0 && l.t > 0 && run > 0;
    if (!l.valid)
        return l;
    // slope is the slanted edges' rise per pixel, and k is set so that (k - b) / slope is the x of
    // the slanted edge b rows from the centre row. In the example, slope 0.573 and k 100 put that
    // edge near 175 on the centre row and near 58 at b = t.
    l.slope = static_cast<double>(l.t) / run;
    l.k = static_cast<std::int32_t>(l.x0 * l.slope - (l.r - l.t) + l.r);
    return l;
}

HueSat HueSatAt(const HlsLayout& l, int x, int y)
{
    const int dx = x - l.r;
    const int dy = y - l.r;
    HueSat v;
    // The centre has no direction and is given hue 180. Saturation is the distance as a percentage
    // of r, capped at 100: with r 14, the point (21, 14) gives hue 360 and saturation 50.
    v.hue = dx == 0 && dy == 0 ? 180 : HueOf(dx, dy);
    v.sat = std::min(static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) * 100.0
                                      / l.r),
                     100);
    return v;
}

int LigAt(const HlsLayout& l, int y)
{
    // Lightness falls from 100 at the top to 0 at 2r; with r 14, y 7 gives 75.
    const double lig = 100.0 - static_cast<double>(y * 100) / (2.0 * l.r);
    return std::clamp(static_cast<int>(lig), 0, 100);
}

int RingHueAt(const HlsLayout& l, int x, int y)
{
    return HueOf(x - l.r, y - l.r);
}

LigSat TriangleLigSatAt(const HlsLayout& l, int x, int y)
{
    // dy is measured down from the triangle's top corner.
    const int dx = x - l.x0;
    const int dy = y - (l.r - l.t);
    LigSat v;
    v.lig = std::clamp((2 * l.t - dy) * 100 / (2 * l.t), 0, 100);
    // w is the triangle's width on this row, from the vertical side to the slanted edge. It is 0
    // at the top and bottom corners, where saturation is taken as 0. On the centre row of the
    // 200-pixel layout w is about 117, so dx 58 gives a saturation near 50.
    const int w = static_cast<int>((l.t - std::abs(dy - l.t)) / l.slope);
    v.sat = w == 0 ? 0 : std::clamp(dx * 100 / w, 0, 100);
    return v;
}

TVHLS::TVHLS()
{
    SetBounds(0, 0, 300, 200);
}

void TVHLS::SetColor(TColor c)
{
    if (c != color_) {
        color_ = c;
        rgb_ = TColorToRGB(c);
        double h = 0, l = 0, s = 0;
        RGBQUAD2HLS(rgb_, h, l, s);
        // Grey (s 0) and black (l 0) carry no hue, so the hue is kept. Grey also sets lig_ from l,
        // and black leaves sat_ as it was unless s is 0 too.
        if (l != 0 && s != 0) {
            hue_ = static_cast<int>(h);
            lig_ = static_cast<int>(l * 100);
            sat_ = static_cast<int>(s * 100);
        } else {
            if (s == 0) {
                sat_ = 0;
                lig_ = static_cast<int>(l * 100);
            }
            if (l == 0)
                lig_ = 0;
        }
    }
    // The events and the repaint happen even when the colour is unchanged.
    fire(OnColorChange);
    fire(OnHueChange);
    fire(OnLigChange);
    fire(OnSatChange);
    Invalidate();
}

void TVHLS::SetHue(int h)
{
    if (h == hue_)
        return;
    // 360 is kept: it is the same direction as 0.
    hue_ = h < 0 ? 0 : h > 360 ? 359 : h;
    Invalidate();
    fire(OnHueChange);
    // ChangeColor runs after the field's own event, so OnColorChange comes last.
    ChangeColor();
}

void TVHLS::SetLig(int l)
{
    if (l == lig_)
        return;
    lig_ = std::clamp(l, 0, 100);
    Invalidate();
    fire(OnLigChange);
    ChangeColor();
}

void TVHLS::SetSat(int s)
{
    if (s == sat_)
        return;
    sat_ = std::clamp(s, 0, 100);
    Invalidate();
    fire(OnSatChange);
    ChangeColor();
}

void TVHLS::SetHLSKind(TKindHLS kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    // The pictures are placed differently for each kind, so the next paint wipes the whole control
    // before drawing.
    clearNext_ = true;
    Invalidate();
}

void TVHLS::CRunHLS()
{
    // Lightness and saturation are kept as percentages and passed on as fractions.
    rgb_ = HLS2RGBQUAD(hue_, lig_ * 0.01, sat_ * 0.01);
}

void TVHLS::ChangeColor()
{
    CRunHLS();
    color_ = HLS2TColor(hue_, lig_ * 0.01, sat_ * 0.01);
    fire(OnColorChange);
}

void TVHLS::Paint()
{
    TCanvas& c = *GetCanvas();
    if (!c.Handle)
        return;
    CalculatePosition();
    // A control too small to lay out is left plain in the face colour.
    if (clearNext_ || !layout_.valid) {
        c.Brush = TBrush{clBtnFace, BrushStyle::Solid, nullptr};
        c.FillRect({0, 0, Width, Height});
        clearNext_ = false;
    }
    if (!layout_.valid)
        return;
    if (kind_ == Union)
        paintUnion();
    else
        paintSeparated();

    // Plain copies of the pictures onto their places.
    const std::int32_t w = layout_.size;
    TCanvas* a = pictureA_.GetCanvas();
    c.Handle->bitBlt(layout_.a.Left, layout_.a.Top, w, w, a->Handle, 0, 0, SRCCOPY);
    pictureA_.ReleaseCanvas(a);
    // Separated kinds also copy picture B; Union draws everything into A.
    if (kind_ != Union) {
        TCanvas* b = pictureB_.GetCanvas();
        c.Handle->bitBlt(layout_.b.Left, layout_.b.Top, w, w, b->Handle, 0, 0, SRCCOPY);
        pictureB_.ReleaseCanvas(b);
    }
}

void TVHLS::paintSeparated()
{
    const std::int32_t w = layout_.size;
    const std::int32_t r = layout_.r;

    // Picture A: the disc, grey at the centre and fully saturated at the rim.
    pictureA_.CreateIfResized(w, w, 24);
    pictureA_.FillRect(clBtnFace, {0, 0, w, w});
    ImageRecord& a = *pictureA_.GetHandle();
    // i is the distance above and below the centre row, and xm is the disc's half-width on those
    // rows. The upper row uses the angle as it is, and the lower row adds 180, so hues run a full
    // turn counter-clockwise from the right.
    for (std::int32_t i = 0; i < r; ++i) {
        const auto xm = static_cast<std::int32_t>(std::sqrt(static_cast<double>(r) * r - static_cast<double>(i) * i));
        for (std::int32_t x = -xm; x <= xm; ++x) {
            const double s = std::sqrt(static_cast<double>(x) * x + static_cast<double>(i) * i) / r;
            PutHls(a, r + x, r - i, Atan2Deg(i, x), 0.5, s);
            PutHls(a, r + x, r + i, Atan2Deg(i, -x) + 180.0, 0.5, s);
        }
    }
    TCanvas* ca = pictureA_.GetCanvas();
    ca->Brush = TBrush{clBtnFace, BrushStyle::Solid, nullptr};
    // XOR with white inverts the pixels under the markers, so they show over any hue.
    ca->Pen = TPen{clWhite, 1, PenStyle::Solid, pmXor};
    const double h = hue_ * kDegree;
    ca->MoveTo(r, r);
    // Screen y grows downward, so the sine is subtracted. For example, hue 90 and sat 50 with r 14
    // draw the line straight up to (14, 0) and centre the small square on (14, 7).
    ca->LineTo(static_cast<std::int32_t>(std::cos(h) * r) + r, r - static_cast<std::int32_t>(std::sin(h) * r));
    const auto px = static_cast<std::int32_t>(sat_ * std::cos(h) * r * 0.01 + r);
    const auto py = static_cast<std::int32_t>(r - sat_ * std::sin(h) * r * 0.01);
    ca->Rectangle(px - 2, py - 2, px + 2, py + 2);
    pictureA_.ReleaseCanvas(ca);

    // Picture B: the lightness triangle of the current hue, white at the top,
    // black at the bottom, the pure hue at its tip.
    pictureB_.CreateIfResized(w, w, 24);
    pictureB_.FillRect(clBtnFace, {0, 0, w, w});
    ImageRecord& b = *pictureB_.GetHandle();
    // Rows r - i and r + i get 2(r - i) + 1 pixels, with saturation rising from 0 at the left to 1
    // at the right end. So the tip is at (2r, r) and the corners at (0, 0) and (0, 2r).
    for (std::int32_t i = 0; i <= r; ++i) {
        const std::int32_t n = 2 * (r - i);
        for (std::int32_t j = 0; j <= n; ++j) {
            const double s = n == 0 ? 0.0 : static_cast<double>(j) / n;
            PutHls(b, j, r - i, hue_, 0.5 + i / (2.0 * r), s);
            PutHls(b, j, r + i, hue_, 0.5 - i / (2.0 * r), s);
        }
    }
    TCanvas* cb = pictureB_.GetCanvas();
    cb->Brush = TBrush{clBtnFace, BrushStyle::Solid, nullptr};
    cb->Pen = TPen{clWhite, 1, PenStyle::Solid, pmXor};
    // The marker line sits where LigAt reads the same lightness back: with r 14, lig 75 gives y 7.
    const std::int32_t y = 2 * r - (2 * r * lig_) / 100;
    cb->MoveTo(0, y);
    cb->LineTo(2 * r, y);
    pictureB_.ReleaseCanvas(cb);
}

void TVHLS::paintUnion()
{
    const HlsLayout& l = layout_;
    const std::int32_t w = l.size;
    pictureA_.CreateIfResized(w, w, 24);
    pictureA_.FillRect(clBtnFace, {0, 0, w, w});
    ImageRecord& a = *pictureA_.GetHandle();

    // The ring of fully saturated hues.
    for (std::int32_t y = -l.r; y < l.r; ++y) {
        const auto xm = static_cast<std::int32_t>(std::sqrt(static_cast<double>(l.r) * l.r - static_cast<double>(y) * y));
        for (std::int32_t x = -xm; x <= xm; ++x) {
            // Pixels inside the inner radius are left for the triangle.
            if (static_cast<std::int32_t>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y)) < l.ri)
                continue;
            PutHls(a, l.r + x, l.r + y, y < 0 ? Atan2Deg(-y, x) : Atan2Deg(y, -x) + 180.0, 0.5, 1.0);
        }
    }
    // The triangle of the current hue: greys on its vertical side at x0, the
    // pure hue at its tip on the centre row.
    for (std::int32_t b = 0; b <= l.t; ++b) {
        const double d = (l.k - b) / l.slope - l.x0;
        for (std::int32_t f = 0; f <= d; ++f) {
            const double s = d == 0 ? 0.0 : f / d;
            PutHls(a, l.x0 + f, l.r + b, hue_, static_cast<double>(l.t - b) / (2.0 * l.t), s);
            PutHls(a, l.x0 + f, l.r - b, hue_, static_cast<double>(l.t + b) / (2.0 * l.t), s);
        }
    }

    TCanvas* c = pictureA_.GetCanvas();
    c->Brush = TBrush{clBtnFace, BrushStyle::Solid, nullptr};
    c->Pen = TPen{clWhite, 1, PenStyle::Solid, pmXor};
    const double h = hue_ * kDegree;
    // The hue marker is a circle about rw across, centred on the middle of the ring at the hue
    // angle.
    const int half = l.rw / 2;
    c->Ellipse(static_cast<std::int32_t>(l.r - half + std::cos(h) * l.rm),
               static_cast<std::int32_t>(l.r - half - std::sin(h) * l.rm),
               static_cast<std::int32_t>(l.r + half + std::cos(h) * l.rm),
               static_cast<std::int32_t>(l.r + half - std::sin(h) * l.rm));
    // This inverts TriangleLigSatAt: lightness picks the row, and saturation picks a fraction of
    // that row's width. In the 200-pixel layout, lig 50 and sat 50 give y 98 and x 116.
    const std::int32_t y = l.r + l.t - (2 * l.t * lig_) / 100;
    const auto span = static_cast<std::int32_t>((l.k - std::abs(y - l.r)) / l.slope - l.x0);
    const std::int32_t x = l.x0 + span * sat_ / 100;
    c->Ellipse(x - half, y - half, x + half, y + half);
    pictureA_.ReleaseCanvas(c);
}

void TVHLS::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    CalculatePosition();
    if (button == mbLeft && kind_ == Union && layout_.valid && InRect(layout_.a, x, y)) {
        // The picture sits 2 pixels in, so the centre is at r + 2. A press in the ring picks the
        // hue part and one inside it picks the triangle; a press in the corners beyond r leaves
        // the choice as it was.
        const double dist = std::hypot(x - layout_.r - 2, y - layout_.r - 2);
        if (dist >= layout_.ri && dist <= layout_.r) {
            ringDragged_ = true;
            triangleDragged_ = false;
        } else if (dist < layout_.ri) {
            ringDragged_ = false;
            triangleDragged_ = true;
        }
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TVHLS::MouseMove(TShiftState shift, int x, int y)
{
    CalculatePosition();
    // Only a drag with the left button alone, and no modifier, changes values.
    const bool leftOnly =
        shift.Left && !shift.Right && !shift.Middle && !shift.Shift && !shift.Alt && !shift.Ctrl && !shift.Double;
    if (leftOnly && layout_.valid) {
        if (kind_ != Union) {
            if (InRect(layout_.a, x, y)) {
                // Coordinates are made relative to the picture before mapping.
                const HueSat v = HueSatAt(layout_, x - layout_.a.Left, y - layout_.a.Top);
                hue_ = v.hue;
                sat_ = v.sat;
                fire(OnHueChange);
                fire(OnSatChange);
            } else if (InRect(layout_.b, x, y)) {
                lig_ = LigAt(layout_, y - layout_.b.Top);
                fire(OnLigChange);
            }
        } else if (InRect(layout_.a, x, y)) {
            const double dist = std::hypot(x - layout_.r - 2, y - layout_.r - 2);
            if (dist >= layout_.ri && dist <= layout_.r) {
                // The event fires whenever the point is in this part, even when the press chose
                // the other part and nothing changed.
                if (ringDragged_)
                    hue_ = RingHueAt(layout_, x - 2, y - 2);
                fire(OnHueChange);
            } else if (dist < layout_.ri) {
                if (triangleDragged_) {
                    const LigSat v = TriangleLigSatAt(layout_, x - 2, y - 2);
                    lig_ = v.lig;
                    sat_ = v.sat;
                }
                fire(OnLigChange);
                fire(OnSatChange);
            }
        }
        // Runs on every qualifying move, whether or not the point is inside a picture.
        ChangeColor();
    }
    // Every move repaints, with or without a button down.
    Invalidate();
    TGraphicControl::MouseMove(shift, x, y);
}
