#pragma once
// A layered view set up as the program's windows do (a 24-bit Background
// filled by the caller, then masked layers added with AddLayer), painting into
// a screen of the control's size at 1:1.

#include "kit/VLayerImage.h"
#include "kit/ViewTestUtil.h"

namespace viewtest {

inline constexpr TColor kRed = RGBColor(200, 0, 0);
inline constexpr TColor kGreen = RGBColor(0, 200, 0);
inline constexpr TColor kBlue = RGBColor(0, 0, 200);
inline constexpr TColor kViewColour = RGBColor(90, 90, 90);

struct LayerStack {
    LayerStack(std::int32_t w, std::int32_t h, std::int32_t controlW, std::int32_t controlH)
        : screen(controlW, controlH)
    {
        view.Width = controlW;
        view.Height = controlH;
        view.Color = kViewColour;
        view.SetPaintContext(screen.dc);
        view.Bitmap->Create(w, h, 24);
        view.Bitmap->FillRect(kRed, {0, 0, w, h});
    }

    TDravinaBitmap& picture(std::size_t i) { return *view.Layers.at(i)->Bitmap; }
    TDravinaBitmap& mask(std::size_t i) { return *view.Layers.at(i)->MaskBitmap; }

    // Adds a layer filled with `colour` whose mask covers (black) where
    // `covers` says.
    void addLayer(TColor colour, const std::function<bool(std::int32_t, std::int32_t)>& covers)
    {
        const std::int32_t w = view.Bitmap->Width, h = view.Bitmap->Height;
        view.AddLayer("Layer", w, h, 24, colour, nullptr);
        paintPixels(*view.CurrentMask, [&](std::int32_t x, std::int32_t y) { return covers(x, y) ? 0u : 1u; });
    }

    // Three layers: red at the bottom, green covering x < 6, blue covering
    // y < 4; the top layer is current.
    void threeLayers()
    {
        addLayer(kGreen, [](std::int32_t x, std::int32_t) { return x < 6; });
        addLayer(kBlue, [](std::int32_t, std::int32_t y) { return y < 4; });
    }

    static TColor threeLayerColour(std::int32_t x, std::int32_t y) { return y < 4 ? kBlue : x < 6 ? kGreen : kRed; }

    TVLayerImage view;
    Screen screen;
};

} // namespace viewtest
