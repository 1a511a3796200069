#pragma once
// The drawing calls of the original's graphics interface, as one abstract
// device context. PictureDC draws into a picture of 1, 8 or 24 bits with
// Windows' pixel rules (no anti-aliasing, no blending: an 8-bit picture gets
// palette indexes, a 1-bit picture bits); RecordingDC logs every call with its
// integer arguments for tests. Domain code draws through this interface and
// TCanvas without linking the toolkit.
//
// Rules every implementation keeps:
// - a line from the current position to (x, y) excludes its end pixel;
// - rectangles, ellipses and fills exclude their right and bottom edges;
// - colours are Windows colour values (red in the low byte); PaletteIndex(n)
//   names entry n of an 8-bit picture;
// - pens and outlines mix with the destination through the R2_ mode, fills of
//   FillRect do not (they always copy), blits take ternary raster codes.

#include "pictures/GdiTypes.h"
#include "pictures/TextGlyphs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ImageRecord;
class Region;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class BrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross, Pattern };
enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// The 8 x 8 colours of a pattern brush, rows from the top. The pattern is laid
// from the context's origin: pixel (x, y) takes colour (y mod 8) * 8 + (x mod 8).
struct BrushPattern {
    std::array<TColor, 64> colors{};
    TColor at(std::int32_t x, std::int32_t y) const { return colors[static_cast<std::size_t>((y & 7) * 8 + (x & 7))]; }
};

struct PenSpec {
    PenStyle style = PenStyle::Solid;
    std::int32_t width = 1;
    TColor color = clBlack;
    bool operator==(const PenSpec&) const = default;
};

struct BrushSpec {
    BrushStyle style = BrushStyle::Solid;
    TColor color = clWhite;
    // The pattern of a Pattern brush (shared, never changed once made).
    std::shared_ptr<const BrushPattern> pattern;
    bool operator==(const BrushSpec&) const = default;
};

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // State. A new context has a black solid 1-pixel pen, a white solid brush,
    // black text on a white opaque background, R2_COPYPEN and position (0, 0).
    virtual void selectPen(const PenSpec& pen) { pen_ = pen; }
    virtual void selectBrush(const BrushSpec& brush) { brush_ = brush; }
    virtual void selectFont(const GlyphFont& font) { font_ = font; }
    virtual void setTextColor(TColor color) { textColor_ = color; }
    virtual void setBkColor(TColor color) { bkColor_ = color; }
    virtual void setBkMode(BackgroundMode mode) { bkMode_ = mode; }
    virtual void setRop2(int mode) { if (mode >= R2_BLACK && mode <= R2_WHITE) rop2_ = mode; }
    virtual void moveTo(std::int32_t x, std::int32_t y) { position_ = {x, y}; }

    const PenSpec& pen() const { return pen_; }
    const BrushSpec& brush() const { return brush_; }
    const GlyphFont& font() const { return font_; }
    TColor textColor() const { return textColor_; }
    TColor bkColor() const { return bkColor_; }
    BackgroundMode bkMode() const { return bkMode_; }
    int rop2() const { return rop2_; }
    TPoint currentPosition() const { return position_; }

    // Lines and shapes. lineTo moves the current position to (x, y).
    virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
    virtual void polyline(const std::vector<TPoint>& points) = 0;
    // Outline with the pen, inside with the brush.
    virtual void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    virtual void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    virtual void polygon(const std::vector<TPoint>& points) = 0;
    // The counter-clockwise arc of the ellipse in the box from the ray through
    // (xStart, yStart) to the ray through (xEnd, yEnd); the position is kept.
    virtual void arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                     std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd) = 0;
    // Fills with the given brush, copying whatever the mixing mode.
    virtual void fillRect(const TRect& rect, const BrushSpec& brush) = 0;
    // Paints the border of a region with the brush, copying whatever the
    // mixing mode: the border is Region::frame (width, height).
    virtual void frameRegion(const Region& region, const BrushSpec& brush, std::int32_t width, std::int32_t height) = 0;

    // Pixels; setPixel returns the colour that was set.
    virtual TColor setPixel(std::int32_t x, std::int32_t y, TColor color) = 0;
    virtual TColor getPixel(std::int32_t x, std::int32_t y) const = 0;

    // Text, top-left at (x, y), in the text colour; an opaque background mode
    // fills the text's cell with the background colour first.
    virtual void textOut(std::int32_t x, std::int32_t y, const std::string& utf8) = 0;
    // The same cut to a rectangle; with fill, the whole rectangle first takes
    // the background colour.
    virtual void textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& utf8, bool fill) = 0;
    // Width and height of the text's cell in the current font.
    virtual TPoint textExtent(const std::string& utf8) const;

    // Block copies with a ternary raster code; source may be null for codes
    // that do not read it (PATCOPY, DSTINVERT, BLACKNESS, WHITENESS, ...).
    // A copy is a stretch to the same size unless a context says otherwise.
    virtual bool bitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        DrawContext* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop);
    // Stretches by pixel replication and dropping (COLORONCOLOR).
    virtual bool stretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            DrawContext* source, std::int32_t sourceX, std::int32_t sourceY,
                            std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop) = 0;

    // The picture behind the context, when there is one (blits read it).
    virtual const ImageRecord* surface() const { return nullptr; }
    // The same picture for a caller that writes its pixels itself, in ways
    // the calls above would (a context that logs its calls has none).
    virtual ImageRecord* writableSurface() { return nullptr; }

protected:
    PenSpec pen_;
    BrushSpec brush_;
    GlyphFont font_;
    TColor textColor_ = clBlack;
    TColor bkColor_ = clWhite;
    BackgroundMode bkMode_ = BackgroundMode::Opaque;
    int rop2_ = R2_COPYPEN;
    TPoint position_;
};
