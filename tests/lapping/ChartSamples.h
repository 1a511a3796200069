#pragma once
// Small designs for the chart tests: a layer with yarns of given colours and
// bars built from their lapping and threading.

#include "document/KivLayer.h"
#include "pictures/DravinaBitmap.h"
#include "pictures/Imaging.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace chartsamples {

inline constexpr std::int32_t kRed = 0x0000FF;
inline constexpr std::int32_t kGreen = 0x00FF00;
inline constexpr std::int32_t kBlue = 0xFF0000;
inline constexpr std::int32_t kBlack = 0x000000;
inline constexpr TColor kGrey = 0x808080;

// Yarn i of the layer gets colour i of the list.
inline void SetYarns(KivLayer& layer, std::initializer_list<std::int32_t> colours)
{
    layer.Yarns.clear();
    for (std::int32_t c : colours) {
        layer.Yarns.push_back(std::make_unique<Yarn>());
        layer.Yarns.back()->Colour = c;
    }
}

// A threading run of `needles` needles of yarn `yarn`, threaded unless told.
inline WaleState Needles(std::int32_t yarn, std::int32_t needles, std::uint8_t threaded = 1)
{
    return {yarn, needles, threaded, 0};
}

inline Kiv& AddBar(KivLayer& layer, std::vector<ChainLink> links, std::vector<WaleState> runs,
                   std::uint8_t repeatShown = 0, std::int32_t shift = 0)
{
    Kiv& bar = *layer.AddBar();
    bar.SetCourseCount(static_cast<int>(links.size()));
    bar.ChainLinks = std::move(links);
    bar.Threading = std::move(runs);
    bar.RepeatShown = repeatShown;
    bar.ThreadingShift = shift;
    return bar;
}

// A 24-bit picture filled with one colour.
inline std::unique_ptr<TDravinaBitmap> Picture(std::int32_t width, std::int32_t height, TColor colour = kGrey)
{
    auto picture = std::make_unique<TDravinaBitmap>();
    picture->Create(width, height, 24);
    imaging::fill(*picture->GetHandle(), colour);
    return picture;
}

inline TColor Pixel(TDravinaBitmap& picture, std::int32_t x, std::int32_t y)
{
    return imaging::pixelColor(*picture.GetHandle(), x, y);
}

// The first pixel of the `width` x `height` area at the top left of `a` that
// differs from `b`'s `dx` pixels further right: "x,y", or "" when they are
// all the same.
inline std::string FirstDifference(TDravinaBitmap& a, TDravinaBitmap& b, std::int32_t width, std::int32_t height,
                                   std::int32_t dx = 0)
{
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (Pixel(a, x, y) != Pixel(b, x + dx, y))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

inline std::vector<std::uint8_t> Rows(TDravinaBitmap& picture, std::int32_t from, std::int32_t to)
{
    const ImageRecord& r = *picture.GetHandle();
    return {r.row(from), r.row(to)};
}

} // namespace chartsamples
