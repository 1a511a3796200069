#pragma once
// Layer files built field by field, so a test can make a good stack and
// damage one field of it, and the stacks the layer-file tests keep checking
// a view against.

#include "kit/VLayerImage.h"
#include "platform/sys/MemoryStream.h"

#include <optional>
#include <string>
#include <vector>

namespace layersamples {

// A little-endian byte image, appended byte by byte (GCC 12's overflow
// warnings misfire on a range insert from a small local).
struct Bytes {
    Bytes& raw(const void* p, std::size_t n)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(p);
        for (std::size_t k = 0; k < n; ++k)
            data.push_back(bytes[k]);
        return *this;
    }
    Bytes& u32(std::uint32_t v) { return raw(&v, sizeof v); }
    Bytes& u8(std::uint8_t v) { return raw(&v, sizeof v); }
    std::vector<std::uint8_t> data;
};

// One layer record. Blocks are stored raw in mode 2 (their length, then the
// rows) unless `picture` / `mask` give the block's bytes after the length.
struct RecordSpec {
    std::string name = "Layer";
    std::optional<std::uint32_t> nameLength;  // when it should not be the name's
    std::uint8_t visible = 1;
    std::uint8_t hasMask = 1;
    std::uint32_t width = 3, height = 2;
    std::uint8_t bits = 24;
    bool maskBlock = true;  // whether a mask block follows (with hasMask 1)
    std::optional<std::uint32_t> pictureStored;  // a stored length other than the bytes'
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> mask;
};

struct StackSpec {
    std::uint32_t count = 2;
    std::uint32_t current = 1;
    std::vector<RecordSpec> records;
};

inline std::size_t RowsLength(std::uint32_t width, std::uint32_t height, int bits)
{
    return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4 * height;
}

// Rows of a pattern that changes with every byte.
inline std::vector<std::uint8_t> PatternRows(std::size_t length, std::uint8_t seed)
{
    std::vector<std::uint8_t> rows(length);
    for (std::size_t i = 0; i < length; ++i)
        rows[i] = static_cast<std::uint8_t>(seed + i * 37);
    return rows;
}

inline std::vector<std::uint8_t> StackBytes(const StackSpec& spec)
{
    Bytes b;
    b.u32(spec.count).u32(spec.current);
    std::uint8_t seed = 1;
    for (const RecordSpec& r : spec.records) {
        b.u32(r.nameLength.value_or(static_cast<std::uint32_t>(r.name.size()))).raw(r.name.data(), r.name.size());
        b.u8(r.visible).u8(r.hasMask).u32(r.width).u32(r.height).u8(r.bits);
        const int pictureBits = r.bits == 8 ? 8 : 24;
        const std::vector<std::uint8_t> picture
            = r.picture.empty() ? PatternRows(RowsLength(r.width, r.height, pictureBits), seed++) : r.picture;
        b.u32(r.pictureStored.value_or(static_cast<std::uint32_t>(picture.size()))).raw(picture.data(), picture.size());
        if (r.hasMask == 1 && r.maskBlock) {
            const std::vector<std::uint8_t> mask
                = r.mask.empty() ? PatternRows(RowsLength(r.width, r.height, r.bits == 8 ? 8 : 1), seed++) : r.mask;
            b.u32(static_cast<std::uint32_t>(mask.size())).raw(mask.data(), mask.size());
        }
    }
    return b.data;
}

// A good stack of `count` layers of 3 x 2 pixels: a bottom layer without
// mask, masked layers above it, the top one current.
inline StackSpec SmallStack(std::uint32_t count = 2)
{
    StackSpec spec;
    spec.count = count;
    spec.current = count - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        RecordSpec r;
        r.name = i == 0 ? "Background" : "Layer ";
        if (i > 0)
            r.name += std::to_string(i);
        r.hasMask = i > 0 ? 1 : 0;
        spec.records.push_back(r);
    }
    return spec;
}

inline std::vector<std::uint8_t> Saved(TVLayerImage& view)
{
    platform::MemoryStream out;
    if (!view.SaveToLayerFile(out))
        return {};
    return out.bytes();
}

// What a failed read must leave alone: the layers (the very objects), their
// names and pixels, the current layer and the palette.
struct ViewSnapshot {
    explicit ViewSnapshot(const TVLayerImage& view)
        : index(view.LayerIndex), bitmap(view.Bitmap), mask(view.CurrentMask), palette(view.Palette)
    {
        for (const auto& layer : view.Layers) {
            layers.push_back(layer.get());
            names.push_back(layer->Name);
            const ImageRecord* r = layer->Bitmap->GetHandle();
            pixels.push_back(r ? std::vector<std::uint8_t>(r->pixels.get(), r->pixels.get() + r->byteSize())
                               : std::vector<std::uint8_t>());
        }
    }
    bool operator==(const ViewSnapshot&) const = default;

    std::int32_t index;
    const TDravinaBitmap* bitmap;
    const TDravinaBitmap* mask;
    std::array<RGBQUAD, 256> palette;
    std::vector<const TVLayer*> layers;
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> pixels;
};

} // namespace layersamples
