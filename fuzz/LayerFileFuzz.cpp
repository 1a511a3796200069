/*
 * Loads a layer file into a view that already holds two 6 by 4 layers. Held records what a refused
 * load must leave untouched, down to the layer objects and the first pixel. KeepsTheRules checks
 * the stack after a load. Written saves a view and returns its bytes, so a loaded view is written,
 * read into a fresh view and written again for comparison.
 */
#include "LayerFileFuzz.h"

#include "kit/VLayerImage.h"
#include "platform/sys/MemoryStream.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What a refused read must not change.
struct Held {
    explicit Held(const TVLayerImage& view)
        : index(view.LayerIndex), bitmap(view.Bitmap), mask(view.CurrentMask), palette(view.Palette),
          corner(view.Bitmap->GetPixel(0, 0))
    {
        // Keeping the layer pointers as well as the names means a read that swaps in new layer
        // objects with the same names still counts as a change.
        for (const auto& layer : view.Layers) {
            layers.push_back(layer.get());
            names.push_back(layer->Name);
        }
    }
    bool operator==(const Held&) const = default;

    std::int32_t index;
    const TDravinaBitmap* bitmap;
    const TDravinaBitmap* mask;
    std::array<RGBQUAD, 256> palette;
    std::uint32_t corner;
    std::vector<const TVLayer*> layers;
    std::vector<std::string> names;
};

bool KeepsTheRules(const TVLayerImage& view)
{
    const std::size_t count = view.Layers.size();
    if (count < 1 || count > TVLayerImage::kMaxLayers || view.LayerIndex < 0
        || static_cast<std::size_t>(view.LayerIndex) >= count)
        return false;
    const TVLayer& current = *view.Layers[static_cast<std::size_t>(view.LayerIndex)];
    // The view's Bitmap and CurrentMask must be the current layer's own objects, not other
    // bitmaps.
    if (view.Bitmap != current.Bitmap.get() || view.CurrentMask != current.MaskBitmap.get())
        return false;
    const TDravinaBitmap& bottom = *view.Layers[0]->Bitmap;
    for (std::size_t i = 0; i < count; ++i) {
        const TVLayer& layer = *view.Layers[i];
        // Only the bottom layer may lack a mask and every other layer must have one; all layers
        // and masks share the bottom bitmap's size, and all layers share its depth.
        if ((layer.MaskBitmap != nullptr) != (i > 0) || layer.Bitmap->Width != bottom.Width
            || layer.Bitmap->Height != bottom.Height || layer.Bitmap->BitsPerPixel != bottom.BitsPerPixel)
            return false;
        if (layer.MaskBitmap
            && (layer.MaskBitmap->Width != bottom.Width || layer.MaskBitmap->Height != bottom.Height))
            return false;
    }
    return true;
}

std::vector<std::uint8_t> Written(TVLayerImage& view)
{
    platform::MemoryStream out;
    if (!view.SaveToLayerFile(out))
        std::abort();
    return out.bytes();
}

} // namespace

void RunLayerFileInput(const std::uint8_t* data, std::size_t size)
{
    // The grey ramp given to each load, where entry i holds i in all three colours.
    std::array<RGBQUAD, 256> grey{};
    for (int i = 0; i < 256; ++i)
        grey[static_cast<std::size_t>(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0};

    // The program's two layers, small.
    TVLayerImage view;
    view.Bitmap->Create(6, 4, 24);
    view.Bitmap->FillRect(0x00FF00, {0, 0, 6, 4});
    view.AddLayer("Fancy", 6, 4, 24, 0xFFFFFF, nullptr);
    const Held before(view);

    platform::MemoryStream in(std::vector<std::uint8_t>(data, data + size));
    if (!view.LoadFromLayerFile(in, grey.data())) {
        if (!(Held(view) == before))
            std::abort();
        return;
    }
    if (!KeepsTheRules(view) || !view.Composition())
        std::abort();
    const std::vector<std::uint8_t> first = Written(view);
    TVLayerImage again;
    platform::MemoryStream back(first);
    // The second write must equal the first, so nothing read drifts between one round and the
    // next.
    if (!again.LoadFromLayerFile(back, grey.data()) || Written(again) != first)
        std::abort();
}
