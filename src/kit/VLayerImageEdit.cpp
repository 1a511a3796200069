// TVLayerImage: editing the stack beyond AddLayer: insert, delete, copy and
// exchange layers, visibility switches, stretching every layer, merging the
// visible layers, flattening, handing out a layer's picture and composing the
// stack.
//
// The stack's rules hold after every operation: 1 to 99 layers, the bottom
// layer alone without a mask, Bitmap / CurrentMask / CurrentVisible describing
// layer LayerIndex. A request that would break one is refused before anything
// changes. Merging and flattening compose into work pictures first and touch
// the list only once every layer has been laid, so a failure leaves the layers
// as they were.

#include "kit/VLayerImage.h"

#include "kit/LayerCompose.h"
#include "pictures/DrawContext.h"

namespace {

constexpr TColor kMaskBlack = 0;

} // namespace

int TVLayerImage::rebuildAfterChange()
{
    const int rebuilt = MakeBeforeBitmap();
    return BackgroundMode != 0 ? InitBackGround() : rebuilt;
}

// The current layer's visibility is the view's copy, which a visibility switch
// sets; the others' is their own flag. Merging counts, composes and removes by
// this one test, so a layer it removes is always one it composed.
bool TVLayerImage::shown(std::size_t index) const
{
    if (static_cast<std::int32_t>(index) == LayerIndex)
        return CurrentVisible;
    return Layers[index]->Visible != 0;
}

int TVLayerImage::InsertLayer(const std::string& name, std::int32_t width, std::int32_t height, int bits,
                              std::uint32_t colour, const RGBQUAD* palette)
{
    // Below the bottom layer the new, masked layer would become the bottom one.
    if (Layers.size() >= kMaxLayers || LayerIndex < 1)
        return 0;
    std::unique_ptr<TVLayer> layer = makeLayer(name, true, width, height, bits, colour, palette);
    if (!layer)
        return 0;
    TVLayer* added = layer.get();
    const auto at = static_cast<std::size_t>(LayerIndex);
    Layers.insert(Layers.begin() + LayerIndex, std::move(layer));
    CopyRGN(added);
    Layers[at + 1]->SwapOut();
    ChangeBitmap(added);
    rebuildAfterChange();
    return 1;
}

int TVLayerImage::DeleteLayer()
{
    // The layer below takes over; the bottom layer has none below it, and the
    // list never becomes empty.
    if (Layers.size() < 2 || LayerIndex < 1)
        return 0;
    const std::int32_t next = LayerIndex - 1;
    TVLayer* layer = Layers[static_cast<std::size_t>(next)].get();
    layer->SwapIn();
    CopyRGN(layer);
    Layers.erase(Layers.begin() + LayerIndex);
    LayerIndex = next;
    ChangeBitmap(layer);
    return rebuildAfterChange();
}

int TVLayerImage::CopyLayer(const std::string& name)
{
    if (Layers.size() >= kMaxLayers || !hasPixels())
        return 0;
    auto layer = std::make_unique<TVLayer>(name, true);
    const std::int32_t w = Bitmap->Width, h = Bitmap->Height;
    const bool indexed = eightBits();
    RGBQUAD colours[256] = {};
    if (indexed)
        Bitmap->GetColors(0, 256, colours);
    if (!layer->Bitmap->Create(w, h, indexed ? 8 : 24, indexed ? colours : nullptr)
        || !layer->MaskBitmap->Create(w, h, indexed ? 8 : 1, indexed ? colours : nullptr))
        return 0;
    if (!layer->Bitmap->Assign(Bitmap, SRCCOPY))
        return 0;
    if (CurrentMask) {
        if (!layer->MaskBitmap->Assign(CurrentMask, SRCCOPY))
            return 0;
    } else {
        // A copy of the bottom layer covers everything, as the bottom layer does.
        layer->MaskBitmap->FillRect(indexed ? PaletteIndex(0) : kMaskBlack, {0, 0, w, h});
    }
    appendLayer(std::move(layer));
    return 1;
}

int TVLayerImage::ExchangeLayer(std::int32_t index1, std::int32_t index2)
{
    Layers.at(static_cast<std::size_t>(index1));
    Layers.at(static_cast<std::size_t>(index2));
    // The bottom layer has no mask and every other layer has one.
    if (index1 == 0 || index2 == 0)
        return 0;
    std::swap(Layers[static_cast<std::size_t>(index1)], Layers[static_cast<std::size_t>(index2)]);
    if (index2 == LayerIndex)
        LayerIndex = index1;
    else if (index1 == LayerIndex)
        LayerIndex = index2;
    return rebuildAfterChange();
}

void TVLayerImage::ResizeStretchLayer(std::int32_t width, std::int32_t height)
{
    // A shared composite is a layer's own picture; scaling it again to the
    // same size does nothing.
    for (TDravinaBitmap* picture : {Bitmap, CurrentMask, Lower, Upper, UpperMask})
        if (picture)
            picture->Scale(width, height, false);
    changeOtherLayers([&](TVLayer& layer) {
        layer.Bitmap->Scale(width, height, false);
        if (layer.MaskBitmap)
            layer.MaskBitmap->Scale(width, height, false);
    });
}

void TVLayerImage::StartLayerVisibleChange(std::int32_t index, bool visible)
{
    Layers.at(static_cast<std::size_t>(index))->Visible = visible ? 1 : 0;
}

int TVLayerImage::EndOfLayerVisibleChange(std::int32_t index, bool visible)
{
    TVLayer& layer = *Layers.at(static_cast<std::size_t>(index));
    if (index != LayerIndex) {
        layer.Visible = visible ? 1 : 0;
        switchTo(layer, index);
    }
    CurrentVisible = visible;
    return rebuildAfterChange();
}

int TVLayerImage::LayerVisibleChange(std::int32_t index, bool visible)
{
    Layers.at(static_cast<std::size_t>(index));
    if (index == LayerIndex)
        CurrentVisible = visible;
    return rebuildAfterChange();
}

bool TVLayerImage::MergeVisibleLayer()
{
    std::size_t visible = 0, lowest = Layers.size();
    for (std::size_t i = 0; i < Layers.size(); ++i)
        if (shown(i)) {
            ++visible;
            lowest = std::min(lowest, i);
        }
    if (visible < 2)
        return true;
    // The merged layer would be the bottom one, which has no mask to take the
    // merged mask, while the hidden current bottom layer stays below it.
    const bool bottomHidden = lowest > 0;
    if (bottomHidden && LayerIndex == 0)
        return false;
    if (!hasPixels())
        return false;

    const std::int32_t w = Bitmap->Width, h = Bitmap->Height;
    const int bits = compositeBits();
    const RGBQUAD* colours = Bitmap->GetHandle()->palette.data();
    TDravinaBitmap result, resultMask, scratch;
    if (!result.Create(w, h, bits, colours) || (bottomHidden && !resultMask.Create(w, h, bits == 8 ? 8 : 1, colours)))
        return false;

    std::unique_ptr<Region> held;
    bool first = true;
    bool ok = true;
    for (std::size_t i = bottomHidden ? 1 : 0; ok && i < Layers.size(); ++i) {
        if (!shown(i))
            continue;
        TVLayer& layer = *Layers[i];
        const bool current = static_cast<std::int32_t>(i) == LayerIndex;
        TDravinaBitmap* picture = current ? Bitmap : layer.Bitmap.get();
        TDravinaBitmap* mask = current ? CurrentMask : layer.MaskBitmap.get();
        if (current) {
            held = Bitmap->GetRegion(true);
        } else {
            layer.SwapIn();
            picture->FreeRegion();
        }
        if (bottomHidden && first) {
            ok = result.RasterOp(0, 0, w, h, picture, 0, 0, SRCCOPY)
                && resultMask.RasterOp(0, 0, w, h, mask, 0, 0, SRCCOPY);
        } else {
            ok = CombineMasked(result, 0, 0, w, h, picture, mask, 0, 0, scratch)
                && (!bottomHidden || resultMask.RasterOp(0, 0, w, h, mask, 0, 0, SRCAND));
        }
        first = false;
        if (!current)
            layer.SwapDone();
    }
    if (!ok) {
        putBackRegion(held);
        return false;
    }

    MergeVisibleList();
    if (bottomHidden && CurrentMask)
        CurrentMask->RasterOp(0, 0, w, h, &resultMask, 0, 0, SRCCOPY);
    return takeComposite(result, held);
}

int TVLayerImage::MergeVisibleList()
{
    std::vector<std::size_t> merged;  // top first
    for (std::size_t i = Layers.size(); i-- > 0;)
        if (shown(i))
            merged.push_back(i);
    if (merged.empty())
        return 0;
    const std::size_t keep = merged.back();
    TVLayer* layer = Layers[keep].get();
    layer->SwapIn();
    CopyRGN(layer);
    // Top first, so the indices still to be removed stay valid; the kept
    // layer is the lowest and keeps its index.
    merged.pop_back();
    for (std::size_t i : merged)
        Layers.erase(Layers.begin() + static_cast<std::ptrdiff_t>(i));
    ChangeBitmap(layer);
    LayerIndex = static_cast<std::int32_t>(keep);
    return MakeBeforeBitmap();
}

bool TVLayerImage::FlattenLayer()
{
    if (!hasPixels())
        return false;
    const std::int32_t w = Bitmap->Width, h = Bitmap->Height;
    TDravinaBitmap result, scratch;
    if (!result.Create(w, h, compositeBits(), Bitmap->GetHandle()->palette.data()))
        return false;
    std::unique_ptr<Region> held;
    bool ok = true;
    // Every layer, shown or hidden.
    for (std::size_t i = 0; ok && i < Layers.size(); ++i) {
        TVLayer& layer = *Layers[i];
        if (static_cast<std::int32_t>(i) == LayerIndex) {
            held = Bitmap->GetRegion(true);
            ok = CombineMasked(result, 0, 0, w, h, Bitmap, CurrentMask, 0, 0, scratch);
        } else {
            layer.SwapIn();
            layer.Bitmap->FreeRegion();
            ok = CombineMasked(result, 0, 0, w, h, layer.Bitmap.get(), layer.MaskBitmap.get(), 0, 0, scratch);
            layer.SwapDone();
        }
    }
    if (!ok) {
        putBackRegion(held);
        return false;
    }
    FlattenList();
    return takeComposite(result, held);
}

void TVLayerImage::putBackRegion(const std::unique_ptr<Region>& held)
{
    if (held)
        Bitmap->SetRegion(*held, static_cast<int>(RegionCombine::Set));
}

bool TVLayerImage::takeComposite(TDravinaBitmap& result, const std::unique_ptr<Region>& held)
{
    Bitmap->RasterOp(0, 0, result.Width, result.Height, &result, 0, 0, SRCCOPY);
    putBackRegion(held);
    if (BackgroundMode != 0)
        InitBackGround();
    return true;
}

int TVLayerImage::FlattenList()
{
    TVLayer* bottom = Layers[0].get();
    bottom->SwapIn();
    CopyRGN(bottom);
    while (Layers.size() > 1)
        Layers.pop_back();
    ChangeBitmap(bottom);
    LayerIndex = 0;
    return MakeBeforeBitmap();
}

TDravinaBitmap* TVLayerImage::GetLayerBitmap(std::int32_t index, TDravinaBitmap** mask)
{
    TVLayer* layer = Layers.at(static_cast<std::size_t>(index)).get();
    if (index != LayerIndex)
        layer->SwapIn();
    if (mask)
        *mask = layer->MaskBitmap.get();
    return layer->Bitmap.get();
}

void TVLayerImage::SetLayerBitmap(std::int32_t index)
{
    TVLayer* layer = Layers.at(static_cast<std::size_t>(index)).get();
    if (index != LayerIndex)
        layer->SwapOut();
}

std::unique_ptr<TDravinaBitmap> TVLayerImage::Composition()
{
    if (!hasPixels())
        return nullptr;
    auto result = std::make_unique<TDravinaBitmap>();
    if (!composeArea(*result, 0, 0, Bitmap->Width, Bitmap->Height, false))
        return nullptr;
    return result;
}

void TVLayerImage::Composition(DrawContext* dc, TRect rect)
{
    if (!dc || !hasPixels())
        return;
    // Only the part inside the picture has anything to show; it keeps its
    // place relative to the rectangle's corner.
    const TRect inside{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, Bitmap->Width),
                       std::min(rect.Bottom, Bitmap->Height)};
    if (inside.Right <= inside.Left || inside.Bottom <= inside.Top)
        return;
    TDravinaBitmap composite;
    if (!composeArea(composite, inside.Left, inside.Top, inside.Width(), inside.Height(), false))
        return;
    if (DrawContext* source = composite.GetDC()) {
        dc->bitBlt(inside.Left - rect.Left, inside.Top - rect.Top, inside.Width(), inside.Height(), source, 0, 0,
                   SRCCOPY);
        composite.ReleaseDC(source);
    }
}
