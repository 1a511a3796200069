#pragma once
// A device context that draws into a picture of 1, 8 or 24 bits with Windows'
// pixel rules. Colours become stored values the way GDI maps them into a
// device-independent picture: the nearest palette entry for 8 and 1 bits (or
// the entry a PaletteIndex names), blue-green-red bytes for 24 bits. Mixing
// modes then work on those values bit by bit, so XOR on an 8-bit picture XORs
// palette indexes, exactly as on Windows. Nothing is anti-aliased or blended.
//
// The context refers to the picture's record, not to its pixels, so it stays
// valid while the owner re-creates the picture; the owner hands it out and
// takes it back (TDravinaBitmap::GetDC / ReleaseDC).

#include "pictures/Coverage.h"
#include "pictures/DrawContext.h"
#include "pictures/ImageRecord.h"

class PictureDC final : public DrawContext {
public:
    explicit PictureDC(ImageRecord& record) : record_(record) {}

    void lineTo(std::int32_t x, std::int32_t y) override;
    void polyline(const std::vector<TPoint>& points) override;
    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void polygon(const std::vector<TPoint>& points) override;
    void arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
             std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd) override;
    void fillRect(const TRect& rect, const BrushSpec& brush) override;
    void frameRegion(const Region& region, const BrushSpec& brush, std::int32_t width, std::int32_t height) override;
    TColor setPixel(std::int32_t x, std::int32_t y, TColor color) override;
    TColor getPixel(std::int32_t x, std::int32_t y) const override;
    void textOut(std::int32_t x, std::int32_t y, const std::string& utf8) override;
    void textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& utf8, bool fill) override;
    bool stretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    DrawContext* source, std::int32_t sourceX, std::int32_t sourceY,
                    std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop) override;
    const ImageRecord* surface() const override { return &record_; }
    ImageRecord* writableSurface() override { return &record_; }

    // The dash pattern of a styled 1-pixel pen: lengths of drawn and skipped
    // runs, alternating, starting with a drawn run (empty for solid).
    static std::vector<int> dashPattern(PenStyle style);

private:
    std::int32_t penWidth() const { return pen_.width < 1 ? 1 : pen_.width; }
    bool penVisible() const { return pen_.style != PenStyle::Clear; }
    // Draws a segment with the pen, end pixel left out.
    void strokeSegment(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    // Strokes a path of points with a wide pen as one covered area.
    void strokeWide(const std::vector<TPoint>& points, bool closed);
    void paintWithPen(const Coverage& coverage);
    void paintWithBrush(const Coverage& coverage, const BrushSpec& brush, int rop2);
    void strokeOutline(const std::vector<TPoint>& points, bool closed);
    // Writes the text's cell at (x, y), cut to the clip rectangle when given.
    void drawText(std::int32_t x, std::int32_t y, const std::string& utf8, const TRect* clip);

    ImageRecord& record_;
};
