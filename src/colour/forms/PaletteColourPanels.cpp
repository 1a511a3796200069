// The palette window's CMY and HLS panels: the chosen entry edited as cyan,
// magenta and yellow or as hue, lightness and saturation, and the match of
// the edited colour to the nearest colour-book entry.

#include "colour/ColorConvert.h"
#include "colour/ColourBooks.h"
#include "colour/forms/PaletteForm.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace {

// Turns an atan2 result into degrees, the unit of the hue field and of HLS2RGBQUAD's hue. For
// example, pi/2 gives 90.
double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

std::string Num(int v)
{
    return std::to_string(v);
}

// Reads a spin field as the nearest whole number, with halves rounded away from zero by
// std::lround (12.5 gives 13). Every handler in the file reads its fields through this before
// clamping.
int FieldValue(const platform::SpinEdit& field)
{
    return static_cast<int>(std::lround(field.value()));
}

} // namespace

// Builds the CMY and HLS panels at the same place and size, so they overlap. LayOutPanelFoot ends
// each one hidden and disabled.
void TPaletteForm::LayOutColourPanels()
{
    // CMY panel.
    PanelCMY.name = "PanelCMY";
    PanelCMY.setBounds(0, kPanelTop, 248, 258);
    // The three arrays share one index: 0 is cyan, 1 is magenta and 2 is yellow. ChannelOf uses
    // the same order.
    platform::VGauge* gauges[] = {&VGaugeCyan, &VGaugeMagenta, &VGaugeYellow};
    platform::SpinEdit* cmyFields[] = {&VSEditCyan, &VSEditMagenta, &VSEditYellow};
    platform::Label* cmyLabels[] = {&LabelCyan, &LabelMagenta, &LabelYellow};
    const platform::Color barColours[] = {0xFFFF00, 0xFF00FF, 0x00FFFF}; // aqua, fuchsia, yellow
    for (int c = 0; c < 3; ++c) {
        // The gauges stand 34 px apart (x = 11, 45, 79). Their height of 140 is the span that
        // GaugeMouse divides by.
        gauges[c]->setBounds(11 + 34 * c, 11, 30, 140);
        gauges[c]->setRange(0, 255);
        gauges[c]->setForeColor(barColours[c]);
        // Each label and field sits 45 px below the one before, with labels at y = 24, 69 and 114.
        cmyLabels[c]->setBounds(116, 24 + 45 * c, 50, 16);
        cmyFields[c]->setBounds(171, 20 + 45 * c, 65, 24);
        cmyFields[c]->setMinValue(0);
        cmyFields[c]->setMaxValue(255);
        // c is captured by value, so each field reports its own channel to the shared handler.
        cmyFields[c]->onChange = [this, c] { CMYFieldChange(c); };
        // A press sets this channel's drag flag and applies the pointer's height at once. A move
        // then tracks only while that flag is set.
        gauges[c]->onMouseDown = [this, c](platform::MouseButton, platform::ShiftState, int, int y) {
            (c == 0 ? DragCyan : c == 1 ? DragMagenta : DragYellow) = true;
            GaugeMouse(c, y);
        };
        gauges[c]->onMouseMove = [this, c](platform::ShiftState, int, int y) {
            if (c == 0 ? DragCyan : c == 1 ? DragMagenta : DragYellow)
                GaugeMouse(c, y);
        };
        gauges[c]->onMouseUp = [this, c](platform::MouseButton, platform::ShiftState, int, int y) {
            // The reference lets the release apply the final height and then clear the same flag
            // that the press set.
            bool& drag = c == 0 ? DragCyan : c == 1 ? DragMagenta : DragYellow;
            if (drag)
                GaugeMouse(c, y);
            drag = false;
        };
    }
    VGaugeCyan.name = "VGaugeCyan";
    VGaugeMagenta.name = "VGaugeMagenta";
    VGaugeYellow.name = "VGaugeYellow";
    VSEditCyan.name = "VSEditCyan";
    VSEditMagenta.name = "VSEditMagenta";
    VSEditYellow.name = "VSEditYellow";
    // A click in the cyan or yellow field selects its text (the magenta
    // field does not).
    VSEditCyan.onClick = [this] { VSEditCyan.selectAll(); };
    VSEditYellow.onClick = [this] { VSEditYellow.selectAll(); };
    LayOutPanelFoot(false);

    // HLS panel.
    PanelHLS.name = "PanelHLS";
    PanelHLS.setBounds(0, kPanelTop, 248, 258);
    ImgCircle.name = "ImgCircle";
    ImgCircle.setBounds(11, 11, 142, 142);
    platform::SpinEdit* hlsFields[] = {&VSHlsH, &VSHlsL, &VSHlsS};
    platform::Label* hlsLabels[] = {&LabelH, &LabelL, &LabelS};
    // Hue runs 0..359 degrees and lightness and saturation 0..100 percent. HLSFieldChange and
    // HLSFieldColour hold values to the same ranges.
    const int hlsMax[] = {359, 100, 100};
    const char* const hlsNames[] = {"VSHlsH", "VSHlsL", "VSHlsS"};
    for (int f = 0; f < 3; ++f) {
        hlsLabels[f]->setBounds(171, 24 + 45 * f, 12, 16);
        hlsFields[f]->name = hlsNames[f];
        hlsFields[f]->setBounds(184, 20 + 45 * f, 50, 24);
        hlsFields[f]->setMinValue(0);
        hlsFields[f]->setMaxValue(hlsMax[f]);
        hlsFields[f]->onChange = [this, f] { HLSFieldChange(f); };
        // Captures the field's pointer rather than this, so each lambda selects its own field's
        // text.
        hlsFields[f]->onClick = [field = hlsFields[f]] { field->selectAll(); };
    }
    ImgCircle.onMouseDown = [this](platform::MouseButton, platform::ShiftState, int x, int y) {
        ImgCircleMouseDown(x, y);
    };
    ImgCircle.onMouseMove = [this](platform::ShiftState, int x, int y) { ImgCircleMouseMove(x, y); };
    ImgCircle.onMouseUp = [this](platform::MouseButton, platform::ShiftState, int, int) { ImgCircleMouseUp(); };
    LayOutPanelFoot(true);
}

// Lays out the swatch row and match buttons shared by both panels. The flag picks which panel's
// controls are bound, and the handlers keep the flag so they call back into the right panel.
void TPaletteForm::LayOutPanelFoot(bool hlsPanel)
{
    // The two colour swatches, the two match buttons, and the panel closed.
    platform::Shape& colour = hlsPanel ? ShapeHLSColor : ShapeCMYColor;
    platform::Shape& origin = hlsPanel ? ShapeHLSOriginColor : ShapeCMYOriginColor;
    platform::Button& toLibrary = hlsPanel ? ButtonHLSToLibrary : ButtonCMYToLibrary;
    platform::Button& toPantone = hlsPanel ? ButtonHLSToPantone : ButtonCMYToPantone;
    platform::Panel& panel = hlsPanel ? PanelHLS : PanelCMY;
    colour.setBounds(11, 164, 115, 45);
    origin.setBounds(122, 164, 114, 45);
    origin.onMouseDown = [this, hlsPanel](platform::MouseButton b, platform::ShiftState, int, int) {
        if (hlsPanel)
            ShapeHLSOriginColorMouseDown(b);
        else
            ShapeCMYOriginColorMouseDown(b);
    };
    toLibrary.name = hlsPanel ? "ButtonHLSToLibrary" : "ButtonCMYToLibrary";
    toLibrary.setBounds(8, 222, 110, 25);
    // The library button searches the standard books and the Pantone button the Pantone books,
    // through the same BookMatch.
    toLibrary.onClick = [this, hlsPanel] { BookMatch(hlsPanel, false); };
    toPantone.name = hlsPanel ? "ButtonHLSToPantone" : "ButtonCMYToPantone";
    toPantone.setBounds(126, 222, 110, 25);
    toPantone.onClick = [this, hlsPanel] { BookMatch(hlsPanel, true); };
    panel.hide();
    panel.setEnabled(false);
}

// ---- CMY panel ---------------------------------------------------------------------------------

void TPaletteForm::ShowEditedSwatches(TColor colour)
{
    CursorColor.SetBrush({colour, BrushStyle::Solid, nullptr});
    FGColor.SetBrush({colour, BrushStyle::Solid, nullptr});
}

// Loads the palette's foreground colour into the CMY panel, with each ink as 255 minus its RGB
// byte (red 200 gives cyan 55). WriteThrough is off while the fields are set, so the change
// handlers this may run do not write back into the chosen palette entry; it is turned on again at
// the end.
void TPaletteForm::RefreshCMYPanel()
{
    WriteThrough = false;
    const RGBQUAD q = DIB256Palette.GetForegroundRgb();
    OriginCyan = 255 - q.rgbRed;
    OriginMagenta = 255 - q.rgbGreen;
    OriginYellow = 255 - q.rgbBlue;
    EditRed = q.rgbRed;
    EditGreen = q.rgbGreen;
    EditBlue = q.rgbBlue;
    VGaugeCyan.setProgress(OriginCyan);
    VGaugeMagenta.setProgress(OriginMagenta);
    VGaugeYellow.setProgress(OriginYellow);
    VSEditCyan.setValue(OriginCyan);
    VSEditMagenta.setValue(OriginMagenta);
    VSEditYellow.setValue(OriginYellow);
    // The bytes are read back from the fields, clamped, so the origin swatch shows exactly what
    // the fields hold.
    EditRed = static_cast<std::uint8_t>(255 - std::clamp(FieldValue(VSEditCyan), 0, 255));
    EditGreen = static_cast<std::uint8_t>(255 - std::clamp(FieldValue(VSEditMagenta), 0, 255));
    EditBlue = static_cast<std::uint8_t>(255 - std::clamp(FieldValue(VSEditYellow), 0, 255));
    ShapeCMYOriginColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
    // Brings the gauges and the edited swatch into line with the fields.
    ApplyCyan();
    ApplyMagenta();
    ApplyYellow();
    WriteThrough = true;
}

namespace {

// One CMY channel: its field, gauge and the edited colour byte it drives.
struct CMYChannel {
    platform::SpinEdit& field;
    platform::VGauge& gauge;
    std::uint8_t& edit;
};

// Channel 0 drives red, 1 drives green, and any other value drives yellow and blue.
CMYChannel ChannelOf(TPaletteForm& f, int c)
{
    if (c == 0)
        return {f.VSEditCyan, f.VGaugeCyan, f.EditRed};
    if (c == 1)
        return {f.VSEditMagenta, f.VGaugeMagenta, f.EditGreen};
    return {f.VSEditYellow, f.VGaugeYellow, f.EditBlue};
}

// A value above 255 is written back into the field. The gauge and byte always get the clamped
// value v, and the byte stores the ink's complement: v = 55 gives byte 200.
void ApplyChannel(CMYChannel ch)
{
    if (FieldValue(ch.field) > 255)
        ch.field.setValue(255);
    const int v = std::clamp(FieldValue(ch.field), 0, 255);
    ch.gauge.setProgress(v);
    ch.edit = static_cast<std::uint8_t>(255 - v);
}

} // namespace

// Each Apply updates one channel, then repaints the CMY swatch from all three bytes.
void TPaletteForm::ApplyCyan()
{
    ApplyChannel(ChannelOf(*this, 0));
    ShapeCMYColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
}

void TPaletteForm::ApplyMagenta()
{
    ApplyChannel(ChannelOf(*this, 1));
    ShapeCMYColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
}

void TPaletteForm::ApplyYellow()
{
    ApplyChannel(ChannelOf(*this, 2));
    ShapeCMYColor.setBrushColor(RGB2TColor(EditRed, EditGreen, EditBlue));
}

// An empty field, as while a number is retyped, changes nothing. The first edit after the panel is
// armed pushes one undo step; UndoTaken blocks more until BookMatch clears it. EditedSinceMatch
// tells BookMatch that an edit came after the last match.
void TPaletteForm::CMYFieldChange(int channel)
{
    const CMYChannel ch = ChannelOf(*this, channel);
    if (ch.field.text().empty())
        return;
    if (PanelArmed && !UndoTaken && !Undoing) {
        PushUndo();
        UndoTaken = true;
    }
    EditedSinceMatch = true;
    const int v = FieldValue(ch.field);
    if (v < 0)
        ch.field.setValue(0);
    ch.gauge.setProgress(std::clamp(v, 0, 255));
    if (channel == 0)
        ApplyCyan();
    else if (channel == 1)
        ApplyMagenta();
    else
        ApplyYellow();
    // Only user edits reach the chosen entry, because the refresh turns WriteThrough off.
    if (WriteThrough)
        DIB256Palette.SetNormal(DIB256Palette.ChoiceIndex, EditRed, EditGreen, EditBlue);
    ShowEditedSwatches(RGB2TColor(EditRed, EditGreen, EditBlue));
}

// Maps the pointer's height on the 140 px gauge to 255 at the top and 0 at the bottom. For
// example, y = 70 gives 70*255/140 = 127, and y = -10 gives 273, held to 255.
void TPaletteForm::GaugeMouse(int channel, int y)
{
    // Integer arithmetic, cut toward zero, then held to the gauge's range.
    const int value = std::clamp((140 - y) * 255 / 140, 0, 255);
    const CMYChannel ch = ChannelOf(*this, channel);
    ch.gauge.setProgress(value);
    ch.field.setValue(value);
}


// A left click on the origin swatch puts the loaded ink values back into the gauges and fields.
// Other buttons are ignored.
void TPaletteForm::ShapeCMYOriginColorMouseDown(platform::MouseButton button)
{
    if (button != platform::MouseButton::Left)
        return;
    VGaugeCyan.setProgress(OriginCyan);
    VGaugeMagenta.setProgress(OriginMagenta);
    VGaugeYellow.setProgress(OriginYellow);
    VSEditCyan.setValue(OriginCyan);
    VSEditMagenta.setValue(OriginMagenta);
    VSEditYellow.setValue(OriginYellow);
}

// ---- HLS panel ---------------------------------------------------------------------------------

void TPaletteForm::SetPixel(int x, int y, RGBQUAD c)
{
    // Points off the square image are dropped. Pixels are 3 bytes each, stored row by row in blue,
    // green, red order.
    if (x < 0 || y < 0 || x >= kCircleSize || y >= kCircleSize)
        return;
    std::uint8_t* p = &CirclePixels[static_cast<std::size_t>((y * kCircleSize + x) * 3)];
    p[0] = c.rgbBlue;
    p[1] = c.rgbGreen;
    p[2] = c.rgbRed;
}

void TPaletteForm::ShowCircle()
{
    // Presents CirclePixels as a 24-bit image whose rows are exactly kCircleSize*3 bytes, with no
    // row padding.
    platform::PictureView view;
    view.width = view.height = kCircleSize;
    view.bitsPerPixel = 24;
    view.bytesPerRow = kCircleSize * 3;
    view.rows = CirclePixels.data();
    ImgCircle.setPicture(view);
}

void TPaletteForm::XorCircle(int left, int top, int right, int bottom)
{
    // A circle of radius 3 about the box's centre, each pixel inverted once,
    // so drawing it again takes it away.
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The 72 sampled angles round onto fewer pixels. The set keeps each pixel once, since a second
    // inversion would undo the first.
    std::set<std::pair<int, int>> points;
    for (int a = 0; a < 360; a += 5) {
        const double r = a * std::numbers::pi / 180.0;
        points.insert({cx + static_cast<int>(std::lround(3 * std::cos(r))),
                       cy + static_cast<int>(std::lround(3 * std::sin(r)))});
    }
    for (auto [x, y] : points) {
        if (x < 0 || y < 0 || x >= kCircleSize || y >= kCircleSize)
            continue;
        std::uint8_t* p = &CirclePixels[static_cast<std::size_t>((y * kCircleSize + x) * 3)];
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<std::uint8_t>(p[k] ^ 0xFF);
    }
}

// Paints a ring between radius 56 and 70 about (70, 70); reach is the half-width of the radius-70
// disc on row y. Hue is the angle counterclockwise from the right, with screen y negated so up is
// positive. The pixel straight below the centre (0, 60) gets atan2(60, 0) + 180 = 270 degrees.
void TPaletteForm::DrawHueRing()
{
    for (int y = -70; y <= 69; ++y) {
        const int reach = static_cast<int>(std::sqrt(4900.0 - y * y));
        for (int x = -reach; x <= reach; ++x) {
            if (static_cast<int>(std::sqrt(static_cast<double>(x * x + y * y))) < 56)
                continue;
            const double h = y < 0 ? Degrees(std::atan2(-y, x)) : Degrees(std::atan2(y, -x)) + 180.0;
            SetPixel(70 + x, 70 + y, HLS2RGBQUAD(h, 0.5, 1.0));
        }
    }
}

// Fills a triangle whose row width is e = 1.75*(72-d) - 42. That gives 84 px at the centre row (x
// 42..126), narrowing to a point at x = 42 on rows 22 and 118. Saturation grows left to right.
// Lightness is 0.5 on row 70, reaches 1 at the top and 0 at the bottom.
void TPaletteForm::DrawTriangle(int hue)
{
    for (int d = 0; d <= 48; ++d) {
        const double e = 1.75 * (72 - d) - 42;
        for (double f = 0; f <= e; f += 1) {
            const double s = e == 0 ? 0 : f / e;
            const int x = 42 + static_cast<int>(f);
            SetPixel(x, 70 + d, HLS2RGBQUAD(hue, (48 - d) / 96.0, s));
            SetPixel(x, 70 - d, HLS2RGBQUAD(hue, (48 + d) / 96.0, s));
        }
    }
}

// Centres the marker 63 px from (70, 70), mid-ring, along the hue angle. Hue 0 puts it at (133,
// 70).
void TPaletteForm::DrawHueMarker(int hue)
{
    const double h = hue * std::numbers::pi / 180.0;
    XorCircle(static_cast<int>(67 + 63 * std::cos(h)), static_cast<int>(67 - 63 * std::sin(h)),
              static_cast<int>(73 + 63 * std::cos(h)), static_cast<int>(73 - 63 * std::sin(h)));
}

// Finds the triangle row for the lightness (100 gives row 22, 50 gives 70, 0 gives 118) and places
// the marker along that row's width by saturation. L = 50, S = 50 gives width 84 and x = 84.
void TPaletteForm::DrawTriangleMarker(int saturation, int lightness)
{
    const int c = 118 - lightness * 96 / 100;
    const int w = 7 * (72 - std::abs(c - 70)) / 4 - 42;
    const int x = 42 + w * saturation / 100;
    XorCircle(x - 3, c - 3, x + 3, c + 3);
}

// The old markers are inverted again at their old places while PanelHue still holds the old hue.
// This matters most for the ring marker, which nothing else repaints. Only then does the triangle
// get redrawn and both markers drawn fresh.
void TPaletteForm::HueChanged()
{
    if (HueMarkerShown)
        DrawHueMarker(PanelHue);
    if (TriangleMarkerShown)
        DrawTriangleMarker(PanelSaturation, PanelLightness);
    PanelHue = std::clamp(FieldValue(VSHlsH), 0, 359);
    DrawTriangle(PanelHue);
    DrawHueMarker(PanelHue);
    DrawTriangleMarker(PanelSaturation, PanelLightness);
    HueMarkerShown = TriangleMarkerShown = true;
    ShowCircle();
}

// Lightness and saturation share one routine, each passing the member it updates.
void TPaletteForm::LightnessChanged() { TriangleValueChanged(PanelLightness, VSHlsL); }

void TPaletteForm::SaturationChanged() { TriangleValueChanged(PanelSaturation, VSHlsS); }

void TPaletteForm::TriangleValueChanged(int& value, const platform::SpinEdit& field)
{
    // The old marker is drawn again to erase it before the value moves it.
    if (TriangleMarkerShown)
        DrawTriangleMarker(PanelSaturation, PanelLightness);
    // value aliases PanelLightness or PanelSaturation, so the marker drawn next already uses the
    // new value.
    value = std::clamp(FieldValue(field), 0, 100);
    DrawTriangleMarker(PanelSaturation, PanelLightness);
    TriangleMarkerShown = true;
    ShowCircle();
}

// Rebuilds the circle on a 0xF0 background from the foreground colour. H is read as degrees, and L
// and S as fractions scaled to percent, with 0.5 giving 50. When L is 0 and S is not, hue and
// saturation keep their previous values.
void TPaletteForm::RefreshHLSPanel()
{
    WriteThrough = false;
    std::fill(CirclePixels.begin(), CirclePixels.end(), static_cast<std::uint8_t>(0xF0));
    const RGBQUAD q = DIB256Palette.GetForegroundRgb();
    double H = 0, L = 0, S = 0;
    RGB2HLS(q.rgbRed, q.rgbGreen, q.rgbBlue, H, L, S);
    if (L != 0 && S != 0) {
        PanelHue = static_cast<int>(H + 0.5);
        PanelLightness = static_cast<int>(100 * L + 0.5);
        PanelSaturation = static_cast<int>(100 * S + 0.5);
    } else if (S == 0) {
        // A grey has no hue: the hue stays what it was.
        PanelSaturation = 0;
        PanelLightness = static_cast<int>(100 * L + 0.5);
    }
    if (L == 0)
        PanelLightness = 0;
    // Rounding can give 360 (from H = 359.6), which is held to 359.
    PanelHue = std::clamp(PanelHue, 0, 359);
    DrawHueRing();
    DrawHueMarker(PanelHue);
    HueMarkerShown = true;
    DrawTriangle(PanelHue);
    DrawTriangleMarker(PanelSaturation, PanelLightness);
    TriangleMarkerShown = true;
    ShowCircle();
    // The values are copied before any field is set, so each field gets the loaded value even if
    // an earlier setValue runs a handler that moves the Panel members.
    const int hue = PanelHue, lightness = PanelLightness, saturation = PanelSaturation;
    VSHlsH.setValue(hue);
    VSHlsL.setValue(lightness);
    VSHlsS.setValue(saturation);
    std::uint8_t r = 0, g = 0, b = 0;
    HLSFieldColour(r, g, b);
    ShapeHLSOriginColor.setBrushColor(RGB2TColor(r, g, b));
    // Remembered for the origin swatch's click, which restores them.
    OriginHue = PanelHue;
    OriginLightness = PanelLightness;
    OriginSaturation = PanelSaturation;
    ApplyHLS();
    WriteThrough = true;
}

// Converts the three fields, each held to its range, into RGB, with lightness and saturation
// divided into 0..1.
void TPaletteForm::HLSFieldColour(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const
{
    HLS2RGB(std::clamp(FieldValue(VSHlsH), 0, 359), std::clamp(FieldValue(VSHlsL), 0, 100) / 100.0,
            std::clamp(FieldValue(VSHlsS), 0, 100) / 100.0, r, g, b);
}

void TPaletteForm::HLSFieldChange(int field)
{
    platform::SpinEdit& f = field == 0 ? VSHlsH : field == 1 ? VSHlsL : VSHlsS;
    if (f.text().empty())
        return;
    if (PanelArmed && !UndoTaken && !Undoing) {
        PushUndo();
        UndoTaken = true;
    }
    EditedSinceMatch = true;
    // An out-of-range entry is written back clamped (hue 400 becomes 359) and this call stops.
    const int top = field == 0 ? 359 : 100;
    const int v = FieldValue(f);
    if (v < 0 || v > top) {
        // Held to the range; the change this makes runs the rest.
        f.setValue(std::clamp(v, 0, top));
        return;
    }
    if (field == 0)
        HueChanged();
    else if (field == 1)
        LightnessChanged();
    else
        SaturationChanged();
    ApplyHLS();
}

void TPaletteForm::ApplyHLS()
{
    std::uint8_t r = 0, g = 0, b = 0;
    HLSFieldColour(r, g, b);
    const TColor colour = RGB2TColor(r, g, b);
    ShapeHLSColor.setBrushColor(colour);
    if (WriteThrough)
        DIB256Palette.SetNormal(DIB256Palette.ChoiceIndex, r, g, b);
    ShowEditedSwatches(colour);
}

// Uses the same angle rule as DrawHueRing, truncated to whole degrees, and passes the hue on as
// the field's text.
void TPaletteForm::HueFromPoint(int x, int y)
{
    const double h = y < 70 ? Degrees(std::atan2(70 - y, x - 70)) : Degrees(std::atan2(y - 70, 70 - x)) + 180.0;
    VSHlsH.setText(Num(static_cast<int>(h)));
}

// Inverts DrawTriangleMarker. At (84, 70), lightness is 48*100/96 = 50, the row width is 84, and
// saturation is 42*100/84 = 50. A point outside the triangle gives values outside 0..100, such as
// x = 30 giving saturation -14. The Changed calls that follow clamp the panel values.
void TPaletteForm::LightSatFromPoint(int x, int y)
{
    const int lightness = (118 - y) * 100 / 96;
    const int w = 7 * (48 - std::abs(y - 70)) / 4;
    const int saturation = w == 0 ? 0 : (x - 42) * 100 / w;
    VSHlsL.setText(Num(lightness));
    VSHlsS.setText(Num(saturation));
}

// The distance from the centre picks the drag. From 56 to 70 the press grabs the ring (hue); below
// 56 it grabs the triangle, even outside its drawn edge. Beyond 70 neither drag starts, but the
// colour is still applied.
void TPaletteForm::ImgCircleMouseDown(int x, int y)
{
    const double d = std::sqrt(static_cast<double>((x - 70) * (x - 70) + (y - 70) * (y - 70)));
    if (d >= 56 && d <= 70) {
        DraggingRing = true;
        DraggingTriangle = false;
        HueFromPoint(x, y);
        HueChanged();
    } else if (d < 56) {
        DraggingRing = false;
        DraggingTriangle = true;
        LightSatFromPoint(x, y);
        LightnessChanged();
        SaturationChanged();
    }
    ApplyHLS();
}

void TPaletteForm::ImgCircleMouseMove(int x, int y)
{
    if (DraggingRing) {
        HueFromPoint(x, y);
        HueChanged();
        ApplyHLS();
    } else if (DraggingTriangle) {
        LightSatFromPoint(x, y);
        LightnessChanged();
        SaturationChanged();
        ApplyHLS();
    }
}

// Applies the last position and ends the drag. A release with no drag does nothing.
void TPaletteForm::ImgCircleMouseUp()
{
    if (DraggingRing) {
        HueChanged();
        DraggingRing = false;
    } else if (DraggingTriangle) {
        LightnessChanged();
        SaturationChanged();
        DraggingTriangle = false;
    } else {
        return;
    }
    ApplyHLS();
}

void TPaletteForm::ShapeHLSOriginColorMouseDown(platform::MouseButton button)
{
    if (button != platform::MouseButton::Left)
        return;
    VSHlsH.setValue(OriginHue);
    VSHlsL.setValue(OriginLightness);
    VSHlsS.setValue(OriginSaturation);
    ApplyHLS();
}

// ---- book match --------------------------------------------------------------------------------

int TPaletteForm::ColorDistance(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2, std::uint8_t g2,
                                std::uint8_t b2)
{
    // The bytes are promoted to int, so each difference can go negative before abs. (10,20,30)
    // against (15,20,25) gives 10.
    return std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
}

// Searches two books, the standard or the Pantone pair, for the colour and keeps the nearer hit. A
// tie stays with the first book, and a null book or a failed search or entry read is skipped. With
// no hit the entry stores the plain colour; otherwise it stores the book, page number and entry
// colour.
TColor TPaletteForm::MatchBookColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool pantone)
{
    struct Hit {
        const TColourBook* book = nullptr;
        ColourBook kind = ColourBook::Printer;
        int page = -1, entry = -1;
        std::uint16_t pageNumber = 0, number = 0;
        TBookColour colour;
    };
    const std::pair<const TColourBook*, ColourBook> books[2] = {
        pantone ? std::pair<const TColourBook*, ColourBook>{Pantone1000, ColourBook::Pantone1000}
                : std::pair<const TColourBook*, ColourBook>{StandardColor, ColourBook::DVStandard},
        pantone ? std::pair<const TColourBook*, ColourBook>{PantoneTextile, ColourBook::PantoneTextile}
                : std::pair<const TColourBook*, ColourBook>{TextileColor, ColourBook::DVTextile}};
    Hit kept;
    int keptDistance = 0;
    for (auto [book, kind] : books) {
        Hit hit{book, kind};
        if (!book || !book->SearchRGB(r, g, b, hit.page, hit.entry) ||
            !book->EntryAt(hit.page, hit.entry, hit.pageNumber, hit.number, hit.colour))
            continue;
        const int distance = ColorDistance(r, g, b, hit.colour.Red, hit.colour.Green, hit.colour.Blue);
        // The second book's hit replaces the first only when strictly nearer.
        if (!kept.book || distance < keptDistance) {
            kept = hit;
            keptDistance = distance;
        }
    }
    // The kept hit's position, or -1 for both when neither book matched.
    BookHitPage = kept.book ? kept.page : -1;
    BookHitEntry = kept.book ? kept.entry : -1;
    const int chosen = DIB256Palette.ChoiceIndex;
    if (!kept.book) {
        DIB256Palette.SetNormal(chosen, r, g, b);
        return RGB2TColor(r, g, b);
    }
    // Only the number's low byte is stored, so 300 is kept as 44.
    DIB256Palette.SetBookColor(chosen, kept.kind, kept.pageNumber, static_cast<std::uint8_t>(kept.number & 0xFF),
                               kept.colour.Red, kept.colour.Green, kept.colour.Blue);
    return RGB2TColor(kept.colour.Red, kept.colour.Green, kept.colour.Blue);
}

// Pushes one undo step if an edit came since the last match. The colour comes from the CMY bytes
// or the HLS fields. Clearing UndoTaken lets the next edit push a step of its own.
void TPaletteForm::BookMatch(bool hlsPanel, bool pantone)
{
    showForm();
    if (EditedSinceMatch) {
        PushUndo();
        EditedSinceMatch = false;
    }
    std::uint8_t r = EditRed, g = EditGreen, b = EditBlue;
    if (hlsPanel)
        HLSFieldColour(r, g, b);
    const TColor result = MatchBookColor(r, g, b, pantone);
    CursorColor.SetBrush({result, BrushStyle::Solid, nullptr});
    UndoTaken = false;
    if (hlsPanel)
        HueMarkerShown = TriangleMarkerShown = true;
}
