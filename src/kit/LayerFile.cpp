// Layer stacks in files: the records of one layer and the whole stack of a
// view. The byte layout and the reader's rules are in kit/LayerFile.h.

#include "kit/LayerFile.h"

#include "kit/VLayerImage.h"
#include "pictures/CompressedBlock.h"
#include "platform/sys/BinaryStream.h"
#include "platform/sys/SafeSave.h"

namespace {

// Gives the bytes of a picture's rows, each row padded to a multiple of 4 bytes, and the 64-bit
// product keeps width times bits from overflowing. Example: width 10 at 24 bits gives (240 + 31) /
// 32 * 4 = 32 bytes a row, 30 of them pixels and 2 padding; at 1 bit it gives 4.
std::int64_t RowsLength(std::int32_t width, std::int32_t height, int bits)
{
    const std::int64_t row = (std::int64_t(width) * bits + 31) / 32 * 4;
    return row * height;
}

// Takes 64-bit sides so that unsigned header values and rectangle differences arrive without
// wrapping. A side of 0 or less fails, and so does an area over kMaxLayerPixels even when both
// sides are in range, e.g. 65536 by 4096 (2^28 pixels).
bool SizeInLimits(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxLayerSide && height <= kMaxLayerSide
        && width * height <= kMaxLayerPixels;
}

// Checks that the stream holds a block of the expected row length before creating the picture, so
// a header that claims too much allocates nothing; only 8-bit pictures, 8-bit masks included, get
// the palette.
LayerFileStatus ReadPicture(TDravinaBitmap& picture, platform::BinaryStream& file, std::int32_t width,
                            std::int32_t height, int bits, const RGBQUAD* palette)
{
    switch (CheckBlockFits(file, static_cast<std::uint64_t>(RowsLength(width, height, bits)), kBlockZlib)) {
    case BlockFit::Truncated:
        return LayerFileStatus::Truncated;
    case BlockFit::Corrupt:
        return LayerFileStatus::BadPixels;
    case BlockFit::Fits:
        break;
    }
    if (!picture.Create(width, height, bits, bits == 8 ? palette : nullptr))
        return LayerFileStatus::NoMemory;
    return picture.ReadBlock(file, kBlockZlib) ? LayerFileStatus::Ok : LayerFileStatus::BadPixels;
}

} // namespace

namespace {

// Serves both the whole-picture and the rectangle writes. A name that is too long is refused
// before any byte is written; then name, visible byte, has-mask byte and pixels follow in the
// order ReadRecord reads them.
bool WriteLayerRecord(TVLayer& layer, platform::BinaryStream& file, bool isCurrent, const TRect* rect)
{
    if (layer.Name.size() > kMaxLayerNameLength)
        return false;
    if (!file.writeU32(static_cast<std::uint32_t>(layer.Name.size()))
        || !file.writeBytes(layer.Name.data(), layer.Name.size()) || !file.writeU8(layer.Visible ? 1 : 0)
        || !file.writeU8(layer.MaskBitmap ? 1 : 0))
        return false;
    // A layer other than the current one gets SwapIn for the write and SwapDone afterwards, also
    // when the write fails.
    if (!isCurrent)
        layer.SwapIn();
    const bool written = layer.WritePixels(file, rect);
    if (!isCurrent)
        layer.SwapDone();
    return written;
}

} // namespace

bool TVLayer::WriteRecord(platform::BinaryStream& file, bool isCurrent)
{
    return WriteLayerRecord(*this, file, isCurrent, nullptr);
}

bool TVLayer::WriteRectRecord(platform::BinaryStream& file, bool isCurrent, const TRect& rect)
{
    return WriteLayerRecord(*this, file, isCurrent, &rect);
}

// With a rectangle the header carries the rectangle's size, so the record reads back as a smaller
// layer. The mask block is written only when MaskBitmap exists, which is what the has-mask byte
// announced.
bool TVLayer::WritePixels(platform::BinaryStream& file, const TRect* rect)
{
    const std::int32_t width = rect ? rect->Width() : Bitmap->Width;
    const std::int32_t height = rect ? rect->Height() : Bitmap->Height;
    auto block = [&](const TDravinaBitmap& picture) {
        return rect ? picture.WriteRectBlock(file, kBlockZlib, *rect) : picture.WriteBlock(file, kBlockZlib);
    };
    return file.writeU32(static_cast<std::uint32_t>(width)) && file.writeU32(static_cast<std::uint32_t>(height))
        && file.writeU8(static_cast<std::uint8_t>(Bitmap->BitsPerPixel & 0xFF)) && block(*Bitmap)
        && (!MaskBitmap || block(*MaskBitmap));
}

LayerFileStatus TVLayer::ReadRecord(platform::BinaryStream& file, const RGBQUAD* palette, const TVLayer* bottom,
                                    std::uint32_t layerCount)
{
    std::uint32_t length = 0;
    if (!file.readU32(length))
        return LayerFileStatus::Truncated;
    // The length is checked before readString, so a huge value cannot ask for a huge string.
    if (length > kMaxLayerNameLength)
        return LayerFileStatus::BadName;
    std::string name;
    std::uint8_t visible = 0, hasMask = 0;
    if (!file.readString(name, length) || !file.readU8(visible) || !file.readU8(hasMask))
        return LayerFileStatus::Truncated;
    // The layer was made with or without a mask for its place in the stack;
    // the byte must say the same, and then it says whether a mask block follows.
    if (hasMask != HasMask)
        return LayerFileStatus::BadFlags;
    // Name and Visible change only after the whole header was read and checked.
    Name = std::move(name);
    Visible = visible ? 1 : 0;
    return ReadPixels(file, palette, bottom, layerCount);
}

LayerFileStatus TVLayer::ReadPixels(platform::BinaryStream& file, const RGBQUAD* palette, const TVLayer* bottom,
                                    std::uint32_t layerCount)
{
    std::uint32_t width = 0, height = 0;
    std::uint8_t bits = 0;
    if (!file.readU32(width) || !file.readU32(height) || !file.readU8(bits))
        return LayerFileStatus::Truncated;
    if (!SizeInLimits(width, height))
        return LayerFileStatus::BadSize;
    if (bits != 8 && bits != 24)
        return LayerFileStatus::BadDepth;
    // Layers above the bottom one must match its size and depth, and the stack-size check runs
    // once, on the bottom record, with the whole count. Example: 10 layers of 8192 by 4096 are
    // 335,544,320 pixels, over 2^28, so the read stops with TooLarge.
    if (bottom) {
        const TDravinaBitmap& first = *bottom->Bitmap;
        if (std::int64_t(width) != first.Width || std::int64_t(height) != first.Height)
            return LayerFileStatus::BadSize;
        if (bits != first.BitsPerPixel)
            return LayerFileStatus::BadDepth;
    } else if (std::int64_t(layerCount) * width * height > kMaxStackPixels) {
        return LayerFileStatus::TooLarge;
    }
    // SizeInLimits caps each side at 65536, so the casts to int32 cannot wrap.
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    LayerFileStatus status = ReadPicture(*Bitmap, file, w, h, bits, palette);
    if (status == LayerFileStatus::Ok && MaskBitmap)
        status = ReadPicture(*MaskBitmap, file, w, h, bits == 8 ? 8 : 1, palette);
    return status;
}

LayerFileStatus TVLayerImage::ReadLayerStack(platform::BinaryStream& file, const RGBQUAD* palette,
                                             std::vector<std::unique_ptr<TVLayer>>& layers, std::int32_t& current)
{
    // The output list is emptied first, so a failed read leaves the caller no layers.
    layers.clear();
    std::uint32_t count = 0, stored = 0;
    if (!file.readU32(count) || !file.readU32(stored))
        return LayerFileStatus::Truncated;
    if (count < 1 || count > kMaxLayers)
        return LayerFileStatus::BadCount;
    if (stored >= count)
        return LayerFileStatus::BadCurrent;
    std::vector<std::unique_ptr<TVLayer>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The constructor gets whether the layer is above the bottom one, and ReadRecord compares
        // this with the stored has-mask byte; every later record is checked against the first one
        // read.
        auto layer = std::make_unique<TVLayer>(i > 0);
        const LayerFileStatus status = layer->ReadRecord(file, palette, i > 0 ? read.front().get() : nullptr, count);
        if (status != LayerFileStatus::Ok)
            return status;
        read.push_back(std::move(layer));
    }
    // Thumbnails only for a stack that was read whole.
    for (const auto& layer : read)
        layer->MakePreview(palette, TRect{});
    layers = std::move(read);
    // stored was checked to be below count, so it indexes a layer of the list.
    current = static_cast<std::int32_t>(stored);
    return LayerFileStatus::Ok;
}

bool TVLayerImage::LoadFromLayerFile(platform::BinaryStream& file, const RGBQUAD* palette)
{
    // The view's palette is the default; a given palette replaces it and must hold 256 entries,
    // since 256 are copied.
    std::array<RGBQUAD, 256> colours = Palette;
    if (palette)
        std::copy(palette, palette + 256, colours.begin());
    std::vector<std::unique_ptr<TVLayer>> layers;
    std::int32_t current = 0;
    // A failed read returns before anything of the view is touched.
    if (ReadLayerStack(file, colours.data(), layers, current) != LayerFileStatus::Ok)
        return false;

    // The composites may be pictures of the old layers: forget them first.
    DeleteLower();
    DeleteUpper();
    Bitmap = nullptr;
    CurrentMask = nullptr;
    // The old layers are destroyed from the top down before the read list takes their place.
    while (!Layers.empty())
        Layers.pop_back();
    Layers = std::move(layers);
    Palette = colours;
    LayerIndex = current;
    // Only the current layer stays swapped in; it becomes the edited bitmap before the view is
    // rebuilt.
    for (std::size_t i = 0; i < Layers.size(); ++i)
        if (static_cast<std::int32_t>(i) != current)
            Layers[i]->SwapOut();
    ChangeBitmap(Layers[static_cast<std::size_t>(current)].get());
    rebuildAfterChange();
    return true;
}

// Holds the stack to the rules ReadPixels enforces: a bottom picture of 8 or 24 bits, every
// picture of that size and depth, a mask of depth 8 or 1 on each layer but the bottom one, and
// names no longer than the reader takes. A rectangle is checked by its size alone.
bool TVLayerImage::savable(const TRect* rect) const
{
    if (Layers.empty() || LayerIndex < 0 || static_cast<std::size_t>(LayerIndex) >= Layers.size())
        return false;
    const TDravinaBitmap& bottom = *Layers[0]->Bitmap;
    const int bits = bottom.BitsPerPixel;
    if (!bottom.GetHandle() || (bits != 8 && bits != 24))
        return false;
    auto fits = [&](const TDravinaBitmap* picture, int depth) {
        return picture && picture->GetHandle() && picture->Width == bottom.Width
            && picture->Height == bottom.Height && picture->BitsPerPixel == depth;
    };
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        const TVLayer& layer = *Layers[i];
        if (layer.Name.size() > kMaxLayerNameLength || !fits(layer.Bitmap.get(), bits)
            || (i > 0) != (layer.MaskBitmap != nullptr) || (i > 0 && !fits(layer.MaskBitmap.get(), bits == 8 ? 8 : 1)))
            return false;
    }
    return rect ? SizeInLimits(std::int64_t(rect->Right) - rect->Left, std::int64_t(rect->Bottom) - rect->Top)
                : SizeInLimits(bottom.Width, bottom.Height);
}

bool TVLayerImage::saveLayers(platform::BinaryStream& file, const TRect* rect)
{
    // Nothing is written for a stack that would not read back.
    if (!savable(rect))
        return false;
    // When a write fails part way, the stream keeps the partial stack; nothing is undone here.
    if (!file.writeU32(static_cast<std::uint32_t>(Layers.size()))
        || !file.writeU32(static_cast<std::uint32_t>(LayerIndex)))
        return false;
    for (std::size_t i = 0; i < Layers.size(); ++i) {
        const bool isCurrent = static_cast<std::int32_t>(i) == LayerIndex;
        if (!(rect ? Layers[i]->WriteRectRecord(file, isCurrent, *rect) : Layers[i]->WriteRecord(file, isCurrent)))
            return false;
    }
    return true;
}

bool TVLayerImage::SaveToLayerFile(platform::BinaryStream& file)
{
    return saveLayers(file, nullptr);
}

bool TVLayerImage::SaveToLayerFile(platform::BinaryStream& file, const TRect& rect)
{
    return saveLayers(file, &rect);
}

// The path forms write through SafeSave and call commit only after the whole stack was written.
bool TVLayerImage::SaveToLayerFile(const std::string& path)
{
    platform::SafeSave save(path);
    return save.isOpen() && saveLayers(save.file(), nullptr) && save.commit();
}

bool TVLayerImage::SaveToLayerFile(const std::string& path, const TRect& rect)
{
    platform::SafeSave save(path);
    return save.isOpen() && saveLayers(save.file(), &rect) && save.commit();
}

bool TVLayerImage::LoadFromLayerFile(const std::string& path, const RGBQUAD* palette)
{
    platform::BinaryFile file(path, platform::BinaryFile::Mode::Read);
    return file.isOpen() && LoadFromLayerFile(file, palette);
}
