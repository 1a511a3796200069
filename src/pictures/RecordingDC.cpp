/*
 * Records each drawing call as a DrawCall of name, integer arguments and optional text, appended
 * to calls_ in call order. The state setters first pass their value on to DrawContext and then log
 * it. The shape, pixel, text and copy calls only log, so nothing is ever drawn. lines and
 * callsNamed read the log back for tests, and clear empties it between checks.
 */
#include "pictures/RecordingDC.h"

#include "pictures/Region.h"

// Appends in call order, so a test can compare whole sequences as well as single calls.
void RecordingDC::log(std::string name, std::vector<std::int64_t> args, std::string text)
{
    calls_.push_back({std::move(name), std::move(args), std::move(text)});
}

// Lays the points out as x, y pairs in order: {(1,2),(3,4)} becomes 1 2 3 4.
std::vector<std::int64_t> RecordingDC::flatten(const std::vector<TPoint>& points)
{
    std::vector<std::int64_t> args;
    for (const auto& p : points) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    return args;
}

void RecordingDC::selectPen(const PenSpec& pen)
{
    // Calls DrawContext before logging, as every setter here does, so the base class holds the
    // same selections a real context would.
    DrawContext::selectPen(pen);
    log("selectPen", {static_cast<std::int64_t>(pen.style), pen.width, pen.color});
}

void RecordingDC::selectBrush(const BrushSpec& brush)
{
    DrawContext::selectBrush(brush);
    log("selectBrush", {static_cast<std::int64_t>(brush.style), brush.color});
}

void RecordingDC::selectFont(const GlyphFont& font)
{
    DrawContext::selectFont(font);
    // The four flags are logged as 0 or 1 and the face name as the call's text.
    log("selectFont", {font.pixelHeight, font.bold, font.italic, font.underline, font.strikeOut, font.charset}, font.face);
}

void RecordingDC::setTextColor(TColor color)
{
    DrawContext::setTextColor(color);
    log("setTextColor", {color});
}

void RecordingDC::setBkColor(TColor color)
{
    DrawContext::setBkColor(color);
    log("setBkColor", {color});
}

void RecordingDC::setBkMode(BackgroundMode mode)
{
    DrawContext::setBkMode(mode);
    log("setBkMode", {static_cast<std::int64_t>(mode)});
}

void RecordingDC::setRop2(int mode)
{
    DrawContext::setRop2(mode);
    log("setRop2", {mode});
}

void RecordingDC::moveTo(std::int32_t x, std::int32_t y)
{
    DrawContext::moveTo(x, y);
    // The current position is left to DrawContext::moveTo; lineTo reads position_ as its start.
    log("moveTo", {x, y});
}

void RecordingDC::lineTo(std::int32_t x, std::int32_t y)
{
    // lineTo does not call the base. It logs its start from position_ and then moves position_ to
    // its end, so chained calls log connected segments: moveTo 1 2, lineTo 5 6, lineTo 7 8 logs
    // "lineTo 1 2 5 6" and then "lineTo 5 6 7 8".
    log("lineTo", {position_.x, position_.y, x, y});
    position_ = {x, y};
}

void RecordingDC::polyline(const std::vector<TPoint>& points)
{
    log("polyline", flatten(points));
}

void RecordingDC::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    log("rectangle", {left, top, right, bottom});
}

void RecordingDC::ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    log("ellipse", {left, top, right, bottom});
}

void RecordingDC::polygon(const std::vector<TPoint>& points)
{
    log("polygon", flatten(points));
}

void RecordingDC::arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                      std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    log("arc", {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
}

void RecordingDC::fillRect(const TRect& rect, const BrushSpec& brush)
{
    // The brush passed in is logged, not the selected one.
    log("fillRect", {rect.Left, rect.Top, rect.Right, rect.Bottom, static_cast<std::int64_t>(brush.style), brush.color});
}

void RecordingDC::frameRegion(const Region& region, const BrushSpec& brush, std::int32_t width, std::int32_t height)
{
    const TRect b = region.bounds();
    // Only the bounds are logged, so two regions with the same bounds log alike.
    log("frameRegion", {b.Left, b.Top, b.Right, b.Bottom, static_cast<std::int64_t>(brush.style), brush.color, width, height});
}

TColor RecordingDC::setPixel(std::int32_t x, std::int32_t y, TColor color)
{
    log("setPixel", {x, y, color});
    // Returns the colour it was given, since no pixel is stored.
    return color;
}

TColor RecordingDC::getPixel(std::int32_t, std::int32_t) const
{
    // Returns a fixed value whatever setPixel was given, because nothing is kept to read back.
    return 0xFFFFFFFF;
}

void RecordingDC::textOut(std::int32_t x, std::int32_t y, const std::string& utf8)
{
    log("textOut", {x, y}, utf8);
}

void RecordingDC::textRect(const TRect& clip, std::int32_t x, std::int32_t y, const std::string& utf8, bool fill)
{
    // fill is logged as 0 or 1 after the position, and the text comes last.
    log("textRect", {clip.Left, clip.Top, clip.Right, clip.Bottom, x, y, fill}, utf8);
}

bool RecordingDC::bitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         DrawContext*, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop)
{
    // The source context is neither read nor logged, and the copy always reports success.
    log("bitBlt", {x, y, width, height, sourceX, sourceY, rop});
    return true;
}

bool RecordingDC::stretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             DrawContext*, std::int32_t sourceX, std::int32_t sourceY,
                             std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop)
{
    log("stretchBlt", {x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, rop});
    return true;
}

// A call {"textOut", {3, 4}, "Hi"} becomes "textOut 3 4 Hi". An empty text adds nothing, so no
// line ends in a blank.
std::vector<std::string> RecordingDC::lines() const
{
    std::vector<std::string> out;
    for (const auto& c : calls_) {
        std::string line = c.name;
        for (auto a : c.args)
            line.append(1, ' ').append(std::to_string(a));
        if (!c.text.empty())
            line.append(1, ' ').append(c.text);
        out.push_back(line);
    }
    return out;
}

std::vector<DrawCall> RecordingDC::callsNamed(const std::string& name) const
{
    // Copies the matching calls, keeping their order.
    std::vector<DrawCall> out;
    for (const auto& c : calls_)
        if (c.name == name)
            out.push_back(c);
    return out;
}
