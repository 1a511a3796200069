#pragma once
// A drawing context over the toolkit's painter, for printed pages: text stays
// text in its font, lines and frames stay lines, fills keep their exact
// colour and pictures are drawn at their own resolution, losslessly. Drawing
// is in units of the caller's choosing (a scale of device pixels per unit).
// Text is measured in the font it is drawn in; the program's text glyphs
// come from the same fonts, so a page drawn here and into a picture puts
// everything in the same place.
//
// A printed page cannot be read back: getPixel gives CLR_INVALID, and pen
// mixing modes other than copying draw as copying.

#include "pictures/DrawContext.h"

class QPainter;

namespace platform {

class PainterContext : public DrawContext {
public:
    // Draws with `painter` from its current origin, `scale` device pixels a
    // unit; the painter's state comes back when the context goes.
    PainterContext(QPainter& painter, double scale);
    ~PainterContext() override;
    PainterContext(const PainterContext&) = delete;
    PainterContext& operator=(const PainterContext&) = delete;

    // The painter, scaled to the context's units, for drawing code of the
    // platform layer that paints with it directly.
    QPainter& painter() { return painter_; }
    double scale() const { return scale_; }

    void lineTo(std::int32_t x, std::int32_t y) override;
    void polyline(const std::vector<TPoint>& points) override;
    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void polygon(const std::vector<TPoint>& points) override;
    void arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
             std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd) override;
    void fillRect(const TRect& rect, const BrushSpec& brush) override;
    void frameRegion(const Region& region, const BrushSpec& brush, std::int32_t width, std::int32_t height) override;
    TColor setPixel(std::int32_t x, std::int32_t y, TColor color) override;
    TColor getPixel(std::int32_t x, std::int32_t y) const override;
    void textOut(std::int32_t x, std::int32_t y, const std::string& utf8) override;
    void textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& utf8, bool fill) override;
    // Measured in the font the text is drawn in, so that centred and
    // right-aligned texts sit where they are meant to on the page.
    TPoint textExtent(const std::string& utf8) const override;
    bool stretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, DrawContext* source,
                    std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                    std::uint32_t rop) override;

private:
    void usePen(bool withBrush);
    void drawText(std::int32_t x, std::int32_t y, const std::string& utf8);

    QPainter& painter_;
    double scale_;
};

} // namespace platform
