#pragma once
// A device context that draws nothing and logs every call with its integer
// arguments, so tests can check drawn geometry exactly where the pixels of a
// line or an arc are the rasteriser's business. Colours are logged as their
// values, styles and modes as their numbers, texts beside the numbers.

#include "pictures/DrawContext.h"

#include <string>
#include <vector>

struct DrawCall {
    std::string name;
    std::vector<std::int64_t> args;
    std::string text;
    bool operator==(const DrawCall&) const = default;
};

class RecordingDC final : public DrawContext {
public:
    void selectPen(const PenSpec& pen) override;
    void selectBrush(const BrushSpec& brush) override;
    void selectFont(const GlyphFont& font) override;
    void setTextColor(TColor color) override;
    void setBkColor(TColor color) override;
    void setBkMode(BackgroundMode mode) override;
    void setRop2(int mode) override;
    void moveTo(std::int32_t x, std::int32_t y) override;

    // lineTo is logged with its start and end: "lineTo x0 y0 x1 y1".
    void lineTo(std::int32_t x, std::int32_t y) override;
    void polyline(const std::vector<TPoint>& points) override;
    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void polygon(const std::vector<TPoint>& points) override;
    void arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
             std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd) override;
    void fillRect(const TRect& rect, const BrushSpec& brush) override;
    // Logged with the region's bounds: "frameRegion left top right bottom
    // style colour width height".
    void frameRegion(const Region& region, const BrushSpec& brush, std::int32_t width, std::int32_t height) override;
    TColor setPixel(std::int32_t x, std::int32_t y, TColor color) override;
    TColor getPixel(std::int32_t x, std::int32_t y) const override;
    void textOut(std::int32_t x, std::int32_t y, const std::string& utf8) override;
    void textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& utf8, bool fill) override;
    bool bitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                DrawContext* source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop) override;
    bool stretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    DrawContext* source, std::int32_t sourceX, std::int32_t sourceY,
                    std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop) override;

    const std::vector<DrawCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // One line per call: the name, the arguments and the text, blank-separated.
    std::vector<std::string> lines() const;
    // Only the calls of one name.
    std::vector<DrawCall> callsNamed(const std::string& name) const;

private:
    void log(std::string name, std::vector<std::int64_t> args, std::string text = {});
    static std::vector<std::int64_t> flatten(const std::vector<TPoint>& points);

    std::vector<DrawCall> calls_;
};
