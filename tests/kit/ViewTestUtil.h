#pragma once
// Helpers of the picture-view tests: a true-colour "screen" that a view paints
// into, pictures filled from a function, and an event log.

#include "pictures/DravinaBitmap.h"
#include "pictures/DrawContext.h"
#include "pictures/Imaging.h"

#include <functional>
#include <string>
#include <vector>

namespace viewtest {

inline constexpr TColor kScreenFill = 0x123456;

// A 24-bit picture with its drawing context out, for a view to paint into.
class Screen {
public:
    Screen(std::int32_t width, std::int32_t height, TColor fill = kScreenFill)
    {
        picture.Create(width, height, 24);
        picture.FillRect(fill, {0, 0, width, height});
        dc = picture.GetDC();
    }
    ~Screen() { picture.ReleaseDC(dc); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    TColor at(std::int32_t x, std::int32_t y) const { return imaging::pixelColor(*picture.GetHandle(), x, y); }
    // Every pixel of the rectangle has the colour.
    bool filled(const TRect& r, TColor c) const
    {
        for (std::int32_t y = r.Top; y < r.Bottom; ++y)
            for (std::int32_t x = r.Left; x < r.Right; ++x)
                if (at(x, y) != c)
                    return false;
        return true;
    }
    // Fills the screen again through its context, which views keep using.
    void clear(TColor fill = kScreenFill) { dc->fillRect({0, 0, picture.Width, picture.Height}, {BrushStyle::Solid, fill, nullptr}); }

    TDravinaBitmap picture;
    DrawContext* dc = nullptr;
};

// Fills a picture's pixels with colours (24 bits) or values (1 and 8 bits)
// from a function of the position.
inline void paintPixels(TDravinaBitmap& b, const std::function<std::uint32_t(std::int32_t, std::int32_t)>& f)
{
    for (std::int32_t y = 0; y < b.Height; ++y)
        for (std::int32_t x = 0; x < b.Width; ++x) {
            const std::uint32_t v = f(x, y);
            ImageRecord& r = *b.GetHandle();
            imaging::setPixelValue(r, x, y, r.bitsPerPixel == 24 ? imaging::valueForColor(r, v) : v);
        }
}

// A distinct colour per picture pixel, so a test can tell which pixel shows.
inline TColor colourOf(std::int32_t x, std::int32_t y)
{
    return RGBColor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x80);
}

struct EventLog {
    std::vector<std::string> entries;
    void add(const std::string& e) { entries.push_back(e); }
    std::function<void()> adder(const std::string& e)
    {
        return [this, e] { add(e); };
    }
};

} // namespace viewtest
