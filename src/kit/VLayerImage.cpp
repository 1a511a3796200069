// TVLayerImage: the layer list, the composites and the palette.

#include "kit/VLayerImage.h"

#include "kit/LayerCompose.h"

namespace {

constexpr TColor kMaskWhite8 = 0x010000FF;  // palette index 255
// The white fill of a 1-bit mask: white lets what lies below show through.
constexpr TColor kMaskWhite1 = 0xFFFFFF;

} // namespace

TVLayerImage::TVLayerImage()
{
    // The view starts with one maskless layer, the background. ChangeBitmap runs again so Bitmap
    // points at it even if SetIndex returned early on an unchanged index.
    Layers.push_back(std::make_unique<TVLayer>("Background", false));
    SetIndex(0);
    ChangeBitmap(Layers[0].get());
}

TVLayerImage::~TVLayerImage()
{
    // Layers are destroyed top first; then owned composites are freed and shared ones only let go.
    // Bitmap and CurrentMask pointed into the layers and are cleared.
    while (!Layers.empty())
        Layers.pop_back();
    DeleteLower();
    DeleteUpper();
    Bitmap = nullptr;
    CurrentMask = nullptr;
}

void TVLayerImage::SetBorderColor(TColor color)
{
    if (color == BorderColor)
        return;
    BorderColor = color;
    Paint();
    Invalidate();
}

std::unique_ptr<TVLayer> TVLayerImage::makeLayer(const std::string& name, bool hasMask, std::int32_t width,
                                                std::int32_t height, int bits, std::uint32_t colour,
                                                const RGBQUAD* palette)
{
    // Returns null when the picture or mask cannot be made, so the caller adds nothing. An indexed
    // layer also copies its palette into Palette.
    auto layer = std::make_unique<TVLayer>(name, hasMask);
    // 8 bits only with a palette; anything else is a 24-bit layer with a 1-bit mask.
    const bool indexed = bits == 8 && palette;
    const TRect all{0, 0, width, height};
    if (!layer->Bitmap->Create(width, height, indexed ? 8 : 24, indexed ? palette : nullptr))
        return nullptr;
    layer->Bitmap->FillRect(colour, all);
    if (layer->MaskBitmap) {
        if (!layer->MaskBitmap->Create(width, height, indexed ? 8 : 1, indexed ? palette : nullptr))
            return nullptr;
        layer->MaskBitmap->FillRect(indexed ? kMaskWhite8 : kMaskWhite1, all);
    }
    if (indexed)
        std::copy(palette, palette + 256, Palette.begin());
    return layer;
}

int TVLayerImage::AddLayer(const std::string& name, std::int32_t width, std::int32_t height, int bits,
                           std::uint32_t colour, const RGBQUAD* palette)
{
    // Returns 0 when the list is full or the layer could not be made, and 1 on success. Only the
    // first layer gets no mask.
    if (Layers.size() >= kMaxLayers)
        return 0;
    std::unique_ptr<TVLayer> layer = makeLayer(name, !Layers.empty(), width, height, bits, colour, palette);
    if (!layer)
        return 0;
    appendLayer(std::move(layer));
    return 1;
}

void TVLayerImage::appendLayer(std::unique_ptr<TVLayer> layer)
{
    // The new layer goes on top and becomes current, and SetIndex rebuilds the composites around
    // it. The background is set up again only when BackgroundMode is not 0.
    Layers.push_back(std::move(layer));
    SetIndex(static_cast<std::int32_t>(Layers.size()) - 1);
    ChangeBitmap(Layers.back().get());
    if (BackgroundMode != 0)
        InitBackGround();
}

void TVLayerImage::SetIndex(std::int32_t index)
{
    // Choosing the current index does nothing. Otherwise at() rejects an index out of range before
    // anything is changed.
    if (index == LayerIndex)
        return;
    switchTo(*Layers.at(static_cast<std::size_t>(index)), index);
    MakeBeforeBitmap();
}

void TVLayerImage::switchTo(TVLayer& layer, std::int32_t index)
{
    // The order matters: the new layer takes the region while Bitmap still points at the old
    // picture. Calling ChangeBitmap first would make the target equal Bitmap, and the copy would
    // be skipped.
    layer.SwapIn();
    CopyRGN(&layer);
    if (LayerIndex >= 0 && static_cast<std::size_t>(LayerIndex) < Layers.size())
        Layers[static_cast<std::size_t>(LayerIndex)]->SwapOut();
    LayerIndex = index;
    ChangeBitmap(&layer);
}

void TVLayerImage::ChangeBitmap(TVLayer* layer)
{
    // OnChange sends edits of the current picture to PropertyChange. CurrentMask is null for the
    // bottom layer.
    Bitmap = layer->Bitmap.get();
    Bitmap->OnChange = [this] { PropertyChange(); };
    CurrentMask = layer->MaskBitmap.get();
    CurrentVisible = layer->Visible != 0;
}

void TVLayerImage::CopyRGN(TVLayer* layer)
{
    TDravinaBitmap* target = layer->Bitmap.get();
    // A picture keeps its own region: taking it out first would lose it.
    if (!hasPixels() || !target->GetHandle() || target == Bitmap)
        return;
    target->FreeRegion();
    if (std::unique_ptr<Region> region = Bitmap->GetRegion(false))
        target->SetRegion(*region, static_cast<int>(RegionCombine::Set));
}

void TVLayerImage::ResizeLayer(std::int32_t width, std::int32_t height, std::uint32_t colour)
{
    // Resizes every picture. Masks get the white fill for their depth, and the other layers also
    // get new thumbnails.
    const TColor maskColour = eightBits() ? kMaskWhite8 : kMaskWhite1;
    Bitmap->ResizeCanvas(width, height, colour);
    if (Lower)
        Lower->ResizeCanvas(width, height, colour);
    if (CurrentMask)
        CurrentMask->ResizeCanvas(width, height, maskColour);
    if (Upper)
        Upper->ResizeCanvas(width, height, colour);
    if (UpperMask)
        UpperMask->ResizeCanvas(width, height, maskColour);
    changeOtherLayers([&](TVLayer& layer) {
        layer.Bitmap->ResizeCanvas(width, height, colour);
        if (layer.MaskBitmap)
            layer.MaskBitmap->ResizeCanvas(width, height, maskColour);
        layer.MakePreview(Palette.data(), TRect{});
    });
}

void TVLayerImage::changeOtherLayers(const std::function<void(TVLayer&)>& change)
{
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        // The current layer is skipped because the caller changes it through Bitmap. Each other
        // layer is swapped in and out around the change.
        if (static_cast<std::int32_t>(i) == LayerIndex)
            continue;
        TVLayer& layer = *Layers[i];
        layer.SwapIn();
        change(layer);
        layer.SwapOut();
    }
}

TColor TVLayerImage::compositeFill() const
{
    // At 24 bits composites start from BackgroundColor; at 8 bits they start from palette entry 1.
    if (!eightBits())
        return BackgroundColor;
    // The colour of entry 1, matched against the palette like any colour.
    const RGBQUAD& q = Palette[1];
    return 0x02000000u | RGBColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Makes an owned composite (and its mask when asked for) at the picture's
// size and depth, re-using one that still fits.
bool TVLayerImage::makeComposite(TDravinaBitmap*& composite, TDravinaBitmap*& mask)
{
    // Fails when the current picture has no pixels, since the size and depth come from it.
    if (!hasPixels())
        return false;
    const std::int32_t w = Bitmap->Width, h = Bitmap->Height;
    const int bits = compositeBits();
    auto fit = [&](TDravinaBitmap*& picture, int depth) {
        if (!picture)
            picture = new TDravinaBitmap;
        // A picture that already has the right size and depth is kept; at 8 bits it first takes
        // the current palette.
        if (picture->GetHandle() && picture->Width == w && picture->Height == h && picture->BitsPerPixel == depth) {
            if (depth == 8)
                picture->PutColors(0, 256, Palette.data());
            return true;
        }
        return picture->Create(w, h, depth, depth == 8 ? Palette.data() : nullptr);
    };
    if (!fit(composite, bits))
        return false;
    composite->FillRect(compositeFill(), {0, 0, w, h});
    // The same pointer passed twice, as CreateLower does, means no mask is wanted.
    if (&mask == &composite)
        return true;
    // The mask is 8 bits deep for an 8-bit composite, else 1 bit. It is filled white so nothing is
    // covered until layers are laid in.
    if (!fit(mask, bits == 8 ? 8 : 1))
        return false;
    mask->FillRect(bits == 8 ? kMaskWhite8 : kMaskWhite1, {0, 0, w, h});
    return true;
}

bool TVLayerImage::CreateLower()
{
    // A shared Lower belongs to a layer, so it is only let go, never reused or freed.
    if (LowerShared) {
        Lower = nullptr;
        LowerShared = false;
    }
    return makeComposite(Lower, Lower);
}

bool TVLayerImage::CreateUpper()
{
    if (UpperShared) {
        Upper = nullptr;
        UpperMask = nullptr;
        UpperShared = false;
    }
    return makeComposite(Upper, UpperMask);
}

void TVLayerImage::DeleteLower()
{
    // A shared composite is only dropped; an owned one is freed.
    if (LowerShared) {
        Lower = nullptr;
        LowerShared = false;
        return;
    }
    DeleteBitmap(Lower);
}

void TVLayerImage::DeleteUpper()
{
    if (UpperShared) {
        Upper = nullptr;
        UpperMask = nullptr;
        UpperShared = false;
        return;
    }
    DeleteBitmap(UpperMask);
    DeleteBitmap(Upper);
}

int TVLayerImage::MakeBeforeBitmap()
{
    // Returns 1 when the composites are current, or when fewer than 2 layers need none. Returns 0
    // when building failed, after both composites were dropped.
    if (Layers.size() < 2) {
        DeleteLower();
        DeleteUpper();
        return 1;
    }
    if (rebuildComposites())
        return 1;
    // Painting then shows the current layer alone.
    DeleteLower();
    DeleteUpper();
    return 0;
}

bool TVLayerImage::rebuildComposites()
{
    // Lower holds every visible layer below the current one, and Upper every visible layer above
    // it, with UpperMask built from their masks. With 5 layers and index 2, Lower is layer 0 plus
    // layer 1, and Upper is built from layers 3 and 4.
    const auto count = static_cast<std::int32_t>(Layers.size());
    TDravinaBitmap scratch;
    auto layerAt = [this](std::int32_t i) { return Layers[static_cast<std::size_t>(i)].get(); };

    // The bottom layer is borrowed only when visible; if it is hidden, Lower stays null.
    if (LayerIndex == 1) {
        DeleteLower();
        if (layerAt(0)->Visible) {
            Lower = layerAt(0)->Bitmap.get();
            LowerShared = true;
        }
    } else if (LayerIndex < 1) {
        DeleteLower();
    } else {
        if (!CreateLower())
            return false;
        const std::int32_t w = Lower->Width, h = Lower->Height;
        TVLayer* bottom = layerAt(0);
        if (bottom->Visible) {
            bottom->SwapIn();
            // The bottom layer has no mask, so it is copied straight in.
            const bool copied = Lower->RasterOp(0, 0, w, h, bottom->Bitmap.get(), 0, 0, SRCCOPY);
            bottom->SwapDone();
            if (!copied)
                return false;
        }
        for (std::int32_t i = 1; i < LayerIndex; ++i) {
            TVLayer* layer = layerAt(i);
            if (!layer->Visible)
                continue;
            layer->SwapIn();
            const bool laid = CombineMasked(*Lower, 0, 0, w, h, layer->Bitmap.get(), layer->MaskBitmap.get(), 0, 0, scratch);
            layer->SwapDone();
            if (!laid)
                return false;
        }
    }

    // Exactly one layer above the current one: it is borrowed with its mask instead of composed.
    if (count == LayerIndex + 2) {
        DeleteUpper();
        TVLayer* top = layerAt(count - 1);
        if (top->Visible) {
            Upper = top->Bitmap.get();
            UpperMask = top->MaskBitmap.get();
            UpperShared = true;
        }
    } else if (LayerIndex >= count - 2) {
        DeleteUpper();
    } else {
        if (!CreateUpper())
            return false;
        const std::int32_t w = Upper->Width, h = Upper->Height;
        for (std::int32_t i = LayerIndex + 1; i < count; ++i) {
            TVLayer* layer = layerAt(i);
            if (!layer->Visible)
                continue;
            layer->SwapIn();
            TDravinaBitmap* mask = layer->MaskBitmap.get();
            // Each layer's mask is ANDed into UpperMask, so for 1-bit masks a pixel any layer
            // covers with black stays covered.
            const bool laid = CombineMasked(*Upper, 0, 0, w, h, layer->Bitmap.get(), mask, 0, 0, scratch)
                && (!mask || UpperMask->RasterOp(0, 0, w, h, mask, 0, 0, SRCAND));
            layer->SwapDone();
            if (!laid)
                return false;
        }
    }
    return true;
}

bool TVLayerImage::Create(std::int32_t width, std::int32_t height, int bits, std::uint32_t colour,
                          const RGBQUAD* palette)
{
    // 8 bits require a palette; without one the call returns false and nothing changes.
    const bool indexed = bits == 8;
    if (indexed && !palette)
        return false;
    if (!Bitmap->Create(width, height, bits, indexed ? palette : nullptr))
        return false;
    // Only the current layer's picture and mask are remade; the mask's depth follows the picture.
    if (CurrentMask && !CurrentMask->Create(width, height, indexed ? 8 : 1, indexed ? palette : nullptr))
        return false;
    if (indexed) {
        std::copy(palette, palette + 256, Palette.begin());
        ChangeRGBColors(palette);
    }
    BackgroundColor = colour;
    // The composites are rebuilt at the new size, and the result of that rebuild does not change
    // the return value.
    MakeBeforeBitmap();
    return true;
}

void TVLayerImage::SetBackgroundColor(std::uint32_t colour, const RGBQUAD* palette)
{
    // Only stores the values: nothing is rebuilt or repainted.
    BackgroundColor = colour;
    if (eightBits() && palette)
        std::copy(palette, palette + 256, Palette.begin());
}

void TVLayerImage::ChangeRGBColors(const RGBQUAD* palette)
{
    if (!palette)
        return;
    std::copy(palette, palette + 256, Palette.begin());
    // Only 8-bit pictures hold a palette that painting reads.
    for (TDravinaBitmap* picture : {Lower, Bitmap, CurrentMask, Upper, UpperMask, SubBitmap, SubMaskBitmap})
        if (picture && picture->BitsPerPixel == 8)
            picture->PutColors(0, 256, Palette.data());
}

void TVLayerImage::RearrangeColors(const RGBQUAD* palette)
{
    if (palette)
        std::copy(palette, palette + 256, Palette.begin());
    // Rebuilding lets reused 8-bit composites take the stored palette.
    MakeBeforeBitmap();
}
